/*
 * Computes the seven corner points of the casing profile from its six sizes, six of them directly
 * and the approach point by cutting a slanted line with the back line.
 */
#include "openings/casings/casing_cross_section.h"

#include <cmath>

casing_cross_section casing_cross_section_of(double width, double depth, double wd_offset, double dp_offset,
                                             double bl_offset, double approach_angle) {
    casing_cross_section o;
    auto set = [&o](int i, double x, double y) {
        o.pt[i][0] = x;
        o.pt[i][1] = y;
    };
    set(CASING_P0, 0, 0);
    set(CASING_P1, width, 0);
    set(CASING_P2, width, -dp_offset);
    set(CASING_P3, width - wd_offset, -dp_offset);
    set(CASING_P4, width - wd_offset, -dp_offset - bl_offset);
    set(CASING_P5, 0, -depth);
    // The approach line runs along (-sin a, -cos a); it meets y = -depth unless cos a is nil.
    const double c = std::cos(approach_angle);
    // Distance from P4 to the back line. Width 4, depth 2, wd_offset 0.5, dp_offset 1, bl_offset
    // 0.25 and 45 degrees give P4 (3.5, -1.25), drop 0.75 and X (2.75, -2).
    const double drop = o.pt[CASING_P4][1] + depth;
    // Guards the division below. The cosine of 90 degrees comes out near 6e-17, not 0, hence the
    // tolerance.
    o.valid = std::fabs(c) > 1e-12;
    if (o.valid)
        set(CASING_X, o.pt[CASING_P4][0] - std::sin(approach_angle) * drop / c, -depth);
    else
        set(CASING_X, 0, -depth);
    return o;
}
