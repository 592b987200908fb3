// What the stair dialogs share about tiles: a callback's tile key, showing an edit box's value in
// its units, and the help topic of the dialog that runs.
#pragma once

#include "adsdlg.h"
#include "core/dlg.h"

#include <string>

std::string stair_tile_key(const ads_callback_packet* cpkt);
// The value as the box shows it: an angle by ads_angtos, a distance by ads_rtos in its units.
std::string stair_box_text(const eb_dist& box);
void stair_show_box(ads_hdlg dlg, const eb_dist& box);
void stair_set_tile(ads_hdlg dlg, const char* key, const std::string& text);
// The help topic of stair_mode.
void stair_cb_help(ads_callback_packet* cpkt);
// The box of a table by its key, or null.
eb_dist* stair_box(eb_dist* table, int count, const std::string& key);
// Rounds to the nearest integer, a fraction of one half (within fuzzreal_tol) rounding up.
int stair_round(double x);
