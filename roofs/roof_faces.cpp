/*
 * Works out the corner points of the roof planes, fascia, gable ends and soffits and hands them to
 * roof_face, which adds them to the given node. The points start from the four footprint corners,
 * are pushed out by the overhangs and set to heights taken from the derived dimensions, so
 * roof_derive and roof_span_derive must have run on the record. For projected shapes the far
 * points are moved onto parent_plane. A builder stops with 0 at the first face or cut that fails.
 */
#include "roofs/roof_faces.h"

#include "core/report.h"
#include "core/settings.h"
#include "roofs/roof_geom.h"
#include "roofs/roof_mesh.h"

#include <cmath>

using planx::settings;

namespace {

bool is(int type, std::initializer_list<int> types) {
    for (int t : types)
        if (t == type) return true;
    return false;
}

roof_pt lowered(roof_pt p, double d) {
    p[2] -= d;
    return p;
}

}  // namespace

roof_dirs roof_directions(const roof_record& r) {
    // Only the first three corners are used; the builders apply these angles to the fourth corner
    // too, so they rely on a rectangular footprint.
    const auto& c = r.corners;
    return {roof_angle(c[0], c[1]), roof_angle(c[1], c[0]), roof_angle(c[1], c[2]), roof_angle(c[2], c[1])};
}

// Measured from the first corner's height: at height 0, a heel of 10 and a drop of 4 put the eave
// at 6.
double roof_z_eave(const roof_record& r) { return r.corners[0][2] + r.heel_height - r.eave_drop; }
double roof_z_ridge(const roof_record& r) { return roof_z_eave(r) + r.ridge_rise; }

roof_eaves roof_eave_corners(const roof_record& r, double side, double far_side, double z) {
    const roof_dirs d = roof_directions(r);
    const double eave = r.dim(DIM_EAVE);
    const auto& c = r.corners;
    roof_eaves out;
    // Each corner moves out along both walls. With corners (0,0), (10,0), (10,20), (0,20), side 1,
    // far_side 2 and an eave of 1, the first becomes (-1,-1) and the third (11,22).
    out.e[0] = roof_at_z(roof_polar(roof_polar(c[0], d.a32, side), d.a21, eave), z);
    out.e[1] = roof_at_z(roof_polar(roof_polar(c[1], d.a32, side), d.a12, eave), z);
    out.e[2] = roof_at_z(roof_polar(roof_polar(c[2], d.a23, far_side), d.a12, eave), z);
    out.e[3] = roof_at_z(roof_polar(roof_polar(c[3], d.a23, far_side), d.a21, eave), z);
    return out;
}

int roof_cut(const roof_record& r, const roof_pt& a, const roof_pt& b, roof_pt& out, const char* message) {
    // Callers in these builders pass the same point as b and out, so the far point is replaced by
    // the point where the line meets the plane.
    if (line_plane_intersect(a, b, r.parent_plane, out)) return 1;
    show_alert(message);
    return 0;
}

