// Landing blocks: a slab whose top is the walking surface at z 0 in the landing frame (+X along
// the landing's direction, the width over -Y), straight or with mitred wedges where the stair
// turns at the landing's entry or exit.
#include "core/settings.h"
#include "stairs/stair_block.h"
#include "stairs/stair_layout.h"

#include <cmath>
#include <numbers>
#include <vector>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

bool differ(stair_pt a, stair_pt b) {
    double tol = settings().fuzzpt_tol;
    return std::fabs(a.x - b.x) > tol || std::fabs(a.y - b.y) > tol;
}

// Where the side y = side_y of the straight part meets the line through v in direction a; the
// corner itself when they do not meet.
stair_pt mitre(double side_y, stair_pt corner, stair_pt v, double a) {
    // The line is v + u * (cos a, sin a), and u is solved from its y. With v at (3, 0), a of 90
    // degrees and side_y 2, u is 2 and the result is (3, 2). A line parallel to the side would
    // divide by zero.
    double s = std::sin(a);
    if (std::fabs(s) < 1e-12) return corner;
    double u = (side_y - v.y) / s;
    return {v.x + u * std::cos(a), side_y};
}

// s(g): the centre-line length a turn takes; hw may be negative.
double span(double hw, double g) {
    if (stair_angle_shows_as(g, pi / 2)) return hw;
    return stair_turn_span(std::fabs(hw), g);
}

// What the faces of one landing have in common. It refers to the builder, so it must not outlive
// it. Edge n of a face runs from corner n to the next, and the STAIR_EDGE bits mark the edges at
// joints.
struct slab {
    stair_builder& b;
    const nlist* comp;
    double t;
    bool solid;  // thickness drawn
    stair_pt at(stair_pt p, double z) const { return {p.x, p.y, z}; }
    int top(const std::vector<stair_pt>& c, int edges) const {
        if (!b.face(at(c[0], 0), at(c[1], 0), at(c[2], 0), at(c[3], 0), edges, comp)) return 0;
        return !solid || b.face(at(c[0], -t), at(c[1], -t), at(c[2], -t), at(c[3], -t), edges, comp);
    }
    int wall(stair_pt a, stair_pt c) const {
        return !solid || b.face(at(a, 0), at(a, -t), at(c, -t), at(c, 0), 0, comp);
    }
};

int straight(const slab& s, const stair_item_context& c, bool prev_landing, bool next_landing, bool same_prev,
             bool same_next) {
    double w = c.width, len = c.length, t = c.thickness;
    int edges = (prev_landing ? STAIR_EDGE1 : 0) | (next_landing ? STAIR_EDGE3 : 0);
    stair_builder& b = s.b;
    auto f = [&](stair_pt p1, stair_pt p2, stair_pt p3, stair_pt p4, int e) {
        return b.face(p1, p2, p3, p4, e, s.comp);
    };
    if (!f({0, 0, 0}, {0, -w, 0}, {len, -w, 0}, {len, 0, 0}, edges)) return 0;
    if (!s.solid) return 1;
    if (!f({0, 0, -t}, {0, -w, -t}, {len, -w, -t}, {len, 0, -t}, edges)) return 0;
    // The end wall is left out where a landing at the same level continues the slab; a neighbour
    // at another height still needs it.
    if (!same_prev && !f({0, 0, 0}, {0, 0, -t}, {0, -w, -t}, {0, -w, 0}, 0)) return 0;
    if (!f({0, -w, 0}, {0, -w, -t}, {len, -w, -t}, {len, -w, 0}, edges)) return 0;
    if (!same_next && !f({len, -w, 0}, {len, -w, -t}, {len, 0, -t}, {len, 0, 0}, 0)) return 0;
    // This face starts at the far end, so edge 1 is now the exit and edge 3 the entry, the reverse
    // of the faces above.
    int left = (next_landing ? STAIR_EDGE1 : 0) | (prev_landing ? STAIR_EDGE3 : 0);
    return f({len, 0, 0}, {len, 0, -t}, {0, 0, -t}, {0, 0, 0}, left);
}

