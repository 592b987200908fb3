// Layer styles: the properties of chosen layers saved to a style file, and a style file or the
// designations of a layer listing applied to the drawing.
#pragma once

#include "core/nlist.h"

// Every layer of the list whose INT1 is 1 set in one transparent LAYER command (laysty_read's
// fields; a "*" or absent material is left alone); with materials set the layers' materials go
// into the drawing's material-by-layer record. 1 when every step succeeded.
int layer_style_apply(nlist* layers, int materials);

int cmd_laysty_sav();
int cmd_laysty_rst();
