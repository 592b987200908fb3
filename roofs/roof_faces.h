// The face builders of the rectangular roofs: the roof planes of Hip, Gable and Gable Hip, and
// the fascia, gable-end and soffit faces the projected, shed and polygon shapes share. Points
// come from the corners and the derived dimensions, in the current UCS. Each gives 1, or 0 when
// a face cannot be made (after its message).
#pragma once

#include "roofs/roof_record.h"

// component: ROOF_EXTERIOR from the shape builders, ROOF_INTERIOR from the interior pass.
int roof_planes_primary(roof_record& r, nlist* node, int component);
int roof_fascia(roof_record& r, nlist* fascia);
int roof_gable_ends(roof_record& r, nlist* fascia);
int roof_soffits(roof_record& r, nlist* soffit);

// The eave corners E1..E4 at z_eave, the far end of the corner3-corner4 edge overhanging by s.
struct roof_eaves {
    roof_pt e[4];
};
roof_eaves roof_eave_corners(const roof_record& r, double side, double far_side, double z);
// The elevations of the top of the fascia and of the ridge.
double roof_z_eave(const roof_record& r);
double roof_z_ridge(const roof_record& r);
// The angles of the footprint's first two walls, both ways.
struct roof_dirs {
    double a12, a21, a23, a32;
};
roof_dirs roof_directions(const roof_record& r);
// A line meeting the projection plane (parent_plane); the alert of the record's text and 0
// when it does not.
int roof_cut(const roof_record& r, const roof_pt& a, const roof_pt& b, roof_pt& out, const char* message);