int turning(const slab& s, const stair_item_context& c, bool prev_landing, bool next_landing, bool same_prev,
            bool same_next) {
    double w = c.width, len = c.length, r = c.turn, rn = c.next_turn;
    double hw = w / 2;
    stair_pt o{0, 0};
    // For a turn between 180 and 360 degrees after another landing, the entry is measured from the
    // opposite corner. hw turns negative with it, so the points named r and l below change sides
    // together.
    if (prev_landing && r > pi && r < 2 * pi) {
        o = {0, -w};
        hw = -hw;
    }
    bool turn_in = !stair_angle_shows_as(r, 0.0), turn_out = !stair_angle_shows_as(rn, 0.0);
    // The centre line starts at q1, the middle of the entry, runs along the incoming direction -r
    // for s1, then along +X for s1 to c1. c2 and m2 do the same at the exit.
    stair_pt q1 = stair_polar(o, -r - pi / 2, hw);
    double s1 = span(hw, r);
    stair_pt c1 = stair_polar(stair_polar(q1, -r, s1), 0, s1);
    double s2 = span(hw, rn);
    // A turn uses its span twice, before and after the bend; next to another landing, one of the
    // two belongs to that landing and is given back. With width 4, length 10 and two right angles
    // the spans are 2, which leaves 2 between flights and 6 between landings.
    double straight_len = len - 2 * s1 - 2 * s2 + (prev_landing ? s1 : 0) + (next_landing ? s2 : 0);
    stair_pt c2{c1.x + straight_len, c1.y};
    stair_pt m2 = stair_polar(stair_polar(c2, 0, s2), rn, s2);
    stair_pt c1r{c1.x, c1.y - hw}, c1l{c1.x, c1.y + hw}, c2r{c2.x, c2.y - hw}, c2l{c2.x, c2.y + hw};
    stair_pt vr = stair_polar(q1, -r - pi / 2, hw), vl = stair_polar(q1, -r + pi / 2, hw);
    stair_pt wr = stair_polar(m2, rn - pi / 2, hw), wl = stair_polar(m2, rn + pi / 2, hw);
    stair_pt in_r = turn_in ? mitre(c1r.y, c1r, vr, -r) : c1r, in_l = turn_in ? mitre(c1l.y, c1l, vl, -r) : c1l;
    stair_pt out_r = turn_out ? mitre(c2r.y, c2r, wr, rn) : c2r, out_l = turn_out ? mitre(c2l.y, c2l, wl, rn) : c2l;
    stair_pt er = prev_landing ? in_r : c1r, el = prev_landing ? in_l : c1l;
    stair_pt xr = next_landing ? out_r : c2r, xl = next_landing ? out_l : c2l;
    if (!s.top({er, el, xl, xr}, STAIR_EDGE1 | STAIR_EDGE3)) return 0;
    // The wedges' corners, the last edge the one they share with the main face.
    std::vector<stair_pt> in_wedge, out_wedge;
    // The wedge takes the side where the mitre is apart from the flight's corner, or two of its
    // corners would coincide. For width 4 and a right-angle entry, vl is (0, 0), vr (-4, 0), in_r
    // (-4, -4) and c1r (0, -4).
    if (turn_in && !prev_landing)
        in_wedge =
            differ(in_r, vr) ? std::vector<stair_pt>{vl, vr, in_r, c1r} : std::vector<stair_pt>{vr, vl, in_l, c1l};
    if (turn_out && !next_landing)
        out_wedge =
            differ(out_r, wr) ? std::vector<stair_pt>{wl, wr, out_r, c2r} : std::vector<stair_pt>{wr, wl, out_l, c2l};
    for (const auto* wedge : {&in_wedge, &out_wedge})
        if (!wedge->empty() && !s.top(*wedge, STAIR_EDGE4)) return 0;
    if (!s.solid) return 1;
    if (!s.wall(el, xl) || !s.wall(xr, er)) return 0;
    if (in_wedge.empty()) {
        if (!same_prev && !s.wall(er, el)) return 0;
    } else {
        // Three walls, not four: the last edge lies against the main face, inside the slab.
        for (int i = 0; i < 3; ++i)
            if (!s.wall(in_wedge[i], in_wedge[i + 1])) return 0;
    }
    if (out_wedge.empty()) {
        if (!same_next && !s.wall(xl, xr)) return 0;
    } else {
        for (int i = 0; i < 3; ++i)
            if (!s.wall(out_wedge[i], out_wedge[i + 1])) return 0;
    }
    return 1;
}

}  // namespace

int stair_landing_block(stair_builder& b, const stair_item_context& c, const nlist* component) {
    if (!b.begin()) return 0;
    double tol = settings().fuzzreal_tol;
    bool prev_landing = c.prev_kind == STAIR_KIND_LANDING, next_landing = c.next_kind == STAIR_KIND_LANDING;
    bool same_prev = prev_landing && std::fabs(c.prev_elevation - c.location.z) <= tol;
    bool same_next = next_landing && std::fabs(c.next_elevation - c.location.z) <= tol;
    slab s{b, component, c.thickness, c.thickness != 0.0 && settings().draw_3d != 0};
    bool flat = stair_angle_shows_as(c.turn, 0.0) && stair_angle_shows_as(c.next_turn, 0.0);
    int ok = flat ? straight(s, c, prev_landing, next_landing, same_prev, same_next)
                  : turning(s, c, prev_landing, next_landing, same_prev, same_next);
    if (!ok) return 0;
    // No end wall was drawn between landings at the same level, so the strip where one is wider is
    // closed here. With side 0, a previous width of 4 and a width of 6, it runs from y -4 to -6;
    // with side set, from 0 to -2.
    if (s.solid && same_prev && std::fabs(c.prev_width - c.width) > tol) {
        double y1 = c.side ? 0.0 : -c.prev_width, y2 = c.side ? -(c.width - c.prev_width) : -c.width;
        if (!s.wall({0, y1}, {0, y2})) return 0;
    }
    return b.end();
}
