// The reader of a door insert's extended data, used by the wall cuts, the casings and CLONE.
#pragma once

#include "ads.h"
#include "opening_model/opening_read.h"

// The door's style, sizes, shape, header, percent open, justification, display mode, offset in
// wall, spring, frame width and casing extra width, each missing key taking the door default (and
// the warning where the key is expected). Gives 1.
int door_read_xdata(resbuf* xdata, opening_values& v);
