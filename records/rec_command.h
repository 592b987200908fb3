// The RECORDS command: Styles edits the drawing's record styles, Add attaches a record of a style
// to selected objects, Modify changes or removes the records selected objects carry.
#pragma once

#include "records/rec_style.h"

// C:NRV_PLANX_RECORDS.
int cmd_records();

// The three actions, each with the record styles loaded and the control layer unlocked.
void records_styles_action(record_tool& tool);
void records_add_action(record_tool& tool);
void records_modify_action(record_tool& tool);

// The rule for a new field name, or a new name of the field at position self (-1 for a new
// field): the name is lower-cased in place; a name another field has, one of 32 characters or
// more and one with characters other than letters, digits and "_" are refused with their alert.
// 1 when the name may be used.
int rec_field_name_valid(const record_fields& fields, std::string& name, int self);
