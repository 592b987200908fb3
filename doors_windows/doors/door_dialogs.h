// The door dialogs of doors.dcl: door_add and door_mod (sizes of new or selected doors),
// door_styles and door_hardware (a door style), their images and callbacks, and the
// command-line half of their pick buttons.
#pragma once

#include "adsdlg.h"
#include "doors_windows/doors/door_tool.h"
#include "opening_model/opening_read.h"

#include <string>
#include <vector>

// Pick statuses: 100 to 104 the style sizes, 105 a style from a door, 106 to 114 the door sizes
// (112 matches a door).
enum {
    DOOR_PICK_FIRST = 100,
    DOOR_PICK_STYLE = 105,
    DOOR_PICK_MATCH = 112,
    DOOR_PICK_LAST = 114,
};

// The slides of the door image, from the first drawn to the last overlay (names in doordcl.slb);
// empty when the shape, door type or leaf type has no slide.
std::vector<std::string> door_slides(const std::string& style, int top_type, int door_type, int type_type,
                                     int hardware, int draw_3d, int simple_2d);
// The slide of a hardware code in hrdwdcl.slb.
const char* door_hardware_slide(int code);
// Draws image1 of the open dialog from the record hung; an unknown type alerts instead.
void door_image_show(ads_hdlg dlg);
// Draws a hardware image (image1 push side, image2 pull side) of a code.
void door_hardware_image(ads_hdlg dlg, const char* key, int code);

// Copies the header box's value and varies mark into the header height (hdr_tog 1) or elevation.
void door_header_store(door_tool_rec& rec);
// "Description: " and the description, cut to 68 characters and ">" when longer than 70; empty
// without one or with various styles.
std::string door_description_line(const door_tool_rec& rec, const std::string& style);
// 1 when a door of this type and shape has a spring of its own; 1 when it has a leaf width.
bool door_spring_used(int top_type, int door_type);
bool door_leaf_width_used(int door_type);
// 1 when the door type admits the shape.
bool door_shape_allowed(int door_type, int shape);

// Fills door_add (mode 1) or door_mod (mode 2) from the record hung.
void door_size_fill(ads_hdlg dlg);
// Registers the callbacks: flag 0 door_styles, 1 door_add and door_mod.
void door_dialog_callbacks(ads_hdlg dlg, int flag);
// The callbacks of door_styles alone.
void door_styles_callbacks(ads_hdlg dlg);
// Fills door_styles: list1 and the pop-up lists only when asked.
void door_styles_fill(ads_hdlg dlg, int fill_list, int fill_popups);
// Stores the dialog's style into its extended data when it was changed. 0 when a style box is
// invalid or the style cannot be found.
int door_style_commit(ads_hdlg dlg, door_tool_rec& rec);
// door_hardware over the record; Cancel puts the values back.
void door_hardware_run(ads_hdlg parent);

// The command-line half of a pick button (statuses 100 to 114).
void door_pick_value(int status);
// Asks for a door until one is picked (1, its values read) or the prompt is cancelled (0).
int door_select_one(const char* prompt, opening_values& out);
