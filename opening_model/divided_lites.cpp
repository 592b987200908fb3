/*
 * Lays out the muntin bars of a glass area. divided_lites_by_shape fills one set of entity
 * templates and picks the routine for the shape. The outline routines here describe their outline
 * as two clip rules, one for horizontal and one for vertical bars, and hand them to lites_grid.
 * That spaces the bars evenly, lets the rule move each bar's ends, and only then adds the corner P
 * and calls muntin_bars::bar. A 0 from a bar that could not be made ends the grid and travels back
 * to the caller unchanged.
 */
#include "opening_model/divided_lites.h"

#include "core/report.h"
#include "drawing/entmake.h"
#include "opening_model/opening_shape.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
// In an entity's own coordinates this normal makes x run along world X and y along world Z, so a
// grid laid out in x and y stands upright.
const ads_point muntin_extrusion = {0.0, -1.0, 0.0};

// Moves a bar's two ends: start and end are positions along the bar (x of a horizontal bar, y of
// a vertical one), at its place across (y or x), all relative to the area's corner.
using clip_rule = std::function<void(double at, double& start, double& end)>;

void no_clip(double, double&, double&) {}

// The grid: the horizontal bars from the bottom, then the vertical bars from the left.
int lites_grid(const muntin_bars& m, double A, double B, double lite_h, double lite_w, pt2 P, bool closing,
               const clip_rule& horizontal, const clip_rule& vertical) {
    // The wanted size only fixes the count; the spacing is then made even. A = 36 with lite_h = 10
    // gives 3.6, so 4 rows of 9 and bars at 9, 18 and 27.
    const int rows = lite_count(A, lite_h), columns = lite_count(B, lite_w);
    // Closing lets k reach rows, which puts the extra bar at y = A. With a count of 0 neither loop
    // runs, so the division by the count is not reached.
    const int last_row = closing ? rows : rows - 1;
    for (int k = 1; k <= last_row; ++k) {
        const double y = k * (A / rows);
        double s = 0.0, e = B;
        horizontal(y, s, e);
        if (!m.bar({P.x + s, P.y + y}, {P.x + e, P.y + y})) return 0;
    }
    for (int k = 1; k <= columns - 1; ++k) {
        const double x = k * (B / columns);
        double s = 0.0, e = A;
        vertical(x, s, e);
        if (!m.bar({P.x + x, P.y + s}, {P.x + x, P.y + e})) return 0;
    }
    return 1;
}

// Both ends moved inward by the same amount.
void shrink(double& start, double& end, double by) {
    start += by;
    end -= by;
}

// How far a bar at `at` from the low side lies inside a cap of depth c at either end of an
// extent: c less its distance from the end it is near; 0 between the caps.
double into_caps(double at, double extent, double c) {
    // With extent 48 and c 18, a bar at 6 is 42 from the top, more than 30, and gives 18 - 6 = 12;
    // a bar at 24 lies between the caps and gives 0.
    const double from_top = extent - at;
    if (from_top < c) return c - from_top;
    if (from_top > extent - c) return c - at;
    return 0.0;
}

int lites_round(const muntin_bars& m, double A, double B, double lh, double lw, pt2 P) {
    // The smaller side sets the radius, so unequal sides give two half circles joined by a
    // straight middle, where bars keep their full length.
    const double r = std::fmin(A, B) / 2;
    auto rule = [r](double extent) {
        // Radius and extent are captured by value because the returned rule is used after this
        // call has ended.
        return [r, extent](double at, double& s, double& e) {
            // d is the bar's distance from the arc's centre. With r = 10 and a bar at 4, d is 6
            // and each end moves in by 10 - 8 = 2.
            const double d = into_caps(at, extent, r);
            shrink(s, e, r - std::sqrt(r * r - d * d));
        };
    };
    return lites_grid(m, A, B, lh, lw, P, false, rule(A), rule(B));
}

int lites_ellipse(const muntin_bars& m, double A, double B, double lh, double lw, pt2 P) {
    // a is the half width and b the half height. For A = 20, B = 40 and y = 4 the ratio is 0.6,
    // its cosine term 0.8, and each end moves in by 20 - 16 = 4.
    const double a = B / 2, b = A / 2;
    return lites_grid(
        m, A, B, lh, lw, P, false,
        [=](double y, double& s, double& e) { shrink(s, e, a - a * std::cos(std::asin(std::fabs(y - b) / b))); },
        [=](double x, double& s, double& e) { shrink(s, e, b - b * std::sin(std::acos(std::fabs(x - a) / a))); });
}

int lites_octagon(const muntin_bars& m, double A, double B, double lh, double lw, pt2 P) {
    const double half = std::fmin(A, B) / 2;
    // The root is half a side of the octagon, so c is the length cut off at each corner: half = 10
    // gives about 4.14 and c about 5.86. The corners run at 45 degrees, so a bar shortens by
    // exactly its depth inside the cap.
    const double c = half - std::sqrt(std::pow(half / std::cos(pi / 8), 2) - half * half);
    auto rule = [c](double extent) {
        return [c, extent](double at, double& s, double& e) { shrink(s, e, into_caps(at, extent, c) * std::tan(pi / 4)); };
    };
    return lites_grid(m, A, B, lh, lw, P, false, rule(A), rule(B));
}

