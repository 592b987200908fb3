// The casing cross-section in profile coordinates (x across the casing face, y negative going
// back towards the wall): P0 (0, 0), P1 (width, 0), P2 (width, -dp_offset), P3 (width - wd_offset,
// -dp_offset), P4 (width - wd_offset, -dp_offset - bl_offset), the approach point X where the
// approach line from P4 (direction 270 degrees - approach angle) meets y = -depth, and P5
// (0, -depth).
#pragma once

// Positions in casing_cross_section::pt, in drawing order.
enum { CASING_P0, CASING_P1, CASING_P2, CASING_P3, CASING_P4, CASING_X, CASING_P5, casing_section_points };

struct casing_cross_section {
    double pt[casing_section_points][2] = {};
    // 0 when the approach line runs parallel to the back line (X is then P5).
    bool valid = false;
};

// The cross-section of the six sizes (approach angle in radians).
casing_cross_section casing_cross_section_of(double width, double depth, double wd_offset, double dp_offset,
                                             double bl_offset, double approach_angle);
