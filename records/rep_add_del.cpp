/*
 * Runs the dialog that chooses a report's fields, and reads and writes the default field names
 * file rep_tags.dfl. rep_add_del_run copies the report's fields into an add_del_state, loads the
 * default names beside them and points running at that state, which is how the callbacks reach it.
 * A callback changes one of the two lists and then calls fill, which redraws it and updates the
 * buttons. The report definition is written only when the dialog ends with status 1 and changed
 * was set.
 */
#include "records/rep_add_del.h"

#include "core/dfl.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/report.h"
#include "core/support.h"
#include "platform/fs/fs_file.h"
#include "records/rep_ed.h"
#include "records/rep_func.h"
#include "records/rep_scan.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace {

std::string tile(ads_hdlg dlg, const char* key, std::size_t max = TILE_STR_LIMIT) {
    char value[TILE_STR_LIMIT + 1] = "";
    ads_get_tile(dlg, key, value, sizeof value);
    std::string s = value;
    if (s.size() > max) s.resize(max);
    return s;
}

// The positions of a selection text ("0 3 4"), ascending and unique.
std::vector<std::size_t> positions(const std::string& text) {
    std::set<std::size_t> out;
    std::istringstream in(text);
    long v = 0;
    // Reading ends at the first word that is not a number, and negative numbers are skipped. "3 0
    // 3" gives 0 and 3; an empty text gives nothing.
    while (in >> v)
        if (v >= 0) out.insert(static_cast<std::size_t>(v));
    return {out.begin(), out.end()};
}

struct add_del_state {
    report_def* def = nullptr;
    // Entry number - 1 belongs to the button of that number: 0 for enabled, 1 for disabled.
    // buttons() leaves out button8, so scanning stays possible with both lists empty.
    int buttons[11] = {};
    int changed = 0;
    report_fields available;
    report_fields fields;  // the report's fields being edited
};

// Set by rep_add_del_run for the time of the dialog. The functions that use it do so without a
// null test, so they must not run outside it.
add_del_state* running = nullptr;

// Rows are added in the order of fields, so a position read back from the tile is an index into
// the same list. The selection is cleared at the end because old positions may now mean other
// fields.
void list_fill(ads_hdlg dlg, const char* key, report_fields& fields) {
    ads_start_list(dlg, key, LIST_NEW, 0);
    report_fields_renumber(fields);
    for (const report_field& f : fields) ads_add_list((f.type + "\t" + f.source + ":" + f.name).c_str());
    ads_end_list();
    ads_set_tile(dlg, key, "");
}

// Calls tile_enable only when the wanted state differs from the recorded one, so the record has to
// match the tiles when the dialog starts; fill(dlg, 0) resets it for that.
void button_state(ads_hdlg dlg, int number, bool enabled) {
    int& state = running->buttons[number - 1];
    const int wanted = enabled ? 0 : 1;
    if (state == wanted) return;
    state = wanted;
    tile_enable(dlg, ("button" + std::to_string(number)).c_str(), enabled ? 1 : 0);
}

// Buttons 1, 3, 5 and 10 need rows in a list; 2, 4, 6, 7 and 11 need a selection. button9 needs
// exactly one row selected in list2, because modify_cb edits a single field.
void buttons(ads_hdlg dlg) {
    const add_del_state& s = *running;
    const std::string sel1 = tile(dlg, "list1"), sel2 = tile(dlg, "list2");
    const std::size_t chosen2 = positions(sel2).size();
    button_state(dlg, 1, !s.fields.empty());
    button_state(dlg, 3, !s.fields.empty());
    button_state(dlg, 2, !positions(sel1).empty());
    button_state(dlg, 4, !positions(sel1).empty());
    button_state(dlg, 5, !s.available.empty());
    button_state(dlg, 10, !s.available.empty());
    button_state(dlg, 6, chosen2 > 0);
    button_state(dlg, 7, chosen2 > 0);
    button_state(dlg, 11, chosen2 > 0);
    button_state(dlg, 9, chosen2 == 1);
}

