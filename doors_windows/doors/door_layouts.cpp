/*
 * Computes where the parts of each door type go in plan and hands them to the drawing primitives.
 * door_layout_of picks the function for a type, and that function wraps the record and geometry in
 * a layout whose helpers draw a leaf, its hardware, a swing arc or the stop. The helpers return 0
 * on failure and the calls are chained, so the first failure ends the layout with 0. X runs along
 * the wall from the left jamb at 0 to the right jamb at W, Y runs across the wall with 0 on its
 * centre line, and angles are in radians.
 */
#include "doors_windows/doors/door_layouts.h"

#include "core/settings.h"
#include "opening_model/opening_shape.h"

#include <cmath>
#include <numbers>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

// The primitives as the layouts call them: points at floor level, 2D lifted to z = 0.
struct layout {
    door_tool_rec& rec;
    const door_geom& g;

    // A negative w makes the leaf run back from x, which is how a leaf hinged at the right jamb is
    // drawn. With w = -36 and r = -A it points left and opens to +Y.
    int leaf(double x, double y, double w, double r, int s) const {
        const ads_point p = {x, y, -g.H};
        return door_leaf(g, rec.part_door, rec.part_glass, p, g.H, w, g.T, r, s, g.H);
    }
    // A door without hardware counts as success, since 0 here would break off the caller's chain
    // before its arcs.
    int hw(double x, double y, double a, double b, int swap) const {
        if (!rec.hardware) return 1;
        const ads_point p = {x, y, -g.H};
        const door_hardware_side push{g.push_offset, g.push_height, rec.push_hardware};
        const door_hardware_side pull{g.pull_offset, g.pull_height, rec.pull_hardware};
        return door_leaf_hardware(g, rec.part_hardware, p, a, b, g.T, push, pull, g.H, swap);
    }
    int arc(double x, double y, double radius, double a0, double a1) const {
        const ads_point c = {x, y, -g.H};
        return door_swing_arc(rec.part_swing, c, radius, a0, a1, g.H);
    }
    int stop() const {
        // Simple 2D doors show no stop. Returning 1 lets the chain go on to the leaves.
        if (!settings().draw_3d && settings().simple_2d) return 1;
        const ads_point corner = {0.0, -g.H, -(g.FD / 2 - g.SD / 2 - g.T)};
        return door_frame_piece(g, rec.part_stop, g.H, g.W, g.SW, g.SD, corner, rec.top_type, g.H, g.leaf_block, g.S);
    }
    // The leaf shapes of the left and right leaf of a paired door.
    int left_shape() const {
        // A pair shares one arch, so each leaf takes half of it: half round becomes a quarter
        // round, mirrored on the right leaf. Shapes not listed are used unchanged on both leaves.
        switch (rec.top_type) {
        case OPENING_GOTHIC: return door_paired_gothic;
        case OPENING_HALF_ROUND: return OPENING_QUARTER_ROUND;
        case OPENING_PENTAGON: return OPENING_TRAPEZOID;
        default: return rec.top_type;
        }
    }
    int right_shape() const {
        switch (rec.top_type) {
        case OPENING_GOTHIC: return door_paired_gothic;
        case OPENING_HALF_ROUND: return OPENING_QUARTER_ROUND_MIRRORED;
        case OPENING_PENTAGON: return OPENING_TRAPEZOID_MIRRORED;
        default: return rec.top_type;
        }
    }
    double c() const { return g.T / 2; }
    double yf() const { return g.FD / 2; }
    // ts and tc are the X and Y parts of one leaf thickness measured at right angles to a leaf
    // opened by A. Closed they are 0 and T; at 90 degrees they are T and 0. They lead from one
    // face of a leaf to the other.
    double ts() const { return g.T * std::sin(g.A); }
    double tc() const { return g.T * std::cos(g.A); }
};

int single(door_tool_rec& rec, const door_geom& g) {
    const layout d{rec, g};
    const double A = g.A, W = g.W, yf = d.yf();
    return d.stop() && d.leaf(0, yf, W, A, rec.top_type) && d.hw(0, yf, A, W, 0) && d.arc(0, yf, W, 0, A);
}

// Two leaves hinged at the jambs, swinging to +Y, the left one wl wide.
int pair(const layout& d, double wl, int sl, int sr) {
    // The right leaf is placed from W with a negative width, but its hardware starts at the corner
    // one thickness away and runs at pi - A with a positive width. Both point the same way. With W
    // = 72, T = 2 and A at 90 degrees that corner is at x = 70.
    const double A = d.g.A, W = d.g.W, wr = W - wl, yf = d.yf();
    return d.stop() && d.leaf(0, yf, wl, A, sl) && d.hw(0, yf, A, wl, 0) && d.arc(0, yf, wl, 0, A) &&
           d.leaf(W, yf, -wr, -A, sr) && d.hw(W - d.ts(), yf - d.tc(), pi - A, wr, 1) && d.arc(W, yf, wr, pi - A, pi);
}

