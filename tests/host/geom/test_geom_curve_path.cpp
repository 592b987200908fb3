// Polylines as paths of pieces: bulges both ways, lengths, splitting, joining end to end and
// crossings with other paths.
#include "host/geom/geom_curve_loop.h"
#include "host/geom/geom_curve_path.h"

#include "test_geom_curve_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace planx::geom;
using namespace planx::geom::curve_testing;

namespace {

// A position on a path is the piece's index plus the fraction along that piece. On this square 0
// to 1 is the bottom, 1 to 2 the right side, 2 to 3 the top and 3 to 4 the left side.
const std::vector<Vec2> kSquare = {{0, 0}, {2, 0}, {2, 2}, {0, 2}};

// Each row is turned into a path and back again, so both conversions have to agree on which bulge
// belongs to which vertex.
TEST(GeomCurvePath, BulgesBothWays) {
    struct Case {
        const char* what;
        std::vector<Vec2> pts;
        std::vector<double> bulges;
        bool closed;
        // A closed path has one piece for each vertex and an open one has one fewer. The repeated
        // vertex still gets a piece, of length zero, so that later bulges keep their index.
        std::size_t pieces;
        double length;
    } cases[] = {
        {"open lines", {{0, 0}, {3, 0}, {3, 4}}, {}, false, 2, 7},
        {"closed square", kSquare, {0, 0, 0, 0}, true, 4, 8},
        {"square with a half circle for its top", kSquare, {0, 0, 1, 0}, true, 4, 6 + kPi},
        {"two half circles make a circle", {{0, 0}, {2, 0}}, {1, 1}, true, 2, 2 * kPi},
        {"a repeated vertex keeps its place", {{0, 0}, {1, 0}, {1, 0}, {1, 1}}, {0, 0, 0}, false, 3, 2},
        {"a single vertex is no path", {{1, 1}}, {}, true, 0, 0},
    };
    for (const auto& c : cases) {
        CurvePath path = curve_path_from_bulges(c.pts, c.bulges, c.closed);
        ASSERT_EQ(path.pieces.size(), c.pieces) << c.what;
        EXPECT_NEAR(curve_path_length(path), c.length, 1e-12) << c.what;
        std::vector<Vec2> pts;
        std::vector<double> bulges;
        ASSERT_TRUE(curve_path_to_bulges(path, pts, bulges)) << c.what;
        // The single vertex makes no pieces, so the path has nothing from which to give that
        // vertex back. The conversion must still succeed, but its output is not compared.
        if (c.pieces == 0) continue;
        ASSERT_EQ(pts.size(), c.pts.size()) << c.what;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            EXPECT_TRUE(near(pts[i], c.pts[i], 1e-12)) << c.what << " " << i;
            // A bulge list may be shorter than the vertex list, and the sides without an entry are
            // straight. The first row passes none at all and expects three zeros back.
            double want = i < c.bulges.size() ? c.bulges[i] : 0;
            EXPECT_NEAR(bulges[i], want, 1e-12) << c.what << " " << i;
        }
    }
    CurvePath with_circle;
    with_circle.pieces = {curve_circle({0, 0}, 1)};
    std::vector<Vec2> pts;
    std::vector<double> bulges;
    // A bulge is the tangent of a quarter of the sweep, which has no finite value for a full turn.
    // A whole circle held as one piece therefore can't be written as a vertex and a bulge, and the
    // conversion has to report failure.
    EXPECT_FALSE(curve_path_to_bulges(with_circle, pts, bulges));
}

TEST(GeomCurvePath, PointsExtentsAndNearestAlongThePath) {
    CurvePath path = curve_path_from_bulges(kSquare, {0, 0, 1, 0}, true);  // the top bulges up to y = 3
    EXPECT_TRUE(near(curve_path_point(path, 0.5), {1, 0}));
    // The top runs from (2, 2) to (0, 2) as a half circle about (1, 2) with radius 1. Halfway
    // along piece 2 is its highest point, (1, 3).
    EXPECT_TRUE(near(curve_path_point(path, 2.5), {1, 3}));
    EXPECT_TRUE(near(curve_path_point(path, 4.5), {1, 0}));  // round again
    EXPECT_TRUE(near(curve_path_end(path), {0, 0}));
    Rect r = curve_path_extents(path);
    EXPECT_NEAR(r.x0, 0, 1e-12);
    // The vertices reach only y = 2, so the extents have to take in the arc's own highest point.
    EXPECT_NEAR(r.y1, 3, 1e-12);
    EXPECT_NEAR(curve_path_closest(path, {1, 5}), 2.5, 1e-12);
    // The nearest point to (-1, 1) is (0, 1), halfway down the left side, which is piece 3.
    EXPECT_NEAR(curve_path_closest(path, {-1, 1}), 3.5, 1e-12);
}

