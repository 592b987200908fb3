// Hatching: pattern lines clipped to rooms with islands, dashes along the lines, bulged
// boundaries, the user-defined pattern, the refusal of a hatch too dense, and the SOLID fill.
#include "host/geom/geom_hatch.h"

#include "host/geom/geom_curve_loop.h"
#include "test_geom_curve_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using namespace planx::geom;
using namespace planx::geom::curve_testing;
using planx::files::Pattern;

namespace {

// Turns degrees into radians. HatchPlacement takes its angle in radians, while the case tables
// give line angles in degrees.
constexpr double kDeg = kPi / 180;

// The corners run counter-clockwise as long as x0 < x1 and y0 < y1.
CurvePath rect(double x0, double y0, double x1, double y1) { return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }
CurvePath circle(Vec2 c, double r) { return CurvePath{{curve_circle(c, r)}, true}; }

// Builds a pattern with a single family of parallel lines. From one line to the next, dx shifts
// the dashes along the line and dy is the distance across. In the dash list a positive length
// draws, a negative one is a gap and zero is a dot.
Pattern one_family(double angle, Vec2 origin, double dx, double dy, std::vector<double> dashes) {
    return Pattern{"TEST", "", {{angle, origin.x, origin.y, dx, dy, std::move(dashes)}}};
}

// The patterns of the host's file by name, as the command will read them.
const planx::files::PatFile& host_patterns() {
    // Read on the first call and kept until the program ends, so host_pattern can hand out
    // references without reading the file again.
    static const planx::files::PatFile file = *planx::files::pat_read(std::string(PLANX_HOST_DATA) + "/acad.pat");
    return file;
}
const Pattern& host_pattern(const char* name) {
    const Pattern* p = host_patterns().find(name);
    // Throwing makes a misspelt or absent pattern fail the test under its own name instead of
    // dereferencing a null pointer.
    if (!p) throw std::runtime_error(std::string("no pattern ") + name);
    return *p;
}

// The room of the tests: 12 by 9, with a rectangular island and a circular one apart from each
// other and from the walls.
struct Room {
    // The expected counts depend on these shapes being convex, with both islands strictly inside
    // and apart. The rectangle ends at x = 5 and the circle spans 7 to 10, so an island takes one
    // stretch out of a line and splits it into two.
    double x0 = 0, y0 = 0, x1 = 12, y1 = 9;
    double ix0 = 2, iy0 = 2, ix1 = 5, iy1 = 4;  // the rectangular island
    Vec2 c{8.5, 6};                             // the circular island
    double r = 1.5;
    std::vector<CurvePath> loops() const {
        // The islands run clockwise and counter-clockwise: only their nesting counts.
        return {rect(x0, y0, x1, y1), curve_path_reverse(rect(ix0, iy0, ix1, iy1)), circle(c, r)};
    }
};

// Where a segment of the plane leaves the inside of an axis-aligned rectangle: the length of its
// part strictly inside (Liang-Barsky clipping).
double length_inside(Vec2 a, Vec2 b, double x0, double y0, double x1, double y1) {
    double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
    // For each side, p is how fast the segment moves towards it and q how far the start lies
    // inside it. A negative p means entering through that side, which raises t0; a positive one
    // means leaving, which lowers t1. From (0,3) to (12,3) through the rectangular island, t runs
    // from 2/12 to 5/12, giving a length of 3.
    for (auto [p, q] : {std::pair{-dx, a.x - x0}, {dx, x1 - a.x}, {-dy, a.y - y0}, {dy, y1 - a.y}}) {
        // The segment is parallel to this side, so there is no crossing to divide by. On or beyond
        // the side nothing is strictly inside, so a segment along an island's edge counts as
        // length 0.
        if (p == 0) {
            if (q <= 0) return 0;
            continue;
        }
        double t = q / p;
        if (p < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    return t1 > t0 ? (t1 - t0) * std::hypot(dx, dy) : 0;
}

double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    // Clamping keeps the nearest point between the ends when the foot of the perpendicular falls
    // outside. A segment of no length would divide by zero and is treated as the point a.
    double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

double distance_to_boundary(const std::vector<CurvePath>& loops, Vec2 p) {
    double best = std::numeric_limits<double>::infinity();
    for (const auto& loop : loops)
        for (const auto& c : loop.pieces) best = std::min(best, distance_to(c, p));
    return best;
}

// The segments the room's hatch must have, counted line by line from the lines' distances to
// the origin: one inside the room, and one more for each island the line passes through.
std::size_t expected_count(const Room& room, const std::vector<double>& angles_deg, double spacing) {
    // Relies on the lines of a family passing through the origin, so that line k lies at k times
    // the spacing across. It must therefore be used with a hatch placed at (0,0), as the caller
    // does.
    std::size_t n = 0;
    for (double a : angles_deg) {
        Vec2 v{-std::sin(a * kDeg), std::cos(a * kDeg)};  // across the lines
        auto across = [&](Vec2 p) { return p.x * v.x + p.y * v.y; };
        // Whether the line through the rectangle's corners at `w` crosses it.
        auto crosses = [&](double w, double x0, double y0, double x1, double y1) {
            double lo = INFINITY, hi = -INFINITY;
            for (Vec2 c : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x1, y1}, Vec2{x0, y1}})
                lo = std::min(lo, across(c)), hi = std::max(hi, across(c));
            // A line along a wall or through a mere corner has no length inside, so the limits are
            // left out with a small margin for rounding. NET at scale 6 has such lines at y = 0
            // and y = 9.
            return w > lo + 1e-9 && w < hi - 1e-9;
        };
        // At the smallest spacing used, 0.125, the range reaches 125 to either side, well past the
        // room's diagonal of 15. A much finer spacing would need a wider range.
        for (int k = -1000; k <= 1000; ++k) {
            double w = k * spacing;
            if (!crosses(w, room.x0, room.y0, room.x1, room.y1)) continue;
            ++n;
            if (crosses(w, room.ix0, room.iy0, room.ix1, room.iy1)) ++n;
            // A line that just touches the circle is not split. NET at scale 6 has one at y = 4.5,
            // exactly 1.5 below the centre, and it must remain a single segment.
            if (std::fabs(across(room.c) - w) < room.r - 1e-9) ++n;
        }
    }
    return n;
}

TEST(GeomHatch, RoomWithIslandsIsHatchedInsideOnly) {
    struct Case {
        const char* pattern;
        double scale, angle_deg;
        std::vector<double> line_angles;  // of the pattern's families after turning
        // The family's own spacing times the scale: ANSI31 has 0.125 at scale 1, so 0.375 at scale
        // 3. The angle of the placement adds to the pattern's, as 45 + 15 = 60.
        double spacing;                   // between the lines of each family
    } cases[] = {
        {"ANSI31", 2, 0, {45}, 0.25},
        {"ANSI31", 1, 0, {45}, 0.125},
        {"ANSI31", 3, 15, {60}, 0.375},
        {"LINE", 4, 30, {30}, 0.5},
        {"NET", 6, 0, {0, 90}, 0.75},
        {"ANSI37", 2, 0, {45, 135}, 0.25},
    };
    Room room;
    std::vector<CurvePath> loops = room.loops();
    for (const auto& c : cases) {
        std::string what =
            std::string(c.pattern) + " at " + std::to_string(c.scale) + ", " + std::to_string(c.angle_deg);
        HatchLines h = geom_hatch_lines(host_pattern(c.pattern), {c.scale, c.angle_deg * kDeg, {0, 0}}, loops);
        ASSERT_EQ(h.status, HatchStatus::Ok) << what;
        EXPECT_EQ(h.segments.size(), expected_count(room, c.line_angles, c.spacing)) << what;
        for (const auto& s : h.segments) {
            EXPECT_LT(distance_to_boundary(loops, s.a), 1e-7) << what;
            EXPECT_LT(distance_to_boundary(loops, s.b), 1e-7) << what;
            Vec2 mid{(s.a.x + s.b.x) / 2, (s.a.y + s.b.y) / 2};
            // Both ends lie on the boundary, where inside and outside cannot be told apart, so the
            // middle is tested. That alone could miss a segment running through an island away
            // from its middle, which the length checks below catch.
            EXPECT_EQ(curve_point_in_loops(loops, mid), LoopSide::Inside) << what;
            // Checked against the room's own shapes: inside the walls, through no island.
            double length = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
            EXPECT_NEAR(length_inside(s.a, s.b, room.x0, room.y0, room.x1, room.y1), length, 1e-9) << what;
            EXPECT_LT(length_inside(s.a, s.b, room.ix0, room.iy0, room.ix1, room.iy1), 1e-9) << what;
            // The margin lets a line touch the circle but not enter it.
            EXPECT_GT(distance_to_segment(room.c, s.a, s.b), room.r - 1e-9) << what;
        }
    }
}

// An expected segment from (x0, y0) to (x1, y1). The direction counts, since start and end are
// compared separately; a dot has both the same.
struct Dash {
    double x0, y0, x1, y1;
};

// Dashes are counted from the family's origin and then clipped, not started afresh at the region's
// edge. With 0.5 drawn and 0.25 left open, dashes begin at 0, 0.75, 1.5 and so on; a region from x
// = 0.1 cuts the first to 0.1 to 0.5 and leaves the second whole. The regions are placed to hold a
// single line of the family, so the expected list is one row of dashes.
TEST(GeomHatch, DashesRunAlongEachLineFromItsOrigin) {
    struct Case {
        const char* what;
        Pattern pattern;
        HatchPlacement at;
        CurvePath region;
        std::vector<Dash> want;
    } cases[] = {
        {"dash and gap from the origin", one_family(0, {0, 0}, 0, 1, {0.5, -0.25}), {}, rect(0.1, 0.5, 3.1, 1.5),
         {{0.1, 1, 0.5, 1}, {0.75, 1, 1.25, 1}, {1.5, 1, 2, 1}, {2.25, 1, 2.75, 1}, {3, 1, 3.1, 1}}},
        {"delta-x moves each line's dashes", one_family(0, {0, 0}, 0.25, 1, {0.5, -0.25}), {}, rect(0.1, 0.5, 3.1, 1.5),
         {{0.25, 1, 0.75, 1}, {1, 1, 1.5, 1}, {1.75, 1, 2.25, 1}, {2.5, 1, 3, 1}}},
        {"the family's own origin", one_family(0, {0.5, 0.5}, 0, 1, {0.5, -0.25}), {}, rect(0.1, 1, 3.1, 2),
         {{0.1, 1.5, 0.25, 1.5},
          {0.5, 1.5, 1, 1.5},
          {1.25, 1.5, 1.75, 1.5},
          {2, 1.5, 2.5, 1.5},
          {2.75, 1.5, 3.1, 1.5}}},
        {"dots", one_family(0, {0, 0}, 0, 1, {0, -0.5}), {}, rect(0.1, 0.5, 1.6, 1.5),
         {{0.5, 1, 0.5, 1}, {1, 1, 1, 1}, {1.5, 1, 1.5, 1}}},
        {"scaled", one_family(0, {0, 0}, 0, 1, {0.5, -0.25}), {2, 0, {}}, rect(0.2, 1, 3.2, 3),
         {{0.2, 2, 1, 2}, {1.5, 2, 2.5, 2}, {3, 2, 3.2, 2}}},
        {"turned a quarter", one_family(0, {0, 0}, 0, 1, {0.5, -0.25}), {1, kPi / 2, {}}, rect(0.5, 0.1, 1.5, 3.1),
         {{1, 0.1, 1, 0.5}, {1, 0.75, 1, 1.25}, {1, 1.5, 1, 2}, {1, 2.25, 1, 2.75}, {1, 3, 1, 3.1}}},
        {"at the hatch origin", one_family(0, {0, 0}, 0, 1, {0.5, -0.25}), {1, 0, {10, 20}},
         rect(10.1, 20.5, 11.1, 21.5),
         {{10.1, 21, 10.5, 21}, {10.75, 21, 11.1, 21}}},
        {"gaps only draw nothing", one_family(0, {0, 0}, 0, 1, {-0.5}), {}, rect(0.1, 0.5, 3.1, 1.5), {}},
    };
    for (const auto& c : cases) {
        HatchLines h = geom_hatch_lines(c.pattern, c.at, {c.region});
        ASSERT_EQ(h.status, HatchStatus::Ok) << c.what;
        // The sizes must agree before the loop indexes both lists. Segments are then compared by
        // position, so their order along the line is part of what is checked.
        ASSERT_EQ(h.segments.size(), c.want.size()) << c.what;
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_TRUE(near(h.segments[i].a, {c.want[i].x0, c.want[i].y0})) << c.what << " dash " << i;
            EXPECT_TRUE(near(h.segments[i].b, {c.want[i].x1, c.want[i].y1})) << c.what << " dash " << i;
        }
    }
}

