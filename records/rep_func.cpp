/*
 * Lets the user pick a function template, tie each of its variables to a numeric report field, and
 * stores the result as a field of source "FUNC". rep_func_load supplies the templates from the
 * defaults file, or from the built-in table, which it then writes out. rep_func_run keeps copies
 * in a func_state reached through running. show and bind work on those copies, so the report's
 * fields stay untouched until the dialog has ended with OK.
 */
#include "records/rep_func.h"

#include "core/dfl.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/names.h"
#include "core/report.h"
#include "core/support.h"
#include "platform/fs/fs_file.h"
#include "records/rep_postfix.h"

#include <fstream>
#include <sstream>

namespace {

std::string tile(ads_hdlg dlg, const char* key) {
    char value[TILE_STR_LIMIT + 1] = "";
    ads_get_tile(dlg, key, value, sizeof value);
    return value;
}

// The formula is what the user sees and what names the field; the postfix is the same expression
// in the order operands, then operator.
struct built_in {
    const char* formula;
    const char* postfix;
    const char* description;
};

// Also the initial content of rep_func.dfl. Formula and postfix must not contain a semicolon,
// because that separates the parts when the file is read back.
constexpr built_in built_ins[] = {
    {"A + B", "A B +", "Addition"},
    {"A - B", "A B -", "Subtraction"},
    {"A * B", "A B *", "Multiplication"},
    {"A / B", "A B /", "Division"},
    {"QTY * COST", "QTY COST *", "Quantity * Cost"},
    {"LN * WD * HT", "LN WD * HT *", "Length * Width * Height"},
    {"A / 12", "A 12 /", "Inches --> Feet"},
    {"A / 144", "A 144 /", "SQ. Inches --> SQ. Feet"},
    {"A / 1728", "A 1728 /", "CU. Inches --> CU. Feet"},
    {"A / 10", "A 10 /", "MM --> CM"},
    {"A / 1000", "A 1000 /", "MM --> M"},
    {"A / 1000000", "A 1000000 /", "SQ. MM --> SQ. M"},
    {"A / 1000000000", "A 1000000000 /", "CU. MM --> CU. M"},
};

// Variables are assigned inside templates, so what was tied for one template is still there after
// switching to another and back. chosen is a position in templates, -1 for none.
struct func_state {
    report_fields numeric;
    std::vector<report_function> templates;
    int chosen = -1;
};

func_state* running = nullptr;

// An empty source marks a variable that has no field yet. Tied to field AREA of source ACAD,
// variable A reads "A -> ACAD:AREA".
std::string var_row(const report_function_var& v) {
    return v.source.empty() ? v.name : v.name + " -> " + v.source + ":" + v.field;
}

void show(ads_hdlg dlg, int position) {
    func_state& s = *running;
    // With chosen at -1, bind and accept_cb do nothing, so a bad position cannot index templates.
    if (position < 0 || position >= static_cast<int>(s.templates.size())) {
        s.chosen = -1;
        return;
    }
    s.chosen = position;
    const report_function& f = s.templates[static_cast<std::size_t>(position)];
    ads_set_tile(dlg, "text1", f.description.empty() ? "" : ("Description: " + f.description).c_str());
    ads_start_list(dlg, "list1", LIST_NEW, 0);
    for (const report_function_var& v : f.vars) ads_add_list(var_row(v).c_str());
    ads_end_list();
    ads_set_tile(dlg, "list1", "0");
}

void pop_cb(ads_callback_packet* p) { show(p->dialog, std::atoi(tile(p->dialog, "pop1").c_str())); }

// Ties the selected variable to the selected field. List rows serve directly as positions, which
// requires list1 to follow the order of vars and list2 that of numeric.
void bind(ads_hdlg dlg) {
    func_state& s = *running;
    if (s.chosen < 0) return;
    const std::string field_text = tile(dlg, "list2"), var_text = tile(dlg, "list1");
    // Must be tested before atoi, which would take a missing selection for row 0.
    if (field_text.empty() || var_text.empty()) return;
    const std::size_t fi = static_cast<std::size_t>(std::atoi(field_text.c_str()));
    const std::size_t vi = static_cast<std::size_t>(std::atoi(var_text.c_str()));
    report_function& f = s.templates[static_cast<std::size_t>(s.chosen)];
    // A negative row becomes a huge unsigned number and is turned away here as well.
    if (fi >= s.numeric.size() || vi >= f.vars.size()) return;
    f.vars[vi].source = s.numeric[fi].source;
    f.vars[vi].field = s.numeric[fi].name;
    ads_start_list(dlg, "list1", LIST_CHANGE, static_cast<short>(vi));
    ads_add_list(var_row(f.vars[vi]).c_str());
    ads_end_list();
    // Steps on to the next variable so they can be tied one after another: with LN, WD, HT the
    // selection goes 0, 1, 2 and back to 0.
    ads_set_tile(dlg, "list1", std::to_string(vi + 1 < f.vars.size() ? vi + 1 : 0).c_str());
}

void bind_cb(ads_callback_packet* p) { bind(p->dialog); }
void list2_cb(ads_callback_packet* p) {
    // Other callback reasons leave the variables as they are, so merely selecting a field ties
    // nothing.
    if (p->reason == 4) bind(p->dialog);
}

// Checks the chosen template alone; the others may stay unassigned. With a variable left over the
// dialog remains open.
void accept_cb(ads_callback_packet* p) {
    func_state& s = *running;
    if (s.chosen < 0) return;
    for (const report_function_var& v : s.templates[static_cast<std::size_t>(s.chosen)].vars)
        if (v.source.empty()) {
            show_alert("All variables must be assigned to a field.");
            return;
        }
    ads_done_dialog(p->dialog, 1);
}

void help_cb(ads_callback_packet*) {
    std::string topic = "REPORTS,Functions";
    show_help(nullptr, &topic);
}

// Templates from the file and from the table both pass through here, so postfix_variables sees
// each of them before the dialog uses vars.
report_function function_of(std::string formula, std::string postfix, std::string description) {
    report_function f{std::move(formula), std::move(postfix), std::move(description), {}};
    postfix_variables(f);
    return f;
}

}  // namespace

