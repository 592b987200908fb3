// The door dialogs' pictures: doors in elevation by shape and type, in plan in the two looks, the
// leaf designs and the hardware drawn over them, and each piece of hardware from the front.
#pragma once

#include "tools/hardware_designs.h"
#include "tools/leaf_designs.h"
#include "tools/plane_outline.h"
#include "tools/shipped_names.h"
#include "tools/slide_sketch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace planx::tools {

// ---------------------------------------------------------------- doors in elevation

struct LeafArea {
    // Left and right edges in picture units, with xa < xb; sliding panels overlap, so a leaf's xa
    // may lie left of its neighbour's xb.
    double xa, xb;
    int hinge;  // -1 hinged on the left, 1 on the right, 0 sliding or held (no swing marks)
    bool away;  // swings away from the viewer (dashed marks)
    bool both;  // double-acting
};

// The opening and its leaves from left to right, in picture units. Every elevation picture builds
// its geometry from this, so marks, leaf designs and hardware land on the same door. The leaves
// stay empty for a plain opening, so code that indexes them must first know the kind.
struct DoorElevation {
    double x0, x1, y0 = 7, y1 = 25;
    std::vector<LeafArea> leaves;
};

// Widths are for the picture only. The widest, 24, centred on x 20, spans 8 to 32 and leaves room
// beside the door for pockets or the revolving drum. A kind not named here is 20 wide.
inline double door_width(shipped::DoorKind kind) {
    using K = shipped::DoorKind;
    switch (kind) {
    case K::Opening:
    case K::Single:
    case K::SingleDhung:
    case K::Pocket: return 13;
    case K::BifoldDouble:
    case K::SlidingTriple:
    case K::DoublePocket: return 22;
    case K::Overhead6:
    case K::Overhead5:
    case K::Overhead4:
    case K::Overhead1: return 24;
    default: return 20;
    }
}

// Zero means not an overhead door. The one-section door returns 1, so a plain truth test picks out
// overhead doors, while n > 1 asks whether there are joints to draw.
inline int overhead_sections(shipped::DoorKind kind) {
    switch (kind) {
    case shipped::DoorKind::Overhead6: return 6;
    case shipped::DoorKind::Overhead5: return 5;
    case shipped::DoorKind::Overhead4: return 4;
    case shipped::DoorKind::Overhead1: return 1;
    default: return 0;
    }
}

// Neighbouring leaves take their common edge from the same expression, and outer leaves copy x0 or
// x1 unchanged. Later code compares these edges with == and relies on that.
inline DoorElevation door_elevation(shipped::DoorKind kind) {
    using K = shipped::DoorKind;
    DoorElevation e;
    const double w = door_width(kind);
    e.x0 = 20 - w / 2;
    e.x1 = 20 + w / 2;
    // xu splits an uneven pair at 62 percent: with w = 20 the door runs from 10 to 30 and xu is
    // 22.4, giving leaves 12.4 and 7.6 wide.
    const double x0 = e.x0, x1 = e.x1, xm = 20, xu = x0 + 0.62 * w;
    switch (kind) {
    case K::Opening: break;
    case K::Single: e.leaves = {{x0, x1, -1, true, false}}; break;
    case K::SingleDhung: e.leaves = {{x0, x1, -1, true, true}}; break;
    case K::Double: e.leaves = {{x0, xm, -1, true, false}, {xm, x1, 1, true, false}}; break;
    case K::DoubleDhung: e.leaves = {{x0, xm, -1, true, true}, {xm, x1, 1, true, true}}; break;
    case K::DoubleOpposing: e.leaves = {{x0, xm, -1, true, false}, {xm, x1, 1, false, false}}; break;
    case K::Uneven: e.leaves = {{x0, xu, -1, true, false}, {xu, x1, 1, true, false}}; break;
    case K::UnevenDhung: e.leaves = {{x0, xu, -1, true, true}, {xu, x1, 1, true, true}}; break;
    case K::UnevenOpposing: e.leaves = {{x0, xu, -1, true, false}, {xu, x1, 1, false, false}}; break;
    // Both panels carry the hinge on the left, but only the second has away false;
    // door_hardware_picture uses that to find the panel that gets the knob.
    case K::Bifold: e.leaves = {{x0, xm, -1, true, false}, {xm, x1, -1, false, false}}; break;
    case K::BifoldDouble: {
        // With w = 22 each panel is 5.5 wide, with edges at 9, 14.5, 20, 25.5 and 31. The two
        // inner panels are the ones with away false.
        double q = w / 4;
        e.leaves = {{x0, x0 + q, -1, true, false},
                    {x0 + q, xm, -1, false, false},
                    {xm, x1 - q, 1, false, false},
                    {x1 - q, x1, 1, true, false}};
        break;
    }
    case K::Pocket: e.leaves = {{x0, x1, 0, false, false}}; break;
    case K::DoublePocket: e.leaves = {{x0, xm, 0, false, false}, {xm, x1, 0, false, false}}; break;
    // The panels overlap by 1.2 around the middle: 10 to 20.6 and 19.4 to 30. The unequal edges
    // make the elevation draw two lines there.
    case K::SlidingDouble: e.leaves = {{x0, xm + 0.6, 0, false, false}, {xm - 0.6, x1, 0, false, false}}; break;
    case K::SlidingTriple: {
        // With w = 22, t is about 7.33, and each pair of neighbours overlaps by 1.
        double t = w / 3;
        e.leaves = {{x0, x0 + t + 0.5, 0, false, false},
                    {x0 + t - 0.5, x1 - t + 0.5, 0, false, false},
                    {x1 - t - 0.5, x1, 0, false, false}};
        break;
    }
    case K::Revolving: e.leaves = {{x0, xm, 0, false, false}, {xm, x1, 0, false, false}}; break;
    case K::Overhead6:
    case K::Overhead5:
    case K::Overhead4:
    case K::Overhead1: e.leaves = {{x0, x1, 0, false, false}}; break;
    }
    return e;
}

