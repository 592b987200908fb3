// What the drafting tools' commands share of their settings: the layer, colour and linetype of a
// tool's automatic-layering group, and the step between lines of text.
#pragma once

#include "drawing/ent.h"

// The group's layer, colour and linetype into the header (the material is not used).
void dr_resolve(int group_tag, const char* description, ent_header& h);
// The step between text lines as a factor of the text height (misc.dfl, not unit-converted).
double dr_line_spacing();
