// Automatic-layering resolution: the layer, colour, linetype and material a tool draws with,
// from the group its style or defaults name. Never fails: whatever goes wrong falls back to the
// host's current layer, colour and linetype.
#pragma once

#include "core/nlist.h"

#include <string>

// All four results are always filled. colour: 0 BYBLOCK, 1..255, 256 BYLAYER.
void al_resolve(const char* description, const char* group, std::string& layer, int* color, std::string& ltype,
                std::string& material);

// Candidate layers of a group with several designations: STR1 the designation, STR2 the row
// shown, STR3 the layer as it will be used, INT2 1 when that layer exists and is frozen.
void al_candidates(const nlist* designations, nlist** list);
// The candidate dialog: 1 with *chosen set to the picked candidate, 0 on cancel or when the
// dialog cannot be shown. *chosen is the default on entry.
int al_get_layer(nlist** chosen, const char* description, const char* group, nlist* candidates);