// Redraws list1 for 1, list2 for 2 and both for 0. The buttons come last, since refilling a list
// clears the selection that buttons() reads.
void fill(ads_hdlg dlg, int which) {
    add_del_state& s = *running;
    if (which == 0) {
        // Every button starts enabled; the first update switches those that must not be.
        for (int& b : s.buttons) b = 0;
    }
    if (which == 0 || which == 1) list_fill(dlg, "list1", s.fields);
    if (which == 0 || which == 2) list_fill(dlg, "list2", s.available);
    buttons(dlg);
}

// Selects rows by setting the tile to their positions, "0 1 2" for three rows. Nothing is added
// once the text has 240 characters. In a long list that happens after row 83: positions 0 to 9
// take 19 characters and 10 to 83 take 222, 241 in all.
void select_text(ads_hdlg dlg, const char* key, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && text.size() < 240; ++i) text += (i ? " " : "") + std::to_string(i);
    ads_set_tile(dlg, key, text.c_str());
}

void list1_cb(ads_callback_packet* p) {
    // Only one list keeps a selection at a time, so picking in list1 clears list2; list2_cb does
    // the reverse.
    ads_set_tile(p->dialog, "list2", "");
    buttons(p->dialog);
}
void list2_cb(ads_callback_packet* p) {
    ads_set_tile(p->dialog, "list1", "");
    buttons(p->dialog);
}
void all1_cb(ads_callback_packet* p) {
    select_text(p->dialog, "list1", running->fields.size());
    list1_cb(p);
}
void all2_cb(ads_callback_packet* p) {
    select_text(p->dialog, "list2", running->available.size());
    list2_cb(p);
}
void clear1_cb(ads_callback_packet* p) {
    ads_set_tile(p->dialog, "list1", "");
    buttons(p->dialog);
}
void clear2_cb(ads_callback_packet* p) {
    ads_set_tile(p->dialog, "list2", "");
    buttons(p->dialog);
}

void erase_selected(report_fields& fields, const std::string& selection) {
    const std::vector<std::size_t> at = positions(selection);
    // Goes from the highest position down, so an erase does not shift the positions still to come.
    // "1 3" on A B C D removes D, then B, and leaves A C.
    for (auto it = at.rbegin(); it != at.rend(); ++it)
        if (*it < fields.size()) fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(*it));
}

void delete_cb(ads_callback_packet* p) {
    erase_selected(running->fields, tile(p->dialog, "list1"));
    running->changed = 1;
    fill(p->dialog, 1);
}

void remove_cb(ads_callback_packet* p) {
    erase_selected(running->available, tile(p->dialog, "list2"));
    fill(p->dialog, 2);
}

// A field already in the report, matched by source and name, is not added twice but takes the type
// of the available one. Only list1 is refilled, so the selection in list2 stays for the next
// action.
void add_cb(ads_callback_packet* p) {
    add_del_state& s = *running;
    for (std::size_t at : positions(tile(p->dialog, "list2"))) {
        if (at >= s.available.size()) continue;
        const report_field& a = s.available[at];
        auto same = std::find_if(s.fields.begin(), s.fields.end(), [&](const report_field& f) {
            return name_icmp(f.source, a.source) == 0 && name_icmp(f.name, a.name) == 0;
        });
        if (same != s.fields.end()) same->type = a.type;
        else s.fields.push_back(a);
    }
    s.changed = 1;
    fill(p->dialog, 1);
}

void save_cb(ads_callback_packet*) { rep_tags_save(running->available); }

void scan_cb(ads_callback_packet* p) {
    add_del_state& s = *running;
    report_fields found;
    if (!rep_scan_run(s.def->dcl_id, s.def->catalogue.get(), p->dialog, found)) return;
    s.available = std::move(found);
    fill(p->dialog, 2);
}

// A new function field, or the one function field selected modified.
void function_cb(ads_callback_packet* p) {
    add_del_state& s = *running;
    const std::vector<std::size_t> at = positions(tile(p->dialog, "list1"));
    // An index of fields.size() means that no field is to be modified. With 5 fields, a selection
    // of "2" passes 2, while "1 2" or no selection passes 5.
    const std::size_t modify = at.size() == 1 ? at.front() : s.fields.size();
    if (!rep_func_run(s.def->dcl_id, s.fields, modify)) return;
    s.changed = 1;
    fill(p->dialog, 1);
}

void modify_cb(ads_callback_packet* p);

