/*
 * Works out cross and triple products, unit vectors, planes and angles on three-component points,
 * and reduces angles to one turn. Small helpers for difference, dot product and length carry the
 * geometry. Degenerate input is caught before a division by a length. No state is kept between
 * calls.
 */
#include "drawing/vec.h"

#include "core/settings.h"
#include "drawing/geo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using planx::settings;

namespace {

constexpr double two_pi = 2.0 * std::numbers::pi;

double dot(const ads_point a, const ads_point b) { return geo_dot(a, b); }
double length(const ads_point v) { return std::sqrt(dot(v, v)); }
void diff(ads_point out, const ads_point a, const ads_point b) {
    for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}

}  // namespace

ads_real* vec_cross(ads_point out, const ads_point a, const ads_point b) {
    geo_cross(geo_pt(a), geo_pt(b)).to(out);
    return out;
}

double vec_triple(const ads_point a, const ads_point b, const ads_point c) {
    ads_point bc;
    vec_cross(bc, b, c);
    return dot(a, bc);
}

int vec_unit(ads_point v) {
    double len = length(v);
    if (len < vec_zero_len) return 0;
    for (int k = 0; k < 3; ++k) v[k] /= len;
    return 1;
}

int points_collinear(const ads_point a, const ads_point b, const ads_point c) {
    ads_point u, w;
    diff(u, a, b);
    diff(w, a, c);
    double lu = length(u), lw = length(w);
    if (lu < vec_zero_len || lw < vec_zero_len) return 1;
    return std::fabs(dot(u, w) / (lu * lw)) > vec_parallel_cos ? 1 : 0;
}

int plane_from_points(int mode, const ads_point p1, const ads_point p2, const ads_point p3, ads_point normal,
                      double* offset) {
    ads_point n;
    double d;
    if (mode != 0) {
        ads_point u, w;
        diff(u, p2, p1);
        diff(w, p3, p1);
        vec_cross(n, u, w);
        if (!vec_unit(n)) return RTERROR;
        // The three products differ only by rounding, as the points lie in the plane; their mean
        // favours none of them.
        d = -(dot(n, p1) + dot(n, p3) + dot(n, p2)) / 3.0;
    } else {
        diff(n, p2, p1);
        if (!vec_unit(n)) return RTERROR;
        d = -dot(n, p1);
    }
    ads_point_set(n, normal);
    *offset = d;
    return RTNORM;
}

double vec_angle_about_axis(const ads_point apex, const ads_point axis_pt, const ads_point b, const ads_point c) {
    // Collinear points would give a zero cross product and a division by zero below.
    if (points_collinear(apex, axis_pt, b) || points_collinear(apex, axis_pt, c)) return 0.0;
    ads_point w, u, v, m, n;
    diff(w, axis_pt, apex);
    diff(u, b, apex);
    diff(v, c, apex);
    vec_cross(m, u, w);
    vec_cross(n, v, w);
    double cosine = dot(n, m) / (length(n) * length(m));
    // Rounding can push the cosine just past 1, where acos gives NaN.
    double angle = std::acos(std::clamp(cosine, -1.0, 1.0));
    // acos covers 0 to pi, and the sign adds the side. With the axis along +Z, b on +X and c on +Y
    // the angle is pi/2; with b and c swapped, -pi/2 becomes 3 pi/2.
    if (vec_triple(w, u, v) < 0) angle = -angle;
    if (angle < 0) angle += two_pi;
    else if (angle > two_pi) angle -= two_pi;
    return angle;
}

void angle_mod_2pi(double* angle) {
    // fmod keeps the sign of its input, so -pi/2 stays negative and needs a turn added.
    double r = std::fmod(*angle, two_pi);
    if (r < 0) r += two_pi;
    *angle = r;
}

double angle_normalize(double angle) {
    double r = std::fmod(angle, two_pi);
    if (std::fabs(r - two_pi) <= settings().fuzzreal_tol || std::fabs(r) <= settings().fuzzreal_tol) return 0.0;
    return r < 0 ? r + two_pi : r;
}

void hook_empty_5() {}
