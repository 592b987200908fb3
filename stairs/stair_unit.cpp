// The tread-and-riser unit of a flight and its last unit: one step (riser, tread, nosing) in the
// unit frame, origin at the foot of the riser's front face below its top, +X up the flight, the
// width over -Y; in 2D the tread's outline only.
#include "core/report.h"
#include "core/settings.h"
#include "drawing/ent.h"
#include "drawing/geom2d.h"
#include "stairs/stair_block.h"
#include "stairs/stair_unit.h"
#include "stairs/stair_work.h"

#include <cmath>
#include <numbers>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

// A point of the arc's plane (X world X, Y world Z) back in the unit frame at depth y.
stair_pt from_arc_plane(double px, double py, double y) { return {px, y, py}; }

}  // namespace

int stair_nosing_arc(ent_arc& arc, double nosing_width, stair_pt top, stair_pt bottom) {
    stair_pt mid = {top.x, 0.0, (top.z + bottom.z) / 2};
    stair_pt front = {top.x - nosing_width, 0.0, mid.z};
    // The three points in the arc's plane, where the calculator measures plan angles.
    ads_point f = {front.x, front.z, 0.0}, m = {mid.x, mid.z, 0.0}, t = {top.x, top.z, 0.0};
    double a = 0.0;
    if (!included_angle(f, m, t, &a)) {
        show_alert("ERROR: Could not compute the included angle.");
        return 0;
    }
    // The centre lies level with the front point, r behind it. With a nosing width of 1 and a
    // depth of 4, front to top is 2.236 and the cosine of the angle at the front is 1 / 2.236, so
    // r is 2.5. The centre is then 1.5 behind the riser face and the arc runs from about 127 to
    // 233 degrees.
    double ft = std::hypot(top.x - front.x, top.z - front.z);
    double r = (ft / 2) / std::cos(a);
    double cx = front.x + r, cy = front.z;
    arc.center[0] = cx;
    arc.center[1] = cy;
    arc.center[2] = 0.0;
    arc.radius = r;
    arc.start_angle = std::atan2(top.z - cy, top.x - cx);
    arc.end_angle = std::atan2(bottom.z - cy, bottom.x - cx);
    // In that example atan2 gives -127 degrees for the bottom point; a full turn makes it 233, so
    // the end angle lies above the start.
    if (arc.start_angle < 0) arc.start_angle += 2 * pi;
    if (arc.end_angle < 0) arc.end_angle += 2 * pi;
    return 1;
}

// Each face has the apex and three points of the arc, so it spans two steps. For a half circle
// from 90 to 270 degrees and three faces the step is -30 degrees, and the first face uses 90, 120
// and 150. The flagged edges 1 and 4 are the spokes to the apex.
int stair_nosing_fan(stair_builder& b, const ent_arc& arc, int count, stair_pt apex, const nlist* component) {
    double step = (arc.start_angle - arc.end_angle) / (2 * count);
    double a = arc.start_angle;
    auto at = [&](double angle, double y) {
        return from_arc_plane(arc.center[0] + arc.radius * std::cos(angle),
                              arc.center[1] + arc.radius * std::sin(angle), y);
    };
    for (int i = 0; i < count; ++i, a -= 2 * step) {
        stair_pt c = apex;
        if (!b.face(c, at(a, 0.0), at(a - step, 0.0), at(a - 2 * step, 0.0), STAIR_EDGE1 | STAIR_EDGE4, component))
            return 0;
        if (arc.thickness == 0.0) continue;
        double y = -arc.thickness;
        c.y += y;
        if (!b.face(c, at(a, y), at(a - step, y), at(a - 2 * step, y), STAIR_EDGE1 | STAIR_EDGE4, component)) return 0;
    }
    return 1;
}