int roof_planes_primary(roof_record& r, nlist* node, int component) {
    const roof_dirs d = roof_directions(r);
    // The far end of a Gable Hip is a hip and overhangs by the eave; its near end keeps the gable
    // overhang.
    const double far = r.type == ROOF_GABLE_HIP ? r.dim(DIM_EAVE) : r.side_overhang;
    const roof_eaves ev = roof_eave_corners(r, r.side_overhang, far, roof_z_eave(r));
    const roof_pt &E1 = ev.e[0], &E2 = ev.e[1], &E3 = ev.e[2], &E4 = ev.e[3];
    const double zr = roof_z_ridge(r);
    // run_1 can be laid off from the eave corner because the span it was solved for includes the
    // eave on both sides.
    roof_pt R1 = roof_at_z(roof_polar(E1, d.a12, r.run_1), zr);
    roof_pt R2 = roof_at_z(roof_polar(E4, d.a12, r.run_1), zr);
    // A hip end pulls its ridge point inward by the run its own pitch needs to climb to the ridge.
    if (r.type == ROOF_HIP) R1 = roof_polar(R1, d.a23, r.hip_run_3);
    if (r.type == ROOF_HIP || r.type == ROOF_GABLE_HIP) R2 = roof_polar(R2, d.a32, r.hip_run_4);
    const double tol = settings().fuzzpt_tol;
    // On a square hip with equal pitches the ridge shrinks to a point. A 10 by 10 eave outline
    // with rise equal to run puts R1 and R2 both at (5,5), so the side planes become triangles; a
    // 10 by 20 outline keeps a ridge from (5,5) to (5,15).
    const bool ridge = std::fabs(R1[0] - R2[0]) > tol || std::fabs(R1[1] - R2[1]) > tol ||
                       std::fabs(R1[2] - R2[2]) > tol;
    if (ridge ? !roof_face(r, 0, component, 1, node, E1, R1, R2, E4) : !roof_face(r, 0, component, 1, node, E1, R1, E4))
        return 0;
    if (ridge ? !roof_face(r, 0, component, 3, node, E2, R1, R2, E3) : !roof_face(r, 0, component, 3, node, E2, R1, E3))
        return 0;
    // Only hipped ends get a plane here; a Gable Hip has one at the far end, and its near end is
    // closed by roof_gable_ends.
    if ((r.type == ROOF_HIP || r.type == ROOF_GABLE_HIP) && !roof_face(r, 0, component, 4, node, E4, E3, R2)) return 0;
    if (r.type == ROOF_HIP && !roof_face(r, 0, component, 2, node, E1, E2, R1)) return 0;
    return 1;
}

int roof_fascia(roof_record& r, nlist* fascia) {
    const int t = r.type;
    if (!is(t, {ROOF_HIP, ROOF_PROJ_HIP, ROOF_GABLE, ROOF_PROJ_GABLE, ROOF_PROJ_POLYGON, ROOF_PROJ_RIDGE,
                ROOF_RIDGE_HALF, ROOF_GABLE_HIP}))
        return 1;
    const double far = t == ROOF_GABLE_HIP ? r.dim(DIM_EAVE) : r.side_overhang;
    roof_eaves ev = roof_eave_corners(r, r.side_overhang, far, roof_z_eave(r));
    roof_pt &E1 = ev.e[0], &E2 = ev.e[1], &E3 = ev.e[2], &E4 = ev.e[3];
    // The cuts come before the lowered copies below, so the bottom edge of the fascia ends at the
    // same plan point as the top edge.
    if (r.projected) {
        if (!roof_cut(r, E1, E4, E4, roof_msg_no_intersection)) return 0;
        if (!roof_cut(r, E2, E3, E3, roof_msg_no_intersection)) return 0;
    }
    const double f = r.dim(DIM_FASCIA);
    const roof_pt E1d = lowered(E1, f), E2d = lowered(E2, f), E3d = lowered(E3, f), E4d = lowered(E4, f);
    constexpr int c = ROOF_FASCIA;
    if (t == ROOF_HIP || t == ROOF_PROJ_HIP) {
        return roof_face(r, 0, c, 1, fascia, E4, E4d, E1d, E1) && roof_face(r, 0, c, 2, fascia, E1, E1d, E2d, E2) &&
               roof_face(r, 0, c, 3, fascia, E2, E2d, E3d, E3) &&
               (r.projected || roof_face(r, 0, c, 4, fascia, E3, E3d, E4d, E4));
    }
    if (t == ROOF_GABLE_HIP) {
        return roof_face(r, 0, c, 1, fascia, E1, E1d, E4d, E4) && roof_face(r, 0, c, 4, fascia, E4, E4d, E3d, E3) &&
               roof_face(r, 0, c, 3, fascia, E3, E3d, E2d, E2);
    }
    const int flags = t == ROOF_PROJ_RIDGE || t == ROOF_RIDGE_HALF ? 1 : 0;
    return roof_face(r, flags, c, 1, fascia, E1, E1d, E4d, E4) && roof_face(r, flags, c, 3, fascia, E2, E2d, E3d, E3);
}

