// The reader of a window insert's extended data, used by the wall cuts, the door tool, the
// casings and CLONE.
#pragma once

#include "ads.h"
#include "opening_model/opening_read.h"

// The window's style, sizes, shape, header, justification, frame width, display mode, offset in
// wall, spring and casing extra width, each missing key taking the window default (and the
// warning where the key is expected). Gives 1.
int window_read_xdata(resbuf* xdata, opening_values& v);
