// The records objects carry: field values of record styles, stored in the object's "ADE" data
// (form in drawing/ade.h: groups with STR1 the style, NESTED the fields as STR1 name, STR2 value,
// INT1 1 for numbers). Adding, reading and editing them on selected objects, keeping them in step
// with changed styles, and the field list the report editor offers.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "records/rec_style.h"

#include <functional>

// Calls visit for every entity of the drawing that has "ADE" data, with its groups, until visit
// answers false.
void rec_each_object_with_records(const std::function<bool(const ads_name entity, const nlist* groups)>& visit);

// A group for the style built from fields: one node per field with its value (empty where it
// varies) and its type in INT1.
nlist* rec_group_from_style(const std::string& style, const record_fields& fields);
// Puts a copy of group into groups: it replaces the fields of a group of the same style (names
// compared case-insensitively), else it is appended.
void rec_group_merge(nlist** groups, const nlist* group);

// The Add step after its dialog: the user selects, and every object behind the selection (tags,
// wall pieces and markers count as their objects, each object once) gets a record of
// rec_current_style with the tool's fields and values. 0 without a selection.
int rec_add_to_objects(record_tool& tool);
// The Modify step before its dialog: the user selects, and tool.groups lists the record styles on
// those objects by name, with how many objects carry each and the values they share (varies
// otherwise); objects receives the ones with records. 1; -1 when none has records; 0 without a
// selection.
int rec_gather_from_objects(record_tool& tool, ads_name objects);
// Applies the Modify dialog: records of styles removed there are taken off, and each value set
// (not varying) is written to the same-named field of every object; no field is added or
// removed. count: the objects rewritten.
int rec_modify_objects(record_tool& tool, const ads_name objects, long* count);
// Brings the drawing's records of the changed styles in step with them: missing fields are added
// with their defaults, dropped ones removed, and a field whose type changed is reset to its
// default. count: the objects rewritten.
int rec_update_objects(record_tool& tool, long* count);

// Removes every loaded style without fields.
void rec_styles_drop_empty(record_tool& tool);

// Every field of every record style in the drawing, one node each pushed onto the front of list
// (STR1 style, STR2 field, STR3 type letter). 1 when the styles loaded.
int rec_field_catalogue(nlist** list);
