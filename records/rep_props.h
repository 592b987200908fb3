// The report properties dialog: the layer, colour, linetype, text style and sizes of the
// thirteen components of a report.
#pragma once

#include "records/rep_def.h"

// Runs the dialog on the working record's components, changed in place; 1 when ended with OK.
int rep_props_dialog();
// Shows the component at the position (a text, line or the report block's own component).
void rep_props_show(ads_hdlg dlg, nlist* components, int position);
// Enables the choosers of a layer mode.
void rep_props_enable(ads_hdlg dlg, int mode);
// Checks and stores the edit box of the component shown; 0 keeps the dialog on it.
int rep_props_accept_edits(ads_hdlg dlg);
