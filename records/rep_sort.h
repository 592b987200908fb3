// The sorting and concatenation dialogs of the template editor: the sort key of one field, and
// the joining of consecutive fields into one column with a format.
#pragma once

#include "records/rep_def.h"

// Tile callbacks' work: each finds the field the editor's list selects (none: nothing happens).
void rep_sort_dialog(ads_hdlg editor);
void rep_concat_dialog(ads_hdlg editor);
// Keeps the other fields' priorities a sequence without gaps or duplicates when the field's
// priority goes from old_priority to new_priority (0: not sorted).
void sort_priority_shift(report_fields& fields, const report_field& field, int old_priority, int new_priority);
// The positions of the group the field at position at belongs to: its concatenated column, or
// the run of ordinary fields around it.
std::vector<std::size_t> concat_group(const report_fields& fields, std::size_t at);
