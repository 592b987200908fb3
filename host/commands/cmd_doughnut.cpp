// DOUGHNUT: filled rings as closed polylines of two half-circle segments.
#include "host/commands/cmd_table.h"

namespace planx::host::cmd {

namespace {

// Returns a reference into the session, so the same call reads the default for the prompt and
// stores the new one for the next run.
double& inside() { return cmd_session().donut_inside; }
double& outside() { return cmd_session().donut_outside; }

}  // namespace

Task cmd_doughnut(Ctx& c) {
    Reply i = co_await c.ask("Inside diameter <" + number_text(inside()) + ">: ", kNumber | kEmpty);
    double id = i.kind == Reply::Number ? i.number : inside();
    Reply o = co_await c.ask("Outside diameter <" + number_text(outside()) + ">: ", kNumber | kEmpty);
    double od = o.kind == Reply::Number ? o.number : outside();
    // An inside diameter of 0 is allowed and gives a filled disc. The defaults are stored after
    // this test, so refused input leaves them alone.
    if (id < 0 || od <= 0 || od < id) c.fail("Invalid doughnut diameters.");
    inside() = id;
    outside() = od;
    // The polyline runs midway between the two edges. Diameters 2 and 6 give width 2 and radius 2,
    // so the ring reaches from 1 to 3 from the centre.
    const double width = (od - id) / 2, radius = (od + id) / 4;
    for (;;) {
        Reply p = co_await c.ask("Center of doughnut: ", kPoint | kEmpty);
        if (p.kind == Reply::Empty) co_return;
        db::GroupList h{{0, std::string("POLYLINE")}};
        for (auto& g : current_props(false, true)) h.push_back(g);
        db::Point3 ce = ucs_to_ecs(p.pt);
        h.push_back({66, std::int16_t{1}});
        // For the polyline header this point carries just the elevation; X and Y stay zero.
        h.push_back({10, db::Point3{0, 0, ce[2]}});
        h.push_back({70, std::int16_t{1}});
        h.push_back({40, width});
        h.push_back({41, width});
        make(c, h);
        // Two vertices on opposite sides of the centre, each with bulge 1, a half circle; the
        // closed flag supplies the second half back to the first vertex. The header, vertices and
        // SEQEND must be made in this order.
        for (double dx : {-radius, radius}) {
            db::GroupList v{{0, std::string("VERTEX")}};
            for (auto& g : current_props(false, false)) v.push_back(g);
            v.push_back({10, ucs_to_ecs({p.pt[0] + dx, p.pt[1], p.pt[2]})});
            v.push_back({40, width});
            v.push_back({41, width});
            v.push_back({42, 1.0});
            make(c, v);
        }
        db::GroupList s{{0, std::string("SEQEND")}};
        for (auto& g : current_props(false, false)) s.push_back(g);
        make(c, s);
        set_lastpoint(p.pt);
    }
}

}  // namespace planx::host::cmd
