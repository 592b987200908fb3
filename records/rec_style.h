// Record styles: a named list of data fields that objects carry as records. The styles of a
// drawing live in the RECORDSTYLE mesh (one vertex per style, its extended data as below), one
// style also in a REC style file. This module holds the record tool (the working record of every
// user of record styles), the decoded form of one style and its extended-data codec.
//
// Extended data of one style (application _NRV_PLANX): 10001 name, 12001 description, 17700 and
// a brace group holding one brace group per field: its name (1000), its type (1070) and one 1000
// per standard value, the default one written with a leading "!". A value whose text would read
// back as a default (it begins with "!") or as such an escape is written with a "\" in front.
#pragma once

#include "ads.h"
#include "adsdlg.h"
#include "drawing/style_kind.h"

#include <string>
#include <string_view>
#include <vector>

// Field types; any other stored code reads as REC_CHAR.
enum record_field_type { REC_CHAR = 0, REC_NUMERIC = 1, REC_BOOLEAN = 2 };

// The modes of the record tool.
enum record_tool_mode { REC_MODE_STYLES = 0, REC_MODE_ADD = 1, REC_MODE_MODIFY = 2, REC_MODE_PLAIN = 3 };

inline constexpr int rec_tag_fields = 17700;
inline constexpr std::size_t rec_field_name_max = 31;
inline constexpr std::size_t rec_description_max = 254;
inline constexpr std::size_t rec_value_max = 255;
inline constexpr const char* rec_varies = "*VARIES*";

// The type as shown and as the report editor takes it: "C", "N" or "B".
const char* rec_type_letter(int type);

struct record_value {
    std::string text;
    bool is_default = false;
};

// One field of a record style. default_value is the text of the value flagged as default (the
// last one when several are), empty when none. value and varies are what the Add and Modify
// dialogs give the objects: the value typed or chosen, and (Modify) that the objects differ.
struct record_field {
    std::string name;
    int type = REC_CHAR;
    std::string default_value;
    std::vector<record_value> values;
    std::string value;
    bool varies = false;
};

// The fields of one style kept in name order (case-insensitive).
using record_fields = std::vector<record_field>;

// The record style of the selected objects in the Modify dialog: the style's name, how many of
// the objects carry it, its description and the fields with their common value (or varies).
struct record_group {
    std::string style;
    long count = 0;
    std::string description;
    record_fields fields;
};

// The working record of record styles: the style manager's kind descriptor and loaded styles,
// the decoded current style (description and fields, the current field and value by position,
// -1 for none), and what the RECORDS command's dialogs keep. kind.flag2 is the changed flag of
// the current style.
struct record_tool : style_work {
    int dcl_id = -1;
    int mode = REC_MODE_PLAIN;
    ads_hdlg dlg = nullptr;
    std::string description;
    record_fields fields;
    int field = -1;
    int value = -1;
    // Modify: the record styles of the selected objects, the one shown, and those removed.
    std::vector<record_group> groups;
    int group = -1;
    std::vector<std::string> removed;
    // Fields or values added in the open sub-dialog.
    int added = 0;

    int& changed() { return kind.flag2; }
    // The fields the dialogs work on: the shown group's in Modify, else the current style's.
    record_fields& current_fields();
    // The current field, or null.
    record_field* current_field();
};

// Prepares the tool for a mode; REC_MODE_PLAIN also fills the kind descriptor (0 when that
// fails). The fields, current field, value and changed flag are cleared in every mode. 1.
int rec_tool_begin(record_tool& tool, int mode);
// The decoded style dropped.
void rec_tool_end(record_tool& tool);

// The built-in "standard" style: no field, no description.
void rec_style_reset(record_tool& tool);
// Resets, then takes the description and fields of one style's extended data (fields in name
// order, values in their stored order); the first field and its first value become current.
void rec_style_from_xdata(record_tool& tool, const resbuf* xdata);
// A new chain (-3, 1001 _NRV_PLANX, then the items above) of the tool's style under the name.
void rec_style_to_xdata(const record_tool& tool, const char* name, resbuf** out);

// Inserts a field in name order (case-insensitive) and gives its position.
int rec_field_insert(record_fields& fields, record_field field);
// The position of the field of that name (case-insensitive), -1 when none.
int rec_field_find(const record_fields& fields, std::string_view name);
// The default value filled from the values' flags (the last flagged one, else empty).
void rec_field_fill_default(record_field& field);
// A boolean field's only values: "TRUE" and "FALSE", FALSE the default.
void rec_field_make_boolean(record_field& field);

// A standard value as stored (with "!" for the default, escaped where needed), and back.
std::string rec_value_encode(const record_value& value);
record_value rec_value_decode(std::string_view stored);
