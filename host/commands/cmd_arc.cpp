// ARC: through three points, from a start, centre and end, or (RETURN at the first prompt)
// tangent from the end of the last line or arc.
#include "host/commands/cmd_geom2d.h"
#include "host/commands/cmd_table.h"

#include <cmath>
#include <numbers>

namespace planx::host::cmd {

namespace {

// Makes the arc from s to e about the centre, turning counter-clockwise when `ccw`.
void make_arc(Ctx& c, const db::Point3& center, const db::Point3& s, const db::Point3& e, bool ccw) {
    double r = plane_distance(center, s);
    if (r <= 0) c.fail("Invalid arc.");
    double a1 = plane_angle(center, s), a2 = plane_angle(center, e);
    db::GroupList g{{0, std::string("ARC")}};
    for (auto& x : current_props(true, true)) g.push_back(x);
    db::GroupList geo = ccw ? arc_groups(center, r, a1, a2) : arc_groups(center, r, a2, a1);
    g.insert(g.end(), geo.begin(), geo.end());
    make(c, g);
    // Direction of travel at the end: square to the radius.
    double tangent = a2 + (ccw ? std::numbers::pi / 2 : -std::numbers::pi / 2);
    continuation() = {true, e, tangent};
    set_lastpoint(e);
}

bool turns_left(const db::Point3& a, const db::Point3& b, const db::Point3& c) {
    return (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]) > 0;
}

}  // namespace

Task cmd_arc(Ctx& c) {
    Reply r = co_await c.ask("Center/<Start point>: ", kPoint | kEmpty, "Center");
    if (r.kind == Reply::Empty) {
        if (!continuation().valid) c.fail("No line or arc to continue.");
        db::Point3 s = continuation().end;
        double t = continuation().angle;
        Reply e = co_await c.ask("End point: ", kPoint);
        // The centre lies on the normal of the tangent at s, equally far from s and e.
        double nx = -std::sin(t), ny = std::cos(t);
        double dx = e.pt[0] - s[0], dy = e.pt[1] - s[1];
        double den = 2 * (dx * nx + dy * ny);
        if (std::abs(den) < 1e-12) c.fail("Invalid arc: the end point lies on the tangent.");
        double k = (dx * dx + dy * dy) / den;
        db::Point3 center{s[0] + k * nx, s[1] + k * ny, s[2]};
        make_arc(c, center, s, e.pt, k > 0);
        co_return;
    }
    if (r.is("Center")) {
        Reply cp = co_await c.ask("Center: ", kPoint);
        Reply sp = co_await c.ask("Start point: ", kPoint);
        Reply ep = co_await c.ask("Angle/Length of chord/<End point>: ", kPoint, "Angle Length");
        if (ep.kind != Reply::Point) c.fail("ARC option " + ep.text + " is not available here.");
        make_arc(c, cp.pt, sp.pt, ep.pt, true);
        co_return;
    }
    db::Point3 s = r.pt;
    set_lastpoint(s);
    Reply m = co_await c.ask("Center/End/<Second point>: ", kPoint, "Center End");
    if (m.is("Center")) {
        Reply cp = co_await c.ask("Center: ", kPoint);
        Reply ep = co_await c.ask("Angle/Length of chord/<End point>: ", kPoint, "Angle Length");
        if (ep.kind != Reply::Point) c.fail("ARC option " + ep.text + " is not available here.");
        make_arc(c, cp.pt, s, ep.pt, true);
        co_return;
    }
    if (m.is("End")) c.fail("ARC option End is not available here.");
    Reply e = co_await c.ask("End point: ", kPoint);
    Circle2 circ;
    if (!circle_through(s, m.pt, e.pt, circ)) c.fail("Invalid arc: the points are in line.");
    make_arc(c, circ.center, s, e.pt, turns_left(s, m.pt, e.pt));
}

}  // namespace planx::host::cmd
