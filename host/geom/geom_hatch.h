// Hatching a region: the line families of a pattern clipped to a boundary, and the fill of the
// SOLID pattern. The region is given as loops of curve pieces in one plane (an outline and its
// islands, any way round): a point belongs to it when an odd number of loops hold it, so an
// island inside an island is hatched again. An open path counts as closed by a straight line.
//
// A family of the pattern file (angle, origin, delta-x/delta-y, dashes) is a set of parallel
// lines: line n passes through the family's origin moved n times by the offset, the offset being
// delta-x along the line and delta-y across it. The dashes run along each line from that point
// (positive dashes drawn, negative gaps, 0 a dot), repeating without end both ways. The whole
// pattern is scaled by the hatch scale, turned by the hatch angle and placed with its own origin
// (0,0) at the hatch origin.
//
// Parts of a pattern line that lie along the boundary are outside the region. A family whose
// delta-y is 0 has only its first line; one whose dashes are all gaps draws nothing.
#pragma once

#include "host/files/fil_pat.h"
#include "host/geom/geom_curve_path.h"

#include <array>
#include <cstddef>
#include <numbers>
#include <vector>

namespace planx::geom {

// The most lines of families and segments (or fill pieces) one hatch may make: past it the hatch
// is refused as too dense, before anything is handed back.
inline constexpr std::size_t kHatchMaxItems = 100000;

enum class HatchStatus {
    Ok,
    TooDense,  // more than kHatchMaxItems lines or segments
    BadInput,  // a scale that is not positive, or a value that is not finite
};

struct HatchPlacement {
    double scale = 1;
    double angle = 0;  // radians, counter-clockwise
    Vec2 origin;       // where the pattern's origin lies (the host's snap base)
};

// One dash of a pattern line inside the region; a dot has a == b.
struct HatchSegment {
    Vec2 a, b;
};

struct HatchLines {
    HatchStatus status = HatchStatus::Ok;
    std::vector<HatchSegment> segments;  // family by family, line by line, along each line
};

HatchLines geom_hatch_lines(const files::Pattern& pattern, const HatchPlacement& at,
                            const std::vector<CurvePath>& loops);

// The user-defined pattern "_U": continuous lines at angle 0 `spacing` apart and, when `cross`,
// a second family at 90 degrees. It is hatched with the user's angle at scale 1.
files::Pattern geom_hatch_user_pattern(double spacing, bool cross);

// A four-sided SOLID in the order its entity keeps the corners: its outline runs 0, 1, 3, 2.
// A piece of the fill is a trapezoid between two parallels of the X axis: corners 0 and 1 on
// the lower one (left, right), 2 and 3 on the upper one; a triangle has two equal corners.
struct HatchSolid {
    std::array<Vec2, 4> corners;
};

struct HatchFill {
    HatchStatus status = HatchStatus::Ok;
    std::vector<HatchSolid> solids;  // from the bottom up, left to right
};

// Arcs and ellipses are followed by chords of at most this angle of their own (radians).
inline constexpr double kHatchChordAngle = std::numbers::pi / 36;  // 5 degrees

// The SOLID pattern: the region cut into strips at every vertex and crossing of its boundary
// (curved pieces taken as chords), each strip into trapezoids by the even-odd rule, so that the
// pieces cover the region without overlapping.
HatchFill geom_hatch_solid(const std::vector<CurvePath>& loops);

}  // namespace planx::geom
