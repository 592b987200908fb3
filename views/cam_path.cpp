// The paths a camera or its target follows: their lengths, their ends and the frame points
// the host's DIVIDE puts along them.
#include "views/cam_geom.h"

#include "core/hostcmd.h"
#include "core/report.h"
#include "core/varstack.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/geom2d.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr double full_turn = 2 * std::numbers::pi;

enum class kind { none, line, arc, circle, polyline };

kind kind_of(const ads_name e) {
    char type[32] = {0};
    if (!ent_get_type(e, type)) return kind::none;
    if (std::strcmp(type, "LINE") == 0) return kind::line;
    if (std::strcmp(type, "ARC") == 0) return kind::arc;
    if (std::strcmp(type, "CIRCLE") == 0) return kind::circle;
    if (std::strcmp(type, "POLYLINE") == 0) return kind::polyline;
    return kind::none;
}

// Arcs run counter-clockwise, so an end below the start has passed angle 0 and needs a full turn
// added. From 270 to 90 degrees gives 90 + 360 - 270 = 180. Equal angles give 0.
double sweep_of(double start, double end) { return end < start ? end + full_turn - start : end - start; }

void at_angle(const ads_point centre, double radius, double angle, ads_point out) {
    out[X] = centre[X] + radius * std::cos(angle);
    out[Y] = centre[Y] + radius * std::sin(angle);
    out[Z] = centre[Z];
}

// The vertices of a polyline up to its SEQEND (or the first sub-entity that is no vertex).
struct vertex_walk {
    std::vector<ent_vertex> vertices;
    int flags = 0;
    bool ok = false;
};

// ok says that the polyline's header was read. It is also set when no vertex follows, so a caller
// that needs a vertex must test the list as well.
vertex_walk read_vertices(const ads_name e) {
    vertex_walk w;
    ent_polyline p;
    ent_init_polyline(p);
    int found = 0;
    if (!ent_read_polyline(e, p, COORD_UCS, nullptr, &found) || !found) return w;
    w.flags = p.flags;
    ads_name cur;
    // The walk goes on in a copy of the name, since ads_entnext overwrites it; after the header it
    // gives the vertices in order.
    ads_name_set(e, cur);
    while (ads_entnext(cur, cur) == RTNORM) {
        ent_vertex v;
        ent_init_vertex(v);
        found = 0;
        // The vertices are read with the extrusion of their polyline, which fixes the plane their
        // points lie in.
        if (!ent_read_vertex(cur, v, COORD_UCS, nullptr, &found, p.extrusion) || !found) break;
        w.vertices.push_back(v);
    }
    w.ok = true;
    return w;
}

double segment_length(const ent_vertex& a, const ent_vertex& b) {
    // A bulge of 0 is a straight segment, which has no arc radius. Otherwise the bulge is the
    // tangent of a quarter of the arc's angle: bulge 1 across a chord of 2 is a half circle of
    // radius 1, with length pi.
    if (a.bulge == 0.0) return ads_distance(a.point, b.point);
    ent_arc arc;
    ent_init_arc(arc);
    bulge_to_arc(a.bulge, a.point, b.point, arc);
    return arc.radius * sweep_of(arc.start_angle, arc.end_angle);
}

double polyline_length(const vertex_walk& w) {
    const bool closed = w.flags & 1;
    // A closed spline-fit polyline starts its walk at its second sub-entity.
    std::size_t first = closed && (w.flags & 4) ? 1 : 0;
    std::vector<const ent_vertex*> walk;
    for (std::size_t i = first; i < w.vertices.size(); ++i) {
        if (w.vertices[i].flags & 16) break;  // a spline frame control point
        walk.push_back(&w.vertices[i]);
    }
    double total = 0.0;
    // Starting at 1 pairs each vertex with the one before it, so an empty walk or a single vertex
    // gives 0.
    for (std::size_t i = 1; i < walk.size(); ++i) total += segment_length(*walk[i - 1], *walk[i]);
    // The bulge belongs to the vertex where a segment starts, so the closing segment runs from the
    // last vertex to the first and not the other way round.
    if (closed && walk.size() > 1) total += segment_length(*walk.back(), *walk.front());
    return total;
}

int end_point(const ads_name e, bool end, ads_point out) {
    int found = 0;
    switch (kind_of(e)) {
    case kind::line: {
        ent_line l;
        ent_init_line(l);
        if (!ent_read_line(e, l, COORD_UCS, nullptr, &found) || !found) return 0;
        ads_point_set(end ? l.end : l.start, out);
        return 1;
    }
    case kind::arc: {
        ent_arc a;
        ent_init_arc(a);
        if (!ent_read_arc(e, a, COORD_UCS, nullptr, &found) || !found) return 0;
        at_angle(a.center, a.radius, end ? a.end_angle : a.start_angle, out);
        return 1;
    }
    case kind::circle: {
        ent_circle c;
        ent_init_circle(c);
        if (!ent_read_circle(e, c, COORD_UCS, nullptr, &found) || !found) return 0;
        // A circle has no ends, so the point at angle 0 stands for both.
        at_angle(c.center, c.radius, 0.0, out);
        return 1;
    }
    case kind::polyline: {
        vertex_walk w = read_vertices(e);
        if (!w.ok || w.vertices.empty()) return 0;
        ads_point_set(end ? w.vertices.back().point : w.vertices.front().point, out);
        return 1;
    }
    case kind::none: break;
    }
    return 0;
}

