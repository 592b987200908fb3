// The layer utilities: entities copied onto another layer, layers set, switched off, frozen,
// locked or unlocked by picking, viewport layers by picking, and the freeze and thaw dialogs.
#pragma once

#include "core/nlist.h"

// The layers LAYF (freeze set) or LAYT offers, by name ignoring case; vp_frozen holds the
// layers frozen in the current viewport when paper space is current.
void lay_offered(nlist** out, bool freeze, bool paper, const nlist* vp_frozen);

int cmd_cp2lay();
int cmd_laybyent();
int cmd_vplaybyent();
int cmd_layf();
int cmd_layt();
