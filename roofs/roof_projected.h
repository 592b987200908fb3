// Projected roofs: a roof that starts at the eave wall corner1-corner2 and runs along
// corner2-corner3 until it dies into the picked plane (parent_plane), and the Projected Ridge
// built as two mirrored halves between its two planes.
#pragma once

#include "roofs/roof_record.h"

// The roof planes; component ROOF_EXTERIOR or ROOF_INTERIOR. 1, or 0 after the alert.
int roof_planes_projected(roof_record& r, nlist* node, int component);
// Both halves of a Projected Ridge (the steps between the header and the end of the mesh); the
// corners, the plane and the type are the record's again afterwards. 1/0.
int roof_ridge_halves(roof_record& r, const roof_nodes& n);