TEST(GeomHatch, DashedFamilyOfAHostPatternKeepsItsLengths) {
    // ANSI38: continuous lines at 45 degrees and dashes of .125 with gaps of .25 at 135.
    const double scale = 4, dash = 0.125 * scale, gap = 0.25 * scale;
    std::vector<CurvePath> loops = {rect(0, 0, 20, 15)};
    HatchLines h = geom_hatch_lines(host_pattern("ANSI38"), {scale, 0, {}}, loops);
    ASSERT_EQ(h.status, HatchStatus::Ok);
    std::size_t whole = 0, cut = 0;
    const HatchSegment* prev = nullptr;
    for (const auto& s : h.segments) {
        Vec2 d{s.b.x - s.a.x, s.b.y - s.a.y};
        double len = std::hypot(d.x, d.y);
        // Lines at 45 degrees rise to the right, whereas the dashes at 135 run to the left with a
        // negative d.x. Skipping here also leaves prev alone, so it keeps pointing at the last
        // dash.
        if (d.x > 0 && d.y > 0) continue;  // the continuous family
        EXPECT_NEAR(std::atan2(d.y, d.x), 135 * kDeg, 1e-9);
        // A dash with an end on the wall may have been shortened there, so it has just an upper
        // limit on its length; one clear of the walls must have the full 0.5.
        bool clipped = distance_to_boundary(loops, s.a) < 1e-9 || distance_to_boundary(loops, s.b) < 1e-9;
        if (clipped) {
            EXPECT_LE(len, dash + 1e-9);
            ++cut;
        } else {
            EXPECT_NEAR(len, dash, 1e-9);
            ++whole;
        }
        // The next dash of the same line starts one gap further on.
        if (prev && std::fabs((s.a.x + s.a.y) - (prev->a.x + prev->a.y)) < 1e-9) {
            // Along a line at 135 degrees x + y stays constant, which is how two dashes are known
            // to share a line. The gap holds for clipped dashes too, because the ends facing each
            // other across it are uncut.
            EXPECT_NEAR(std::hypot(s.a.x - prev->b.x, s.a.y - prev->b.y), gap, 1e-9);
        }
        prev = &s;
    }
    // Makes sure that both branches above were reached; an empty hatch would otherwise pass the
    // loop without a single check.
    EXPECT_GT(whole, 100u);
    EXPECT_GT(cut, 0u);
}

