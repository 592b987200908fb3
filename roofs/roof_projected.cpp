/*
 * Builds the sloped faces of a roof that runs from its eave wall into a picked plane. The eave and
 * ridge lines are first cut by the plane; the height of the plane's top and the place of the ridge
 * cut then decide which faces are laid between those points. A Projected Ridge goes through the
 * same construction twice, once toward each of its planes, by rewriting the shared record between
 * the passes and putting it back on every way out.
 */
#include "roofs/roof_projected.h"

#include "core/report.h"
#include "drawing/ucs.h"
#include "roofs/roof_build.h"
#include "roofs/roof_faces.h"
#include "roofs/roof_geom.h"
#include "roofs/roof_mesh.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int grads = 2;

// The intersection of the unbounded lines a-b and c-d; where they miss in space, x and y from
// their plan views and z from their views with x set to 0.
int hip_intersection(const roof_pt& a, const roof_pt& b, const roof_pt& c, const roof_pt& d, roof_pt& out) {
    if (ads_inters(a.data(), b.data(), c.data(), d.data(), 0, out.data()) == RTNORM) return 1;
    auto flat = [](roof_pt p, int axis) {
        p[axis] = 0;
        return p;
    };
    roof_pt plan, side;
    if (ads_inters(flat(a, 2).data(), flat(b, 2).data(), flat(c, 2).data(), flat(d, 2).data(), 0, plan.data()) !=
            RTNORM ||
        ads_inters(flat(a, 0).data(), flat(b, 0).data(), flat(c, 0).data(), flat(d, 0).data(), 0, side.data()) !=
            RTNORM) {
        show_alert("Hip projection intersection not found.");
        return 0;
    }
    out = {plan[0], plan[1], side[2]};
    return 1;
}

}  // namespace

int roof_planes_projected(roof_record& r, nlist* node, int component) {
    const roof_dirs d = roof_directions(r);
    const double ze = roof_z_eave(r), zr = roof_z_ridge(r);
    const roof_eaves ev = roof_eave_corners(r, r.side_overhang, r.side_overhang, ze);
    const roof_pt E1 = ev.e[0], E2 = ev.e[1];
    roof_pt R = roof_polar(E1, roof_angle(E1, E2), r.run_1);
    if (r.type == ROOF_PROJ_HIP) R = roof_polar(R, d.a23, r.hip_run_3);
    R = roof_at_z(R, zr);
    const roof_pt E1f = roof_polar(E1, d.a23, 1), E2f = roof_polar(E2, d.a23, 1), Rf = roof_polar(R, d.a23, 1);
    const char* msg = roof_msg_no_intersection;
    roof_pt I1, I2, IR;
    if (!roof_cut(r, E1, E1f, I1, msg) || !roof_cut(r, E2, E2f, I2, msg) || !roof_cut(r, R, Rf, IR, msg)) return 0;
    double zmax = r.parent_plane[0][2];
    for (const roof_pt& p : r.parent_plane) zmax = std::max(zmax, p[2]);
    const bool half = r.type == ROOF_PROJ_RIDGE || r.type == ROOF_RIDGE_HALF;
    // Bit 1 hides a face's first edge: on the side slopes that is E1-R or E2-R, the seam between
    // the two halves of a Projected Ridge.
    const int f1 = half ? 1 : 0;
    const bool hip = r.type == ROOF_PROJ_HIP;
    const int c = component;
    if (R[2] <= zmax) {
        // The plane reaches the ridge.
        if (angles_equal_shown(roof_angle(R, IR), d.a23, grads, 4)) {
            // IR ahead of R along the run leaves a length of ridge, so each side slope has four
            // corners. A cut behind R gives the opposite angle and falls through to the shorter
            // slopes.
            return roof_face(r, f1, c, 1, node, E1, R, IR, I1) && roof_face(r, f1, c, 3, node, E2, R, IR, I2) &&
                   (!hip || roof_face(r, 0, c, 2, node, E1, R, E2));
        }
        // The plane cuts the roof before the ridge starts.
        roof_pt X1, X2;
        if (!roof_cut(r, E1, R, X1, msg) || !roof_cut(r, E2, R, X2, msg)) return 0;
        return roof_face(r, f1, c, 1, node, E1, X1, I1) && roof_face(r, f1, c, 3, node, E2, X2, I2) &&
               (!hip || roof_face(r, 0, c, 2, node, E1, X1, X2, E2));
    }
    // The plane's top lies below the ridge: the slopes end where they reach its top height.
    const double C = zmax - E1[2];
    const double run = r.dim(DIM_RUN);
    // How far in from each eave corner its slope climbs to the plane's top: with C 48, a run of 12
    // and a rise of 6, D1 is 96.
    const double D1 = C * run / r.rise(PITCH_RISE_1), D2 = C * run / r.rise(PITCH_RISE_2);
    const roof_pt Q1 = roof_at_z(roof_polar(E1, roof_angle(E1, E2), D1), zmax);
    const roof_pt Q2 = roof_at_z(roof_polar(E2, roof_angle(E2, E1), D2), zmax);
    const roof_pt Q1f = roof_polar(Q1, d.a23, 1), Q2f = roof_polar(Q2, d.a23, 1);
    const roof_pt Rz = roof_at_z(R, zmax), Rzf = roof_at_z(Rf, zmax);
    roof_pt TR, T1, T2;
    if (!roof_cut(r, Rz, Rzf, TR, msg) || !roof_cut(r, Q1, Q1f, T1, msg) || !roof_cut(r, Q2, Q2f, T2, msg)) return 0;
    const double H = roof_plan_dist(IR, TR);
    // For a plane rising away from the eave, K lies as far before TR as IR lies beyond it, so the
    // face T2-T1-K climbs back to the ridge at the plane's own slope. With TR at 100 and IR at 110
    // along the run, H is 10 and K is at 90.
    const roof_pt K = roof_polar(IR, roof_angle(Rf, R), 2 * H);
    if (roof_dist(IR, K) <= roof_dist(IR, R)) {
        // 10 is bits 2 and 8: I1-K, the joint with the neighbouring face on the same slope, and
        // R-E1, the seam of the halves. 2 hides the joint alone.
        const int f2 = half ? 10 : 2;
        return roof_face(r, 0, c, 4, node, T2, T1, K) && roof_face(r, 1, c, 1, node, I1, K, T1) &&
               roof_face(r, f2, c, 1, node, E1, I1, K, R) && roof_face(r, 1, c, 3, node, I2, K, T2) &&
               roof_face(r, f2, c, 3, node, E2, I2, K, R) && (!hip || roof_face(r, 0, c, 2, node, E1, R, E2));
    }
    // K would fall before the start of the ridge, so the back slope meets the lines E1-R and E2-R
    // instead, at Kb and Ka.
    roof_pt Ka, Kb;
    if (!hip_intersection(T2, K, E2, R, Ka) || !hip_intersection(E1, R, T1, K, Kb)) return 0;
    return roof_face(r, 0, c, 1, node, T2, T1, Kb, Ka) && roof_face(r, 0, c, 2, node, E1, Kb, Ka, E2) &&
           roof_face(r, 0, c, 3, node, E2, Ka, T2, I2) && roof_face(r, 0, c, 4, node, E1, Kb, T1, I1);
}