// Flag 0: corners at the left and right; flag 1: at the top and bottom.
int lites_hexagon(const muntin_bars& m, double A, double B, double lh, double lw, pt2 P, int flag) {
    const double tan30 = std::tan(pi / 6), tan60 = std::tan(pi / 3);
    // Amounts to half times tan 30: the depth of the pointed ends, about 5.77 for a half height of
    // 10. The other direction has caps of half the extent, because there the slanted sides meet in
    // the middle.
    auto cut = [](double half) { return std::sqrt(std::pow(half / std::cos(pi / 6), 2) - half * half); };
    const double ch = flag == 0 ? A / 2 : cut(B / 2), cv = flag == 0 ? cut(A / 2) : B / 2;
    const double sh = flag == 0 ? tan30 : tan60, sv = flag == 0 ? tan60 : tan30;
    return lites_grid(
        m, A, B, lh, lw, P, false, [=](double y, double& s, double& e) { shrink(s, e, into_caps(y, A, ch) * sh); },
        [=](double x, double& s, double& e) {
            // Measured from the sides: a bar near the left is c - x inside, near the right c - u.
            double d = 0.0;
            if (x < cv) d = cv - x;
            else if (x > B - cv) d = cv - (B - x);
            shrink(s, e, d * sv);
        });
}

int lites_half_ellipse(const muntin_bars& m, double A, double B, double lh, double lw, pt2 P, double S) {
    return lites_grid(
        m, A, B, lh, lw, P, false,
        [=](double y, double& s, double& e) {
            // Bars up to the spring line A - S keep the full width; above it the height over that
            // line, divided by S, is the sine of the ellipse angle.
            if (y > A - S) shrink(s, e, B / 2 - B / 2 * std::cos(std::asin((y - (A - S)) / S)));
        },
        [=](double x, double&, double& e) { e -= S - S * std::sin(std::acos(std::fabs(x - B / 2) / (B / 2))); });
}

int lites_radius(const muntin_bars& m, double A, double B, double lh, double lw, pt2 P, double S) {
    // L is the chord from a spring point to the crown, and R follows from it and the chord's
    // slope. B = 16 and S = 4 give L of about 8.94 and R = 10.
    const double L = std::hypot(B / 2, S), R = (L / 2) / std::cos(pi / 2 - std::atan(S / (B / 2)));
    return lites_grid(
        m, A, B, lh, lw, P, false,
        [=](double y, double& s, double& e) {
            // Height of the bar above the arc's centre: 2 below the top with R = 10 gives 8, a
            // half chord of 6.
            const double d = R - (A - y);
            if (y > A - S) shrink(s, e, B / 2 - std::sqrt(R * R - d * d));
        },
        [=](double x, double&, double& e) { e -= R - std::sqrt(R * R - (B / 2 - x) * (B / 2 - x)); });
}

// Rising to the right (8) or, mirrored, to the left (14).
int lites_trapezoid(const muntin_bars& m, double A, double B, double lh, double lw, pt2 P, double S, bool mirrored) {
    const double beta = std::atan(S / B);
    return lites_grid(
        m, A, B, lh, lw, P, false,
        [=](double y, double& s, double& e) {
            if (!(y > A - S)) return;
            // Horizontal distance from the low-to-high slope to the high side's top corner,
            // measured at this height. A = 30, B = 40, S = 10 and y = 25 give 20, so the
            // unmirrored bar runs from 20 to 40.
            const double run = (A - y) * std::tan(pi / 2 - beta);
            if (mirrored) e = run;
            else s = B - run;
        },
        [=](double x, double&, double& e) { e = (A - S) + (mirrored ? B - x : x) * std::tan(beta); });
}

int lites_pentagon(const muntin_bars& m, double A, double B, double lh, double lw, pt2 P, double S) {
    const double beta = std::atan(S / (B / 2));
    return lites_grid(
        m, A, B, lh, lw, P, false,
        [=](double y, double& s, double& e) {
            if (!(y > A - S)) return;
            // Half the gable's width at this height: A = 30, B = 40, S = 10 and y = 25 give 10, a
            // bar from 10 to 30.
            const double h = (A - y) * std::tan(pi / 2 - beta);
            s = B / 2 - h;
            e = B / 2 + h;
        },
        [=](double x, double&, double& e) { e = (A - S) + std::fmin(x, B - x) * std::tan(beta); });
}

}  // namespace

