// The report template editor: one report definition shown with its file, title, switches and
// field list, and the dialogs that change its fields, properties, sorting and joined columns.
#pragma once

#include "records/rep_def.h"

// Runs the editor on the report definition of the working record.
void rep_ed_run();
// Rebuilds the editor's field list and selects position; also keeps the has-fields flag and the
// last column, and enables the buttons that need fields.
void rep_ed_fill_list(report_def& def, ads_hdlg dlg, int position);
// Sets or clears the edited flag and its mark.
void rep_ed_set_edited(report_def& def, ads_hdlg dlg, int flag);
// Asks whether to save an edited definition: 1 to go on, 0 to stay.
int rep_ed_save_changes(report_def& def, int save_as);
// Starts the definition from the last template (unnamed when it is missing or unreadable).
void rep_ed_load_last(report_def& def);
// One row of the editor's field list; prev_in_concat carries the walk's state between fields.
std::string rep_ed_row(report_field& field, int& column, bool& in_concat);