int roof_ridge_halves(roof_record& r, const roof_nodes& n) {
    const roof_quad corners = r.corners, plane = r.parent_plane;
    const double side = r.side_overhang;
    // The type is set to ROOF_PROJ_RIDGE whatever it was on entry, so this function suits that
    // type alone.
    auto restore = [&](int result) {
        r.type = ROOF_PROJ_RIDGE;
        r.corners = corners;
        r.parent_plane = plane;
        r.side_overhang = side;
        return result;
    };
    const roof_dirs d = roof_directions(r);
    const double w = roof_dist(r.corners[0], r.corners[1]);
    const roof_pt M1 = roof_polar(r.corners[0], d.a12, w / 2), M2 = roof_polar(r.corners[3], d.a12, w / 2);
    roof_pt X1, X2;
    if (!line_plane_intersect(M1, M2, r.parent_plane, X1) || !line_plane_intersect(M1, M2, r.ridge_plane, X2)) {
        show_alert(roof_msg_no_intersection);
        return restore(0);
    }
    // The first wall moves to halfway between the planes.
    const roof_pt mid = roof_polar(X1, roof_angle(X1, X2), roof_dist(X1, X2) / 2);
    r.corners[1] = roof_polar(mid, d.a12, w / 2);
    r.corners[0] = roof_polar(mid, d.a21, w / 2);
    r.side_overhang = 0;
    auto half = [&]() {
        return roof_fascia(r, n.fascia) && roof_soffits(r, n.soffit) &&
               roof_planes_projected(r, n.exterior, ROOF_EXTERIOR) && roof_interior(r, nullptr, n.interior);
    };
    if (!half()) return restore(0);
    r.parent_plane = r.ridge_plane;
    auto& c = r.corners;
    // Reflecting the far corners through the moved wall turns the run toward the other plane: a
    // far corner at 100 with the wall at 40 goes to -20.
    c[2] = roof_polar(c[2], roof_angle(c[2], c[1]), 2 * roof_dist(c[2], c[1]));
    c[3] = roof_polar(c[3], roof_angle(c[3], c[0]), 2 * roof_dist(c[3], c[0]));
    r.type = ROOF_RIDGE_HALF;
    return restore(half() ? 1 : 0);
}
