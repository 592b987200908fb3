// The window dialogs win_add and win_mod of windows.dcl: filling them from the window record hung,
// their callbacks, and the command-line half of their pick buttons.
#pragma once

#include "adsdlg.h"
#include "doors_windows/windows/window_work.h"

#include <string>

// Pick buttons close the dialog with these statuses (100 to 103 belong to win_styles).
enum { WINDOW_PICK_FIRST = 100, WINDOW_PICK_STYLE = 104, WINDOW_PICK_MATCH = 110, WINDOW_PICK_LAST = 111 };

// Copies the header box's value and *VARIES* mark into the header height (hdr_tog 1) or the
// header elevation.
void window_header_store(window_work& rec);
// The description line of the dialogs: "Description: " and the style's description, its text cut
// to 68 characters and ">" when longer than 70; empty without a description or with various
// styles.
std::string window_description_line(const window_work& rec, const std::string& style);
// Fills win_add (dialog_mode 1) or win_mod (2) from the record.
void window_size_fill(ads_hdlg dlg);
// Registers the callbacks of win_add and win_mod (flag non-zero).
void window_dialog_actions(ads_hdlg dlg, int flag);
// The command-line half of a pick button: a distance for the style sizes (100 to 103) or the size
// boxes (105 to 109, 111), the style of a picked window (104), or its style and sizes (110).
void window_pick_value(int status);
