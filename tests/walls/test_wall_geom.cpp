// Plan geometry of wall lines: a picked point projected onto an unbounded wall line with the
// line's elevation there, where two lines meet, and the elevation of a sloped line.
#include "walls/engine/wall_geom.h"
#include "walls/walls_fixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using namespace walls_test;

class WallGeom : public WallsTest {};

void set(ads_point out, P p) {
    for (int i = 0; i < 3; ++i) out[i] = p[i];
}

struct nea_row {
    const char* name;
    P start, end, picked, expected;
};

TEST_F(WallGeom, PickedPointsProjectOntoTheWallLine) {
    const nea_row rows[] = {
        {"on the line", {0, 0, 0}, {100, 0, 0}, {40, 0, 0}, {40, 0, 0}},
        {"beside the line", {0, 0, 0}, {100, 0, 0}, {40, 25, 7}, {40, 0, 0}},
        {"beyond the end", {0, 0, 0}, {100, 0, 0}, {130, -5, 0}, {130, 0, 0}},
        {"behind the start", {0, 0, 0}, {100, 0, 0}, {-20, 3, 0}, {-20, 0, 0}},
        {"diagonal", {0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {5, 5, 0}},
        // 30 along a rise of 20 over 100 in plan, not over the 3D length.
        {"sloped", {0, 0, 0}, {100, 0, 20}, {30, 4, 0}, {30, 0, 6}},
        {"sloped, behind the start", {0, 0, 10}, {100, 0, 20}, {-50, 0, 0}, {-50, 0, 5}},
        {"sloped, beyond the end", {0, 0, 10}, {100, 0, 20}, {150, 0, 0}, {150, 0, 25}},
    };
    for (const nea_row& r : rows) {
        SCOPED_TRACE(r.name);
        ads_point s, e, p, got;
        set(s, r.start);
        set(e, r.end);
        set(p, r.picked);
        ASSERT_EQ(find_nea_point(s, e, p, got), 1);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], r.expected[i], 1e-9) << i;
    }
    EXPECT_TRUE(alerts().empty());
}

TEST_F(WallGeom, ALineWithoutDirectionHasNoNearestPoint) {
    ads_point s = {5, 5, 0}, e = {5, 5, 10}, p = {1, 1, 0}, got;
    EXPECT_EQ(find_nea_point(s, e, p, got), 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0], "ERROR: They don't intersect in find_nea_point().");
}

struct meet_row {
    const char* name;
    P a1, a2, b1, b2;
    int segments_only;
    int meets;
    P at;
};

TEST_F(WallGeom, WhereLinesMeet) {
    const meet_row rows[] = {
        {"crossing segments", {0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, 1, 1, {5, 0, 0}},
        {"apart as segments", {0, 0, 0}, {10, 0, 0}, {20, -5, 0}, {20, 5, 0}, 1, 0, {}},
        {"meeting when unbounded", {0, 0, 0}, {10, 0, 0}, {20, -5, 0}, {20, 5, 0}, 0, 1, {20, 0, 0}},
        {"touching at an end", {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 8, 0}, 1, 1, {10, 0, 0}},
        {"parallel, overlapping", {0, 0, 0}, {10, 0, 0}, {5, 0, 0}, {15, 0, 0}, 1, 1, {10, 0, 0}},
        {"parallel, reversed", {0, 0, 0}, {10, 0, 0}, {15, 0, 0}, {5, 0, 0}, 1, 1, {10, 0, 0}},
        {"parallel, first inside", {6, 0, 0}, {8, 0, 0}, {0, 0, 0}, {10, 0, 0}, 1, 1, {6, 0, 0}},
        {"parallel, apart", {0, 0, 0}, {10, 0, 0}, {0, 3, 0}, {10, 3, 0}, 0, 0, {}},
        {"collinear, apart", {0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, 0, 0, {}},
        // Directions within the angle tolerance (1e-8) are parallel, however far off they would
        // meet; a little more apart (3e-8, 1e-6 radians) they cross. Slopes of 2^-30, 2^-25 and
        // 2^-20 about the middle of a run of 1024.
        {"within the angle tolerance", {0, 0, 0}, {1024, 0, 0}, {0, 1, 0}, {1024, 1 + 0x1p-20, 0}, 0, 0, {}},
        {"within it, reversed", {0, 0, 0}, {1024, 0, 0}, {1024, 1 + 0x1p-20, 0}, {0, 1, 0}, 0, 0, {}},
        {"three tolerances apart", {0, 0, 0}, {1024, 0, 0}, {0, -0x1p-16, 0}, {1024, 0x1p-16, 0}, 1, 1, {512, 0, 0}},
        {"three apart, reversed", {0, 0, 0}, {1024, 0, 0}, {1024, 0x1p-16, 0}, {0, -0x1p-16, 0}, 1, 1, {512, 0, 0}},
        {"a microradian apart", {0, 0, 0}, {1024, 0, 0}, {0, -0x1p-11, 0}, {1024, 0x1p-11, 0}, 1, 1, {512, 0, 0}},
    };
    for (const meet_row& r : rows) {
        SCOPED_TRACE(r.name);
        ads_point a1, a2, b1, b2, got;
        set(a1, r.a1);
        set(a2, r.a2);
        set(b1, r.b1);
        set(b2, r.b2);
        ASSERT_EQ(lines_intersect(a1, a2, b1, b2, r.segments_only, got), r.meets);
        if (!r.meets) continue;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], r.at[i], 1e-9) << i;
    }
}

TEST_F(WallGeom, ElevationAlongASlope) {
    const struct {
        P start, end, point;
        double z;
    } rows[] = {
        {{0, 0, 0}, {100, 0, 20}, {50, 0, 0}, 10},
        {{0, 0, 0}, {30, 40, 50}, {15, 20, 0}, 25},  // half the plan length of 50
        {{0, 0, 7}, {100, 0, 7}, {40, 0, 0}, 7},
        {{5, 5, 3}, {5, 5, 9}, {9, 9, 0}, 3},  // no plan extent: the start's
    };
    for (const auto& r : rows) {
        ads_point s, e, p;
        set(s, r.start);
        set(e, r.end);
        set(p, r.point);
        double z = -1;
        EXPECT_EQ(elevation_on_line(s, e, p, &z), 1);
        EXPECT_NEAR(z, r.z, 1e-12);
    }
}

}  // namespace
