// The dialog of one report field: how that field is laid out (column, heading,
// widths, totals, justification, number format, letter case, boolean symbol).
#pragma once

#include "records/rep_def.h"

// Opens the dialog for the field the editor's list selects; 0 at once when it names no field.
int rep_fspec_run(ads_hdlg editor);
// Moves the field at position at, with the joined fields that follow it, to the column.
void report_field_move(report_fields& fields, std::size_t at, int column);