TEST(GeomHatch, BulgedBoundaries) {
    const double r3 = std::sqrt(3.0);
    // A bulge belongs to the piece that starts at its vertex, and a size of 1 is a half circle,
    // counter-clockwise when positive. Both regions therefore contain the arc of radius 2 around
    // (2,0), whose half width at height y is the root of 4 - y^2: at y = 1 that is r3. In the
    // square, the line at y = 2 meets the arc in one point and must not be split there.
    struct Case {
        const char* what;
        CurvePath region;
        std::vector<Dash> want;  // LINE at scale 4: y = 0.5 apart
    } cases[] = {
        // A half disc above its diameter: the line along the diameter and the one touching the
        // top are left out.
        {"half disc", curve_path_from_bulges({{0, 0}, {4, 0}}, {0, 1}, true),
         {{2 - std::sqrt(4 - 0.25), 0.5, 2 + std::sqrt(4 - 0.25), 0.5},
          {2 - r3, 1, 2 + r3, 1},
          {2 - std::sqrt(4 - 2.25), 1.5, 2 + std::sqrt(4 - 2.25), 1.5}}},
        // A square whose bottom bulges into it: the line touching the bulge's top is one segment.
        {"square with a bulge into it", curve_path_from_bulges({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {-1, 0, 0, 0}, true),
         {{0, 0.5, 2 - std::sqrt(4 - 0.25), 0.5},
          {2 + std::sqrt(4 - 0.25), 0.5, 4, 0.5},
          {0, 1, 2 - r3, 1},
          {2 + r3, 1, 4, 1},
          {0, 1.5, 2 - std::sqrt(4 - 2.25), 1.5},
          {2 + std::sqrt(4 - 2.25), 1.5, 4, 1.5},
          {0, 2, 4, 2},
          {0, 2.5, 4, 2.5},
          {0, 3, 4, 3},
          {0, 3.5, 4, 3.5}}},
    };
    for (const auto& c : cases) {
        HatchLines h = geom_hatch_lines(host_pattern("LINE"), {4, 0, {}}, {c.region});
        ASSERT_EQ(h.status, HatchStatus::Ok) << c.what;
        ASSERT_EQ(h.segments.size(), c.want.size()) << c.what;
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            EXPECT_TRUE(near(h.segments[i].a, {c.want[i].x0, c.want[i].y0}, 1e-7)) << c.what << " segment " << i;
            EXPECT_TRUE(near(h.segments[i].b, {c.want[i].x1, c.want[i].y1}, 1e-7)) << c.what << " segment " << i;
        }
    }
}