int roof_gable_ends(roof_record& r, nlist* fascia) {
    const int t = r.type;
    if (!is(t, {ROOF_GABLE, ROOF_GABLE_HIP, ROOF_PROJ_GABLE})) return 1;
    const roof_dirs d = roof_directions(r);
    const auto& c = r.corners;
    // The eave is taken off run_1 for the apex because run_1 counts from the eave edge, while c[0]
    // is the wall corner.
    const double eave = r.dim(DIM_EAVE), f = r.dim(DIM_FASCIA);
    // The apex of the gable wall, a sixth of the fascia below the top of the ridge.
    roof_pt A = roof_at_z(roof_polar(c[0], d.a12, r.run_1 - eave),
                          c[0][2] + r.ridge_rise + r.heel_height - r.eave_drop - r.fascia_6);
    roof_pt A2 = lowered(A, 0.1);
    // The corner is given twice, which makes each face a thin triangle, 0.1 deep at the apex,
    // along one slope of the gable.
    if (!roof_face(r, 15, ROOF_EXTERIOR, 2, fascia, c[0], A, A2, c[0]) ||
        !roof_face(r, 15, ROOF_EXTERIOR, 2, fascia, c[1], A, A2, c[1]))
        return 0;
    // Only a plain gable has a second gable wall; the apex is carried along the side wall to reach
    // it.
    if (t == ROOF_GABLE) {
        const double w = roof_dist(c[1], c[2]);
        A = roof_polar(A, d.a23, w);
        A2 = roof_polar(A2, d.a23, w);
        if (!roof_face(r, 15, ROOF_EXTERIOR, 4, fascia, c[3], A, A2, c[3]) ||
            !roof_face(r, 15, ROOF_EXTERIOR, 4, fascia, c[2], A, A2, c[2]))
            return 0;
    }
    // Barge boards, from the eave corners (gable overhang at both ends) up to the ridge.
    const double ze = roof_z_eave(r), zr = roof_z_ridge(r);
    const roof_eaves G = roof_eave_corners(r, r.side_overhang, r.side_overhang, ze);
    const roof_pt H1 = roof_polar(G.e[0], d.a12, r.run_1), H4 = roof_polar(G.e[3], d.a12, r.run_1);
    // Eave and ridge ends are both lowered by the full fascia depth, so the boards keep the same
    // vertical depth all the way up.
    auto low = [&](const roof_pt& p) { return roof_at_z(p, ze - f); };
    const roof_pt H1t = roof_at_z(H1, zr), H1l = roof_at_z(H1, zr - f), H4t = roof_at_z(H4, zr),
                  H4l = roof_at_z(H4, zr - f);
    constexpr int k = ROOF_FASCIA;
    if (!roof_face(r, 0, k, 2, fascia, low(G.e[0]), G.e[0], H1t, H1l) ||
        !roof_face(r, 0, k, 2, fascia, low(G.e[1]), G.e[1], H1t, H1l))
        return 0;
    if (t == ROOF_GABLE &&
        (!roof_face(r, 0, k, 4, fascia, low(G.e[2]), G.e[2], H4t, H4l) ||
         !roof_face(r, 0, k, 4, fascia, low(G.e[3]), G.e[3], H4t, H4l)))
        return 0;
    return 1;
}

