// The drawing-info record's contents: the per-drawing state every load starts from, the
// extended data written from the settings and that state, and the settings read back from it.
#pragma once

#include "ads.h"

// The per-drawing state of the tools back to its starting values; CLONE's two property nodes
// made anew, the first from the host's current layer, colour, linetype and thickness.
void dwg_info_reset();

// The record's extended data under the program's application (the chain starts at its -3 item),
// branded with name in lower case. The texts the record keeps in lower case are lower-cased in
// the program's memory too. The caller releases the chain.
resbuf* dwg_info_xdata(const char* name);

// Takes what a record's extended data holds (the chain from its 1001 item): each setting only
// when its tag is there with a value of the right type; integers outside a setting's range get
// the setting's replacement value.
void dwg_info_apply(resbuf* xdata);