TEST(GeomHatch, NestedIslandsByTheEvenOddRule) {
    // Lines y = 0.5, 1.5 .. 9.5 through a room, an island and an island in the island.
    std::vector<CurvePath> loops = {rect(0, 0, 10, 10), rect(2, 2, 8, 8), rect(4, 4, 6, 6)};
    // Scale 8 makes the spacing 8 * 0.125 = 1, and the hatch origin lifts the lines by a half so
    // that none falls on an edge of the squares.
    HatchLines h = geom_hatch_lines(host_pattern("LINE"), {8, 0, {0, 0.5}}, loops);
    ASSERT_EQ(h.status, HatchStatus::Ok);
    std::vector<int> per_line(10, 0);
    for (const auto& s : h.segments) {
        ASSERT_NEAR(s.a.y, s.b.y, 1e-12);
        // The cast drops the half: y = 0.5 counts in slot 0 and y = 9.5 in slot 9.
        ++per_line[static_cast<int>(s.a.y)];
    }
    // A line at y = 2.5 is drawn from 0 to 2 and from 8 to 10. At y = 4.5 it also crosses the
    // innermost square, which is hatched again, and gets a third piece from 4 to 6.
    EXPECT_EQ(per_line, (std::vector<int>{1, 1, 2, 2, 3, 3, 2, 2, 1, 1}));
    double length = 0;
    for (const auto& s : h.segments) length += s.b.x - s.a.x;
    // Four lines run the full 10, four keep 2 + 2 and two keep 2 + 2 + 2, together 68.
    EXPECT_NEAR(length, 4 * 10 + 4 * 4 + 2 * 6, 1e-9);
}