int roof_soffits(roof_record& r, nlist* soffit) {
    if (!r.soffits) return 1;
    const int t = r.type;
    const roof_dirs d = roof_directions(r);
    const auto& c = r.corners;
    const double eave = r.dim(DIM_EAVE), side = r.side_overhang;
    const double ze = roof_z_eave(r), zs = ze - r.dim(DIM_FASCIA);
    const bool hip = t == ROOF_HIP || t == ROOF_PROJ_HIP;
    // S is the outer edge of the soffit, F the wall line at the same height, T the outer edge
    // raised to just under the eave, and W the top of the wall. The flat faces join F to S, and
    // the returns at the gables join F, W, T and S.
    roof_pt S[4] = {c[0], c[1], c[2], c[3]};
    if (hip) {
        S[0] = roof_polar(S[0], d.a32, side);
        S[1] = roof_polar(S[1], d.a32, side);
    }
    // Where an end has no hip the distance is 0, so the side soffits stop level with the end wall.
    const double far = t == ROOF_GABLE_HIP ? eave : hip ? side : 0.0;
    S[2] = roof_polar(S[2], d.a23, far);
    S[3] = roof_polar(S[3], d.a23, far);
    S[0] = roof_at_z(roof_polar(S[0], d.a21, eave), zs);
    S[1] = roof_at_z(roof_polar(S[1], d.a12, eave), zs);
    S[2] = roof_at_z(roof_polar(S[2], d.a12, eave), zs);
    S[3] = roof_at_z(roof_polar(S[3], d.a21, eave), zs);
    roof_pt F[4] = {roof_at_z(c[0], zs), roof_at_z(c[1], zs), roof_at_z(c[2], zs), roof_at_z(c[3], zs)};
    roof_pt T[4];
    for (int i = 0; i < 4; ++i) T[i] = roof_at_z(S[i], ze - r.fascia_6);
    // Corners 3 and 4 take the base height of corners 2 and 1, so each side wall has one top
    // height along its length.
    const roof_pt W[4] = {roof_at_z(c[0], c[0][2] + r.wall_height_1 - r.fascia_6),
                          roof_at_z(c[1], c[1][2] + r.wall_height_2 - r.fascia_6),
                          roof_at_z(c[2], c[1][2] + r.wall_height_2 - r.fascia_6),
                          roof_at_z(c[3], c[0][2] + r.wall_height_1 - r.fascia_6)};
    // T and W are already set and are not cut. That holds because the far returns, which would use
    // their last two points, are left out for projected roofs further down.
    if (r.projected) {
        if (!roof_cut(r, F[1], F[2], F[2], roof_msg_no_intersection) ||
            !roof_cut(r, F[0], F[3], F[3], roof_msg_no_intersection) ||
            !roof_cut(r, S[0], S[3], S[3], roof_msg_no_intersection) ||
            !roof_cut(r, S[1], S[2], S[2], roof_msg_no_intersection))
            return 0;
    }
    constexpr int k = ROOF_SOFFIT;
    const bool shed = t == ROOF_SHED || t == ROOF_PROJ_SHED;
    // A shed has a single eave, along the first and fourth corners.
    if (shed) {
        if (!roof_face(r, 4, k, 2, soffit, F[0], F[3], S[3], S[0])) return 0;
    } else {
        const int flags = t == ROOF_PROJ_RIDGE || t == ROOF_RIDGE_HALF ? 12 : 4;
        if (!roof_face(r, flags, k, 1, soffit, F[0], F[3], S[3], S[0]) ||
            !roof_face(r, flags, k, 3, soffit, F[1], F[2], S[2], S[1]))
            return 0;
    }
    if (hip && !roof_face(r, 4, k, 2, soffit, F[0], F[1], S[1], S[0])) return 0;
    if (is(t, {ROOF_HIP, ROOF_PROJ_HIP, ROOF_GABLE_HIP}) && !r.projected &&
        !roof_face(r, 4, k, 4, soffit, F[2], F[3], S[3], S[2]))
        return 0;
    // The returns of the soffit at the gable ends.
    if (!is(t, {ROOF_GABLE_HIP, ROOF_GABLE, ROOF_PROJ_GABLE, ROOF_SHED, ROOF_PROJ_SHED})) return 1;
    if (!roof_face(r, 4, k, 0, soffit, F[0], W[0], T[0], S[0])) return 0;
    if (!shed && !roof_face(r, 4, k, 0, soffit, F[1], W[1], T[1], S[1])) return 0;
    // These shapes have no gable at the far end, so only the near returns are made.
    if (t == ROOF_GABLE_HIP || r.projected) return 1;
    if (!roof_face(r, 4, k, 0, soffit, F[3], W[3], T[3], S[3])) return 0;
    if (!shed && !roof_face(r, 4, k, 0, soffit, F[2], W[2], T[2], S[2])) return 0;
    return 1;
}
