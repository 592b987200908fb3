// Shed roofs: one plane rising from the eave wall corner1-corner2 to a vertical plane at the high
// side (made for a Shed, picked for a Projected Shed), with its fascia and the invisible slivers
// that mark where the roof crosses the wall lines.
#pragma once

#include "roofs/roof_record.h"

// parent_plane: the vertical plane an eave overhang beyond the high wall.
void roof_shed_plane(roof_record& r);
// component ROOF_EXTERIOR (with the fascia faces) or ROOF_INTERIOR (without); 1, or 0 after the
// alert when the roof does not meet the plane.
int roof_shed_planes(roof_record& r, nlist* fascia, nlist* node, int component);
