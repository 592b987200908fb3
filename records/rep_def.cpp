/*
 * Builds the built-in state of a report definition and holds the small conversions and checks on
 * its fields. The constructor runs report_def_init, which first empties the record through
 * report_def_free and then refills the pick lists, their format samples and the property
 * components, so it can be run again on a used record. Fields start empty and are made one at a
 * time by report_field_node; report_fields_renumber brings their indexes back in line with their
 * positions.
 */
#include "records/rep_def.h"

#include "core/names.h"
#include "core/report.h"
#include "drawing/props.h"

#include <string>

namespace {

// Appends at the tail, so the list keeps the order of the braces; each code lands in the node's
// INT1, where add_samples reads it back.
nlist* labelled(std::initializer_list<std::pair<const char*, int>> items) {
    nlist* list = nullptr;
    for (const auto& [label, code] : items)
        nlist_insert(&list, nlist_new(label, nullptr, nullptr, code, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    return list;
}

// Nine samples per number format, precision 0 first.
void add_samples(nlist* format) {
    const int mode = format->INT1;
    const char* fractions[] = {"", " 1/2", " 1/4", " 1/8", " 1/16", " 1/32", " 1/64", " 1/128", " 1/256"};
    for (int p = 0; p <= 8; ++p) {
        // Precision 0 has no decimal point: p = 0 gives 0 and p = 3 gives 0.000. Modes 1 to 3
        // build on this text, so mode 1 at precision 3 reads 0.000E+01.
        std::string decimals = p ? "0." + std::string(static_cast<std::size_t>(p), '0') : "0";
        std::string s;
        switch (mode) {
        case 1: s = decimals + "E+01"; break;
        case 2: s = decimals; break;
        case 3: s = "0'-" + decimals + "\""; break;
        // The fraction table is indexed by precision, so p = 2 gives 0'-0 1/4" here and 0 1/4 in
        // the default case.
        case 4: s = std::string("0'-0") + fractions[p] + "\""; break;
        default: s = std::string("0") + fractions[p]; break;
        }
        nlist_insert(&format->NESTED, nlist_new(s.c_str(), nullptr, nullptr, p, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    }
}

struct component_row {
    const char* name;
    int id;
    int mark;  // 0 none, 1000 line, 1001 text
    int mode;
    const char* group;
    int color;
};

constexpr component_row component_rows[] = {
    {"*ASSEMBLY*", REP_PROP_ASSEMBLY, 0, 0, "Reports", 7},
    {"Border Lines", REP_PROP_BORDER, 1000, 2, "NONE", 0},
    {"Horizontal Body Lines", REP_PROP_HBODY, 1000, 2, "NONE", 0},
    {"Vertical Body Lines", REP_PROP_VBODY, 1000, 2, "NONE", 0},
    {"Total Lines", REP_PROP_TOTAL_LINES, 1000, 2, "NONE", 0},
    {"Sub Total Lines", REP_PROP_SUBTOTAL_LINES, 1000, 2, "NONE", 0},
    {"Lines Below Headers", REP_PROP_BELOW_HEADERS, 1000, 2, "NONE", 0},
    {"Lines Below Title", REP_PROP_BELOW_TITLE, 1000, 2, "NONE", 0},
    {"Title Text", REP_PROP_TITLE_TEXT, 1001, 2, "NONE", 0},
    {"Body Text", REP_PROP_BODY_TEXT, 1001, 2, "NONE", 0},
    {"Header Text", REP_PROP_HEADER_TEXT, 1001, 2, "NONE", 0},
    {"Total Text", REP_PROP_TOTAL_TEXT, 1001, 2, "NONE", 0},
    {"Sub Total Text", REP_PROP_SUBTOTAL_TEXT, 1001, 2, "NONE", 0},
};

nlist* default_components() {
    nlist* list = nullptr;
    for (const component_row& r : component_rows) {
        const ads_point marks = {1.0, 0.0, 1.0};
        nlist* node = props_node_new(r.name, r.mode, r.group, "0", r.color, "CONTINUOUS", "STANDARD", r.id, marks);
        // Line and text components carry their mark as a short in a result buffer on RB; the
        // assembly row has mark 0 and gets none.
        if (r.mark) {
            resbuf* rb = ads_newrb(RTSHORT);
            rb->resval.rint = static_cast<short>(r.mark);
            node->RB = rb;
        }
        nlist_insert(&list, node, NLIST_LAST);
    }
    return list;
}

}  // namespace

report_def::report_def() { report_def_init(*this); }
report_def::~report_def() = default;

void report_def_init(report_def& def) {
    // Emptying first keeps a second call from leaving old fields or a stale catalogue behind, as
    // neither is refilled below.
    report_def_free(def);
    def.justifications.reset(
        labelled({{"Left", REP_JUST_LEFT}, {"Center", REP_JUST_CENTER}, {"Right", REP_JUST_RIGHT}}));
    // A separate copy, because each nlist_ptr frees its own list.
    def.heading_justifications.reset(nlist_copy(def.justifications.get()));
    def.number_formats.reset(labelled(
        {{"Scientific", 1}, {"Decimal", 2}, {"Engineering", 3}, {"Architectural", 4}, {"Fractional", 5}}));
    for (nlist* f = def.number_formats.get(); f; f = f->NEXT) add_samples(f);
    def.bool_styles.reset(labelled({{"Dot", 0}, {"Check", 1}, {"X", 2}, {"T/F", 3}, {"User", 4}}));
    def.letter_cases.reset(labelled({{"As Is", 0}, {"Uppercase", 1}, {"Lowercase", 2}, {"First Letter", 3}}));
    def.components.reset(default_components());
    def.template_path.clear();
    def.templates_dir.clear();
    def.edited = 0;
    def.draw_title = def.draw_headings = 1;
    def.title.clear();
    def.description.clear();
    def.field_selection = "0";
}

void report_def_free(report_def& def) {
    for (nlist_ptr* l : {&def.justifications, &def.number_formats, &def.bool_styles, &def.heading_justifications,
                         &def.letter_cases, &def.components, &def.catalogue})
        l->reset();
    def.fields.clear();
}

report_field report_field_node(const std::string& source, const std::string& name, const std::string& type,
                               int precision) {
    report_field f;
    f.source = source;
    f.name = name;
    f.type = type;
    // The heading starts as the field's name; whatever is not set here keeps the initial values of
    // report_field_spec.
    f.spec.heading = name;
    f.spec.precision = precision;
    return f;
}

void report_fields_renumber(report_fields& fields) {
    int i = 0;
    for (report_field& f : fields) f.index = i++;
}

// The inverse of field_type_letter. C and unknown letters both give 0, so an unknown letter comes
// back as C.
int field_type_code(const std::string& letter) {
    if (letter == "N") return 1;
    if (letter == "B") return 2;
    return 0;
}

const char* field_type_letter(int code) {
    switch (code) {
    case 1: return "N";
    case 2: return "B";
    default: return "C";
    }
}

nlist* report_component(nlist* components, double id) { return nlist_find_real(components, id); }

// Each variable of a computed field must match both the source and the name of one field in the
// report. The first miss raises the alert and ends the check, so a report with three missing
// fields shows one message.
void report_functions_check(const report_def& def) {
    for (const report_field& f : def.fields) {
        if (f.source != "FUNC" || !f.spec.function) continue;
        for (const report_function_var& v : f.spec.function->vars) {
            bool found = false;
            for (const report_field& g : def.fields)
                if (name_icmp(g.source, v.source) == 0 && name_icmp(g.name, v.field) == 0) found = true;
            if (!found) {
                const std::string text = "WARNING: Function \"" + f.spec.function->formula + "\"\nuses field \"" +
                                         v.source + ":" + v.field + "\" which is not\ncurrently found in this report.";
                show_alert(text.c_str());
                return;
            }
        }
    }
}
