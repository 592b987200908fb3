// The round nosing of a tread-and-riser unit: the arc of a nosing deeper than it projects, and
// the fans of faces that close the nosing's ends.
#pragma once

#include "drawing/ent.h"
#include "stairs/stair_builder.h"

// The arc through top, the front point nosing_width ahead of the riser face and bottom, in the
// arc's own plane (X world X, Y world Z): centre, radius, start and end angle. 1, or 0 after the
// alert when the angle at the front cannot be computed.
int stair_nosing_arc(ent_arc& arc, double nosing_width, stair_pt top, stair_pt bottom);
// count faces from apex over the arc's angles at y 0 and, with a thickness, each again that far
// towards -Y. 1 or 0.
int stair_nosing_fan(stair_builder& b, const ent_arc& arc, int count, stair_pt apex, const nlist* component);