int double_door(door_tool_rec& rec, const door_geom& g) {
    const layout d{rec, g};
    return pair(d, g.W / 2, d.left_shape(), d.right_shape());
}

// L is the width of the right leaf and the left one takes the rest: W = 48 and L = 12 give 36 and
// 12. Both keep the full top shape, not halves of it.
int uneven(door_tool_rec& rec, const door_geom& g) {
    return pair(layout{rec, g}, g.W - g.L, rec.top_type, rec.top_type);
}

// The left leaf of a double-acting door on the centre line, open to both sides.
int dhung_left(const layout& d, double w, int s) {
    // The second position opens to -Y from a point one thickness away from the arc centre (0, -c).
    // When A is 0 that point is (0, c), so both positions coincide as they must for a closed door.
    const double A = d.g.A, c = d.c(), qx = d.ts(), qy = -c + d.tc();
    return d.leaf(0, c, w, A, s) && d.hw(0, c, A, w, 0) && d.arc(0, c, w, 0, A) && d.leaf(qx, qy, w, -A, s) &&
           d.hw(qx, qy, -A, w, 0) && d.arc(0, -c, w, -A, 0);
}

// The right leaf's half towards -Y.
int right_to_minus_y(const layout& d, double w, int s, int swap) {
    // The arc runs from pi to -(pi - A), which is the same direction as pi + A, so it sweeps
    // exactly A. At 90 degrees it goes from 180 to 270.
    const double A = d.g.A, W = d.g.W, c = d.c();
    return d.leaf(W - d.ts(), -c + d.tc(), -w, A, s) && d.hw(W, -c, -(pi - A), w, swap) &&
           d.arc(W, -c, w, pi, -(pi - A));
}

int single_dhung(door_tool_rec& rec, const door_geom& g) { return dhung_left(layout{rec, g}, g.W, rec.top_type); }

int double_dhung(door_tool_rec& rec, const door_geom& g) {
    const layout d{rec, g};
    const double A = g.A, W = g.W, w = W / 2, c = d.c();
    const int sl = d.left_shape(), sr = d.right_shape();
    return dhung_left(d, w, sl) && d.leaf(W, c, -w, -A, sr) && d.hw(W - d.ts(), c - d.tc(), pi - A, w, 1) &&
           d.arc(W, c, w, pi - A, pi) && right_to_minus_y(d, w, sr, 1);
}

int uneven_dhung(door_tool_rec& rec, const door_geom& g) {
    const layout d{rec, g};
    // The right leaf is placed here from its other corner with a positive width, so one point and
    // one angle serve both leaf and hardware.
    const double A = g.A, W = g.W, L = g.L, c = d.c(), qx = W - d.ts(), qy = c - d.tc();
    const int s = rec.top_type;
    return dhung_left(d, W - L, s) && d.leaf(qx, qy, L, pi - A, s) && d.hw(qx, qy, pi - A, L, 1) &&
           d.arc(W, c, L, pi - A, pi) && right_to_minus_y(d, L, s, 1);
}

// The left leaf swings to +Y, the right one to -Y.
int opposing(const layout& d, double wl, int sl, int sr) {
    const double A = d.g.A, c = d.c();
    return d.leaf(0, c, wl, A, sl) && d.hw(0, c, A, wl, 0) && d.arc(0, c, wl, 0, A) &&
           right_to_minus_y(d, d.g.W - wl, sr, 0);
}

int double_opposing(door_tool_rec& rec, const door_geom& g) {
    const layout d{rec, g};
    return opposing(d, g.W / 2, d.left_shape(), d.right_shape());
}

int uneven_opposing(door_tool_rec& rec, const door_geom& g) {
    return opposing(layout{rec, g}, g.W - g.L, rec.top_type, rec.top_type);
}

