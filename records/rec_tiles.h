// Small tile helpers of the record dialogs.
#pragma once

#include "adsdlg.h"
#include "records/rec_style.h"

#include <string>
#include <vector>

// The tile's text, at most max characters.
std::string rec_tile_text(ads_hdlg dlg, const char* key, int max);
// Replaces a list or popup tile's lines; selects the line at select when it is one of them.
void rec_fill_lines(ads_hdlg dlg, const char* key, const std::vector<std::string>& lines, int select);
// A number given by the user in the drawing's current units, as "%.15g"; false when the text is
// not one.
bool rec_number_text(const std::string& typed, std::string& out);
// Alerts a message with one name in it: before, the name in double quotes, after.
void rec_alert_named(const char* before, const std::string& name, const char* after);
