// PLINE: a 2D polyline in the UCS plane, with widths, arc segments (tangent or through a second
// point), Close and Undo. The polyline is made when the command ends, also when it is cancelled
// (the segments given so far).
#include "host/commands/cmd_table.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace planx::host::cmd {

namespace {

struct Vertex {
    db::Point3 pt;  // UCS
    double start = 0, end = 0, bulge = 0;  // of the segment that leaves this vertex
};

// A reference into the session, so the width that finish() assigns here is the one the next PLINE
// starts with.
double& default_width() { return cmd_session().pline_width; }

double angle_of(const db::Point3& a, const db::Point3& b) { return std::atan2(b[1] - a[1], b[0] - a[0]); }

// Brings an angle into (-pi, pi] by whole turns, so that the difference of two directions becomes
// the shorter turn: 3*pi/2 comes out as -pi/2.
double wrap(double a) {
    while (a > std::numbers::pi) a -= 2 * std::numbers::pi;
    while (a <= -std::numbers::pi) a += 2 * std::numbers::pi;
    return a;
}

// The bulge of the arc from a to b that leaves a in direction `tangent`.
double tangent_bulge(const db::Point3& a, const db::Point3& b, double tangent) {
    // The angle between tangent and chord is half the included angle, and a bulge is the tangent
    // of a quarter of the included angle. Travelling along +X to an end straight above, half is 90
    // degrees and the bulge tan(45) = 1, a counterclockwise half circle.
    double half = wrap(angle_of(a, b) - tangent);  // half the included angle
    return std::tan(half / 2);
}

// The bulge of the arc through a, m and b.
double three_point_bulge(const db::Point3& a, const db::Point3& m, const db::Point3& b) {
    // From (0,0) through (1,1) to (2,0) the chords run at 45 and -45 degrees; the turn of -90
    // doubles to an included angle of -180, and the bulge is tan(-45) = -1, a clockwise half
    // circle. Points in line give 0.
    double t1 = angle_of(a, m), t2 = angle_of(m, b);
    double included = 2 * wrap(t2 - t1);  // inscribed angle rule
    return std::tan(included / 4);
}

// The direction in which a segment arrives at its end.
double end_direction(const Vertex& v, const db::Point3& to) {
    // An arc's direction at its end is the chord's plus half the included angle: bulge 1 along +X
    // arrives at 0 + 180 / 2 = 90 degrees. The sum is not wrapped; tangent_bulge() wraps the
    // difference it takes.
    double chord = angle_of(v.pt, to);
    double included = 4 * std::atan(v.bulge);
    return chord + included / 2;
}

// Header, vertices and SEQEND must be made in this order, as they form one entity. The list must
// not be empty, because its first vertex gives the elevation.
void make_polyline(Ctx& c, std::vector<Vertex>& verts, bool closed) {
    db::GroupList h{{0, std::string("POLYLINE")}};
    for (auto& g : current_props(true, true)) h.push_back(g);
    db::Point3 e0 = ucs_to_ecs(verts.front().pt);
    h.push_back({66, std::int16_t{1}});
    // The header's point carries the elevation alone; the positions are in the vertices.
    h.push_back({10, db::Point3{0, 0, e0[2]}});
    h.push_back({70, static_cast<std::int16_t>(closed ? 1 : 0)});
    make(c, h);
    for (const Vertex& v : verts) {
        db::GroupList g{{0, std::string("VERTEX")}};
        for (auto& p : current_props(false, false)) g.push_back(p);
        g.push_back({10, ucs_to_ecs(v.pt)});
        if (v.start != 0) g.push_back({40, v.start});
        if (v.end != 0) g.push_back({41, v.end});
        if (v.bulge != 0) g.push_back({42, v.bulge});
        make(c, g);
    }
    db::GroupList s{{0, std::string("SEQEND")}};
    for (auto& p : current_props(false, false)) s.push_back(p);
    make(c, s);
}

// What the command has been given so far: the cancel hook keeps it after the command stopped.
struct Drawn {
    std::vector<Vertex> verts;
    double start_w = 0, end_w = 0;
    bool closed = false;
};

void finish(Ctx& c, Drawn& p) {
    // No segment leaves the last vertex of an open polyline, so it takes the widths waiting for
    // the next one; Close has stored them already.
    if (!p.closed) {
        p.verts.back().start = p.start_w;
        p.verts.back().end = p.end_w;
    }
    default_width() = p.end_w;
    if (p.verts.size() >= 2) make_polyline(c, p.verts, p.closed);
}

}  // namespace

