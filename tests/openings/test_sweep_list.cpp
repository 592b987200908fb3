// Flattening sweep lists: arcs into chords of at most 2 pi / n, the flags the added points get,
// and the ECS-to-UCS conversion of a list.
#include "core/owned.h"
#include "openings/sweep/sweep_mesh.h"
#include "openings/test_sweep_fixture.h"
#include "support/test_host.h"

#include <cmath>
#include <numbers>

namespace {

using namespace sweep_test;

constexpr double pi = std::numbers::pi;
const double t25 = std::tan(25 * pi / 180);  // the bulge of 100 degrees

using FlattenTest = SweepTest;

struct FlattenCase {
    const char* name;
    int flags;
    std::vector<node> in;
    int n, b;
    std::vector<node> want;  // every output point (bulges are always 0)
};

// Chord (0,0)-(10,0) of 100 degrees: radius 6.527036447, centre (5, +-4.195498155); the points
// lie at 16.667-degree steps from the start, the middle one on the axis x = 5.
const double r100 = 6.527036447, c100 = 4.195498155;
pt on100(double sign, int i) {
    const double a = (sign > 0 ? 220.0 : 140.0) + sign * i * 100.0 / 6;
    return {5 + r100 * std::cos(a * pi / 180), sign * c100 + r100 * std::sin(a * pi / 180), 0};
}
std::vector<node> hundred(double sign, int first_start, int b, int last_start, int last_end) {
    std::vector<node> v = {{0, 0, 0, 0, first_start, b}};
    for (int i = 1; i <= 5; ++i) {
        const pt p = on100(sign, i);
        v.push_back({p.x, p.y, p.z, 0, b, b});
    }
    v.push_back({10, 0, 0, 0, last_start, last_end});
    return v;
}

const FlattenCase flatten_cases[] = {
    {"hundred_degrees_in_six", 0, {{0, 0, 0, t25}, {10, 0, 0}}, 24, 0, hundred(1, 0, 0, 0, 0)},
    {"clockwise", 0, {{0, 0, 0, -t25}, {10, 0, 0}}, 24, 0, hundred(-1, 0, 0, 0, 0)},
    // 100 / 72 truncates to one chord.
    {"one_chord", 0, {{0, 0, 0, t25}, {10, 0, 0}}, 5, 1, {{0, 0, 0, 0, 0, 1}, {10, 0, 0}}},
    // Suppressed: the open list's first point keeps its start section; the end point its own flags.
    {"suppressed_open", 0, {{0, 0, 0, t25}, {10, 0, 0, 0, 0, 1}}, 24, 1, hundred(1, 0, 1, 0, 1)},
    {"suppressed_closed", 1, {{0, 0, 0, t25}, {10, 0, 0}}, 24, 1, hundred(1, 1, 1, 0, 0)},
    {"half_circle_in_two", 0, {{0, 0, 0, 1}, {2, 0, 0}}, 4, 0, {{0, 0, 0}, {1, -1, 0}, {2, 0, 0}}},
    // An arc on the second point: its start gets b in both flags.
    {"second_point",
     0,
     {{-5, 0, 0, 0, 0, 1}, {0, 0, 0, 1}, {2, 0, 0}},
     4,
     1,
     {{-5, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 1, 1}, {1, -1, 0, 0, 1, 1}, {2, 0, 0}}},
    // No arc: a bulge on the last point, one within the tolerance, one on a segment of no length.
    {"bulge_on_last", 0, {{0, 0, 0}, {2, 0, 0, 1}}, 24, 1, {{0, 0, 0}, {2, 0, 0}}},
    {"tiny_bulge", 0, {{0, 0, 0, 1e-9}, {2, 0, 0}}, 24, 1, {{0, 0, 0}, {2, 0, 0}}},
    {"zero_length", 0, {{3, 3, 0, 1, 1, 0}, {3, 3, 0}}, 24, 0, {{3, 3, 0, 0, 1, 0}, {3, 3, 0}}},
};

class Flatten : public FlattenTest, public ::testing::WithParamInterface<FlattenCase> {};

TEST_P(Flatten, Points) {
    const FlattenCase& c = GetParam();
    nlist_ptr in{make_list(c.flags, {0, 0, 1}, c.in)};
    nlist_ptr out;
    ASSERT_EQ(sweep_list_flatten(in.get(), slot_of(out), c.n, c.b), 1);
    ASSERT_NE(out.get(), nullptr);
    EXPECT_EQ(out->INT1, 0);
    EXPECT_EQ(out->INT2, c.flags);
    EXPECT_EQ(out->POINT[Z], 1.0);
    const std::vector<node> got = list_nodes(out.get());
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, c.want[i].x, 1e-8) << i;
        EXPECT_NEAR(got[i].y, c.want[i].y, 1e-8) << i;
        EXPECT_NEAR(got[i].z, c.want[i].z, 1e-8) << i;
        EXPECT_EQ(got[i].bulge, 0.0) << i;
        EXPECT_EQ(got[i].hide_start, c.want[i].hide_start) << i;
        EXPECT_EQ(got[i].hide_end, c.want[i].hide_end) << i;
    }
    EXPECT_TRUE(th::alerts().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, Flatten, ::testing::ValuesIn(flatten_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FlattenTest, NoSegmentsPerCircleIsRefused) {
    nlist_ptr in{make_list(0, {0, 0, 1}, {{0, 0, 0, 1}, {2, 0, 0}})};
    nlist* out = nullptr;
    for (int n : {0, -3}) {
        EXPECT_EQ(sweep_list_flatten(in.get(), &out, n, 0), 0) << n;
        EXPECT_EQ(out, nullptr) << n;
    }
}

TEST_F(FlattenTest, AppendsAfterWhatTheOutListHolds) {
    nlist_ptr in{make_list(0, {0, 0, 1}, {{0, 0, 0}, {2, 0, 0}})};
    nlist_ptr out{make_list(0, {0, 0, 1}, {{9, 9, 9}})};
    ASSERT_EQ(sweep_list_flatten(in.get(), slot_of(out), 24, 0), 1);
    EXPECT_EQ(nlist_count(out.get()), 2 + 3);
}

TEST_F(FlattenTest, ListToUcsTakesThePointsOutOfTheEcs) {
    // The ECS of (0,-1,0): X along world X, Y along world Z; the UCS is the world.
    nlist_ptr list{make_list(0, {0, 0, 1}, {{1, 2, 3}, {-4, 5, 0}})};
    const ads_point n = {0, -1, 0};
    ASSERT_EQ(sweep_list_to_ucs(list.get(), n), 1);
    EXPECT_EQ(list->POINT[Y], -1.0);
    const std::vector<node> got = list_nodes(list.get());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0].x, 1, 1e-12);
    EXPECT_NEAR(got[0].y, -3, 1e-12);
    EXPECT_NEAR(got[0].z, 2, 1e-12);
    EXPECT_NEAR(got[1].x, -4, 1e-12);
    EXPECT_NEAR(got[1].y, 0, 1e-12);
    EXPECT_NEAR(got[1].z, 5, 1e-12);
}

}  // namespace
