// The roof dialogs: roof_add and roof_mod (shape with its preview, pitch, overhangs,
// thicknesses, options, components, match) and roof_complex (the rises of the four sections),
// the rule that keeps the rise and the section rises in step, and the pick buttons that close a
// dialog so that a value can be given on the command line.
#pragma once

#include "roofs/roof_record.h"

// Runs roof_add or roof_mod (by the record's mode) until it ends with OK or Cancel, handling
// the complex pitch and the command-line picks in between. The last status: 1 OK, 0 Cancel or
// a dialog that could not be shown.
int roof_dialog(roof_record& r);

void roof_dialog_actions(ads_hdlg dlg);
void roof_fill(roof_record& r, ads_hdlg dlg);
// The preview (which 0) or the complex-pitch slide (which 1) of the shape at the position.
void roof_image(ads_hdlg dlg, nlist* list, int position, int which);
void roof_enable(roof_record& r, ads_hdlg dlg);
// The command-line half of the pick buttons (100 to 107, 300 to 304).
void roof_pick_value(roof_record& r, int status);
// roof_complex run on a copy of the pitch; 1 when it ended with OK.
int roof_complex_run(roof_record& r);
// The copy's values taken into the record.
void roof_complex_store(roof_record& r);
