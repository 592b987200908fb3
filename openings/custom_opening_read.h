// The reader of a custom opening insert's extended data, used by the wall cuts, the casings,
// CLONE and the custom-opening tool.
#pragma once

#include "ads.h"
#include "opening_model/opening_read.h"

// The custom opening's shape, scale flag, sizes, thickness, header, justification, display mode,
// offset in wall, spring and casing extra width, each missing key taking the custom-opening
// default with the warning. It has no frame (frame width 0). Gives 1.
int custom_opening_read_xdata(resbuf* xdata, opening_values& v);
