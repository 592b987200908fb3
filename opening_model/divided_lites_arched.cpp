// The muntins of the arched tops: below the spring line a rectangular grid closed along the
// spring line; above it a fan of radial bars with concentric half circles (Half-round) or quarter
// arcs (Quarter-round), or intersecting tracery arcs (Gothic).
#include "opening_model/divided_lites.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// One arc bar about c from angle a0 counter-clockwise to a1; an arc whose bulge cannot be had
// gives no bar.
int arc_bar(const muntin_bars& m, pt2 c, double r, double a0, double a1) {
    double bulge = 0.0;
    pt2 start, end;
    if (!arc_bulge(c, r, a0, a1, &bulge, &start, &end)) return 1;
    return m.bar(start, end, bulge);
}

int muntin_half_circle(const muntin_bars& m, double r, pt2 centre) {
    return m.bar({centre.x + r, centre.y}, {centre.x - r, centre.y}, 1.0);
}

// From the high-side jamb (at d from the centre; a centre inside the area counts as on it) down
// to the spring line; an arc too small to reach the jamb gives no bar.
int muntin_quarter_arc(const muntin_bars& m, double r, pt2 centre, double d, bool mirrored) {
    if (d < 0.0) d = 0.0;
    if (!(d < r)) return 1;
    const double off = std::asin(d / r);
    return mirrored ? arc_bar(m, centre, r, 0.0, pi / 2 - off) : arc_bar(m, centre, r, pi / 2 + off, pi);
}

// n bars on the rays first, first + step, ..., from r_out in to r_in, or to the jamb line where
// they cross it: the vertical from d_j beside the centre (on the left unless mirrored) up by
// r_out.
int muntin_radials(const muntin_bars& m, int n, pt2 centre, double first, double step, double r_out, double r_in,
                   double d_j, bool mirrored) {
    const pt2 foot = pt_polar(centre, mirrored ? 0.0 : pi, d_j);
    const ads_point j1 = {foot.x, foot.y, 0.0}, j2 = {foot.x, foot.y + r_out, 0.0};
    for (int i = 0; i < n; ++i) {
        const double angle = first + i * step;
        const pt2 outer = pt_polar(centre, angle, r_out);
        pt2 inner = pt_polar(centre, angle, r_in);
        const ads_point o = {outer.x, outer.y, 0.0}, in = {inner.x, inner.y, 0.0};
        ads_point cross;
        if (ads_inters(o, in, j1, j2, 1, cross) == RTNORM) inner = {cross[0], cross[1]};
        if (!m.bar(outer, inner)) return 0;
    }
    return 1;
}

// The upper meeting point of two circles of radius r about a and b on one horizontal line; 0
// when they do not meet.
int circles_meet(pt2 a, pt2 b, double r, pt2* out) {
    const double half = pt_distance(a, b) / 2, rise2 = r * r - half * half;
    if (!(rise2 >= 0.0)) return 0;
    *out = {(a.x + b.x) / 2, a.y + std::sqrt(rise2)};
    return 1;
}

// The two tracery arcs of a column point x on the spring line: the one going right to the
// arch's right side, then the one going left to its left side.
int muntin_gothic_arcs(const muntin_bars& m, double R, pt2 x, pt2 right_spring, pt2 left_spring) {
    const pt2 t{x.x + R, x.y}, side_r{right_spring.x - R, right_spring.y};
    pt2 v;
    if (circles_meet(t, side_r, R, &v) && !arc_bar(m, t, R, pt_angle(t, v), pi)) return 0;
    const pt2 t2{x.x - R, x.y}, side_l{left_spring.x + R, left_spring.y};
    pt2 w;
    if (circles_meet(t2, side_l, R, &w) && !arc_bar(m, t2, R, 0.0, pt_angle(t2, w))) return 0;
    return 1;
}

}  // namespace

int lites_half_round(const muntin_bars& m, double A, double B, double lite_h, double lite_w, pt2 P) {
    const double Hr = A - B / 2;
    if (!lites_rect(m, Hr, B, lite_h, lite_w, P, true)) return 0;
    const int columns = lite_count(B, lite_w);
    if (columns < 1) return 1;
    const double pB = B / columns;
    const pt2 centre{P.x + B / 2, P.y + Hr};
    const bool odd = columns % 2 == 1;
    const int circles = odd ? (columns - 1) / 2 : columns / 2 - 1;
    for (int i = 0; i < circles; ++i)
        if (!muntin_half_circle(m, (odd ? pB / 2 : pB) + i * pB, centre)) return 0;
    const double r_in = columns <= 2 ? 0.0 : (odd ? pB / 2 : pB);
    return muntin_radials(m, columns - 1, centre, pi / columns, pi / columns, B / 2, r_in, B / 2, false);
}

int lites_quarter_round(const muntin_bars& m, double A, double B, double lite_h, double lite_w, pt2 P, double S,
                        bool mirrored) {
    const double Hr = A - S;
    if (!lites_rect(m, Hr, B, lite_h, lite_w, P, true)) return 0;
    const int columns = lite_count(B, lite_w);
    if (columns < 1) return 1;
    const double pB = B / columns;
    const double R = (std::hypot(B, S) / 2) / std::cos(std::atan2(S, B)), d = R - B;
    const int n = round_half_up(columns / 2.0);
    double first = 0.0, step = 0.0;
    pt2 centre;
    if (!mirrored) {
        centre = {P.x + R, P.y + Hr};
        const double phi = pi - pt_angle(centre, {P.x + B, P.y + A});
        first = pi - phi / (n + 1);
        step = -phi / (n + 1);
    } else {
        centre = {P.x + B - R, P.y + Hr};
        first = step = pt_angle(centre, {P.x, P.y + A}) / (n + 1);
    }
    if (!muntin_radials(m, n, centre, first, step, R, R - B + pB, d, mirrored)) return 0;
    for (int k = 1; k <= columns - 1; ++k)
        if (!muntin_quarter_arc(m, R - k * pB, centre, d, mirrored)) return 0;
    return 1;
}

int lites_gothic(const muntin_bars& m, double A, double B, double lite_h, double lite_w, pt2 P, double S) {
    const double R = (std::hypot(B / 2, S) / 2) / std::cos(std::atan2(S, B / 2));
    const double Hr = A - S;
    if (!lites_rect(m, Hr, B, lite_h, lite_w, P, true)) return 0;
    const int columns = lite_count(B, lite_w);
    if (columns < 1) return 1;
    const double pB = B / columns;
    const pt2 left{P.x, P.y + Hr}, right{P.x + B, P.y + Hr};
    for (int k = 1; k <= columns - 1; ++k)
        if (!muntin_gothic_arcs(m, R, {left.x + k * pB, left.y}, right, left)) return 0;
    return 1;
}