// The one place where shape and opening become an outline, so the door and the designs drawn over
// it share the same top.
inline Poly door_outline(shipped::Outline shape, const DoorElevation& e) {
    return opening_outline(shape, e.x0, e.x1, e.y0, e.y1, picture_spring(shape, e.x1 - e.x0));
}

// The rectangular part of a leaf: up to where the top starts over its narrower side.
inline double leaf_head(const Poly& o, const LeafArea& l) {
    // Sampling 1e-6 inside each edge keeps the lookup off the vertical jambs, where the outline
    // has no single height. Taking the lower end keeps a rectangular design under a sloping or
    // curved top.
    return std::min(top_at(o, l.xa + 1e-6), top_at(o, l.xb - 1e-6));
}

// Draws a V from the latch side's bottom and top corners to the middle of the hinge side. Under a
// flat top at 25, with the floor at 7, the point of the V lies at height 16.
inline void swing_marks(Sketch& k, const Poly& o, const LeafArea& l, double y0, bool dashed) {
    double xh = l.hinge < 0 ? l.xa : l.xb, xl = l.hinge < 0 ? l.xb : l.xa;
    // The nudge goes towards the inside of the leaf, so its sign depends on which side the hinge
    // is.
    double hinge_mid = (y0 + top_at(o, xh + (l.hinge < 0 ? 1e-6 : -1e-6))) / 2;
    double latch_top = top_at(o, xl + (l.hinge < 0 ? -1e-6 : 1e-6));
    Pt h{xh, hinge_mid};
    Sketch::Pen pen(k, 8);
    for (Pt p : {Pt{xl, y0}, Pt{xl, latch_top}}) {
        if (dashed)
            k.dashed(p, h);
        else
            k.line(p, h);
    }
}

