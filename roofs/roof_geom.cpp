/*
 * Wraps the host's array-based geometry calls for roof_pt, returning points by value so that moves
 * can be nested in one expression.
 */
#include "roofs/roof_geom.h"

#include "drawing/geo.h"

#include <cmath>

roof_pt roof_polar(const roof_pt& p, double angle, double d) {
    roof_pt out;
    ads_polar(p.data(), angle, d, out.data());
    return out;
}

double roof_angle(const roof_pt& a, const roof_pt& b) { return ads_angle(a.data(), b.data()); }

double roof_dist(const roof_pt& a, const roof_pt& b) { return ads_distance(a.data(), b.data()); }

double roof_plan_dist(const roof_pt& a, const roof_pt& b) { return geo_plan_dist(a.data(), b.data()); }