std::vector<report_function> rep_func_load() {
    std::vector<report_function> out;
    std::string path;
    if (support_file("defaults", "rep_func.dfl", path, 1)) {
        std::ifstream in = planx::fs::open_in(path, true);
        // An existing file that cannot be opened gives an empty result; the built-in table is not
        // used and the file is not overwritten.
        if (!in.is_open()) {
            report_warning(msg_code::file_read, path.c_str(), 0);
            return out;
        }
        std::string line;
        while (std::getline(in, line)) {
            // Drops the carriage return of a line ended in the Windows manner, which would
            // otherwise end up in the description.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty() || line[0] == '#' || line.find_first_not_of(" \t") == std::string::npos) continue;
            std::vector<std::string> parts;
            std::istringstream split(line);
            std::string part;
            while (parts.size() < 2 && std::getline(split, part, ';')) parts.push_back(part);
            // The rest of the line is taken whole, so a description may contain semicolons: "A +
            // B;A B +;Sum; plain" gives "Sum; plain". Lines with fewer parts are filled up with
            // empty ones, which keeps parts[2] valid.
            std::string rest;
            std::getline(split, rest);
            parts.push_back(rest);
            while (parts.size() < 3) parts.emplace_back();
            out.push_back(function_of(parts[0], parts[1], parts[2]));
        }
        return out;
    }
    std::ostringstream text;
    dfl_header(text);
    for (const built_in& b : built_ins) {
        out.push_back(function_of(b.formula, b.postfix, b.description));
        text << b.formula << ';' << b.postfix << ';' << b.description << '\n';
    }
    std::ofstream file = planx::fs::open_out(path, true);
    if (file.is_open()) file << text.str();
    if (file.is_open()) file.close();
    // Catches a file that did not open as well as a failed write or close. The templates are
    // returned in either case.
    if (!file) report_warning(msg_code::file_write, path.c_str(), 0);
    return out;
}