inline void door_elevation_picture(Sketch& k, shipped::Outline shape, shipped::DoorKind kind) {
    const DoorElevation e = door_elevation(kind);
    const Poly o = door_outline(shape, e);
    // Skipping the first point leaves out just the edge from the first point to the second, since
    // the next line closes the path. This relies on the outline starting with its sill edge.
    k.path(Poly(o.begin() + 1, o.end()));  // frame: no sill
    k.line(o.back(), o.front());
    k.line(e.x0 - 4, e.y0, e.x1 + 4, e.y0);  // the floor
    // Leaf edges between neighbours, up to the top.
    for (std::size_t i = 1; i < e.leaves.size(); ++i) {
        double x = e.leaves[i].xa;
        k.line(x, e.y0, x, top_at(o, x));
        // Only overlapping panels have a second edge here. The exact comparison works because
        // touching leaves share the same computed value.
        if (e.leaves[i - 1].xb != x)
            k.line(e.leaves[i - 1].xb, e.y0, e.leaves[i - 1].xb, top_at(o, e.leaves[i - 1].xb));
    }
    for (const LeafArea& l : e.leaves)
        if (l.hinge != 0) {
            swing_marks(k, o, l, e.y0, l.away);
            if (l.both) swing_marks(k, o, l, e.y0, !l.away);
        }
    using K = shipped::DoorKind;
    // Height of the sliding arrows, 2 below mid-door: 14 for a door from 7 to 25.
    const double mid = (e.y0 + e.y1) / 2 - 2;
    switch (kind) {
    case K::Pocket:
    case K::DoublePocket: {
        Sketch::Pen pen(k, 8);
        for (const LeafArea& l : e.leaves) {
            // A single pocket leaf starts at x0, so it counts as left and its pocket is drawn on
            // that side.
            bool left = l.xa == e.x0;
            // The pocket is shown at 70 percent of the leaf's width to stay in the picture: for
            // the double door, 7.7 beyond jambs at 9 and 31 gives 1.3 and 38.7.
            double len = (l.xb - l.xa) * 0.7, head = leaf_head(o, l);
            double wx = left ? e.x0 - len : e.x1 + len, jx = left ? e.x0 : e.x1;
            k.dashed({wx, e.y0}, {wx, head});
            k.dashed({wx, head}, {jx, head});
            k.arrow({(l.xa + l.xb) / 2, mid}, {left ? l.xa + 1 : l.xb - 1, mid});
        }
        break;
    }
    case K::SlidingDouble: k.arrow({e.leaves[1].xb - 2, mid}, {e.leaves[1].xa + 1.5, mid}); break;
    case K::SlidingTriple:
        k.arrow({e.leaves[0].xa + 1.5, mid}, {e.leaves[0].xb - 1.5, mid});
        k.arrow({e.leaves[2].xb - 1.5, mid}, {e.leaves[2].xa + 1.5, mid});
        break;
    case K::Revolving: {
        // The drum from above, beside the door.
        Pt c{e.x0 - 5, e.y1 - 4};
        // The door is 20 wide, so its left jamb is at 10 and the drum's centre at (5, 21); a
        // radius of 3 keeps it clear of the frame.
        k.ellipse(c, 3, 3);
        for (int i = 0; i < 4; ++i) {
            double a = kPi / 4 + i * kPi / 2;
            k.line(c, {c.x + 3 * std::cos(a), c.y + 3 * std::sin(a)});
        }
        break;
    }
    default:
        if (int n = overhead_sections(kind); n > 1) {
            double head = leaf_head(o, e.leaves[0]);
            for (int i = 1; i < n; ++i) {
                // Joints divide the height below the head evenly: four sections between 7 and 25
                // give lines at 11.5, 16 and 20.5.
                double y = e.y0 + (head - e.y0) * i / n;
                k.line(e.x0, y, e.x1, y);
            }
        }
        break;
    }
}

// ---------------------------------------------------------------- door leaves and hardware

