// What a report is made of: REPORTS' working record (title, switches, the thirteen property
// components, and the field list, each field with how it is laid out and computed), its built-in
// defaults and the small operations on field lists that the editor and report generation share.
#pragma once

#include "ads.h"
#include "adsdlg.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "core/work_record.h"

#include <optional>
#include <string>
#include <vector>

// Justifications of headings and cells.
enum { REP_JUST_LEFT = 500, REP_JUST_CENTER = 501, REP_JUST_RIGHT = 502 };
// Concatenation roles of a field.
enum { REP_CONCAT_HEAD = 0, REP_CONCAT_MEMBER = 1, REP_CONCAT_NONE = 2 };
// Boolean styles.
enum { REP_BOOL_DOT = 0, REP_BOOL_CHECK = 1, REP_BOOL_X = 2, REP_BOOL_TF = 3, REP_BOOL_USER = 4 };

// Ids of the property components (REAL of each PROPS node).
enum {
    REP_PROP_BORDER = 6060,
    REP_PROP_HBODY = 6061,
    REP_PROP_VBODY = 6062,
    REP_PROP_TOTAL_LINES = 6063,
    REP_PROP_SUBTOTAL_LINES = 6064,
    REP_PROP_BELOW_HEADERS = 6065,
    REP_PROP_BELOW_TITLE = 6066,
    REP_PROP_TITLE_TEXT = 6067,
    REP_PROP_BODY_TEXT = 6068,
    REP_PROP_HEADER_TEXT = 6069,
    REP_PROP_TOTAL_TEXT = 6070,
    REP_PROP_SUBTOTAL_TEXT = 6071,
    REP_PROP_ASSEMBLY = 6072,
};

// A variable of a function: its name in the postfix text and the field it is bound to (both
// empty while unbound).
struct report_function_var {
    std::string name, source, field;
};

struct report_function {
    std::string formula;      // as shown, "A + B"
    std::string postfix;      // "A B +"
    std::string description;
    std::vector<report_function_var> vars;
};

struct report_field_spec {
    int invisible = 0;
    std::string heading;
    double heading_rotation = 0.0;  // radians
    int totals = 0;
    int totals_in_place = 0;
    int auto_width = 1;
    double cell_width = 1.0;        // drawing units
    int heading_just = REP_JUST_CENTER;
    int body_just = REP_JUST_LEFT;
    int number_format = 2;          // the host's linear unit mode
    int precision = 0;
    int letter_case = 0;            // 0 as is, 1 upper, 2 lower, 3 first letters
    int sort_on = 0;
    int sort_priority = 0;
    int ascending = 1;
    int subtotals = 0;
    int case_sensitive = 0;
    int bool_style = REP_BOOL_DOT;
    std::string bool_block;
    std::optional<report_function> function;
    // Working values of report generation, never stored.
    double computed_width = 0.0;
    std::optional<double> total;
};

// One column of a report.
struct report_field {
    std::string source;  // record style (or pattern), "ADE", "ATTRIB", "PLANX", "ACAD" or "FUNC"
    std::string name;
    std::string type = "C";  // "C", "N" or "B"
    std::optional<std::string> concat_format;
    int index = 0;           // position in the field list
    int column = 0;          // column number shown in the editor, 0 for a joined field
    int role = REP_CONCAT_NONE;
    report_field_spec spec;
};

using report_fields = std::vector<report_field>;

struct report_def : work_record {
    int dcl_id = -1;
    ads_hdlg dialog = nullptr;
    nlist_ptr justifications;
    nlist_ptr number_formats;
    nlist_ptr bool_styles;
    nlist_ptr heading_justifications;
    nlist_ptr letter_cases;
    std::string template_path;
    std::string templates_dir;
    int edited = 0;
    int has_fields = 0, last_column = 0;
    std::string description;
    std::string title;
    int draw_title = 1, draw_headings = 1;
    nlist_ptr components;         // PROPS nodes: STR5 text style, POINT (height, double, gap)
    report_fields fields;
    std::string field_selection = "0";
    std::string props_selection;
    nlist_ptr catalogue;

    // Generation settings.
    int updating = 0;           // 1 while update_insert names the report being replaced
    ads_name update_insert = {0, 0};
    double cell_margin = 0.0;
    std::string output_file;
    int output_type = 0;
    int selection_flags = 1;
    double page_length = 0.0, page_gap = 0.0;

    report_def();
    ~report_def() override;
};

// Sets up the pick lists, the components and the switches of a fresh definition.
void report_def_init(report_def& def);
// Frees the lists and the fields.
void report_def_free(report_def& def);

// A field laid out as the built-in default lays out fields.
report_field report_field_node(const std::string& source, const std::string& name, const std::string& type,
                               int precision);
// Renumbers INDEX by position.
void report_fields_renumber(report_fields& fields);

int field_type_code(const std::string& letter);
const char* field_type_letter(int code);

// The component with this id (fuzzy), or null.
nlist* report_component(nlist* components, double id);

// Alerts once when a function variable names a field the report lacks.
void report_functions_check(const report_def& def);