// Tries "(A + B)", then "(A + B) 2", "(A + B) 3" and so on until no other FUNC field has the name.
// skip is compared by address, so it must point into fields itself; a copy would not be
// recognised.
std::string function_field_name(const std::string& formula, const report_fields& fields, const report_field* skip) {
    const std::string base = "(" + formula + ")";
    std::string name = base;
    for (int n = 2;; ++n) {
        bool taken = false;
        for (const report_field& f : fields)
            if (&f != skip && f.source == "FUNC" && name_icmp(f.name, name) == 0) taken = true;
        if (!taken) return name;
        name = base + " " + std::to_string(n);
    }
}

int rep_func_run(int dcl_id, report_fields& fields, std::size_t modify) {
    func_state s;
    for (const report_field& f : fields)
        if (f.type == "N") s.numeric.push_back(f);
    if (s.numeric.empty()) {
        show_alert("There are no numeric fields\nto build a function from.");
        return 0;
    }
    s.templates = rep_func_load();
    if (s.templates.empty()) {
        show_alert("There are no valid functions to choose from.");
        return 0;
    }
    // The range test comes first, so passing the size of fields means adding and indexes nothing.
    // A field that is not a function also leads to adding.
    report_field* target = modify < fields.size() && fields[modify].source == "FUNC" && fields[modify].spec.function
                               ? &fields[modify]
                               : nullptr;
    int start = 0;
    if (target) {
        for (std::size_t i = 0; i < s.templates.size(); ++i)
            if (name_icmp(s.templates[i].postfix, target->spec.function->postfix) == 0) {
                start = static_cast<int>(i);
                // Brings back the field's assignments in place of the template's empty ones. If no
                // template has the same postfix, the dialog opens on the first one with its
                // variables unassigned.
                s.templates[i].vars = target->spec.function->vars;
                break;
            }
    }
    // Appended in template order, because the row picked in "pop1" is used as a position in
    // templates.
    nlist_ptr formulas;
    for (const report_function& t : s.templates)
        nlist_insert(slot_of(formulas), nlist_new(t.formula.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr),
                     NLIST_LAST);
    dlg_context<func_state> hang(running, &s);
    const int status = dlg_run({.dcl_id = dcl_id,
                                .name = "rep_func",
                                .actions = {{"pop1", pop_cb},
                                            {"list2", list2_cb},
                                            {"button1", bind_cb},
                                            {"accept", accept_cb},
                                            {"help", help_cb}},
                                .setup = [&](ads_hdlg dlg) {
                                    ads_start_list(dlg, "list2", LIST_NEW, 0);
                                    for (const report_field& f : s.numeric) ads_add_list((f.source + ":" + f.name).c_str());
                                    ads_end_list();
                                    list_tile_fill(dlg, "pop1", formulas.get(), start, nullptr);
                                    ads_set_tile(dlg, "list2", "0");
                                    ads_set_tile(dlg, "dbox", target ? "Modify Function Field" : "Add Function Field");
                                    // Comes last, since it fills the variable list for the
                                    // starting template and sets chosen.
                                    show(dlg, start);
                                }});
    if (status != 1 || s.chosen < 0) return 0;
    report_function chosen = std::move(s.templates[static_cast<std::size_t>(s.chosen)]);
    if (target) {
        // The name must be built before chosen is moved away on the next line. Heading and layout
        // of a modified field are kept.
        target->name = function_field_name(chosen.formula, fields, target);
        target->spec.function = std::move(chosen);
        return 1;
    }
    report_field f;
    f.source = "FUNC";
    f.type = "N";
    f.role = REP_CONCAT_NONE;
    f.name = function_field_name(chosen.formula, fields, nullptr);
    f.spec.heading = chosen.formula;
    f.spec.heading_just = REP_JUST_CENTER;
    f.spec.body_just = REP_JUST_LEFT;
    f.spec.number_format = 2;
    f.spec.precision = 4;
    f.spec.function = std::move(chosen);
    // The new field goes to the end, and the renumbering then brings the numbers in line with the
    // longer list.
    fields.push_back(std::move(f));
    report_fields_renumber(fields);
    return 1;
}
