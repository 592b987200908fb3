// The designs of door hardware, shared by the hardware blocks and the hardware dialog's slides:
// each piece as a few simple parts, in inches (X out from the leaf's face, Y along the leaf
// towards the hinge, Z up, the origin where it meets the face).
#pragma once

#include "tools/shipped_names.h"

#include <vector>

namespace planx::tools {

// Hardware as simple parts: boxes and round bars along an axis. The blocks draw each part as a
// solid or as its outline seen from above, the slides as it is seen from the front.
struct Part {
    enum Kind { Box, BarX, BarY, BarZ } kind;
    double x0, x1, y0, y1, z0, z1;  // a bar: its length along the axis and the square round it
};
inline Part box(double x0, double x1, double y0, double y1, double z0, double z1) {
    return {Part::Box, x0, x1, y0, y1, z0, z1};
}
// Round bars: centre (c1, c2) across the axis in axis order (x, y, z without the axis), radius r.
inline Part bar_x(double x0, double x1, double cy, double cz, double r) {
    return {Part::BarX, x0, x1, cy - r, cy + r, cz - r, cz + r};
}
inline Part bar_y(double y0, double y1, double cx, double cz, double r) {
    return {Part::BarY, cx - r, cx + r, y0, y1, cz - r, cz + r};
}
inline Part bar_z(double z0, double z1, double cx, double cy, double r) {
    return {Part::BarZ, cx - r, cx + r, cy - r, cy + r, z0, z1};
}

inline std::vector<Part> hardware_parts(shipped::Hardware h) {
    using shipped::Hardware;
    const auto rose = bar_x(0, 0.4, 0, 0, 1.25);
    switch (h) {
    case Hardware::RoundKnob: return {rose, bar_x(0.4, 1.5, 0, 0, 0.3), bar_x(1.5, 2.6, 0, 0, 1.1)};
    case Hardware::Handle: return {rose, bar_x(0.4, 2.0, 0, 0, 0.35), box(1.6, 2.4, -0.4, 4.5, -0.4, 0.4)};
    case Hardware::PushPlate: return {box(0, 0.125, -2, 2, -8, 8)};
    case Hardware::PullBar: return {bar_x(0, 2.0, 0, -5, 0.4), bar_x(0, 2.0, 0, 5, 0.4), bar_z(-6, 6, 2.4, 0, 0.4)};
    case Hardware::PushPullPlate:
        return {box(0, 0.125, -2, 2, -8, 8), bar_x(0.125, 2.0, 0, -4, 0.35), bar_x(0.125, 2.0, 0, 4, 0.35),
                bar_z(-5, 5, 2.35, 0, 0.35)};
    case Hardware::PushBarBracket:
        return {box(0, 0.3, -1.25, 1.25, -2.5, 2.5), box(0.3, 3.2, -0.75, 0.75, -0.75, 0.75)};
    case Hardware::PushBar: return {box(2.2, 3.2, 0, 1, -0.75, 0.75)};
    case Hardware::Handle2:
        return {rose, bar_x(0.4, 2.0, 0, 0, 0.35), box(1.6, 2.4, -0.4, 3.4, -0.35, 0.35),
                bar_x(1.5, 2.5, 3.75, 0, 0.6)};
    case Hardware::Handle3: return {rose, bar_x(0.4, 2.6, 0, 0, 0.3), box(2.2, 2.8, -0.3, 5.0, -0.3, 0.3)};
    case Hardware::Handle4:
        return {bar_x(0, 2.0, -2, 0, 0.35), bar_x(0, 2.0, 2, 0, 0.35), bar_y(-2.5, 2.5, 2.3, 0, 0.35)};
    case Hardware::Handle5:
        return {box(0, 0.25, -1, 1, -5, 5), bar_x(0.25, 1.5, 0, -3.5, 0.3), bar_x(0.25, 1.5, 0, 3.5, 0.3),
                bar_z(-4, 4, 1.85, 0, 0.35), box(0.25, 1.8, -0.35, 0.35, 4.2, 4.6)};
    }
    return {};
}

}  // namespace planx::tools