int bifold(door_tool_rec& rec, const door_geom& g) {
    const layout d{rec, g};
    const bool four = rec.door_type == DOOR_BIFOLD_DOUBLE;
    // Each panel turns by half the opening angle, one up and the next down, so the fold closes
    // evenly. Two panels take W / 2 each, four take W / 4.
    const double W = g.W, T = g.T, pw = four ? W / 4 : W / 2, phi = g.A / 2, yf = d.yf();
    const double cp = std::cos(phi), sp = std::sin(phi);
    const int s = rec.top_type;
    // The shift of 2T sin(phi) makes room for the thickness of the folded panels and vanishes when
    // closed. With pw = 24, T = 1 and phi at 45 degrees, qx is 16.97 + 1.41 = 18.38.
    const double qx = pw * cp + 2 * T * sp, qy = yf + pw * sp;
    if (!d.stop() || !d.leaf(0, yf, pw, phi, s) || !d.leaf(qx, qy, pw, -phi, s) || !d.hw(qx, qy, -phi, pw, 0)) return 0;
    if (!four) return 1;
    // The right half mirrors the left: its first panel starts at the fold and ends at (W, yf), on
    // the right jamb.
    return d.leaf(W - pw * cp, yf + pw * sp, pw, -phi, s) && d.leaf(W - 2 * pw * cp - 2 * T * sp, yf, pw, phi, s) &&
           d.hw(W - pw * cp - T * sp, yf + pw * sp - T * cp, phi + pi, pw, 1);
}

int pocket(door_tool_rec& rec, const door_geom& g) {
    const layout d{rec, g};
    const bool two = rec.door_type == DOOR_DOUBLE_POCKET;
    // The open fraction p moves a leaf into the wall by that part of its own width. With W = 36
    // and p = 0.5 a single leaf starts at -18; a double pocket moves the right leaf beyond W in
    // the same way.
    const double W = g.W, pw = two ? W / 2 : W, dd = pw * g.p, c = d.c();
    if (!d.leaf(-dd, c, pw, 0, 1) || !d.hw(-dd, c, 0, pw, 0)) return 0;
    return !two || (d.leaf(W + dd, c, -pw, 0, 1) && d.hw(W + dd, -c, pi, pw, 1));
}

int sliding_double(door_tool_rec& rec, const door_geom& g) {
    const layout d{rec, g};
    const double pw = g.W / 2, dd = pw * g.p;
    // T can be practically zero, so the distance between the two tracks comes from T0, which keeps
    // the panels apart even then.
    const double y1 = std::fabs(g.T) > settings().fuzzreal_tol ? g.T : g.T0 / 2;
    const double qx = pw - dd, qy = y1 - g.T0;
    return d.leaf(0, y1, pw, 0, 1) && d.leaf(qx, qy, pw, 0, 1) && d.hw(qx, qy, 0, pw, 0);
}

int sliding_triple(door_tool_rec& rec, const door_geom& g) {
    const layout d{rec, g};
    const double pw = g.W / 3, dd = pw * g.p;
    const bool thick = std::fabs(g.T) > settings().fuzzreal_tol;
    // Both cases put y3 exactly T0 above y1, and qy lies T0 below it, so the three panels run on
    // evenly spaced tracks.
    const double y1 = thick ? g.T0 / 2 : 0.0, y3 = thick ? 1.5 * g.T0 : g.T0;
    // The middle panel stays put while the outer two slide over it. At p = 1 both dd and qx equal
    // pw, so all three are stacked at the middle third.
    const double qx = 2 * pw - dd, qy = y1 - g.T0;
    return d.leaf(pw, y1, pw, 0, 1) && d.leaf(qx, qy, pw, 0, 1) && d.hw(qx, qy, 0, pw, 0) && d.leaf(dd, y3, pw, 0, 1) &&
           d.hw(pw + dd, y1, pi, pw, 1);
}

int revolving(door_tool_rec& rec, const door_geom& g) {
    const layout d{rec, g};
    const double T = g.T, A = g.A, w = (g.W - T) / 2, ca = std::cos(A), sa = std::sin(A);
    // The wings start at the corners of a T x T square round the centre.
    double x = g.W / 2 + T / 2 * (ca - sa), y = T / 2 * (sa + ca);
    // Each step moves on from the previous corner, so the order matters: the steps walk round the
    // square as the wing angle grows by a quarter turn. With W = 84 and T = 4 a wing is 40, and
    // two opposite wings with the square span 84.
    const double step[4][2] = {{0, 0}, {-T * ca, -T * sa}, {T * sa, -T * ca}, {T * ca, T * sa}};
    for (int k = 0; k < 4; ++k) {
        x += step[k][0];
        y += step[k][1];
        const double r = A + k * pi / 2;
        if (!d.leaf(x, y, w, r, rec.top_type) || !d.hw(x, y, r, w, 0)) return 0;
    }
    return 1;
}

int section_count(int door_type) {
    switch (door_type) {
    case DOOR_OVERHEAD_6: return 6;
    case DOOR_OVERHEAD_5: return 5;
    case DOOR_OVERHEAD_4: return 4;
    default: return 1;
    }
}

