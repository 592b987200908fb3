// AREA: of a polygon of points, or of a circle or polyline (Entity); sets area and perimeter.
// Add and Subtract are left to the interactive tools.
#include "host/commands/cmd_geom2d.h"
#include "host/commands/cmd_table.h"
#include "host/db/db_records.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"
#include "host/db/db_kinds.h"

#include <cmath>
#include <numbers>

namespace planx::host::cmd {

namespace {

// Measures either a ring of picked points or one selected entity, then stores and prints the
// result. A circle is computed directly from its radius; a polyline is first flattened into
// parallel lists of vertices and bulges, and picked points go in with no bulges, so both share one
// summing routine. Each successful path ends in the same reporting step, while a failure ends the
// command before the stored values change.
struct Measure {
    double area = 0, perimeter = 0;
};

// Signed area and length of a ring of points with bulges (the last vertex joins the first when
// `closed`).
Measure ring(const std::vector<db::Point3>& pts, const std::vector<double>& bulges, bool closed) {
    Measure m;
    double signed_area = 0;
    std::size_t n = pts.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t j = (i + 1) % n;
        const db::Point3 &a = pts[i], &b = pts[j];
        // Shoelace term, signed by direction. The closing edge is included even for an open ring,
        // so (0,0), (1,0), (1,1), (0,1) gives area 1 either way, but length 3 open and 4 closed.
        signed_area += (a[0] * b[1] - b[0] * a[1]) / 2;
        bool counts = closed || j != 0;
        double chord = plane_distance(a, b);
        double bulge = i < bulges.size() ? bulges[i] : 0;
        if (bulge != 0 && chord > 0) {
            // The bulge is the tangent of a quarter of the arc's angle: bulge 1 over chord 2 gives
            // theta pi, radius 1, length pi and a segment of pi/2. The radius uses the absolute
            // angle; theta keeps its sign so the segment adds or subtracts.
            double theta = 4 * std::atan(bulge);
            double r = chord / (2 * std::sin(std::abs(theta) / 2));
            signed_area += r * r / 2 * (theta - std::sin(theta));
            if (counts) m.perimeter += std::abs(theta) * r;
        } else if (counts) {
            m.perimeter += chord;
        }
    }
    m.area = std::abs(signed_area);
    return m;
}

void report(Ctx& c, const Measure& m, const char* what) {
    sv_set_real("area", m.area);
    sv_set_real("perimeter", m.perimeter);
    c.say("Area = " + number_text(m.area) + ", " + what + " = " + number_text(m.perimeter));
}

}  // namespace

Task cmd_area(Ctx& c) {
    Reply r = co_await c.ask("<First point>/Entity/Add/Subtract: ", kPoint, "Entity Add Subtract");
    if (r.is("Add") || r.is("Subtract")) c.fail("AREA option " + r.text + " is not available here.");
    if (r.is("Entity")) {
        Reply e = co_await c.ask("Select circle or polyline: ", kEname);
        db::Drawing& d = drawing();
        auto* ent = db::as_entity(db::resolve(d, e.name));
        if (!ent || ent->erased) c.fail("The selected entity does not exist.");
        if (ent->row().kind == db::Kind::Circle) {
            double rad = db::group_real(ent->groups(), 40);
            report(c, {std::numbers::pi * rad * rad, 2 * std::numbers::pi * rad}, "Circumference");
            co_return;
        }
        // Bits 16 and 64 of group 70 mark polygon and polyface meshes, whose vertices form no
        // single ring.
        if (ent->row().kind != db::Kind::Polyline || (db::group_int(ent->groups(), 70) & (16 | 64)))
            c.fail("Selected entity does not have an area.");
        std::vector<db::Point3> pts;
        std::vector<double> bulges;
        for (db::ObjId s : ent->subs) {
            const db::Entity* v = d.entity(s);
            // Skipping other sub-entities before either push keeps points and bulges at matching
            // indices.
            if (!v || v->row().kind != db::Kind::Vertex) continue;
            pts.push_back(db::group_point(v->groups(), 10));
            bulges.push_back(db::group_real(v->groups(), 42));
        }
        bool closed = (db::group_int(ent->groups(), 70) & 1) != 0;
        report(c, ring(pts, bulges, closed), closed ? "Perimeter" : "Length");
        co_return;
    }
    std::vector<db::Point3> pts{r.pt};
    for (;;) {
        Reply p = co_await c.ask("Next point: ", kPoint | kEmpty);
        if (p.kind == Reply::Empty) break;
        pts.push_back(p.pt);
    }
    report(c, ring(pts, {}, true), "Perimeter");
}

}  // namespace planx::host::cmd
