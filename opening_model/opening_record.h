// What the working records of the three opening tools (doors, windows, custom openings) hold
// alike: the sizes of the openings being added or changed, each an edit box with its *VARIES*
// mark, the header by height or elevation, the justification, the mirror flags and the casings
// to rebuild. Each tool derives its record from it and names the size slots of its own dialog.
#pragma once

#include "ads.h"
#include "adsdlg.h"
#include "core/dlg.h"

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

// Two reals differ when they are further apart than the real tolerance of the settings.
bool opening_differs(double a, double b);