void help_cb(ads_callback_packet*) {
    std::string topic = "REPORTS,AddDelete_Fields";
    show_help(nullptr, &topic);
}

// The rep_tag_mod dialog's field while it runs.
report_field* modified = nullptr;

void tag_toggle_cb(ads_callback_packet* p) {
    int on = 0;
    toggle_get(p->dialog, "toggle1", &on);
    tile_enable(p->dialog, {"edit1", "text2"}, on);
}

// An ATTRIB field gets a new type: N for rb2, B for rb3, otherwise C. Any other field gets the
// wildcard text as its source, with spaces removed. With the toggle off nothing is stored, and
// status 0 tells modify_cb that list2 needs no refill.
void tag_accept_cb(ads_callback_packet* p) {
    report_field& f = *modified;
    if (f.source == "ATTRIB") {
        const std::string rb = tile(p->dialog, "rrow1");
        f.type = rb == "rb2" ? "N" : rb == "rb3" ? "B" : "C";
        ads_done_dialog(p->dialog, 1);
        return;
    }
    int on = 0;
    toggle_get(p->dialog, "toggle1", &on);
    if (!on) {
        ads_done_dialog(p->dialog, 0);
        return;
    }
    std::string text = tile(p->dialog, "edit1", 99);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    if (text.empty() || !rep_is_wildcard(text)) {
        show_alert("No wildcard characters have been specified.");
        return;
    }
    f.source = text;
    ads_done_dialog(p->dialog, 1);
}

void tag_help_cb(ads_callback_packet*) {
    std::string topic = "REPORTS,Modify_Field";
    show_help(nullptr, &topic);
}

// Edits the first field selected in list2 through a second dialog. Its callbacks reach the field
// through modified, which points into available, so that list must not grow or shrink until the
// dialog has ended.
void modify_cb(ads_callback_packet* p) {
    add_del_state& s = *running;
    const std::vector<std::size_t> at = positions(tile(p->dialog, "list2"));
    if (at.empty() || at.front() >= s.available.size()) return;
    report_field& f = s.available[at.front()];
    if (f.source == "ADE") {
        show_alert("ADE fields can only be modified using ADE.");
        return;
    }
    if (f.source == "PLANX") {
        show_alert("PLANX Automatic fields cannot be modified.");
        return;
    }
    report_field* outer = modified;
    modified = &f;
    const int status = dlg_run({.dcl_id = s.def->dcl_id,
                                .name = "rep_tag_mod",
                                .actions = {{"toggle1", tag_toggle_cb}, {"accept", tag_accept_cb}, {"help", tag_help_cb}},
                                .setup = [&f](ads_hdlg dlg) {
                                    ads_set_tile(dlg, "text1", (f.source + ":" + f.name).c_str());
                                    ads_set_tile(dlg, "rrow1", f.type == "N" ? "rb2" : f.type == "B" ? "rb3" : "rb1");
                                    // Enables the tiles that match what tag_accept_cb stores: the
                                    // type for ATTRIB, the wildcard for other sources. A source
                                    // without a wildcard starts with "*" and the toggle off.
                                    if (f.source == "ATTRIB") {
                                        tile_enable(dlg, {"toggle1", "edit1", "text2"}, 0);
                                        return;
                                    }
                                    tile_enable(dlg, {"rrow1", "text3"}, 0);
                                    const bool wild = rep_is_wildcard(f.source) != 0;
                                    ads_set_tile(dlg, "edit1", wild ? f.source.c_str() : "*");
                                    toggle_set(dlg, "toggle1", wild ? 1 : 0);
                                    tile_enable(dlg, {"edit1", "text2"}, wild ? 1 : 0);
                                }});
    modified = outer;
    if (status == 1) fill(p->dialog, 2);
}

// Removes whitespace inside the text too, so "DOOR NO" becomes "DOORNO". The unsigned char
// parameter matters because isspace does not accept negative values.
std::string without_blanks(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; }), s.end());
    return s;
}

bool field_before(const report_field& a, const report_field& b) {
    const int c = name_icmp(a.source, b.source);
    return c != 0 ? c < 0 : name_icmp(a.name, b.name) < 0;
}

}  // namespace

int rep_is_wildcard(const std::string& text) { return text.find_first_of("*?#@[~") != std::string::npos ? 1 : 0; }

