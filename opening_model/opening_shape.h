// The outline code shared by doors, windows, custom openings and casings (opening_shape), the
// names the dialogs show for it, and the overall size of an opening with its frame.
#pragma once

#include "core/nlist.h"

// Codes 1 to 12 are the shapes a user chooses; 13 to 16 are the halves and orientations the
// window builders derive from them; 18 stands for several shapes at once.
enum opening_shape_code {
    OPENING_RECTANGULAR = 1,
    OPENING_GOTHIC = 2,
    OPENING_HALF_ROUND = 3,
    OPENING_QUARTER_ROUND = 4,
    OPENING_RADIUS = 5,
    OPENING_ROUND = 6,
    OPENING_ELLIPSE = 7,
    OPENING_TRAPEZOID = 8,
    OPENING_PENTAGON = 9,
    OPENING_HEXAGON = 10,
    OPENING_OCTAGON = 11,
    OPENING_HALF_ELLIPSE = 12,
    OPENING_QUARTER_ROUND_MIRRORED = 13,
    OPENING_TRAPEZOID_MIRRORED = 14,
    OPENING_HEXAGON_WIDE = 15,  // corners pointing left and right
    OPENING_HEXAGON_TALL = 16,  // corners pointing up and down
    OPENING_VARIES = 18,
};

// The display name of a code ("Rectangular" .. "Half-ellipse", "*VARIES*"); the empty text for a
// code without one.
const char* opening_shape_name(int code);
// Every node of the list gets the display name of the code in its INT1 as a new STR1 (the old one
// released).
void opening_shape_names(nlist* list);

// The overall height, width and spring of an opening of that shape, height, width and spring with
// a frame of the given width. The frame runs at the top only for a "DOOR", and for a
// "CUSTOM_OPENING" whose sill flag is 0; at the top and the sill otherwise. 1 with all three
// written; a Radius top without a positive spring has no finite arc and is refused with a message
// (0, the outputs those of a straight top).
int opening_overall_size(int shape, double height, double width, double spring, double frame, double* overall_height,
                         double* overall_width, double* overall_spring, const char* kind, int sill_flag);