int round_half_up(double x) {
    // Beyond an int the conversion is undefined; such a count has no meaning.
    if (!(std::fabs(x) < static_cast<double>(INT_MAX))) return 0;
    // The cast drops the fraction towards zero, so 3.5 becomes 4 but -1.7 becomes -1; lite_count
    // raises negative results to 0.
    const int n = static_cast<int>(x);
    return x >= n + 0.5 ? n + 1 : n;
}

int lite_count(double extent, double size) {
    if (!(size > 0.0)) return 1;
    return std::max(0, round_half_up(extent / size));
}

int muntin_bars::bar(pt2 a, pt2 b, double bulge) const {
    // Reporting success here lets the grid go on with its remaining bars when a clip rule yields
    // no usable end.
    if (!pt_finite(a) || !pt_finite(b) || !std::isfinite(bulge)) return 1;
    // Working on copies keeps the templates unchanged for the next bar.
    ent_polyline p = pl;
    ent_vertex v = vertex;
    ent_seqend s = end;
    p.point[0] = a.x;
    p.point[1] = a.y;
    p.point[2] = z;
    if (!entmake_polyline(p, ENT_MAKE, COORD_STORED)) return 0;
    v.point[0] = a.x;
    v.point[1] = a.y;
    v.point[2] = z;
    v.bulge = bulge;
    if (!entmake_vertex(v, ENT_MAKE, COORD_STORED, p.extrusion)) return 0;
    v.point[0] = b.x;
    v.point[1] = b.y;
    // A bulge belongs to the segment that starts at its vertex, so the last vertex must not keep
    // the first one's value.
    v.bulge = 0.0;
    if (!entmake_vertex(v, ENT_MAKE, COORD_STORED, p.extrusion)) return 0;
    return entmake_seqend(s, ENT_MAKE, COORD_STORED, &p.h);
}

int lites_rect(const muntin_bars& m, double A, double B, double lite_h, double lite_w, pt2 P, bool closing) {
    return lites_grid(m, A, B, lite_h, lite_w, P, closing, no_clip, no_clip);
}

int divided_lites_by_shape(const nlist* muntins, double A, double B, double lite_h, double lite_w, double muntin_w,
                           double muntin_d, const ads_point P, int shape, double S) {
    muntin_bars m;
    ent_init_polyline(m.pl);
    // The header has to be complete before it is copied to the vertex and end templates below, so
    // that all parts of a bar share it.
    opening_part_header(m.pl.h, muntins);
    m.pl.thickness = muntin_d;
    m.pl.start_width = m.pl.end_width = muntin_d;
    ads_point_set(muntin_extrusion, m.pl.extrusion);
    ent_init_vertex(m.vertex);
    ent_copy_header(m.vertex.h, m.pl.h, 0, 0);
    m.vertex.start_width = m.vertex.end_width = muntin_w;
    ent_init_seqend(m.end);
    ent_copy_header(m.end.h, m.pl.h, 0, 0);
    // Thickness grows from the elevation along the extrusion, so starting half a depth back
    // centres the bar on the glass: P[2] = 3 and a depth of 1 span 2.5 to 3.5.
    m.z = P[2] - muntin_d / 2;

    const pt2 at{P[0], P[1]};
    switch (shape) {
    case OPENING_RECTANGULAR: return lites_rect(m, A, B, lite_h, lite_w, at, false);
    case OPENING_GOTHIC: return lites_gothic(m, A, B, lite_h, lite_w, at, S);
    case OPENING_HALF_ROUND: return lites_half_round(m, A, B, lite_h, lite_w, at);
    case OPENING_QUARTER_ROUND: return lites_quarter_round(m, A, B, lite_h, lite_w, at, S, false);
    case OPENING_QUARTER_ROUND_MIRRORED: return lites_quarter_round(m, A, B, lite_h, lite_w, at, S, true);
    case OPENING_RADIUS: return lites_radius(m, A, B, lite_h, lite_w, at, S);
    case OPENING_ROUND: return lites_round(m, A, B, lite_h, lite_w, at);
    case OPENING_ELLIPSE: return lites_ellipse(m, A, B, lite_h, lite_w, at);
    case OPENING_TRAPEZOID: return lites_trapezoid(m, A, B, lite_h, lite_w, at, S, false);
    case OPENING_TRAPEZOID_MIRRORED: return lites_trapezoid(m, A, B, lite_h, lite_w, at, S, true);
    case OPENING_PENTAGON: return lites_pentagon(m, A, B, lite_h, lite_w, at, S);
    case OPENING_OCTAGON: return lites_octagon(m, A, B, lite_h, lite_w, at);
    case OPENING_HALF_ELLIPSE: return lites_half_ellipse(m, A, B, lite_h, lite_w, at, S);
    case OPENING_HEXAGON_WIDE: return lites_hexagon(m, A, B, lite_h, lite_w, at, 0);
    case OPENING_HEXAGON_TALL: return lites_hexagon(m, A, B, lite_h, lite_w, at, 1);
    default: show_alert("Invalid window shape selected.\nCannot create the divided lites."); return 0;
    }
}
