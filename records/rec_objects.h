// Records on objects: the values an object carries for the fields of record styles, kept in its
// "ADE" extended data (drawing/ade.h gives the object_record form: a name list of groups, STR1
// the style or "ADE", NESTED the fields with STR1 name, STR2 value, INT1 1 when numeric). Adding a
// record to selected objects, gathering and changing the records of selected objects, bringing
// every object in line after styles changed, the default records of new objects and the field
// catalogue of the report editor.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "records/rec_style.h"

#include <functional>

// Calls visit for every entity of the drawing that has "ADE" data, with its groups, until visit
// answers false.
void rec_each_object_with_records(const std::function<bool(const ads_name entity, const nlist* groups)>& visit);

// The object_record group of a style from fields: a node {style} whose fields are the fields'
// names with their values (a varying one empty) and INT1 their type.
nlist* rec_group_from_style(const std::string& style, const record_fields& fields);
// Adds a copy of the group to the object's groups: an object without groups gets the copy; a
// group of the same style (case-insensitive) has its fields replaced by the copy's; otherwise
// the copy is appended.
void rec_group_merge(nlist** groups, const nlist* group);

// RECORDS Add after its dialog: asks for objects and gives each (resolved to its object: a tag to
// the tagged object, a wall entity to its baseline, an opening marker to its opening; each object
// once) the record of rec_current_style with the tool's current fields and values. 0 when no
// selection was made, else 1.
int rec_add_to_objects(record_tool& tool);
// RECORDS Modify before its dialog: asks for objects and fills tool.groups with the record styles
// they carry (sorted by name), each with its object count and the fields' common values
// (varies where they differ); objects gets the objects with "ADE" data. 1, -1 when none of the
// objects carries records, 0 when the selection failed or was cancelled.
int rec_gather_from_objects(record_tool& tool, ads_name objects);
// After the Modify dialog: the records of the removed styles taken off the objects, and every
// value that does not vary copied into the objects' fields of the same name (fields are neither
// added nor removed). count: objects rewritten. 1.
int rec_modify_objects(record_tool& tool, const ads_name objects, long* count);
// After record styles changed (the loaded styles marked changed): every object's records of those
// styles get the fields the style has (missing ones with their default), lose those it has not,
// and a field whose numeric marker no longer suits its type takes the default. count: objects
// rewritten. 1.
int rec_update_objects(record_tool& tool, long* count);

// Removes every loaded style without fields.
void rec_styles_drop_empty(record_tool& tool);

// The field catalogue: one node per field of every record style of the drawing (STR1 style, STR2
// field, STR3 type letter), put at the front of list in turn. 1 when the styles could be loaded.
int rec_field_catalogue(nlist** list);