// tail points at the link to fill next, and being a reference it moves on for the caller too.
// Points are thus added in order without walking the chain, and the first one sets head itself.
void append_point(resbuf**& tail, const ads_point p) {
    resbuf* rb = ads_newrb(RT3DPOINT);
    ads_point_set(p, rb->resval.rpoint);
    *tail = rb;
    tail = &rb->rbnext;
}

}  // namespace

int path_length(const ads_name e, double* out) {
    int found = 0;
    switch (kind_of(e)) {
    case kind::line: {
        ent_line l;
        ent_init_line(l);
        if (!ent_read_line(e, l, COORD_UCS, nullptr, &found) || !found) return 0;
        *out = ads_distance(l.start, l.end);
        return 1;
    }
    case kind::arc: {
        ent_arc a;
        ent_init_arc(a);
        if (!ent_read_arc(e, a, COORD_UCS, nullptr, &found) || !found) return 0;
        *out = a.radius * sweep_of(a.start_angle, a.end_angle);
        return 1;
    }
    case kind::circle: {
        ent_circle c;
        ent_init_circle(c);
        if (!ent_read_circle(e, c, COORD_UCS, nullptr, &found) || !found) return 0;
        *out = c.radius * full_turn;
        return 1;
    }
    case kind::polyline: {
        vertex_walk w = read_vertices(e);
        if (!w.ok) return 0;
        *out = polyline_length(w);
        return 1;
    }
    case kind::none: break;
    }
    return 0;
}

int path_start_point(const ads_name e, ads_point out) { return end_point(e, false, out); }
int path_end_point(const ads_name e, ads_point out) { return end_point(e, true, out); }

int path_points(const ads_name path, const ads_point pick, int count, resbuf** out, int shared) {
    *out = nullptr;
    const kind k = kind_of(path);
    if (k == kind::none) return 0;
    bool closed = k == kind::circle;
    if (k == kind::polyline) {
        ent_polyline p;
        ent_init_polyline(p);
        int found = 0;
        if (!ent_read_polyline(path, p, COORD_UCS, nullptr, &found) || !found) return 0;
        closed = p.flags & 1;
    }
    resbuf* head = nullptr;
    resbuf** tail = &head;
    // A closed path cut into count segments has count division points. An open one also has its
    // two ends, so it takes one segment fewer unless shared. For count 5, an open path gives 5
    // points from 4 segments, or 6 from 5 when shared.
    int segments = count;
    if (!closed) {
        ads_point start;
        // Nothing has been pushed or allocated yet, so this return has nothing to undo.
        if (!path_start_point(path, start)) return 0;
        append_point(tail, start);
        if (!shared) --segments;
    }
    // The points DIVIDE makes come after this marker in the drawing.
    var_push_int("PDMODE", 1);
    ent_point marker;
    ent_init_point(marker);
    getvar_point("VIEWCTR", marker.point);
    ads_name mark = {0, 0};
    // The marker has to be the newest entity before DIVIDE runs, because the new points are found
    // by walking on from it. Without it the division is skipped and the result is 0.
    const bool marked = entmake_point(marker, ENT_MAKE, COORD_UCS) && ads_entlast(mark) == RTNORM;
    var_push_int("HIGHLIGHT", 0);
    int ok = marked ? 1 : 0;
    // DIVIDE accepts no fewer than 2 segments. An open path with count 2 needs just 1, and its
    // start and end already make the two points.
    if (ok && segments >= 2) {
        // The entity name and the pick point go as one list, the form in which a command takes an
        // entity together with the place it was picked.
        const rb_ptr request{ads_buildlist(RTSTR, "_.DIVIDE", RTLB, RTENAME, path, RT3DPOINT, pick, RTLE, RTSHORT,
                                           segments, 0)};
        const int rc = host_cmd(request.get());
        if (rc != RTNORM) {
            report_u_error(msg_code::command_failed, "_.DIVIDE", 0);
            ok = 0;
        }
        ads_name e;
        ads_name_set(mark, e);
        // An ads_name is a plain array, so its two halves are kept in a std::array that the vector
        // can hold.
        std::vector<std::array<int64_t, 2>> made;
        // The walk also runs after a failed command, so that points it had already made are
        // deleted too; they are then not added to the chain.
        while (ads_entnext(e, e) == RTNORM) {
            ent_point p;
            ent_init_point(p);
            int found = 0;
            if (!ent_read_point(e, p, COORD_UCS, nullptr, &found) || !found) continue;
            if (ok) append_point(tail, p.point);
            made.push_back({e[0], e[1]});
        }
        // Deleting waits until the walk is over, since each step of ads_entnext starts from the
        // entity just read.
        for (const auto& n : made) {
            ads_name d = {n[0], n[1]};
            ads_entdel(d);
        }
    }
    if (ok) {
        ads_point p;
        if (!closed) {
            // The end is added after the division points, which keeps the chain in order along the
            // path.
            ok = path_end_point(path, p);
            if (ok) append_point(tail, p);
        } else if (shared && k == kind::circle) {
            // A shared closed path needs its first point again, so that the last frame has a
            // target: count 5 gives 6 points. For a circle this is the point at angle 0.
            ok = path_start_point(path, p);
            if (ok) append_point(tail, p);
        } else if (shared && head) {
            // A closed polyline repeats the first point of the chain instead; head is null when
            // nothing was divided.
            append_point(tail, head->resval.rpoint);
        }
    }
    // The marker and both variables are put back on failure as well as on success.
    if (marked) ads_entdel(mark);
    var_pop("HIGHLIGHT");
    var_pop("PDMODE");
    // From here the chain has an owner: a failure releases it and leaves *out null, as set at the
    // start, while success hands it to the caller.
    rb_ptr points{head};
    if (!ok) return 0;
    *out = points.release();
    return 1;
}
