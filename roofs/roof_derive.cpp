/*
 * Turns a record's pitch, overhangs and thicknesses into working dimensions, then solves the
 * roof's cross-section over the real footprint. The second step reads section_angle, so
 * roof_derive has to run first, and the run must not be zero because both divide by it.
 */
#include "roofs/roof_derive.h"

#include "roofs/roof_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

void roof_derive(roof_record& r) {
    const double run = r.dim(DIM_RUN), eave = r.dim(DIM_EAVE), rafter = r.dim(DIM_RAFTER), wall = r.dim(DIM_WALL);
    const ads_point origin = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const ads_point p = {run, r.rise(PITCH_RISE_1 + i), 0};
        r.section_angle[i] = ads_angle(origin, p);
    }
    const double lowest = std::min({r.rise(PITCH_RISE_1), r.rise(PITCH_RISE_2), r.rise(PITCH_RISE_3),
                                    r.rise(PITCH_RISE_4)});
    // The flattest section sets the drop: rises 4 and 6 on a run of 12 with a 24 eave give 4 * 24
    // / 12 = 8.
    r.eave_drop = lowest * eave / run;
    const double e = std::min(wall, rafter / 2);
    const double a1 = r.section_angle[0];
    r.heel_height = rafter / std::cos(a1) - e * std::sin(a1) / std::cos(a1);
    r.wall_height_1 = eave * r.rise(PITCH_RISE_1) / run + (r.heel_height - r.eave_drop);
    r.wall_height_2 = (r.heel_height - r.eave_drop) + eave * r.rise(PITCH_RISE_2) / run;
    r.side_overhang = roof_has_gable(r.type) ? r.dim(DIM_GABLE) : eave;
    r.fascia_6 = r.dim(DIM_FASCIA) / 6;
}

void roof_span_derive(roof_record& r) {
    const double a1 = r.section_angle[0], a2 = r.section_angle[1];
    const double span = ads_distance(r.corners[0].data(), r.corners[1].data()) + 2 * r.dim(DIM_EAVE);
    // Sine rule on the triangle over the span; equal pitches give run_1 = span / 2.
    r.run_1 = std::cos(a1) * span * std::sin(a2) / std::sin(std::numbers::pi - (a1 + a2));
    r.run_2 = span - r.run_1;
    const double run = r.dim(DIM_RUN);
    r.ridge_rise = r.run_1 * r.rise(PITCH_RISE_1) / run;
    r.hip_run_3 = run / r.rise(PITCH_RISE_3) * r.ridge_rise;
    r.hip_run_4 = r.ridge_rise * run / r.rise(PITCH_RISE_4);
}
