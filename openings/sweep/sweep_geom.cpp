/*
 * Supplies the geometry for cutting a sweep at each path vertex and for turning bulges into arcs.
 * Normals and line-plane meetings are left to the calculator by function name. mitre_plane builds
 * on the bisector and offset functions and gives three points, which sweep_line_plane_intersect
 * then takes as the cutting plane. Bulged segments are handled in the ECS of their plane, where an
 * arc is flat.
 */
#include "openings/sweep/sweep_geom.h"

#include "core/report.h"
#include "core/settings.h"
#include "drawing/calc.h"
#include "drawing/ucs.h"
#include "drawing/vec.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {

// A calculator function on up to five points; its own errors alerted.
int calc_points(const char* name, std::initializer_list<const ads_real*> points, ads_point out) {
    int slot = 0;
    for (const ads_real* p : points) calc_set_arg(slot++, p);
    if (!calc_call(name, slot, 1) || calc_result.type != CALC_POINT) return 0;
    ads_point_set(calc_result.point, out);
    return 1;
}

resbuf normal_rb(const ads_point normal) {
    resbuf rb{};
    // A 3D point instead of a short integer tells ads_trans that this is an extrusion direction,
    // not a coordinate system code.
    rb.restype = RT3DPOINT;
    ads_point_set(normal, rb.resval.rpoint);
    return rb;
}

}  // namespace

int sweep_bulge_arc(double bulge, const ads_point p1, const ads_point p2, const ads_point normal, ent_arc& arc) {
    if (bulge == 0.0) {
        show_alert("ERROR: Polyarc 3D bulge must be non-zero to convert to arc.");
        return 0;
    }
    ads_point a, b;
    pt_ucs_to_ecs(p1, a, normal);
    pt_ucs_to_ecs(p2, b, normal);
    // Both ends must share one elevation, or a height difference would lengthen the chord and so
    // the radius.
    b[Z] = a[Z];
    const double c = ads_distance(a, b);
    const double theta = 4.0 * std::atan(bulge);
    const double beta = std::numbers::pi / 2 - theta / 2;
    // |theta| < 2 pi keeps cos(beta) away from zero for every non-zero bulge.
    const double r = (c / 2) / std::cos(beta);
    // beta is the angle from the chord to the centre. A negative bulge makes r negative, which
    // puts the centre on the other side: for a chord from (0, 0) to (2, 0), bulge 0.414 gives beta
    // 45 degrees, r 1.414 and centre (1, 1), and bulge -0.414 gives 135 degrees, -1.414 and (1,
    // -1).
    ads_polar(a, ads_angle(a, b) + beta, r, arc.center);
    arc.center[Z] = a[Z];
    if (bulge > 0) {
        arc.start_angle = ads_angle(arc.center, a);
        arc.end_angle = ads_angle(arc.center, b);
    } else {
        // Arcs run counter-clockwise from start to end, so a clockwise segment is stored from p2
        // to p1.
        arc.start_angle = ads_angle(arc.center, b);
        arc.end_angle = ads_angle(arc.center, a);
    }
    arc.radius = std::fabs(r);
    ads_point_set(normal, arc.extrusion);
    return 1;
}

int plane_normal(const ads_point a, const ads_point b, const ads_point c, ads_point out) {
    return calc_points("NOR", {a, b, c}, out);
}

int plane_offset_point(const ads_point a, const ads_point b, const ads_point c, double dist, ads_point out) {
    ads_point n;
    if (!plane_normal(a, b, c, n)) return 0;
    for (int k = 0; k < 3; ++k) out[k] = b[k] + dist * n[k];
    return 1;
}

int sweep_line_plane_intersect(const ads_point a, const ads_point b, const ads_point c, const ads_point d,
                               const ads_point e, ads_point out) {
    return calc_points("ILP", {a, b, c, d, e}, out);
}

int bend_bisector_point(const ads_point cur, const ads_point prev, const ads_point next, ads_point out) {
    // The three points must span a plane; the calculator says why not.
    ads_point n;
    if (!plane_normal(prev, cur, next, n)) return 0;
    ads_point back, ahead, sum;
    for (int k = 0; k < 3; ++k) {
        back[k] = prev[k] - cur[k];
        ahead[k] = next[k] - cur[k];
    }
    if (!vec_unit(back) || !vec_unit(ahead)) return 0;
    // Unit vectors make the sum halve the angle whatever the segment lengths.
    for (int k = 0; k < 3; ++k) sum[k] = back[k] + ahead[k];
    if (!vec_unit(sum)) return 0;
    // The bisector on the outside of the bend.
    for (int k = 0; k < 3; ++k) out[k] = cur[k] - sum[k];
    return 1;
}

int mitre_plane(const ads_point prev, const ads_point cur, const ads_point next, ads_point o0, ads_point o1,
                ads_point o2) {
    ads_point_set(cur, o0);
    // The detour through cur, zero when it lies straight between its neighbours: (0, 0), (3, 0),
    // (3, 4) gives 4 + 3 - 5 = 2, a bend, and (0, 0), (3, 0), (7, 0) gives 0.
    const double s = std::fabs(ads_distance(cur, next) + ads_distance(prev, cur) - ads_distance(prev, next));
    if (s > planx::settings().fuzzreal_tol) {
        if (!bend_bisector_point(cur, prev, next, o2)) {
            show_alert("Could not compute 3D included angle.");
            return 0;
        }
        if (!plane_offset_point(next, cur, prev, 1.0, o1)) {
            show_alert("Could not polar from plane.");
            return 0;
        }
        return 1;
    }
    // Three points in line span no plane, so aux supplies a point off the path. The first normal
    // is square to the path, and the second is square to both, so the plane through cur, o1 and o2
    // cuts the path at a right angle.
    ads_point aux = {cur[X], cur[Y] + 1.2, cur[Z] + 1.3};
    if (!plane_offset_point(next, cur, aux, 1.0, o1) || !plane_offset_point(next, cur, o1, 1.0, o2)) {
        show_alert("Could not polar from plane.");
        return 0;
    }
    return 1;
}

int pt_ecs_to_ecs(const ads_point point, const ads_point from_normal, const ads_point to_normal, ads_point out) {
    ads_point in;
    ads_point_set(point, in);
    resbuf from = normal_rb(from_normal), to = normal_rb(to_normal);
    if (ads_trans(in, &from, &to, 0, out) == RTNORM) return 1;
    show_error("\nU_ERROR: Could not translate point from ECS to ECS");
    return 0;
}
