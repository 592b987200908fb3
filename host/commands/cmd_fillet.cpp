// FILLET: two lines, each picked near the end to keep, rounded by an arc of radius FILLETRAD
// tangent to both; with TRIMMODE 1 the lines are cut back (or drawn on) to the tangent points, with
// 0 they stay as they are. Radius 0 gives a sharp corner where the lines meet. The arc takes the
// first line's properties. Parallel lines, lines in different planes and a radius too large for
// the lines are refused.
#include "host/commands/cmd_curves.h"
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_table.h"
#include "host/db/db_entities.h"
#include "host/db/db_kinds.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"

#include <algorithm>
#include <cmath>

namespace planx::host::cmd {

namespace {

using geom::Vec2;
using geom::Vec3;

Vec2 v_sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 v_add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 v_mul(Vec2 a, double s) { return {a.x * s, a.y * s}; }
double v_dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double v_len(Vec2 a) { return std::hypot(a.x, a.y); }

// One line of the fillet in the plane of both: its ends, and which way from the corner is kept.
struct Side {
    db::ObjId id = 0;
    Vec2 a, b;
    Vec2 keep;         // unit direction from the corner along the part kept
    bool far_is_b = true;  // the end kept is b
    double reach = 0;  // from the corner to the end kept
};

// A line picked; the first prompt also sets the radius and the trim mode.
Task pick_line(Ctx& c, bool first, std::optional<Pick>& out) {
    for (;;) {
        Reply r;
        if (first) r = co_await c.ask("Polyline/Radius/Trim/<Select first object>: ", kEname | kPoint, "Polyline Radius Trim");
        else r = co_await c.ask("Select second object: ", kEname | kPoint);
        if (r.is("Radius")) {
            double now = sv_get_real("filletrad");
            Reply v = co_await c.ask("Enter fillet radius <" + number_text(now) + ">: ", kNumber | kEmpty);
            if (v.kind == Reply::Number) {
                if (v.number < 0) c.fail("Value must be positive.");
                sv_set_real("filletrad", v.number);
            }
            continue;
        }
        if (r.is("Trim")) {
            bool on = sv_get_int("trimmode") != 0;
            Reply v = co_await c.ask(std::string("Trim/No trim <") + (on ? "Trim" : "No trim") + ">: ", kEmpty, "Trim Notrim");
            if (v.kind == Reply::Keyword) sv_set_int("trimmode", v.is("Trim") ? 1 : 0);
            continue;
        }
        if (r.is("Polyline")) c.fail("FILLET of a whole polyline is not available here.");
        out = pick_of(r);
        if (!out) c.fail("No entity found.");
        co_return;
    }
}

}  // namespace

Task cmd_fillet(Ctx& c) {
    db::Drawing& d = drawing();
    c.say("(TRIM mode) Current fillet radius = " + number_text(sv_get_real("filletrad")));
    std::optional<Pick> first, second;
    co_await pick_line(c, true, first);
    co_await pick_line(c, false, second);
    if (first->id == second->id) c.fail("Cannot fillet an entity with itself.");
    for (const Pick* p : {&*first, &*second}) {
        const db::Entity* e = d.entity(p->id);
        if (e->row().kind != db::Kind::Line) c.fail("FILLET takes two lines here.");
        if (!editable(p->id)) c.fail("The entity is on a locked layer.");
    }
    const db::Entity& l1 = *d.entity(first->id);
    const db::Entity& l2 = *d.entity(second->id);
    Vec3 a1 = db::group_point(l1.groups(), 10), b1 = db::group_point(l1.groups(), 11);
    Vec3 a2 = db::group_point(l2.groups(), 10), b2 = db::group_point(l2.groups(), 11);
    Vec3 d1 = geom::geom_sub(b1, a1), d2 = geom::geom_sub(b2, a2);
    double len1 = geom::geom_length(d1), len2 = geom::geom_length(d2);
    if (len1 <= kMeetTol || len2 <= kMeetTol) c.fail("Cannot fillet a line of no length.");
    Vec3 n;
    if (!geom::geom_unit(geom::geom_cross(d1, d2), n) || geom::geom_length(geom::geom_cross(d1, d2)) <= 1e-12 * len1 * len2)
        c.fail("Lines are parallel.");
    if (std::abs(geom::geom_dot(geom::geom_sub(a2, a1), n)) > kMeetTol) c.fail("Lines are not coplanar.");
    if (geom::geom_dot(n, ucs_normal()) < 0) n = geom::geom_scale(n, -1);

    // Both lines in the entity system of their common plane.
    select::EntityCurves plane;
    geom::geom_ecs_frame(n, plane.plane);
    plane.elevation = geom::geom_from_wcs(plane.plane, a1, false)[2];
    auto in_plane = [&](const Vec3& w) {
        Vec3 p = geom::geom_from_wcs(plane.plane, w, false);
        return Vec2{p[0], p[1]};
    };
    Side s1{first->id, in_plane(a1), in_plane(b1)}, s2{second->id, in_plane(a2), in_plane(b2)};

    // The corner: where the two lines meet, drawn on as far as need be.
    Vec2 e1 = v_mul(v_sub(s1.b, s1.a), 1 / v_len(v_sub(s1.b, s1.a)));
    Vec2 e2 = v_mul(v_sub(s2.b, s2.a), 1 / v_len(v_sub(s2.b, s2.a)));
    double den = e1.x * e2.y - e1.y * e2.x;
    Vec2 w = v_sub(s2.a, s1.a);
    Vec2 corner = v_add(s1.a, v_mul(e1, (w.x * e2.y - w.y * e2.x) / den));

    auto settle = [&](Side& s, const std::optional<db::Point3>& at) {
        Vec2 e = v_mul(v_sub(s.b, s.a), 1 / v_len(v_sub(s.b, s.a)));
        double ta = v_dot(v_sub(s.a, corner), e), tb = v_dot(v_sub(s.b, corner), e);
        // The side of the corner picked; without a pick point, the side of the farther end.
        double tq = at ? v_dot(v_sub(plane_point(plane, *at), corner), e) : (std::abs(tb) >= std::abs(ta) ? tb : ta);
        if (std::abs(tq) <= kMeetTol) tq = std::abs(tb) >= std::abs(ta) ? tb : ta;
        double sign = tq >= 0 ? 1 : -1;
        s.keep = v_mul(e, sign);
        s.far_is_b = sign * tb >= sign * ta;
        s.reach = sign * (s.far_is_b ? tb : ta);
    };
    settle(s1, first->at);
    settle(s2, second->at);

    double r = sv_get_real("filletrad");
    double cosine = std::clamp(v_dot(s1.keep, s2.keep), -1.0, 1.0);
    double half = std::acos(cosine) / 2;
    double back = r == 0 ? 0 : r / std::tan(half);  // from the corner to each tangent point
    if (back > s1.reach + kMeetTol || back > s2.reach + kMeetTol) c.fail("Radius is too large.");
    Vec2 t1 = v_add(corner, v_mul(s1.keep, back)), t2 = v_add(corner, v_mul(s2.keep, back));

    if (sv_get_int("trimmode") != 0) {
        // Each line runs from its end kept to its tangent point, in its own direction.
        auto cut = [&](const Side& s, Vec2 t) {
            reshape(s.id, s.far_is_b ? geom::curve_line(t, s.b) : geom::curve_line(s.a, t), plane);
        };
        cut(s1, t1);
        cut(s2, t2);
    }
    if (r == 0) co_return;
    Vec2 bisector = v_add(s1.keep, s2.keep);
    Vec2 centre = v_add(corner, v_mul(bisector, (r / std::sin(half)) / v_len(bisector)));
    double from = std::atan2(t1.y - centre.y, t1.x - centre.x), to = std::atan2(t2.y - centre.y, t2.x - centre.x);
    geom::Vec2 u = v_sub(t1, centre), v = v_sub(t2, centre);
    if (u.x * v.y - u.y * v.x < 0) std::swap(from, to);  // arcs run counter-clockwise
    db::GroupList g{{0, std::string("ARC")}};
    for (const db::Group& x : carried_props(*d.entity(first->id))) g.push_back(x);
    for (const db::Group& x : arc_piece_groups(geom::curve_arc_ccw(centre, r, from, to), plane)) g.push_back(x);
    make(c, g);
}

}  // namespace planx::host::cmd
