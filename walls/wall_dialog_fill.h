// What the add and modify dialogs share: the style list with the current style, the style made
// current from a list position or a name, and the description line.
#pragma once

#include "adsdlg.h"
#include "wall_engine/wall_tool.h"

#include <string>

inline constexpr const char* wall_varies = "*VARIES*";

// The style of that name made current: its values loaded into the record (style_apply), the
// various-styles mark cleared. 0 when no style can be applied.
int wall_style_make_current(wall_tool_rec& rec, std::string name);
// "Description: ..." cut to width (the last character ">" when cut); empty without a description
// or for "*VARIES*".
std::string wall_description_text(const wall_tool_rec& rec, std::size_t width);
// list1 with the loaded styles, the current one selected (its position kept).
void wall_style_list_fill(ads_hdlg dlg, wall_tool_rec& rec);
// The same, then text1 and the preview.
void wall_style_tiles_fill(ads_hdlg dlg, wall_tool_rec& rec, std::size_t description_width);
// list1's action: a new position becomes the current style (a real style loaded, "*VARIES*" sets
// the various-styles mark) and sets the style-changed mark; a position naming no style puts the
// list back. The description and the preview follow.
void wall_style_chosen(ads_callback_packet* p, wall_tool_rec& rec, std::size_t description_width);
// An edit box's value in the current units, or "*VARIES*" when marked.
void wall_box_show(ads_hdlg dlg, const eb_dist& e);
// An edit box of the table checked as it is left; an accepted change sets the style-changed mark.
void wall_box_checked(ads_callback_packet* p, wall_tool_rec& rec, eb_dist* table, int count);
// "buttonN" closes the dialog with the style pick's code plus N - 1.
void wall_pick_button(ads_callback_packet* p);
void wall_dialog_help(const char* topic);