TEST(GeomHatch, UserDefinedPattern) {
    struct Case {
        const char* what;
        double spacing, angle;
        bool cross;
        std::size_t count;
        double length;  // of all segments
    } cases[] = {
        {"single", 1, 0, false, 4, 16},
        {"double", 1, 0, true, 8, 32},
        {"single turned a quarter", 1, kPi / 2, false, 4, 16},
        {"half spacing, double", 0.5, 0, true, 16, 64},  // at 0.5 .. 4 each way
    };
    for (const auto& c : cases) {
        Pattern u = geom_hatch_user_pattern(c.spacing, c.cross);
        EXPECT_EQ(u.name, "_U");
        HatchLines h = geom_hatch_lines(u, {1, c.angle, {}}, {rect(0.25, 0.25, 4.25, 4.25)});
        ASSERT_EQ(h.status, HatchStatus::Ok) << c.what;
        EXPECT_EQ(h.segments.size(), c.count) << c.what;
        double total = 0;
        for (const auto& s : h.segments) total += std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
        EXPECT_NEAR(total, c.length, 1e-9) << c.what;
    }
}

// Density covers dashes as well as lines. LINE at scale 0.01 has a spacing of 0.00125, so 80,000
// lines in a room of 100, and is accepted. A line with a dash period of 0.0002 would hold 500,000
// dashes and is refused although the lines are 50 apart. Dots without gaps have a period of zero,
// which would make no progress along the line.
TEST(GeomHatch, RefusesWhatCannotBeHatched) {
    std::vector<CurvePath> room = {rect(0, 0, 100, 100)};
    struct Case {
        const char* what;
        Pattern pattern;
        HatchPlacement at;
        HatchStatus status;
    } cases[] = {
        {"spacing tiny against the room", host_pattern("ANSI31"), {1e-4, 0, {}}, HatchStatus::TooDense},
        {"dashes tiny against the room", one_family(0, {0, 0}, 0, 50, {1e-4, -1e-4}), {}, HatchStatus::TooDense},
        {"dots without gaps", one_family(0, {0, 0}, 0, 1, {0, 0}), {}, HatchStatus::TooDense},
        {"scale zero", host_pattern("ANSI31"), {0, 0, {}}, HatchStatus::BadInput},
        {"scale negative", host_pattern("ANSI31"), {-1, 0, {}}, HatchStatus::BadInput},
        {"angle not a number", host_pattern("ANSI31"), {1, std::nan(""), {}}, HatchStatus::BadInput},
        {"just within the limit", host_pattern("LINE"), {0.01, 0, {}}, HatchStatus::Ok},  // 80,000 lines
    };
    for (const auto& c : cases) {
        HatchLines h = geom_hatch_lines(c.pattern, c.at, room);
        EXPECT_EQ(h.status, c.status) << c.what;
        // A refusal must come without partial output, so a caller finds no segments from an
        // unfinished hatch.
        if (c.status != HatchStatus::Ok) {
            EXPECT_TRUE(h.segments.empty()) << c.what;
        }
    }
    EXPECT_TRUE(geom_hatch_lines(host_pattern("ANSI31"), {}, {}).segments.empty());
}

