/*
 * Builds a shed roof as a single sloped face from the low eave to a vertical plane on the high
 * side. The plane has to be in the record before the faces are made, because the slope and its
 * fascia are laid out at full length first and then cut to it. The finished surface is then met
 * with a vertical line at each wall corner to place the hidden marker faces.
 */
#include "roofs/roof_shed.h"

#include "core/report.h"
#include "roofs/roof_faces.h"
#include "roofs/roof_geom.h"
#include "roofs/roof_mesh.h"

namespace {

roof_pt raised(roof_pt p, double d) {
    p[2] += d;
    return p;
}

}  // namespace

void roof_shed_plane(roof_record& r) {
    const auto& c = r.corners;
    const double w = roof_dist(c[1], c[2]);
    // Rise over the wall-to-wall width: 120 at 6 in 12 gives 60.
    const double h = w * r.rise(PITCH_RISE_1) / r.dim(DIM_RUN);
    const double top = c[2][2] + r.wall_height_1 + h;
    // The plane stands an eave overhang beyond the high wall, measured along the gable walls as
    // the low eave is.
    const double out = roof_directions(r).a23, eave = r.dim(DIM_EAVE);
    r.parent_plane = {roof_polar(c[2], out, eave), roof_polar(c[3], out, eave),
                      roof_polar(roof_at_z(c[3], top), out, eave), roof_polar(roof_at_z(c[2], top), out, eave)};
}

int roof_shed_planes(roof_record& r, nlist* fascia, nlist* node, int component) {
    const roof_dirs d = roof_directions(r);
    const auto& c = r.corners;
    const double eave = r.dim(DIM_EAVE), side = r.side_overhang, f = r.dim(DIM_FASCIA);
    const double ze = c[0][2] + r.wall_height_1 - r.eave_drop;
    roof_pt E1 = roof_at_z(roof_polar(roof_polar(c[0], d.a32, eave), d.a21, side), ze);
    roof_pt E2 = roof_at_z(roof_polar(roof_polar(c[1], d.a32, eave), d.a12, side), ze);
    roof_pt E3 = roof_polar(roof_polar(c[2], d.a23, eave), d.a12, side);
    roof_pt E4 = roof_at_z(roof_polar(roof_polar(c[3], d.a23, eave), d.a21, side), ze);
    // Measured while E1 and E4 are both at eave height, so it is a level distance, and it takes in
    // the overhang at both ends.
    const double run_across = roof_dist(E1, E4);
    const double rise = run_across * r.rise(PITCH_RISE_1) / r.dim(DIM_RUN);
    E3 = roof_at_z(E3, ze + rise);
    E4 = roof_at_z(E4, ze + rise);
    const roof_pt L1 = roof_at_z(E1, ze - f), L2 = roof_at_z(E2, ze - f);
    roof_pt M1 = raised(roof_polar(L1, d.a23, run_across), rise), M2 = raised(roof_polar(L2, d.a23, run_across), rise);
    const char* msg = roof_msg_bad_planes;
    if (!roof_cut(r, L1, M1, M1, msg) || !roof_cut(r, L2, M2, M2, msg) || !roof_cut(r, E1, E4, E4, msg) ||
        !roof_cut(r, E2, E3, E3, msg))
        return 0;
    // Taken after the cuts, so it is the height the roof really gains before the plane.
    r.ridge_rise = E4[2] - E1[2];
    if (component == ROOF_EXTERIOR) {
        constexpr int k = ROOF_FASCIA;
        if (!roof_face(r, 0, k, 1, fascia, E1, E4, M1, L1) || !roof_face(r, 0, k, 3, fascia, E2, E3, M2, L2) ||
            !roof_face(r, 0, k, 4, fascia, E4, E3, M2, M1) ||
            !roof_face(r, 0, k, 2, fascia, E1, raised(E1, -f), raised(E2, -f), E2))
            return 0;
    }
    if (!roof_face(r, 0, component, 2, node, E1, E4, E3, E2)) return 0;
    // Where the roof surface stands above each wall corner.
    roof_pt U[4];
    for (int i = 0; i < 4; ++i)
        if (!line_plane_intersect(c[i], raised(c[i], 2.0), E1, E2, E3, U[i])) {
            show_alert(msg);
            return 0;
        }
    // A projected roof ends at the picked plane, so its high marker points move there from the
    // wall corners.
    if (r.projected && (!roof_cut(r, U[1], U[2], U[2], msg) || !roof_cut(r, U[0], U[3], U[3], msg))) return 0;
    const roof_pt X3 = raised(U[2], -1.0), X4 = raised(U[3], -1.0);
    // U[3] is repeated to give a face without area, and 15 hides all four of its edges.
    if (!roof_face(r, 15, component, 1, node, X4, U[3], U[0], U[3]) ||
        !roof_face(r, 15, component, 3, node, X3, U[2], U[1], U[2]))
        return 0;
    return r.projected || roof_face(r, 15, component, 4, node, X3, U[2], U[3], U[2]);
}
