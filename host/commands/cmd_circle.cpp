// CIRCLE: centre and radius or diameter, two points of a diameter, or three points.
#include "host/commands/cmd_geom2d.h"
#include "host/commands/cmd_table.h"

namespace planx::host::cmd {

namespace {

// Returns a reference into the session state, so the prompts read their default from it and
// make_circle writes the next one through it.
double& last_radius() { return cmd_session().circle_radius; }

// Written as !(r > 0) so that NaN is refused along with zero and negative radii. make throws when
// the entity is refused, so the remembered radius and lastpoint change only after the circle
// exists.
void make_circle(Ctx& c, const db::Point3& center, double r) {
    if (!(r > 0)) c.fail("Value must be positive and nonzero.");
    db::GroupList g{{0, std::string("CIRCLE")}};
    for (auto& x : current_props(true, true)) g.push_back(x);
    // The entity stores its centre in the ECS, while lastpoint below keeps the UCS point.
    g.emplace_back(10, ucs_to_ecs(center));
    g.emplace_back(40, r);
    make(c, g);
    last_radius() = r;
    set_lastpoint(center);
}

}  // namespace

Task cmd_circle(Ctx& c) {
    Reply r = co_await c.ask("3P/2P/TTR/<Center point>: ", kPoint, "3P 2P TTR");
    if (r.is("TTR")) c.fail("CIRCLE option TTR is not available here.");
    if (r.is("3P")) {
        Reply a = co_await c.ask("First point: ", kPoint);
        Reply b = co_await c.ask("Second point: ", kPoint);
        Reply d = co_await c.ask("Third point: ", kPoint);
        Circle2 circ;
        if (!circle_through(a.pt, b.pt, d.pt, circ)) c.fail("Circle does not exist.");
        make_circle(c, circ.center, circ.radius);
        co_return;
    }
    if (r.is("2P")) {
        Reply a = co_await c.ask("First point on diameter: ", kPoint);
        Reply b = co_await c.ask("Second point on diameter: ", kPoint);
        // For (0,0,0) and (4,0,0) the centre is (2,0,0) and the radius 4 / 2 = 2.
        db::Point3 m{(a.pt[0] + b.pt[0]) / 2, (a.pt[1] + b.pt[1]) / 2, (a.pt[2] + b.pt[2]) / 2};
        make_circle(c, m, plane_distance(a.pt, b.pt) / 2);
        co_return;
    }
    db::Point3 center = r.pt;
    Reply d = co_await c.ask("Diameter/<Radius> <" + number_text(last_radius()) + ">: ", kNumber | kPoint | kEmpty,
                             "Diameter");
    if (d.is("Diameter")) {
        Reply v = co_await c.ask("Diameter <" + number_text(2 * last_radius()) + ">: ", kNumber | kPoint | kEmpty);
        // RETURN takes twice the remembered radius, which the division below halves again: a
        // radius of 1 is offered as 2 and drawn as 1.
        double dia = v.kind == Reply::Number ? v.number
                     : v.kind == Reply::Point ? plane_distance(center, v.pt)
                                              : 2 * last_radius();
        make_circle(c, center, dia / 2);
        co_return;
    }
    double rad = d.kind == Reply::Number ? d.number : d.kind == Reply::Point ? plane_distance(center, d.pt) : last_radius();
    make_circle(c, center, rad);
}

}  // namespace planx::host::cmd