// The leaf's design drawn into [xa, xb] x [y0, y1], mirrored for a leaf hinged on the right so
// that its lites stay on the latch side.
inline void leaf_pattern(Sketch& k, const shipped::LeafType& t, bool lower_part, double xa, double xb, double y0,
                         double y1, bool mirror) {
    // px and py map the design's fractions, 0 to 1 across and up the leaf, to picture coordinates.
    // Mirroring measures u from xb instead of xa.
    auto px = [&](double u) { return mirror ? xb - u * (xb - xa) : xa + u * (xb - xa); };
    auto py = [&](double v) { return y0 + v * (y1 - y0); };
    for (const Hole& h : leaf_holes(t.leaf, lower_part)) {
        // Mirroring swaps a hole's sides, so they are sorted again. On a leaf from 10 to 20, a
        // hole from 0.6 to 0.9 becomes 16 to 19, or 11 to 14 when mirrored.
        double a = std::min(px(h.r.x0), px(h.r.x1)), b = std::max(px(h.r.x0), px(h.r.x1));
        double c = py(h.r.z0), d = py(h.r.z1);
        switch (h.kind) {
        case HoleKind::Glazed:
            k.rect(a, c, b, d);
            glass_marks(k, a, c, b, d);
            break;
        case HoleKind::Panel: k.rect(a, c, b, d); break;
        case HoleKind::OvalPanel: k.ellipse({(a + b) / 2, (c + d) / 2}, (b - a) / 2, (d - c) / 2); break;
        case HoleKind::Louvered:
            k.rect(a, c, b, d);
            // Stopping 0.2 below the top keeps the last slat from running into the frame: a louvre
            // from 10 to 12.5 gets slats at 10.6, 11.2 and 11.8.
            for (double y = c + 0.6; y < d - 0.2; y += 0.6) k.line(a, y, b, y);
            break;
        }
    }
}

