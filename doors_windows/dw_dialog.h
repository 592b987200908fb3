// What the door and window size dialogs show alike.
#pragma once

#include "adsdlg.h"
#include "core/dlg.h"
#include "drawing/style_kind.h"

#include <string>

// "Description: " and the style's description, cut to the dialog's line; empty without a
// description or for various styles.
std::string dw_description_line(const std::string& description, const std::string& style);

// The modify dialog's style line: with various styles among the selection "*VARIES*" joins the
// record's loaded styles and becomes the current style and the list position; the error tile
// names the selection's style.
void dw_modify_style_fill(ads_hdlg dlg, int style_varies, std::string& current_style, style_work& rec,
                          const std::string& selection_style);

