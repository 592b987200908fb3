// The area a ring of polyline vertices encloses, worked out the schoolbook way for tests to
// check boundaries against: the shoelace sum of the chords plus, for each segment with a bulge,
// the circular segment between its chord and its arc.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace planx::test {

struct RingVertex {
    double x = 0, y = 0, bulge = 0;  // the bulge of the segment leaving the vertex
};

// Signed: positive for a ring that runs counter-clockwise.
inline double ring_area(const std::vector<RingVertex>& ring) {
    double area = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const RingVertex& a = ring[i];
        const RingVertex& b = ring[(i + 1) % ring.size()];
        area += (a.x * b.y - b.x * a.y) / 2;
        double chord = std::hypot(b.x - a.x, b.y - a.y);
        if (a.bulge == 0 || chord == 0) continue;
        double included = 4 * std::atan(a.bulge);  // signed, counter-clockwise positive
        double radius = chord / (2 * std::sin(std::abs(included) / 2));
        area += radius * radius / 2 * (included - std::sin(included));
    }
    return area;
}

}  // namespace planx::test