// Sizes come from the item context, while the riser toggle and the nosing shape come from the
// record. The first face that fails ends the work with 0.
int stair_unit_block(stair_builder& b, const stair_item_context& c, int last, const nlist* treads, const nlist* nosing,
                     const nlist* risers) {
    const stair_work& w = stair_rec();
    if (!b.begin()) return 0;
    double wd = c.clear_width, rise = c.tread_rise, run = c.tread_run, t = c.tread_t;
    // h is the underside of the tread, where the riser ends. A leaning riser has its foot s behind
    // its top: a rise of 7, a tread of 1 and an angle of 30 degrees give h 6 and s 3.
    double h = rise - t;
    double tr = c.riser_t;
    double s = h * std::sin(c.riser_angle);
    double tt = std::sqrt(tr * tr + std::pow(tr * std::sin(c.riser_angle), 2));
    // The tread runs on under the next step's riser as far as its back; the last unit has none to
    // carry. A run of 10 with an upright riser 1 thick gives 11.
    double len = last ? run : run + s + tt;
    double nw = c.nosing_w, nt = c.nosing_t;
    auto f = [&](stair_pt p1, stair_pt p2, stair_pt p3, stair_pt p4, int edges, const nlist* comp) {
        return b.face(p1, p2, p3, p4, edges, comp);
    };
    if (!settings().draw_3d) {
        if (!b.line({0, 0, 0}, {0, -wd, 0}, treads) || !b.line({0, -wd, 0}, {run, -wd, 0}, treads) ||
            !b.line({run, 0, 0}, {0, 0, 0}, treads) || !b.line({run, -wd, 0}, {run, 0, 0}, treads))
            return 0;
        return b.end();
    }
    if (w.risers) {
        if (!f({s, 0, 0}, {s, -wd, 0}, {0, -wd, h}, {0, 0, h}, 0, risers)) return 0;
        // A riser without thickness is the front face alone; otherwise the back and both ends are
        // added.
        if (tr != 0.0 && (!f({s + tt, 0, 0}, {s + tt, -wd, 0}, {tt, -wd, h}, {tt, 0, h}, 0, risers) ||
                          !f({s, 0, 0}, {s + tt, 0, 0}, {tt, 0, h}, {0, 0, h}, 0, risers) ||
                          !f({0, -wd, h}, {tt, -wd, h}, {s + tt, -wd, 0}, {s, -wd, 0}, 0, risers)))
            return 0;
    }
    if (!f({0, 0, rise}, {0, -wd, rise}, {len, -wd, rise}, {len, 0, rise}, 0, treads)) return 0;
    if (t != 0.0 && (!f({0, 0, h}, {0, -wd, h}, {len, -wd, h}, {len, 0, h}, 0, treads) ||
                     !f({len, -wd, rise}, {len, -wd, h}, {len, 0, h}, {len, 0, rise}, 0, treads) ||
                     !f({0, -wd, rise}, {0, -wd, h}, {len, -wd, h}, {len, -wd, rise}, 0, treads) ||
                     !f({0, 0, rise}, {0, 0, h}, {len, 0, h}, {len, 0, rise}, 0, treads)))
        return 0;
    if (nw != 0.0) {
        double low = rise - nt;
        if (w.nosing_shape == STAIR_NOSING_SQUARE) {
            if (!f({-nw, -wd, rise}, {-nw, -wd, low}, {-nw, 0, low}, {-nw, 0, rise}, 0, nosing) ||
                !f({0, 0, rise}, {0, -wd, rise}, {-nw, -wd, rise}, {-nw, 0, rise}, 0, nosing) ||
                !f({0, 0, low}, {0, -wd, low}, {-nw, -wd, low}, {-nw, 0, low}, 0, nosing) ||
                !f({0, -wd, rise}, {0, -wd, low}, {-nw, -wd, low}, {-nw, -wd, rise}, STAIR_EDGE3, nosing) ||
                !f({0, 0, rise}, {0, 0, low}, {-nw, 0, low}, {-nw, 0, rise}, STAIR_EDGE3, nosing))
                return 0;
        } else {
            double r = nt / 2;
            ent_arc arc;
            ent_init_arc(arc);
            // With this extrusion the arc's own X and Y are world X and Z, so its centre and
            // angles are given in those.
            arc.extrusion[0] = 0.0;
            arc.extrusion[1] = -1.0;
            arc.extrusion[2] = 0.0;
            arc.thickness = wd;
            stair_pt apex;
            // A half circle fits when the nosing projects at least r. With a width and depth of 1
            // its centre is 0.5 ahead of the riser face, and flat faces fill the rest. A shorter
            // projection takes the flatter arc through three points.
            if (r <= nw) {
                apex = {r - nw, 0, rise - r};
                arc.center[0] = apex.x;
                arc.center[1] = apex.z;
                arc.center[2] = 0.0;
                arc.radius = r;
                arc.start_angle = pi / 2;
                arc.end_angle = 3 * pi / 2;
            } else {
                apex = {0, 0, rise - r};
                if (!stair_nosing_arc(arc, nw, {0, 0, rise}, {0, 0, low})) return 0;
            }
            if (!b.arc(arc, nosing) || !stair_nosing_fan(b, arc, 3, apex, nosing)) return 0;
            if (r <= nw) {
                double cx = r - nw;
                int flat = STAIR_EDGE1 | STAIR_EDGE4;
                if (!f({0, 0, rise}, {0, -wd, rise}, {cx, -wd, rise}, {cx, 0, rise}, flat, nosing) ||
                    !f({0, 0, low}, {0, -wd, low}, {cx, -wd, low}, {cx, 0, low}, flat, nosing) ||
                    !f({0, -wd, rise}, {0, -wd, low}, {cx, -wd, low}, {cx, -wd, rise}, STAIR_EDGE3, nosing) ||
                    !f({0, 0, rise}, {0, 0, low}, {cx, 0, low}, {cx, 0, rise}, STAIR_EDGE3, nosing))
                    return 0;
            }
        }
    }
    // A nosing at least as deep as the tread covers the tread's front, which is then left out.
    if ((nw == 0.0 || t > nt) && !f({0, 0, rise}, {0, 0, h}, {0, -wd, h}, {0, -wd, rise}, 0, treads)) return 0;
    return b.end();
}