// Cuts inside an open path give one part more than there are cuts. On a closed path they give as
// many parts as cuts, because the last part runs on through the path's start to the first cut. A
// cut at an open path's end adds no empty part, and a closed path without cuts comes back as one
// part.
TEST(GeomCurvePath, SplitPartsAddUpAndRunOn) {
    struct Case {
        const char* what;
        CurvePath path;
        std::vector<double> cuts;
        std::vector<double> lengths;
        std::vector<Vec2> starts;
    } cases[] = {
        {"open, inside a piece and at a vertex", curve_path_from_bulges({{0, 0}, {4, 0}, {4, 3}}, {}, false),
         {0.5, 1.0}, {2, 2, 3}, {{0, 0}, {2, 0}, {4, 0}}},
        {"open, at its ends", curve_path_from_bulges({{0, 0}, {4, 0}, {4, 3}}, {}, false), {0, 2}, {7}, {{0, 0}}},
        {"closed, twice", polygon(kSquare), {0.5, 2.5}, {4, 4}, {{1, 0}, {1, 2}}},
        {"closed, once: opened there", polygon(kSquare), {1.5}, {8}, {{2, 1}}},
        {"closed, at its start", polygon(kSquare), {4.0}, {8}, {{0, 0}}},
        {"closed, uncut", polygon(kSquare), {}, {8}, {{0, 0}}},
        {"a circle in a path", CurvePath{{curve_circle({0, 0}, 1)}, true}, {0.25, 0.75}, {kPi, kPi}, {{0, 1}, {0, -1}}},
    };
    for (const auto& c : cases) {
        std::vector<CurvePath> parts = curve_path_split(c.path, c.cuts);
        // Stops here on a wrong count, because the loop below uses the same index for the parts
        // and for the expected lists.
        ASSERT_EQ(parts.size(), c.lengths.size()) << c.what;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_NEAR(curve_path_length(parts[i]), c.lengths[i], 1e-12) << c.what << " " << i;
            EXPECT_TRUE(near(curve_path_start(parts[i]), c.starts[i])) << c.what << " " << i;
            Vec2 next = i + 1 < parts.size() ? curve_path_start(parts[i + 1]) : curve_path_start(parts[0]);
            // The last part has to meet the first one only when the path was closed. An open
            // path's last part ends at the path's own end.
            if (i + 1 < parts.size() || c.path.closed) {
                EXPECT_TRUE(near(curve_path_end(parts[i]), next)) << c.what << " " << i;
            }
        }
    }
}

TEST(GeomCurvePath, SplitThenJoinGivesTheOriginal) {
    // Four pieces: a line, two arcs bending opposite ways and a line. An arc that was turned round
    // without changing the sign of its sweep would show up in the area below.
    CurvePath path = curve_path_from_bulges({{0, 0}, {3, 0}, {3, 2}, {5, 4}, {6, 1}}, {0, 0.4, -1, 0}, false);
    // Three cuts fall inside pieces and 2.0 falls on a vertex, so both ways of dividing a path are
    // joined up again.
    std::vector<CurvePath> parts = curve_path_split(path, {0.3, 1.5, 2.0, 3.8});
    ASSERT_EQ(parts.size(), 5u);
    // Joined from the middle, the others in a muddled order and some turned round.
    std::vector<CurvePath> others = {curve_path_reverse(parts[4]), parts[0], curve_path_reverse(parts[1]), parts[3]};
    std::vector<std::size_t> used;
    CurvePath joined = curve_join(parts[2], others, 1e-9, used);
    EXPECT_EQ(used.size(), 4u);
    // The chain keeps the direction of the part it grew from, and parts[2] was not turned round.
    // The joined path therefore starts and ends where the original does, not the other way about.
    EXPECT_TRUE(near(curve_path_start(joined), curve_path_start(path)));
    EXPECT_TRUE(near(curve_path_end(joined), curve_path_end(path)));
    EXPECT_NEAR(curve_path_length(joined), curve_path_length(path), 1e-12);
    // An open path is closed by a straight line for its area, so equal areas show that the arcs
    // still bend to the same sides, which equal lengths would not.
    EXPECT_NEAR(curve_loop_area(joined), curve_loop_area(path), 1e-12);
    for (double s = 0; s <= 1; s += 0.05) {
        Vec2 p = curve_path_point(joined, s * static_cast<double>(joined.pieces.size()));
        // The cuts leave the joined path with more pieces than the original, so the same position
        // number means different places on the two. Each sample is compared with the nearest point
        // of the original instead.
        Vec2 q = curve_path_point(path, curve_path_closest(path, p));
        EXPECT_TRUE(near(p, q, 1e-9)) << s;
    }
}

