// DIVIDE: points (POINT entities on the current layer) that divide a line, arc, circle or
// polyline into equal lengths. An open path gets n - 1 points between its ends; a closed one n
// points from its start (a circle from angle 0).
#include "host/commands/cmd_table.h"
#include "host/db/db_kinds.h"
#include "host/db/db_records.h"
#include "host/geom/geom_basic.h"
#include "host/session/host_state.h"

#include <cmath>
#include <numbers>

namespace planx::host::cmd {

namespace {

// One piece of the path. at() takes a fraction from 0 to 1, and equal steps of it cover equal
// lengths on straight pieces and arcs alike, which lets point_at turn a distance into a fraction
// by one division.
struct Segment {
    geom::Vec3 a, b;       // ends (WCS) of a straight piece
    bool arc = false;      // else an arc about `center`
    geom::Frame frame;     // the arc's plane
    db::Point3 center{};   // in `frame`
    double radius = 0, start = 0, sweep = 0;  // sweep signed (radians)
    double length() const { return arc ? std::abs(sweep) * radius : geom::geom_distance(a, b); }
    geom::Vec3 at(double t) const {
        if (!arc) return geom::geom_add(a, geom::geom_scale(geom::geom_sub(b, a), t));
        double ang = start + sweep * t;
        return geom::geom_to_wcs(frame, {center[0] + radius * std::cos(ang), center[1] + radius * std::sin(ang), center[2]}, false);
    }
};

Segment arc_segment(const geom::Frame& f, const db::Point3& c, double r, double start, double sweep) {
    Segment s;
    s.arc = true;
    s.frame = f;
    s.center = c;
    s.radius = r;
    s.start = start;
    s.sweep = sweep;
    return s;
}

// Appends the pieces in drawing order and sets closed; false means the entity has no path to
// divide, which includes a polyline with fewer than two vertices.
bool path_of(const db::Entity& e, std::vector<Segment>& out, bool& closed) {
    geom::Frame f;
    geom::geom_ecs_frame(db::group_point(e.groups(), 210, {0, 0, 1}), f);
    closed = false;
    if (e.row().kind == db::Kind::Line) {
        out.push_back({db::group_point(e.groups(), 10), db::group_point(e.groups(), 11)});
        return true;
    }
    if (e.row().kind == db::Kind::Arc || e.row().kind == db::Kind::Circle) {
        double r = db::group_real(e.groups(), 40);
        double s = e.row().kind == db::Kind::Arc ? db::group_real(e.groups(), 50) : 0;
        double sweep = 2 * std::numbers::pi;
        if (e.row().kind == db::Kind::Arc) {
            // An arc may pass angle 0: from 350 to 10 degrees the difference is -340, and one turn
            // added makes it 20. Equal angles give a full circle.
            sweep = db::group_real(e.groups(), 51) - s;
            while (sweep <= 0) sweep += 2 * std::numbers::pi;
        }
        closed = e.row().kind == db::Kind::Circle;
        out.push_back(arc_segment(f, db::group_point(e.groups(), 10), r, s, sweep));
        return true;
    }
    if (e.row().kind != db::Kind::Polyline) return false;
    int flags = db::group_int(e.groups(), 70);
    if (flags & (16 | 64)) return false;
    bool is3d = (flags & 8) != 0;
    closed = (flags & 1) != 0;
    std::vector<const db::Entity*> v;
    for (db::ObjId s : e.subs)
        if (const db::Entity* x = drawing().entity(s); x && x->row().kind == db::Kind::Vertex) v.push_back(x);
    // A closed path has one more piece, from the last vertex back to the first; a lone vertex
    // gives none.
    for (std::size_t i = 0; i + 1 < v.size() || (closed && i < v.size() && v.size() > 1); ++i) {
        db::Point3 p1 = db::group_point(v[i]->groups(), 10), p2 = db::group_point(v[(i + 1) % v.size()]->groups(), 10);
        // The bulge of a piece is stored on the vertex it starts from.
        double b = is3d ? 0 : db::group_real(v[i]->groups(), 42);
        // Straight pieces must leave here, since the centre below divides by the bulge.
        if (b == 0) {
            out.push_back({is3d ? p1 : geom::geom_to_wcs(f, p1, false), is3d ? p2 : geom::geom_to_wcs(f, p2, false)});
            continue;
        }
        double vx = p2[0] - p1[0], vy = p2[1] - p1[1];
        // The bulge is the tangent of a quarter of the sweep. From (0,0) to (2,0) with bulge 1, k
        // is 0, the centre (1,0), the radius 1 and the sweep pi; a negative bulge gives a
        // clockwise sweep.
        double k = (1 - b * b) / (4 * b);
        db::Point3 c{(p1[0] + p2[0]) / 2 - k * vy, (p1[1] + p2[1]) / 2 + k * vx, p1[2]};
        double r = std::hypot(p1[0] - c[0], p1[1] - c[1]);
        out.push_back(arc_segment(f, c, r, std::atan2(p1[1] - c[1], p1[0] - c[0]), 4 * std::atan(b)));
    }
    return !out.empty();
}

geom::Vec3 point_at(const std::vector<Segment>& path, double dist) {
    for (const Segment& s : path) {
        double l = s.length();
        // With pieces of length 3 and 5, distance 4 leaves 1 for the second piece, a fraction of
        // 0.2. The last piece takes whatever remains, capped at its end, so a rounding excess
        // cannot run past the path; a piece of no length gives its start without dividing.
        if (dist <= l || &s == &path.back()) return s.at(l > 0 ? std::min(dist / l, 1.0) : 0);
        dist -= l;
    }
    return path.back().b;
}

}  // namespace

Task cmd_divide(Ctx& c) {
    Reply r = co_await c.ask("Select object to divide: ", kEname);
    auto* e = db::as_entity(db::resolve(drawing(), r.name));
    if (!e || e->erased) c.fail("The selected entity does not exist.");
    // The pieces hold values, so the entity is not read again after the second prompt.
    std::vector<Segment> path;
    bool closed = false;
    if (!path_of(*e, path, closed)) c.fail("Cannot divide that entity.");
    Reply n = co_await c.ask("<Number of segments>/Block: ", kNumber, "Block");
    if (n.is("Block")) c.fail("DIVIDE option Block is not available here.");
    if (n.number < 2 || n.number > 32767 || n.number != std::floor(n.number))
        c.fail("Requires an integer between 2 and 32767.");
    int count = static_cast<int>(n.number);
    double total = 0;
    for (const Segment& s : path) total += s.length();
    // With 4 segments an open path gets i = 1 to 3, while a closed one also gets i = 0, its start;
    // i = count would repeat that start.
    for (int i = closed ? 0 : 1; i < count; ++i) {
        db::GroupList g{{0, std::string("POINT")}};
        for (auto& x : current_props(true, false)) g.push_back(x);
        g.push_back({10, point_at(path, total * i / count)});
        make(c, g);
    }
}

}  // namespace planx::host::cmd