Task cmd_pline(Ctx& c) {
    Reply r = co_await c.ask("From point: ", kPoint);
    auto drawn = std::make_shared<Drawn>();
    drawn->verts = {{r.pt}};
    drawn->start_w = drawn->end_w = default_width();
    // Set once the first point is in the list, so finish() can rely on a last vertex. The hook
    // shares ownership of the data and does not depend on the command's locals.
    c.on_cancel = [drawn](Ctx& cx) { finish(cx, *drawn); };
    std::vector<Vertex>& verts = drawn->verts;
    set_lastpoint(r.pt);
    // References into the shared data, so that a cancel sees the widths as last entered.
    double& start_w = drawn->start_w;
    double& end_w = drawn->end_w;
    c.say("Current line-width is " + number_text(default_width()));
    bool arc = false;
    bool& closed = drawn->closed;
    double dir = 0;  // direction of travel at the last vertex
    bool have_dir = false;
    for (;;) {
        // Valid until a vertex is pushed or popped, so the branches below write the leaving
        // segment into it before they push its end.
        Vertex& cur = verts.back();
        Reply a;
        // For lines, Close is a keyword from the third vertex on; with two it would run back over
        // the one segment.
        std::string line_keys = verts.size() > 2 ? "Arc Close Halfwidth Length Undo Width" : "Arc Halfwidth Length Undo Width";
        if (!arc)
            a = co_await c.ask("Arc/Close/Halfwidth/Length/Undo/Width/<Endpoint of line>: ", kPoint | kEmpty, line_keys);
        else
            a = co_await c.ask("Angle/CEnter/CLose/Direction/Halfwidth/Line/Radius/Second pt/Undo/Width/<Endpoint of arc>: ",
                               kPoint | kEmpty, "Angle CEnter CLose Direction Halfwidth Line Radius Second Undo Width");
        if (a.kind == Reply::Empty) break;
        if (a.is("Width") || a.is("Halfwidth")) {
            // Widths are stored in full: a half-width of 0.5 is kept as 1 and divided again for
            // the prompts.
            double k = a.is("Halfwidth") ? 2 : 1;
            std::string what = a.is("Halfwidth") ? "half-width" : "width";
            Reply s = co_await c.ask("Starting " + what + " <" + number_text(start_w / k) + ">: ", kNumber | kEmpty);
            if (s.kind == Reply::Number) start_w = s.number * k;
            Reply e = co_await c.ask("Ending " + what + " <" + number_text(start_w / k) + ">: ", kNumber | kEmpty);
            // Enter at the second prompt gives a segment of even width, not the former ending
            // width.
            end_w = e.kind == Reply::Number ? e.number * k : start_w;
            continue;
        }
        if (a.is("Arc")) { arc = true; continue; }
        if (a.is("Line")) { arc = false; continue; }
        if (a.is("Undo")) {
            if (verts.size() < 2) {
                c.say("All segments already undone.");
                continue;
            }
            verts.pop_back();
            // The segment that left this vertex is gone. Length and a straight Close do not write
            // the bulge, so an old one would bend their segment.
            verts.back().bulge = 0;
            set_lastpoint(verts.back().pt);
            have_dir = false;
            continue;
        }
        if (a.is("Length")) {
            Reply l = co_await c.ask("Length of line: ", kNumber);
            db::Point3 p = cur.pt;
            db::Point3 to{p[0] + l.number * std::cos(dir), p[1] + l.number * std::sin(dir), p[2]};
            cur.start = start_w;
            cur.end = end_w;
            verts.push_back({to});
            // A taper holds for one segment: after 0 to 2 the next runs from 2 to 2.
            start_w = end_w;
            set_lastpoint(to);
            continue;
        }
        if (a.is("Close") || a.is("CLose")) {
            // In arc mode the closing segment leaves tangent to the last one; without a known
            // direction it stays straight.
            if (arc && have_dir) cur.bulge = tangent_bulge(cur.pt, verts.front().pt, dir);
            cur.start = start_w;
            cur.end = end_w;
            closed = true;
            break;
        }
        if (a.is("Angle") || a.is("CEnter") || a.is("Direction") || a.is("Radius"))
            c.fail("PLINE arc option " + a.text + " is not available here.");
        db::Point3 to;
        double bulge = 0;
        if (a.is("Second")) {
            Reply m = co_await c.ask("Second point: ", kPoint);
            Reply e = co_await c.ask("End point: ", kPoint);
            to = e.pt;
            bulge = three_point_bulge(cur.pt, m.pt, to);
        } else {
            to = a.pt;
            // With no direction to be tangent to, the arc is a counterclockwise half circle:
            // tan(pi/4) = 1.
            if (arc) bulge = have_dir ? tangent_bulge(cur.pt, to, dir) : std::tan(std::numbers::pi / 4);
        }
        cur.start = start_w;
        cur.end = end_w;
        cur.bulge = bulge;
        // Taken before the push, which may move the vertices and leave cur dangling.
        dir = end_direction(cur, to);
        have_dir = true;
        verts.push_back({to});
        start_w = end_w;
        set_lastpoint(to);
    }
    // Cleared before finish() runs here, so that the hook cannot make the polyline a second time.
    c.on_cancel = nullptr;
    finish(c, *drawn);
}

}  // namespace planx::host::cmd