// The leaves' designs over the door of the shape and type; a shaped top gets its own glass or
// panel.
inline void door_leaf_picture(Sketch& k, shipped::Outline shape, shipped::DoorKind kind, const shipped::LeafType& t) {
    // Rebuilds the same geometry as door_elevation_picture, so the designs fit when drawn over
    // that picture; the frame itself is not drawn here.
    const DoorElevation e = door_elevation(kind);
    const Poly o = door_outline(shape, e);
    Sketch::Pen pen(k, 5);
    const bool shaped = shape != shipped::Outline::Rectangular;
    std::vector<LeafArea> areas = e.leaves;
    if (areas.empty()) areas = {{e.x0, e.x1, 0, false, false}};  // an opening shows the leaf it could hold
    if (int n = overhead_sections(kind)) {
        // Overhead doors: every section shows the design.
        double head = leaf_head(o, areas[0]);
        // A one-section door runs this loop once and gets a single design over its whole height.
        // With six sections under a head at 25, each is 3 high and its design 2.4.
        for (int i = 0; i < n; ++i) {
            double a = e.y0 + (head - e.y0) * i / n, b = e.y0 + (head - e.y0) * (i + 1) / n;
            leaf_pattern(k, t, false, e.x0 + 0.6, e.x1 - 0.6, a + 0.3, b - 0.3, false);
        }
        // Overhead doors end here, so they get no separate panel in a shaped top.
        return;
    }
    for (const LeafArea& l : areas) {
        double head = leaf_head(o, l);
        // Only a right-hinged leaf is mirrored; sliding leaves, with hinge 0, keep the design as
        // it is. For a shaped door the design fills just the part below the head.
        leaf_pattern(k, t, shaped, l.xa + 0.5, l.xb - 0.5, e.y0 + 0.5, head - 0.4, l.hinge > 0);
        const TopLook look = top_look(t);
        if (!shaped || look == TopLook::Solid) continue;
        // Each cut keeps the side where a*x + b*y <= c: first x >= xa, then x <= xb, then y >=
        // head. What remains is this leaf's share of the shaped top.
        Poly top = cut(cut(cut(o, -1, 0, -l.xa), 1, 0, l.xb), 0, -1, -head);
        // Fewer than three points means nothing of the outline lies above the head over this leaf.
        if (top.size() < 3) continue;
        Poly in = inset_by(top, 0.7);
        k.polygon(in);
        if (look == TopLook::Glazed) {
            // The limits start inverted so that the first point sets all four; the glass marks are
            // then placed in the box around the inset shape.
            double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
            for (Pt p : in) {
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            glass_marks(k, x0, y0, x1, y1);
        }
    }
}

// Knobs, pulls and push bars where each leaf of the type is worked.
inline void door_hardware_picture(Sketch& k, shipped::DoorKind kind) {
    // Overhead is tested first and revolving next, because their leaves also have hinge 0 and
    // would otherwise get a sliding door's pull.
    const DoorElevation e = door_elevation(kind);
    using K = shipped::DoorKind;
    Sketch::Pen pen(k, 1);
    const double y = e.y0 + 7.5;
    for (const LeafArea& l : e.leaves) {
        if (overhead_sections(kind)) {
            // The lift handle sits at the centre of the opening, 1 above the floor, whatever the
            // number of sections.
            k.rect(20 - 1.5, e.y0 + 1, 20 + 1.5, e.y0 + 1.6);
        } else if (kind == K::Revolving) {
            k.rect(l.xa + 1, y - 0.3, l.xb - 1, y + 0.3);
        } else if (l.hinge == 0) {
            // A pull: at the leading edge of a pocket leaf, beside the middle of a sliding panel.
            double x = kind == K::Pocket || kind == K::DoublePocket ? (l.xa == e.x0 ? l.xb - 1 : l.xa + 1)
                                                                    : (l.xa + l.xb) / 2 + 2;
            k.rect(x - 0.25, y - 1.5, x + 0.25, y + 1.5);
        } else if ((kind != K::Bifold && kind != K::BifoldDouble) || !l.away) {  // folding: on the free panels
            double x = l.hinge < 0 ? l.xb - 1.3 : l.xa + 1.3;
            k.ellipse({x, y}, 0.6, 0.6);
            k.ellipse({x, y}, 0.25, 0.25);
        }
    }
}

// ---------------------------------------------------------------- doors in plan

struct DoorPlan {
    double x0, x1, yc, half = 1.5;  // opening, the wall's centre line and half its thickness
};

// Kinds that reach to both faces of the wall in plan. door_plan centres the wall and narrows the
// opening for them, to make room below as well as above.
inline bool two_sided(shipped::DoorKind kind) {
    using K = shipped::DoorKind;
    return kind == K::SingleDhung || kind == K::DoubleDhung || kind == K::DoubleOpposing || kind == K::UnevenDhung ||
           kind == K::UnevenOpposing || kind == K::Revolving;
}

inline DoorPlan door_plan(shipped::DoorKind kind) {
    // A single door is 13 * 0.75 = 9.75 wide and its open leaf rises from 11.5 to 21.25. The
    // double-acting one is 7.15 wide and reaches that far both ways from the centre line at 15.
    double w = door_width(kind) * (two_sided(kind) ? 0.55 : 0.75);
    // Overrides the scaled width, giving the drum in door_plan_picture a radius of 6.
    if (kind == shipped::DoorKind::Revolving) w = 12;
    // The half thickness keeps its default of 1.5, so the wall's faces lie at 8.5 and 11.5, or at
    // 13.5 and 16.5 for two-sided kinds.
    return {20 - w / 2, 20 + w / 2, two_sided(kind) ? 15.0 : 10.0};
}

inline void plan_leaf(Sketch& k, Pt h, double angle, double len, bool detailed) {
    Pt e{h.x + len * std::cos(angle), h.y + len * std::sin(angle)};
    if (!detailed) {
        k.line(h, e);
        return;
    }
    double t = 0.5, nx = -std::sin(angle) * t, ny = std::cos(angle) * t;
    k.polygon({h, e, {e.x + nx, e.y + ny}, {h.x + nx, h.y + ny}});
}

inline void door_plan_picture(Sketch& k, shipped::PlanLook look, shipped::DoorKind kind) {
    using K = shipped::DoorKind;
    const DoorPlan p = door_plan(kind);
    const bool detailed = look == shipped::PlanLook::Detailed;
    const double top = p.yc + p.half, bottom = p.yc - p.half, w = p.x1 - p.x0, xm = (p.x0 + p.x1) / 2;
    // The wall on both sides of the opening.
    for (double y : {top, bottom}) {
        k.line(2, y, p.x0, y);
        k.line(p.x1, y, 38, y);
    }
    k.line(p.x0, bottom, p.x0, top);
    k.line(p.x1, bottom, p.x1, top);
    if (detailed)
        for (double x : {p.x0, p.x1 - 0.6}) k.rect(x, bottom, x + 0.6, top);
    // The detailed look has a 0.6 wide frame piece at each jamb. All leaves are fitted to the
    // clear width between j0 and j1, so they shrink with it.
    const double j0 = detailed ? p.x0 + 0.6 : p.x0, j1 = detailed ? p.x1 - 0.6 : p.x1, jw = j1 - j0;
    // Draws the leaf at its open angle and the arc its free end sweeps from a0 to a1. The dashed
    // form skips every second piece of the arc; the leaf itself is always drawn solid.
    auto swing = [&](Pt h, double angle, double len, double a0, double a1, bool dashed) {
        plan_leaf(k, h, angle, len, detailed);
        Sketch::Pen pen(k, 8);
        Poly arc = arc_points(h, len, len, a0, a1, 12);
        if (dashed)
            for (std::size_t i = 0; i + 1 < arc.size(); i += 2) k.line(arc[i], arc[i + 1]);
        else
            k.path(arc);
    };
    const double up = kPi / 2, down = -kPi / 2;
    // Serves all the swinging kinds: split is where the left leaf ends and the right one begins.
    // Passing j1 makes l2 exactly zero, so only the left leaf is drawn.
    auto hinged = [&](double split, bool both, bool opposing) {
        double l1 = split - j0, l2 = j1 - split;
        // One-way leaves hang on the upper wall face; double-acting and opposing ones turn about
        // the wall's centre line.
        double y = both || opposing ? p.yc : top;
        swing({j0, y}, up, l1, 0, up, false);
        if (both) swing({j0, y}, down, l1, down, 0, true);
        if (l2 <= 0) return;
        if (opposing) {
            // The closed right leaf points at pi, so its downward sweep runs from pi to 1.5 pi,
            // which is the same direction as down but keeps the angles rising.
            swing({j1, p.yc}, down, l2, kPi, 1.5 * kPi, false);
        } else {
            swing({j1, y}, up, l2, up, kPi, false);
            if (both) swing({j1, y}, down, l2, kPi, 1.5 * kPi, true);
        }
    };
    switch (kind) {
    case K::Opening: {
        Sketch::Pen pen(k, 8);
        k.dashed({p.x0, top}, {p.x1, top});
        k.dashed({p.x0, bottom}, {p.x1, bottom});
        break;
    }
    case K::Single: hinged(j1, false, false); break;
    case K::SingleDhung: hinged(j1, true, false); break;
    case K::Double: hinged(xm, false, false); break;
    case K::DoubleDhung: hinged(xm, true, false); break;
    case K::DoubleOpposing: hinged(xm, false, true); break;
    case K::Uneven: hinged(j0 + 0.62 * jw, false, false); break;
    case K::UnevenDhung: hinged(j0 + 0.62 * jw, true, false); break;
    case K::UnevenOpposing: hinged(j0 + 0.62 * jw, false, true); break;
    case K::Bifold:
    case K::BifoldDouble: {
        int pairs = kind == K::Bifold ? 1 : 2;
        // Panels fold at 60 degrees, so each pair spans 2 * pw * cos(60) = pw, half its closed
        // width. In the simple look of the single pair, pw is 7.5: the fold starts at 12.5, peaks
        // at 16.25 and returns to the wall at 20.
        double pw = jw / (2 * pairs), a = kPi / 3;
        for (int side = 0; side < pairs; ++side) {
            // The second pair starts at the right jamb, and dir = -1 mirrors it.
            double sx = side == 0 ? j0 : j1, dir = side == 0 ? 1 : -1;
            Pt a0{sx, top}, b{sx + dir * pw * std::cos(a), top + pw * std::sin(a)};
            double back = std::atan2(-std::sin(a), dir * std::cos(a));
            plan_leaf(k, a0, std::atan2(b.y - a0.y, b.x - a0.x), pw, detailed);
            plan_leaf(k, b, back, pw, detailed);
        }
        break;
    }
    case K::Pocket:
    case K::DoublePocket: {
        int n = kind == K::Pocket ? 1 : 2;
        double pw = jw / n;
        for (int side = 0; side < n; ++side) {
            double dir = side == 0 ? -1 : 1, edge = side == 0 ? j0 : j1;
            // The leaf keeps its full length, 60 percent in the wall and 40 percent in the
            // opening. For the simple single door, pw is 9.75 and the leaf runs from 9.275 to
            // 19.025 past a jamb at 15.125.
            double inside = pw * 0.6;  // slid into the wall
            double from = edge + dir * inside, to = edge - dir * (pw - inside);
            k.rect(std::min(from, to), p.yc - 0.25, std::max(from, to), p.yc + 0.25);
            Sketch::Pen pen(k, 8);
            // The dashed pocket is as long as the whole leaf, and its lines at 0.6 from the centre
            // line clear the leaf's half thickness of 0.25.
            double wall_end = edge + dir * pw;
            k.dashed({edge, p.yc + 0.6}, {wall_end, p.yc + 0.6});
            k.dashed({edge, p.yc - 0.6}, {wall_end, p.yc - 0.6});
        }
        break;
    }
    case K::SlidingDouble:
        // The panels lie on opposite sides of the centre line, so their 1.2 overlap shows as two
        // tracks side by side.
        k.rect(j0, p.yc, xm + 0.6, p.yc + 0.5);
        k.rect(xm - 0.6, p.yc - 0.5, j1, p.yc);
        break;
    case K::SlidingTriple: {
        double t = jw / 3;
        k.rect(j0, p.yc, j0 + t + 0.5, p.yc + 0.5);
        // The middle panel runs on the other track from its two neighbours and overlaps each by 1.
        k.rect(j0 + t - 0.5, p.yc - 0.5, j1 - t + 0.5, p.yc);
        k.rect(j1 - t - 0.5, p.yc, j1, p.yc + 0.5);
        break;
    }
    case K::Revolving: {
        double r = w / 2;
        Pt c{xm, p.yc};
        k.arc(c, r, kPi / 6, 5 * kPi / 6);
        k.arc(c, r, 7 * kPi / 6, 11 * kPi / 6);
        for (int i = 0; i < 4; ++i) {
            double a = kPi / 4 + i * kPi / 2;
            plan_leaf(k, c, a, r - 0.3, detailed);
        }
        break;
    }
    default: {  // overhead: the closed door in the opening and the open one overhead, dashed
        k.rect(j0, top - 0.5, j1, top);
        Sketch::Pen pen(k, 8);
        for (double x : {j0, j1}) k.dashed({x, top}, {x, top + 11});
        k.dashed({j0, top + 11}, {j1, top + 11});
        break;
    }
    }
}

// Hardware in plan: a tick across each leaf near its free end.
inline void door_hardware_plan_picture(Sketch& k, shipped::DoorKind kind) {
    using K = shipped::DoorKind;
    const DoorPlan p = door_plan(kind);
    // The 0.6 inset at the jambs and the 0.5 shifts below follow the leaf positions of
    // door_plan_picture's detailed look; change them together.
    const double top = p.yc + p.half, j0 = p.x0 + 0.6, j1 = p.x1 - 0.6, jw = j1 - j0, xm = (p.x0 + p.x1) / 2;
    Sketch::Pen pen(k, 1);
    // The tick crosses the leaf 1 short of its free end. Reaching 0.9 to the left and 1.4 to the
    // right of x, it passes through a leaf whose 0.5 thickness lies on either side of x.
    auto tick_up = [&](double x, double y0, double len) {  // a leaf standing open from (x, y0)
        double y = y0 + len - 1;
        k.line(x - 0.9, y, x + 1.4, y);
    };
    auto tick_down = [&](double x, double y0, double len) {
        double y = y0 - len + 1;
        k.line(x - 0.9, y, x + 1.4, y);
    };
    switch (kind) {
    case K::Opening: break;
    case K::Single: tick_up(j0, top, jw); break;
    case K::SingleDhung: tick_up(j0, p.yc, jw); break;
    case K::Double:
        tick_up(j0, top, xm - j0);
        tick_up(j1 - 0.5, top, j1 - xm);
        break;
    case K::DoubleDhung:
        tick_up(j0, p.yc, xm - j0);
        tick_up(j1 - 0.5, p.yc, j1 - xm);
        break;
    case K::DoubleOpposing:
        tick_up(j0, p.yc, xm - j0);
        tick_down(j1 - 0.5, p.yc, j1 - xm);
        break;
    case K::Uneven:
    case K::UnevenDhung:
    case K::UnevenOpposing: {
        // Must match the height at which hinged() hangs the leaves: the upper face for one-way
        // doors, the centre line for the others.
        double split = j0 + 0.62 * jw, y = kind == K::Uneven ? top : p.yc;
        tick_up(j0, y, split - j0);
        if (kind == K::UnevenOpposing)
            tick_down(j1 - 0.5, y, j1 - split);
        else
            tick_up(j1 - 0.5, y, j1 - split);
        break;
    }
    case K::Revolving:
        for (int i = 0; i < 4; ++i) {
            // With the opening at 12, jw is 10.8 and r is 4.2, which puts the tick inside the
            // wing's end at 5.7.
            double a = kPi / 4 + i * kPi / 2, r = jw / 2 - 1.2;
            Pt c{xm + r * std::cos(a), p.yc + r * std::sin(a)};
            // The offset (-sin, cos) is at right angles to the wing, giving a tick 1.6 long across
            // it.
            k.line(c.x - 0.8 * std::sin(a), c.y + 0.8 * std::cos(a), c.x + 0.8 * std::sin(a), c.y - 0.8 * std::cos(a));
        }
        break;
    default:  // folding, sliding and overhead doors: a pull on the leading panel
        k.line(xm - 0.9, top + 0.9, xm + 0.9, top + 0.9);
        break;
    }
}

inline void varies_picture(Sketch& k) {
    {
        // The inner block ends this pen's lifetime before the pen for the question mark is made.
        Sketch::Pen pen(k, 8);
        for (int i = 0; i < 3; ++i) k.rect(12 + i * 2.0, 8 + i * 2.0, 24 + i * 2.0, 22 + i * 2.0);
    }
    Sketch::Pen pen(k, 1);
    k.text("?", 17.5, 11, 9);
}

// ---------------------------------------------------------------- hardware (from the front)

inline void hardware_front_picture(Sketch& k, shipped::Hardware h) {
    // Along the leaf (Y, towards the hinge on the left) across, up (Z) up, fitted to the card.
    std::vector<std::pair<Part, double>> parts;  // each part and its shift along the leaf
    if (h == shipped::Hardware::PushBarBracket) {
        // Code 84 shows the whole push bar: two brackets and the bar between them.
        const double half = 12;
        for (double shift : {-half, half})
            for (const Part& p : hardware_parts(h)) parts.push_back({p, shift});
        // Relies on PushBar being a single box. Its length from 0 to 1 is only a unit, stretched
        // here to reach both bracket centres at -12 and 12.
        Part bar = hardware_parts(shipped::Hardware::PushBar).front();
        bar.y0 = -half;
        bar.y1 = half;
        parts.push_back({bar, 0});
    } else {
        for (const Part& p : hardware_parts(h)) parts.push_back({p, 0});
    }
    // Extents in inches with the shifts included. If there are no parts they stay inverted, but
    // the drawing loop then has nothing to draw.
    double y0 = 1e9, y1 = -1e9, z0 = 1e9, z1 = -1e9;
    for (const auto& [p, shift] : parts) {
        y0 = std::min(y0, p.y0 + shift);
        y1 = std::max(y1, p.y1 + shift);
        z0 = std::min(z0, p.z0);
        z1 = std::max(z1, p.z1);
    }
    // Fits the piece into 26 by 19, but never enlarges it more than 4 times. A push plate 4 by 16
    // gets 19 / 16 = 1.1875; a round knob 2.5 across would allow 7.6 and is held to 4, so small
    // pieces still look small.
    const double s = std::min({26 / (y1 - y0), 19 / (z1 - z0), 4.0});
    // These offsets put the middle of the extents at (20, 16). Y is subtracted when drawing, hence
    // the plus sign in cx and the minus in cy.
    const double cx = 20 + (y0 + y1) / 2 * s, cy = 16 - (z0 + z1) / 2 * s;
    Sketch::Pen pen(k, 1);
    for (const auto& [p, shift] : parts) {
        // Y runs towards the hinge on the left, so the larger y1 gives the left edge a and the
        // smaller y0 the right edge b.
        double a = cx - (p.y1 + shift) * s, b = cx - (p.y0 + shift) * s, c = cy + p.z0 * s, d = cy + p.z1 * s;
        if (p.kind == Part::BarX)
            k.ellipse({(a + b) / 2, (c + d) / 2}, (b - a) / 2, (d - c) / 2);  // seen end on
        else
            k.rect(a, c, b, d);
    }
}

}  // namespace planx::tools