// The tilt of the section that leaves the vertical track, from where it starts.
double leaving_tilt(double r, double d, double q) {
    // The curve has radius r and its centre lies d above and r to the side of the section's start.
    // The cosine rule finds the tilt that puts the section's other end on the curve. With r = 3, d
    // = 4 and q = 4, both angles are 0.6435 and the tilt is 0, as the section just reaches the
    // curve. The clamp keeps rounding from pushing acos out of its domain.
    const double h = std::sqrt(r * r + d * d);
    return std::atan(r / d) - std::acos(std::clamp((h * h + q * q - r * r) / (2 * h * q), -1.0, 1.0));
}

int overhead(door_tool_rec& rec, const door_geom& g) {
    const layout d{rec, g};
    if (!d.stop()) return 0;
    const int n = section_count(rec.door_type);
    // The opening below the frame head is divided evenly, and r is about 0.707 of a section. F is
    // the height already open and D what still hangs below the head. With H = 86, FW = 2, n = 4
    // and p = 0.5, q is 21 and both F and D are 42.
    const double q = (g.H - g.FW) / n, Ht = n * q, r = std::sqrt(2 * (q / 2) * (q / 2));
    const double F = g.p * Ht, D = Ht - F;
    if (!settings().draw_3d) {
        // In plan the door reaches as far as it is open, but never less than its thickness, so a
        // closed door still shows.
        const ads_point p = {0.0, g.FD / 2 - g.T, 0.0};
        return door_leaf(g, rec.part_door, rec.part_glass, p, 0, g.W, -std::max(F, g.T), 0, 1, 0);
    }
    // v is the height and u the depth of the next section's lower edge. A tilt of 0 is upright and
    // pi / 2 is flat, so advance must follow every section to give the next one its start.
    double v = -g.H + F, u = g.FD / 2;
    auto advance = [&](double tilt) {
        v += q * std::cos(tilt);
        u += q * std::sin(tilt);
    };
    auto panel = [&](double tilt) {
        if (!door_overhead_panel(g, rec.part_door, rec.part_glass, v, u, g.W, q, g.T, tilt)) return 0;
        advance(tilt);
        return 1;
    };
    // A closed door has all its sections upright. Otherwise only those ending below the curve
    // count, which starts 0.75r under the head: in the example (42 - 11.14) / 21 is 1.47, so one
    // section stays upright.
    int m = F == 0.0 ? n : static_cast<int>(std::trunc((D - 0.75 * r) / q));
    for (int i = 0; i < m; ++i)
        if (!panel(0)) return 0;
    if (F == 0.0) return 1;
    double tilt = 0.0;
    // The lower edge is already inside the curve. The path is started one section lower and that
    // section is stepped over without being drawn, so m stays 0 and the first real section begins
    // on the curve.
    if (m == 0 && 0.75 * r > D) {
        v -= q;
        tilt = leaving_tilt(r, D + q - 0.75 * r, q);
        advance(tilt);
    } else {
        tilt = leaving_tilt(r, D - m * q - 0.75 * r, q);
        if (!panel(tilt)) return 0;
        ++m;
    }
    if (m != n && tilt < pi / 4) {
        // cos(tilt) becomes e / q, so this section ends at the level of the horizontal track,
        // 0.25r above the head. In the example e is about 4.2 and the tilt about 78 degrees.
        const double e = D - (m - 1) * q + 0.25 * r - q * std::cos(tilt);
        tilt = pi / 2 - std::asin(std::clamp(e / q, -1.0, 1.0));
        if (!panel(tilt)) return 0;
        ++m;
    }
    for (; m < n; ++m)
        if (!panel(pi / 2)) return 0;
    return 1;
}

}  // namespace

// Functions shared by several codes read rec.door_type again to count panels or sections, so the
// record must hold the same type that is asked for here.
door_layout door_layout_of(int door_type) {
    switch (door_type) {
    case DOOR_SINGLE: return single;
    case DOOR_DOUBLE: return double_door;
    case DOOR_SINGLE_DHUNG: return single_dhung;
    case DOOR_DOUBLE_DHUNG: return double_dhung;
    case DOOR_DOUBLE_OPPOSING: return double_opposing;
    case DOOR_UNEVEN: return uneven;
    case DOOR_UNEVEN_DHUNG: return uneven_dhung;
    case DOOR_UNEVEN_OPPOSING: return uneven_opposing;
    case DOOR_BIFOLD:
    case DOOR_BIFOLD_DOUBLE: return bifold;
    case DOOR_POCKET:
    case DOOR_DOUBLE_POCKET: return pocket;
    case DOOR_SLIDING_DOUBLE: return sliding_double;
    case DOOR_SLIDING_TRIPLE: return sliding_triple;
    case DOOR_REVOLVING: return revolving;
    case DOOR_OVERHEAD_6:
    case DOOR_OVERHEAD_5:
    case DOOR_OVERHEAD_4:
    case DOOR_OVERHEAD_1: return overhead;
    default: return nullptr;
    }
}