double trapezoid_area(const HatchSolid& s) {
    const auto& p = s.corners;
    // The mean of the lower and upper widths times the height. Corners 0 and 1 are the lower edge
    // and 2 and 3 the upper one, both from left to right, so this is not the order of a walk
    // around the outline. A triangle has one edge of width zero.
    return ((p[1].x - p[0].x) + (p[3].x - p[2].x)) / 2 * (p[2].y - p[0].y);
}

TEST(GeomHatch, SolidFillCoversTheRegionOnce) {
    // An inscribed polygon of n equal chords has the area n/2 r^2 sin(2 pi / n).
    auto chords = [](int n, double r) { return n / 2.0 * r * r * std::sin(2 * kPi / n); };
    Room room;
    struct Case {
        const char* what;
        std::vector<CurvePath> loops;
        // Worked out by the even-odd rule. The two overlapping squares share an area of 4 that
        // stays empty: 16 + 16 - 2 * 4 = 24. The room is 108 less the 6 of its rectangular island
        // and the circle taken as 72 chords; the half disc is half of such a polygon.
        double area;
        bool straight;  // every piece a line, so that the pieces lie in the exact region
    } cases[] = {
        {"rectangle", {rect(0, 0, 4, 3)}, 12, true},
        {"triangle", {polygon({{0, 0}, {4, 0}, {1, 3}})}, 6, true},
        {"room with islands", room.loops(), 108 - 6 - chords(72, 1.5), false},
        {"half disc of a bulge", {curve_path_from_bulges({{0, 0}, {4, 0}}, {0, 1}, true)}, chords(72, 2) / 2, false},
        {"crossing itself", {polygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}})}, 2, true},
        {"island across the outline", {rect(0, 0, 4, 4), rect(2, 2, 6, 6)}, 24, true},
        {"turned square", {polygon({{2, 0}, {4, 2}, {2, 4}, {0, 2}})}, 8, true},
    };
    for (const auto& c : cases) {
        HatchFill f = geom_hatch_solid(c.loops);
        ASSERT_EQ(f.status, HatchStatus::Ok) << c.what;
        double area = 0;
        for (const auto& s : f.solids) {
            const auto& p = s.corners;
            EXPECT_EQ(p[0].y, p[1].y) << c.what;
            EXPECT_EQ(p[2].y, p[3].y) << c.what;
            EXPECT_LE(p[0].x, p[1].x + 1e-12) << c.what;
            EXPECT_LE(p[2].x, p[3].x + 1e-12) << c.what;
            // Requires a real height, so that slivers without area are not put out as solids.
            EXPECT_LT(p[0].y, p[2].y) << c.what;
            area += trapezoid_area(s);
            // Near an arc the pieces follow its chords, and those of the circular island cut into
            // the space between chord and arc. A thin piece there could have its middle in the
            // island, so this check is kept to straight outlines.
            if (c.straight) {
                Vec2 mid{(p[0].x + p[1].x + p[2].x + p[3].x) / 4, (p[0].y + p[2].y) / 2};
                EXPECT_EQ(curve_point_in_loops(c.loops, mid), LoopSide::Inside) << c.what;
            }
        }
        // The sum exposes mistakes the checks on single pieces cannot see: a gap makes it too
        // small, and two pieces over the same ground make it too large.
        EXPECT_NEAR(area, c.area, 1e-9) << c.what;
    }
    EXPECT_TRUE(geom_hatch_solid({}).solids.empty());
}

}  // namespace