TEST(GeomCurvePath, JoinMatchesEndsAndTurnsPiecesRound) {
    auto line = [](Vec2 a, Vec2 b) { return CurvePath{{curve_line(a, b)}, false}; };
    std::vector<CurvePath> others = {
        line({5, 5}, {6, 6}),                 // 0: touches nothing
        line({2, 0}, {1, 0}),                 // 1: meets the end, turned round
        line({0, 1}, {0, 0}),                 // 2: meets the start
        CurvePath{{curve_circle({3, 0}, 1)}, true},  // 3: closed, never joined
        line({2, 1e-10}, {2, 1}),             // 4: meets the new end within the tolerance
    };
    std::vector<std::size_t> used;
    CurvePath joined = curve_join(line({0, 0}, {1, 0}), others, 1e-9, used);
    // The entries are indices into others, so a caller can tell which paths were taken up. Paths 0
    // and 3 must be absent: one is out of reach and the other is closed.
    EXPECT_EQ(used, (std::vector<std::size_t>{1, 2, 4}));
    ASSERT_EQ(joined.pieces.size(), 4u);
    EXPECT_TRUE(near(curve_path_start(joined), {0, 1}));
    // The pieces now run path 2, the starting line, path 1 and path 4. Path 1 was given from (2,
    // 0) to (1, 0), so a start at (1, 0) shows that it was turned round.
    EXPECT_TRUE(near(curve_start(joined.pieces[2]), {1, 0}));
    EXPECT_TRUE(near(curve_path_end(joined), {2, 1}));
    // A chain whose ends have met takes nothing more.
    CurvePath ring = curve_join(line({0, 0}, {1, 0}), {line({1, 0}, {0, 1}), line({0, 1}, {0, 0}), line({0, 0}, {-1, -1})},
                                1e-9, used);
    // The same list served the call before, so this also checks that curve_join replaces its
    // contents and does not add to them. The third line touches (0, 0) but comes after the ring
    // has closed.
    EXPECT_EQ(used, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(ring.pieces.size(), 3u);
}

TEST(GeomCurvePath, CrossingsOfPathsCountAVertexOnce) {
    struct Case {
        const char* what;
        CurvePath a, b;
        // In order along the first path, not the second. The line from (-1, 1) reaches (0, 1)
        // first, but the square comes to (2, 1) at 1.5 and to (0, 1) at 3.5.
        std::vector<Vec2> points;
    } cases[] = {
        {"line through a square", polygon(kSquare), CurvePath{{curve_line({-1, 1}, {3, 1})}}, {{2, 1}, {0, 1}}},
        {"diagonal through two corners", polygon(kSquare), CurvePath{{curve_line({-1, -1}, {3, 3})}}, {{0, 0}, {2, 2}}},
        {"square and a circle round its centre", polygon(kSquare), CurvePath{{curve_circle({1, 1}, std::sqrt(2.0))}},
         {{0, 0}, {2, 0}, {2, 2}, {0, 2}}},
        {"two squares overlapping", polygon(kSquare), polygon({{1, 1}, {3, 1}, {3, 3}, {1, 3}}), {{2, 1}, {1, 2}}},
    };
    for (const auto& c : cases) {
        CurveMeeting m = curve_path_intersect(c.a, c.b);
        ASSERT_EQ(m.points.size(), c.points.size()) << c.what;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_TRUE(near(m.points[i].p, c.points[i])) << c.what << " " << i;
            // The two positions of a meeting belong to different paths, t to the first and u to
            // the second. Both must lead back to the same point, which would fail if they were
            // swapped or lacked the piece index.
            EXPECT_TRUE(near(curve_path_point(c.a, m.points[i].t), c.points[i])) << c.what << " " << i;
            EXPECT_TRUE(near(curve_path_point(c.b, m.points[i].u), c.points[i])) << c.what << " " << i;
        }
    }
    // Squares sharing an edge share it as a part.
    CurveMeeting side = curve_path_intersect(polygon(kSquare), polygon({{2, 0}, {4, 0}, {4, 2}, {2, 2}}));
    // The shared edge is piece 1 of the first square, hence 1 to 2 below, while the second square
    // runs along it the other way. Its two ends are corners of both squares, yet they must not be
    // listed as separate points too.
    ASSERT_EQ(side.overlaps.size(), 1u);
    EXPECT_NEAR(side.overlaps[0].t0, 1, 1e-12);
    EXPECT_NEAR(side.overlaps[0].t1, 2, 1e-12);
    EXPECT_TRUE(side.points.empty());
}

}  // namespace
