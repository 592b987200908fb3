// The window style dialogs of windows.dcl: win_styles, where the drawing's window styles are
// edited, created, imported and exported, and the nested win_divlite for the divided lites of the
// current style. Edits go into the record hung at once and reach the style list only
// through a commit.
#pragma once

#include "adsdlg.h"
#include "doors_windows/windows/window_work.h"

#include <string>

// Runs win_styles over the loaded window styles for the record hung, its current style
// first, until it ends with OK or Cancel; the pick buttons take their value on the command line
// and reopen it. 1 when it ended with OK (the caller rebuilds the windows of the styles marked
// changed and saves the styles), else 0. The committed edits stay in the loaded styles either way.
int window_styles_dialog(window_work& rec);

// Fills win_styles: the style list (with_list), the unit, shape and type popups (with_popups),
// then the current style's values, the lites switch, the preview and the description.
void window_styles_fill(ads_hdlg dlg, int with_list, int with_popups);
// Puts the dialog's edits of the current style into its node of the loaded styles; a style whose
// geometry changed is marked (INT2 1). 1 when stored or nothing changed, 0 when an edit box
// refuses its text or the style is not loaded.
int window_style_commit();

// The list positions, as decimal text, of a window type (type_list) and a shape (shape_list);
// -1 skips either. An absent type gives "0" and the first type; an absent shape falls back to
// Rectangular, then to "0" and the first shape; the record's code follows.
void window_type_shape_index(int type_code, std::string* type_text, int shape_code, std::string* shape_text);
// The codes of the type and shape shown by "pop3" and "pop2" (Picture and Rectangular when the
// position names no node); either may be null.
void window_type_shape_read(ads_hdlg dlg, int* type_code, int* shape_code);
// Rebuilds the shape list for the record's window type and shows it in "pop2" at its shape.
void window_shape_popup(ads_hdlg dlg);

// The callback of "button13": win_divlite over the record's lites; anything but OK puts back the
// values it opened with.
void window_divlite_dialog(ads_callback_packet* cpkt);
