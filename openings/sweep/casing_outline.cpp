/*
 * Turns a shape code and an opening's sizes into the path a casing section is swept along. The
 * shapes that may have a sill start at the bottom left, go up over the head and down to the bottom
 * right, and are closed on request. The others are closed in each case and also choose where the
 * section starts: flat at half height on the left, or upright at the bottom for the lying forms.
 * Negative bulges turn clockwise, seen with x to the right and z up.
 */
#include "openings/sweep/casing_outline.h"

#include "core/settings.h"
#include "opening_model/opening_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

// Shapes with a sill piece close their path back at the bottom left corner.
casing_outline with_bottom(std::vector<casing_outline_pt> points, double h, int bottom) {
    // The closed sweep takes the last point as the first one met again, so this must repeat the
    // {0, -h} that each caller puts first.
    if (bottom) points.push_back({0, -h});
    return {std::move(points), bottom, 0, -h};
}

casing_outline always_closed(std::vector<casing_outline_pt> points, int vertical, double z0) {
    return {std::move(points), 1, vertical, z0};
}

casing_outline gothic(double h, double w, double s, int bottom) {
    // Two arcs centred on the springing line, meeting at the apex.
    const double r = ((w / 2) * (w / 2) + s * s) / w;
    // The arc is centred at (r, -s): it starts at angle pi and ends at atan2(s, w/2 - r), and a
    // bulge is the tangent of a quarter of the turn. With w 2 and s 1.732, r is 2, the end angle
    // 120 degrees, the turn 60 and the bulge -0.268.
    const double bulge = -std::tan((pi - std::atan2(s, w / 2 - r)) / 4);
    return with_bottom({{0, -h}, {0, -s, bulge}, {w / 2, 0, bulge}, {w, -s}, {w, -h}}, h, bottom);
}

casing_outline round(double h, double w) {
    // Equal sizes need their own case: the straight legs of the other two are |h - w| long and
    // would shrink to repeated points.
    if (std::fabs(h - w) <= planx::settings().fuzzreal_tol)
        return always_closed({{0, -w / 2, -1}, {w, -w / 2, -1}, {0, -w / 2}}, 0, -h / 2);
    if (w < h)
        return always_closed({{0, -h + w / 2}, {0, -w / 2, -1}, {w, -w / 2}, {w, -h + w / 2, -1}, {0, -h + w / 2}}, 0,
                             -h / 2);
    return always_closed({{w - h / 2, -h}, {h / 2, -h, -1}, {h / 2, 0}, {w - h / 2, 0, -1}, {w - h / 2, -h}}, 1, 0);
}

casing_outline ellipse(double h, double w, int n) {
    std::vector<casing_outline_pt> points;
    for (int k = 0; k <= 2 * n; ++k)
        points.push_back({w / 2 - (w / 2) * std::cos(k * pi / n), -h / 2 + (h / 2) * std::sin(k * pi / n)});
    return always_closed(std::move(points), 0, -h / 2);
}

casing_outline hexagon(double h, double w, int orientation) {
    const double tan30 = std::tan(pi / 6);
    if (orientation) {
        const double a = (w / 2) * tan30;
        return always_closed({{0, -a}, {0, -h + a}, {w / 2, -h}, {w, -h + a}, {w, -a}, {w / 2, 0}, {0, -a}}, 0, -h / 2);
    }
    const double a = (h / 2) * tan30;
    // The side of a regular hexagon of height h. Starting that far left of the bottom right corner
    // makes the first leg run along the bottom, where the upright section stands.
    const double e = (h / 2) / std::cos(pi / 6);
    return always_closed({{w - a - e, -h}, {w - a, -h}, {w, -h / 2}, {w - a, 0}, {a, 0}, {0, -h / 2}, {a, -h}}, 1, 0);
}

casing_outline octagon(double h, double w) {
    // A regular octagon of width m, its far part moved out by |h - w|.
    const double m = std::min(w, h);
    // With h 3 and w 2, c is 0.586 and t 0.828: the path starts on the left side at z -1.586, t
    // above the lower corner, and ends at the upper corner, z -0.586.
    const double c = m * (2 - std::sqrt(2.0)) / 2;
    const double t = m * (std::sqrt(2.0) - 1);
    return always_closed({{0, w <= h ? -h + c + t : -c},
                          {0, -h + c},
                          {c, -h},
                          {w - c, -h},
                          {w, -h + c},
                          {w, -c},
                          {w - c, 0},
                          {c, 0},
                          {0, -c}},
                         0, -h / 2);
}

casing_outline half_ellipse(double h, double w, double s, int bottom, int n) {
    std::vector<casing_outline_pt> points = {{0, -h}};
    for (int k = 0; k <= n; ++k) points.push_back({w / 2 - (w / 2) * std::cos(k * pi / n), -s + s * std::sin(k * pi / n)});
    points.push_back({w, -h});
    return with_bottom(std::move(points), h, bottom);
}

}  // namespace

casing_outline casing_outline_of(int shape, double h, double w, double s, int bottom, int orientation, int n) {
    switch (shape) {
    case OPENING_RECTANGULAR: return with_bottom({{0, -h}, {0, 0}, {w, 0}, {w, -h}}, h, bottom);
    case OPENING_GOTHIC: return gothic(h, w, s, bottom);
    case OPENING_HALF_ROUND: return with_bottom({{0, -h}, {0, -w / 2, -1}, {w, -w / 2}, {w, -h}}, h, bottom);
    case OPENING_QUARTER_ROUND:
        return with_bottom({{0, -h}, {0, -w, -std::tan(pi / 8)}, {w, 0}, {w, -h}}, h, bottom);
    // A bulge is the rise over half the chord, s / (w / 2): w 4 and s 1 give -0.5.
    case OPENING_RADIUS: return with_bottom({{0, -h}, {0, -s, -2 * s / w}, {w, -s}, {w, -h}}, h, bottom);
    case OPENING_ROUND: return round(h, w);
    case OPENING_ELLIPSE: return n >= 1 ? ellipse(h, w, n) : casing_outline{};
    case OPENING_TRAPEZOID: return with_bottom({{0, -h}, {0, -s}, {w, 0}, {w, -h}}, h, bottom);
    case OPENING_PENTAGON: return with_bottom({{0, -h}, {0, -s}, {w / 2, 0}, {w, -s}, {w, -h}}, h, bottom);
    case OPENING_HEXAGON: return hexagon(h, w, orientation);
    case OPENING_OCTAGON: return octagon(h, w);
    case OPENING_HALF_ELLIPSE: return n >= 1 ? half_ellipse(h, w, s, bottom, n) : casing_outline{};
    default: return {};
    }
}
