// What the working records of the three opening tools (doors, windows, custom openings) hold
// alike: the sizes of the openings being added or changed, each an edit box with its *VARIES*
// mark, the header by height or elevation, the justification, the mirror flags and the casings
// to rebuild. Each tool derives its record from it and names the size slots of its own dialog.
#pragma once

#include "ads.h"
#include "adsdlg.h"
#include "core/dlg.h"
#include "drawing/style_kind.h"

#include <initializer_list>
#include <span>
#include <string>

// The most size boxes a tool has (the door's eight).
inline constexpr int opening_size_box_max = 8;

struct opening_record {
    // The sizes in drawing units; the slots are the tool's (DOOR_EB_*, WINDOW_EB_*, CUSTOM_EB_*).
    eb_dist size_eb[opening_size_box_max];
    int justification = 2;  // 1 End, 2 Center; placed End openings store 5 or 9
    int justification_varies = 0;
    double header_height = 0.0;
    double header_elevation = 0.0;
    int header_height_varies = 0, header_elevation_varies = 0;
    int hdr_tog = 1;     // 1 the header box edits the header height, 0 its elevation
    int offset_tog = 0;  // adding: an offset along the wall is given
    // Changing: turn each opening over its width (hinge side; the window's Mirror X) or across
    // the wall (swing side; Mirror Y).
    int mirror_hinge = 0, mirror_swing = 0;
    double line_distance = 0.0;    // between the two plain lines an opening is placed in (18814)
    ads_name recase_set = {0, 0};  // casings of the openings changed, rebuilt when the command ends
};

// The header box's value (and its *VARIES* mark) goes to the header height or the header
// elevation, as hdr_tog says.
void opening_header_store(opening_record& rec, int header_slot);
// A size box edited in a tool's dialog: the first count boxes are checked for the edited tile
// (changed set when a value is taken), and the header box is stored.
void opening_size_edited(opening_record& rec, ads_hdlg dlg, const std::string& key, int count, int header_slot,
                         int* changed);

// A row of a tool's size-box table: its tile, its label in messages, its defaults and checks.
struct opening_box_row {
    const char* key;
    const char* label;
    double imperial, metric;
    int flags;
};
// Fills boxes from rows; a negative start value takes each row's imperial default.
void opening_boxes_fill(eb_dist* boxes, std::initializer_list<opening_box_row> rows, double value, int extra_flags);

// A key of a tool's defaults file whose two values are a size box's defaults (inches, then
// millimetres).
struct opening_box_key {
    const char* key;
    int box;
};
// Takes a box key's pair when the box accepts both values, else warns and keeps the defaults.
// False when the key is none of keys.
bool opening_box_defaults_read(opening_record& rec, std::span<const opening_box_key> keys, const std::string& key,
                               const std::string& value, const std::string& path);
// The item line a box key is written as.
std::string opening_box_defaults_item(const opening_record& rec, const opening_box_key& k);

// The size dialogs' toggles and radio buttons, the same in each tool; `changed` is the tool's mark.
// The first toggle: adding, it gives an offset along the wall or not (true: show the offset tiles
// anew); changing, it turns the openings over their width.
[[nodiscard]] bool opening_first_toggle(opening_record& rec, const char* value, bool adding, int& changed);
// The second toggle turns the openings across the wall.
void opening_second_toggle(opening_record& rec, const char* value, int& changed);
// "rb4" is End, the other button Center.
void opening_justification_chosen(opening_record& rec, const char* value, int& changed);
// "rb2" makes the header box edit the elevation, the other button the height; the box then shows
// that value, with its *VARIES* mark where the dialog shows marks.
void opening_header_mode(opening_record& rec, ads_hdlg dlg, const char* value, int header_slot, bool marks_shown);

// The tiles each size dialog fills alike: the style list, the header buttons, and the mirror
// toggles (changing) or the offset toggle (adding: true, the caller then shows its offset tiles).
[[nodiscard]] bool opening_dialog_tiles(ads_hdlg dlg, const opening_record& rec, style_store& styles,
                                        const std::string& list_pos, bool modify);

// Two reals differ when they are further apart than the real tolerance of the settings.
bool opening_differs(double a, double b);