int rep_tags_parse_line(const std::string& line, report_field& out) {
    if (line.empty() || line[0] == '#') return 0;
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, ';')) parts.push_back(without_blanks(part));
    // getline yields no empty part after a final separator, so "A;B;1;" has only three parts and
    // is refused.
    if (parts.size() < 4 || parts[0].empty() || parts[1].empty()) return 0;
    const long code = std::strtol(parts[2].c_str(), nullptr, 10);
    const long precision = std::strtol(parts[3].c_str(), nullptr, 10);
    // A type code outside 0 to 2 and a precision outside 0 to 8 both fall back to 0:
    // "ATTRIB;WIDTH;7;3" is read with code 0 and precision 3. Text that is not a number counts as
    // 0 too.
    out = report_field_node(parts[0], parts[1], field_type_letter(code >= 0 && code <= 2 ? static_cast<int>(code) : 0),
                            precision >= 0 && precision <= 8 ? static_cast<int>(precision) : 0);
    return 1;
}

void rep_tags_load(report_fields& list) {
    std::string path;
    if (!support_file("defaults", "rep_tags.dfl", path, 1)) {
        std::ofstream out = planx::fs::open_out(path, true);
        if (out.is_open()) dfl_header(out);
        if (!out.is_open() || !out) report_warning(msg_code::file_write, path.c_str(), 0);
        return;
    }
    std::ifstream in = planx::fs::open_in(path, true);
    if (!in.is_open()) {
        report_warning(msg_code::file_read, path.c_str(), 0);
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        report_field f;
        if (!rep_tags_parse_line(line, f)) continue;
        const bool known = std::any_of(list.begin(), list.end(), [&](const report_field& g) {
            return name_icmp(g.source, f.source) == 0 && name_icmp(g.name, f.name) == 0;
        });
        if (known) continue;
        // upper_bound needs a list already in field_before order; rep_add_del_run passes an empty
        // one. Of two equal lines in the file the first is kept.
        list.insert(std::upper_bound(list.begin(), list.end(), f, field_before), f);
    }
    report_fields_renumber(list);
}

int rep_tags_save(const report_fields& list) {
    std::string dir;
    if (!support_dir("defaults", dir)) return 0;
    const std::string path = path_join(dir, "rep_tags.dfl");
    std::ostringstream text;
    dfl_header(text);
    for (const report_field& f : list)
        text << f.source << ';' << f.name << ';' << field_type_code(f.type) << ';' << f.spec.precision << '\n';
    std::ofstream out = planx::fs::open_out(path, true);
    if (out.is_open()) out << text.str();
    // Closing flushes the buffer, so a write that fails only then still shows in the test below. A
    // file that did not open fails the same test.
    if (out.is_open()) out.close();
    if (!out) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return 0;
    }
    show_alert(("Default field names saved to\n\"" + path + "\".").c_str());
    return 1;
}

void rep_add_del_run(ads_hdlg editor) {
    report_def& def = work_current<report_def>();
    add_del_state s;
    s.def = &def;
    s.fields = def.fields;  // the definition keeps its own until OK
    rep_tags_load(s.available);
    dlg_context<add_del_state> hang(running, &s);
    const int status = dlg_run({.dcl_id = def.dcl_id,
                                .name = "rep_add_del",
                                .actions = {{"list1", list1_cb},
                                            {"list2", list2_cb},
                                            {"button1", all1_cb},
                                            {"button2", clear1_cb},
                                            {"button3", function_cb},
                                            {"button4", delete_cb},
                                            {"button5", all2_cb},
                                            {"button6", clear2_cb},
                                            {"button7", add_cb},
                                            {"button8", scan_cb},
                                            {"button9", modify_cb},
                                            {"button10", save_cb},
                                            {"button11", remove_cb},
                                            {"help", help_cb}},
                                .setup = [](ads_hdlg dlg) { fill(dlg, 0); }});
    // Any other ending drops s with all its edits; default names already saved by save_cb stay
    // saved.
    if (status != 1 || !s.changed) return;
    def.fields = std::move(s.fields);
    report_fields_renumber(def.fields);
    rep_ed_fill_list(def, editor, 0);
    rep_ed_set_edited(def, editor, 1);
    report_functions_check(def);
}
