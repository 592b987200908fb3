// 3D casing meshes: the casing cross-section placed at the start of an opening's outline and
// swept along it, one polyface mesh per casing in the block definition being made. Block
// coordinates: X along the wall across the opening (x 0 .. w), Y across the wall, Z up with the
// head at z 0 and the bottom at z -h; every path point lies at the anchor's y.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "drawing/ent.h"

// The style's sizes (already in drawing units) and the opening's frame values the builders use.
struct casing_profile {
    double width = 0;
    double depth = 0;
    double dp_offset = 0;
    double wd_offset = 0;
    double bl_offset = 0;
    double frame_width = 0;     // op_frame_width
    double frame_depth = 0;     // op_frame_depth, passed on
    double approach_angle = 0;  // radians, below 90 degrees
    int back_face = 0;
    int flip = 0;               // passed on
};

// The cross-section as a sweep list (P0 P1 P2 P3 P4 X P5, and P0 again with back_face; closed
// with back_face). Form A (vertical 0): in the plane z = anchor z, reference point
// anchor - ((2 frame_width + length)/2 - wd_offset, 0, 0); form B (vertical 1): in the plane of
// normal (-1, 0, 0), reference point anchor - (length/2, 0, frame_width - wd_offset). 0 when the
// approach line does not meet the back line (an approach angle of 90 degrees or more).
int casing_section_list(const casing_profile& p, double length, const ads_point anchor, nlist** list,
                        int vertical);

// The builders, one per opening shape code; source carries the mesh's layer, colour, linetype
// and material. h, w: opening height and width; anchor (w/2, y_face, 0); s: spring; bottom: the
// casing has a sill piece. 1, or 0 with nothing left open.
int casing_mesh_rectangular(const ent_polyline& source, const casing_profile& p, double h, double w,
                            const ads_point anchor, int bottom);
int casing_mesh_gothic(const ent_polyline& source, const casing_profile& p, double h, double w,
                       const ads_point anchor, double s, int bottom);
int casing_mesh_half_round(const ent_polyline& source, const casing_profile& p, double h, double w,
                           const ads_point anchor, int bottom);
// s is accepted for the family's sake and ignored.
int casing_mesh_quarter_round(const ent_polyline& source, const casing_profile& p, double h, double w,
                              const ads_point anchor, double s, int bottom);
int casing_mesh_radius(const ent_polyline& source, const casing_profile& p, double h, double w,
                       const ads_point anchor, double s, int bottom);
int casing_mesh_round(const ent_polyline& source, const casing_profile& p, double h, double w,
                      const ads_point anchor);
int casing_mesh_ellipse(const ent_polyline& source, const casing_profile& p, double h, double w,
                        const ads_point anchor);
int casing_mesh_trapezoid(const ent_polyline& source, const casing_profile& p, double h, double w,
                          const ads_point anchor, double s, int bottom);
int casing_mesh_pentagon(const ent_polyline& source, const casing_profile& p, double h, double w,
                         const ads_point anchor, double s, int bottom);
// orientation 1 (upright) when w <= h, else 0 (lying).
int casing_mesh_hexagon(const ent_polyline& source, const casing_profile& p, double h, double w,
                        const ads_point anchor, int orientation);
int casing_mesh_octagon(const ent_polyline& source, const casing_profile& p, double h, double w,
                        const ads_point anchor);
int casing_mesh_half_ellipse(const ent_polyline& source, const casing_profile& p, double h, double w,
                             const ads_point anchor, double s, int bottom);
