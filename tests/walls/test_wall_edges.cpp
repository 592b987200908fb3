// The events a crossing wall puts on a component's sides, worked out by hand from the plan, and
// the same events from a state that has cut other walls before (what it keeps from one cut to
// the next must never stand in for a cut that differs).
#include "wall_engine/wall_edges.h"
#include "wall_engine/wall_geom.h"
#include "walls/walls_fixture.h"

#include <gmock/gmock.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

namespace {

using namespace walls_test;

constexpr double pi = 3.14159265358979323846;

// A component as the rows give it: the two ends of its baseline, z included, and half its
// thickness. cut() hands half on as it is to the component and, for mine, to the state's t, so a
// wall 6 thick is written as 3.
struct comp_line {
    P start, end;
    double half;
};

// An event as the rows expect it. dist runs along the component's direction from its middle, so
// with mine from x = 0 to x = 100 it is x - 50: the point at x = 47 has dist -3. ends is 0 where
// the opening begins and 1 where it stops, so a wall met at the start leaves just a 1 and a wall
// met at the end just a 0.
struct event {
    double dist, x, y;
    int ends;
};

// One cut of mine by other, on one side. On the side a wall comes from, its near face bounds the
// opening; on the opposite side its far face does, which may lie past the component's end. The
// slanted wall runs along (0.6, 0.8) with half 5: its left face passes through (96, 3) and meets y
// = 2 at x = 96 - 0.75 = 95.25, while its right face passes through (104, -3) and meets y = -2 at
// 104.75.
struct cut_case {
    const char* name;
    comp_line mine, other;
    // side picks the list cut() returns. flags say where along mine the other wall meets it and
    // from which side; they are handed to the cut as given, not worked out from the two lines, so
    // a row has to keep them in step with its coordinates.
    int side, flags;
    double theta_turn = 0.0;  // added to the baseline's own angle: a state drawn for another wall
    std::vector<event> expected;  // when worked out by hand; empty: cross-checked only
};

// For the diagonal row: at 45 degrees a half thickness of 1 measures 1 * sqrt(2) along the side.
// The diagonal's own line meets y = 2 at x = 52, so the opening runs from 52 - s2 to 52 + s2.
const double s2 = std::sqrt(2.0);

// Mine runs from (0,0) to (100,0), 4 thick unless the row says otherwise: its left side lies at
// y = 2, its right side at y = -2, both measured from x = 50.
const cut_case cut_cases[] = {
    {"a crossing 6 thick at the middle, left",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{50, -50, 0}, {50, 50, 0}, 3},
     SIDE_LEFT,
     WALL_AT_MIDDLE | WALL_AT_LEFT,
     0,
     {{-3, 47, 2, 0}, {3, 53, 2, 1}}},
    {"the same crossing, right",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{50, -50, 0}, {50, 50, 0}, 3},
     SIDE_RIGHT,
     WALL_AT_MIDDLE | WALL_AT_RIGHT,
     0,
     {{-3, 47, -2, 0}, {3, 53, -2, 1}}},
    {"a thinner crossing at the same place",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{50, -50, 0}, {50, 50, 0}, 1},
     SIDE_RIGHT,
     WALL_AT_MIDDLE | WALL_AT_RIGHT,
     0,
     {{-1, 49, -2, 0}, {1, 51, -2, 1}}},
    {"the crossing moved along",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{70, -50, 0}, {70, 50, 0}, 1},
     SIDE_RIGHT,
     WALL_AT_MIDDLE | WALL_AT_RIGHT,
     0,
     {{19, 69, -2, 0}, {21, 71, -2, 1}}},
    {"a thicker component",
     {{0, 0, 0}, {100, 0, 0}, 5},
     {{70, -50, 0}, {70, 50, 0}, 1},
     SIDE_RIGHT,
     WALL_AT_MIDDLE | WALL_AT_RIGHT,
     0,
     {{19, 69, -5, 0}, {21, 71, -5, 1}}},
    {"the component shifted",
     {{0, 10, 0}, {100, 10, 0}, 5},
     {{70, -50, 0}, {70, 50, 0}, 1},
     SIDE_LEFT,
     WALL_AT_MIDDLE | WALL_AT_LEFT,
     0,
     {{19, 69, 15, 0}, {21, 71, 15, 1}}},
    {"a diagonal crossing 2 s2 wide along the side",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{0, -50, 0}, {100, 50, 0}, 1},
     SIDE_LEFT,
     WALL_AT_MIDDLE | WALL_AT_LEFT,
     0,
     {{2 - s2, 52 - s2, 2, 0}, {2 + s2, 52 + s2, 2, 1}}},
    {"a wall meeting the start from the left, its side",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{0, 0, 0}, {0, 50, 0}, 3},
     SIDE_LEFT,
     WALL_AT_START | WALL_AT_LEFT,
     0,
     {{-47, 3, 2, 1}}},
    {"the same wall, the opposite side",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{0, 0, 0}, {0, 50, 0}, 3},
     SIDE_RIGHT,
     WALL_AT_START | WALL_AT_LEFT,
     0,
     {{-53, -3, -2, 1}}},
    {"a wall meeting the end from the right",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{100, 0, 0}, {100, -50, 0}, 3},
     SIDE_RIGHT,
     WALL_AT_END | WALL_AT_RIGHT,
     0,
     {{47, 97, -2, 0}}},
    {"a wall in line at the end",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{100, 0, 0}, {150, 0, 0}, 3},
     SIDE_LEFT,
     WALL_AT_END | WALL_AT_LEFT | WALL_AT_RIGHT,
     0,
     {{50, 100, 2, 0}}},
    {"a wall in line the other way at the start",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{0, 0, 0}, {-50, 0, 0}, 3},
     SIDE_RIGHT,
     WALL_AT_START | WALL_AT_LEFT | WALL_AT_RIGHT,
     0,
     {{-50, 0, -2, 1}}},
    {"a wall meeting the end from the left, the opposite side",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{100, 0, 0}, {100, 50, 0}, 3},
     SIDE_RIGHT,
     WALL_AT_END | WALL_AT_LEFT,
     0,
     {{53, 103, -2, 0}}},
    {"a wall coming into the start from the right, the opposite side",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{0, -50, 0}, {0, 0, 0}, 3},
     SIDE_LEFT,
     WALL_AT_START | WALL_AT_RIGHT,
     0,
     {{-53, -3, 2, 1}}},
    {"a wall coming into the start from the left, its side",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{0, 50, 0}, {0, 0, 0}, 3},
     SIDE_LEFT,
     WALL_AT_START | WALL_AT_LEFT,
     0,
     {{-47, 3, 2, 1}}},
    {"a slanted wall at the end, its side",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{100, 0, 0}, {130, 40, 0}, 5},
     SIDE_LEFT,
     WALL_AT_END | WALL_AT_LEFT,
     0,
     {{45.25, 95.25, 2, 0}}},
    {"a slanted wall at the end, the opposite side",
     {{0, 0, 0}, {100, 0, 0}, 2},
     {{100, 0, 0}, {130, 40, 0}, 5},
     SIDE_RIGHT,
     WALL_AT_END | WALL_AT_LEFT,
     0,
     {{54.75, 104.75, -2, 0}}},
    {"a wall at the end neither side", {{0, 0, 0}, {100, 0, 0}, 2}, {{100, 0, 0}, {100, 50, 0}, 3}, SIDE_LEFT,
     WALL_AT_END, 0, {}},
    {"a wall at a shallow angle at the end", {{0, 0, 0}, {100, 0, 0}, 2}, {{100, 0, 0}, {2100, 1, 0}, 3},
     SIDE_LEFT, WALL_AT_END | WALL_AT_LEFT, 0, {}},
    {"a wall at one and a half thousandths at the start", {{0, 0, 0}, {100, 0, 0}, 2},
     {{0, 0, 0}, {-2000, 3, 0}, 3}, SIDE_RIGHT, WALL_AT_START | WALL_AT_LEFT, 0, {}},
    {"a wall meeting the start, the state's angle turned half round", {{0, 0, 0}, {100, 0, 0}, 2},
     {{0, 0, 0}, {0, 50, 0}, 3}, SIDE_LEFT, WALL_AT_START | WALL_AT_LEFT, pi, {}},
    {"a thin wall far out", {{1e6, 2e6, 0}, {1e6 + 100, 2e6, 0}, 2}, {{1e6 + 100, 2e6, 0}, {1e6 + 100, 2e6 + 50, 0}, 1e-4},
     SIDE_LEFT, WALL_AT_END | WALL_AT_LEFT, 0, {}},
    {"the same wall, the state's angle turned half round", {{0, 0, 0}, {100, 0, 0}, 2},
     {{0, 0, 0}, {-50, 0, 0}, 3}, SIDE_RIGHT, WALL_AT_START | WALL_AT_LEFT | WALL_AT_RIGHT, pi, {}},
    {"a crossing, the state's angle turned a little", {{0, 0, 0}, {100, 0, 0}, 2},
     {{50, -50, 0}, {50, 50, 0}, 3}, SIDE_LEFT, WALL_AT_MIDDLE | WALL_AT_LEFT, 1e-3, {}},
    {"a crossing rising", {{0, 0, 0}, {100, 0, 0}, 2}, {{50, -50, 0}, {50, 50, 12}, 3}, SIDE_LEFT,
     WALL_AT_MIDDLE | WALL_AT_LEFT, 0, {}},
    {"the component rising", {{0, 0, 0}, {100, 0, 8}, 2}, {{50, -50, 0}, {50, 50, 12}, 3}, SIDE_LEFT,
     WALL_AT_MIDDLE | WALL_AT_LEFT, 0, {}},
};

class WallEdges : public WallsTest {};

// The events the case puts on its side, from a state whose angle and thickness are the case's.
std::vector<edge_point> cut(cline_draw_state& st, const cut_case& c, wall_comp& mine_comp, wall_comp& other_comp) {
    // The components belong to the caller and are overwritten at each call. A state used for
    // several cases therefore meets the same addresses with other thicknesses behind them, and an
    // address alone cannot tell it that the wall is unchanged.
    mine_comp.half = c.mine.half;
    other_comp.half = c.other.half;
    cline mine, other;
    for (int i = 0; i < 3; ++i) {
        mine.start[i] = c.mine.start[i];
        mine.end[i] = c.mine.end[i];
        other.start[i] = c.other.start[i];
        other.end[i] = c.other.end[i];
    }
    mine.comp = &mine_comp;
    other.comp = &other_comp;
    // theta has to follow the baseline of this case, since the state may last have been set for
    // another one. A turn of pi leaves the state facing against the component's own direction.
    st.theta = remembered_direction(mine.start, mine.end) + c.theta_turn;
    // Half the thickness, not the whole: a component 4 thick sets 2, the distance from its
    // baseline to either side.
    st.t = c.mine.half;
    st.cuts = 1;
    // Just the two lists are emptied, so that the result holds this cut's events alone. Whatever
    // else the state carries from earlier cuts stays, and that is what the test with the kept
    // state relies on.
    st.left.clear();
    st.right.clear();
    // Bottom and top of the height the cut takes. The events are expected to carry them as z = 0
    // and height = 96.
    const double span[2] = {0.0, 96.0};
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void. The
    // cut has to return 1 for the rows without hand-worked events as well.
    EXPECT_EQ(cline_cut_by_wall(other, mine, st, c.side, span, c.flags), 1);
    // Returned by value, so the caller's list outlives the next cut() on the same state, which
    // clears st.left and st.right.
    return c.side == SIDE_LEFT ? st.left : st.right;
}

// Compares the stored bits, so 0.0 and -0.0 differ here although == calls them equal, and a NaN
// matches a NaN of the same bits.
bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// Bit for bit.
bool same(const std::vector<edge_point>& a, const std::vector<edge_point>& b) {
    // Must come first: the loop indexes b by a's size.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const edge_point &x = a[i], &y = b[i];
        // No tolerance on the doubles: a result that differs in its last bit, which the 1e-9
        // checks elsewhere would let through, counts as different here.
        if (!same_bits(x.dist, y.dist) || !same_bits(x.height, y.height) || x.ends != y.ends ||
            x.no_sill != y.no_sill || x.id != y.id)
            return false;
        for (int k = 0; k < 3; ++k)
            if (!same_bits(x.point[k], y.point[k])) return false;
    }
    return true;
}

// Checks the geometry itself against numbers worked out by hand; the tests that follow compare one
// way of cutting with another and would not notice a mistake common to both.
TEST_F(WallEdges, ACrossingWallsSidesOpenTheComponentsSideWhereTheyMeetIt) {
    wall_comp mine_comp, other_comp;
    for (const cut_case& c : cut_cases) {
        // An empty list means that nothing was worked out by hand, not that the cut should give no
        // events. Such rows are left to the comparisons in the other tests.
        if (c.expected.empty()) continue;
        SCOPED_TRACE(c.name);
        // A new state for each row, so a failure here cannot come from something kept from the row
        // before.
        cline_draw_state st;
        const std::vector<edge_point> got = cut(st, c, mine_comp, other_comp);
        // Stops the test when the counts differ, as the loop below reads expected at the indexes
        // of got.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].dist, c.expected[i].dist, 1e-9) << i;
            EXPECT_NEAR(got[i].point[0], c.expected[i].x, 1e-9) << i;
            EXPECT_NEAR(got[i].point[1], c.expected[i].y, 1e-9) << i;
            // z and height are held to exact values, unlike the worked-out distance and plan
            // point, since the span's 0 and 96 need no rounding.
            EXPECT_EQ(got[i].point[2], 0.0) << i;
            EXPECT_EQ(got[i].ends, c.expected[i].ends) << i;
            EXPECT_EQ(got[i].height, 96.0) << i;
        }
    }
}

TEST_F(WallEdges, AStateThatCutOtherWallsBeforeGivesTheEventsOfAFreshOne) {
    // The kept state gets its own pair of components and sees that same pair throughout, while
    // only their contents change from case to case.
    wall_comp mine_comp, other_comp, kept_mine, kept_other;
    cline_draw_state kept;
    // Forwards, backwards and each case twice running, so that every case follows others.
    std::vector<const cut_case*> order;
    // Pointers into the constant table, which stay valid however the vector grows.
    for (const cut_case& c : cut_cases) order.push_back(&c);
    // Going back, a case follows the row after it instead of the row before, and its second run
    // follows an identical cut. With the forward pass each row is cut three times by the kept
    // state.
    for (auto it = std::rbegin(cut_cases); it != std::rend(cut_cases); ++it) order.insert(order.end(), 2, &*it);
    for (const cut_case* c : order) {
        SCOPED_TRACE(c->name);
        cline_draw_state fresh;
        // The reference comes from a state that has cut nothing else; the kept state has to match
        // it bit for bit.
        const std::vector<edge_point> expected = cut(fresh, *c, mine_comp, other_comp);
        EXPECT_TRUE(same(cut(kept, *c, kept_mine, kept_other), expected));
    }
}

TEST_F(WallEdges, BothSidesCutAtOnceGetWhatEachCutInTurnGets) {
    wall_comp mine_comp, other_comp;
    for (const cut_case& c : cut_cases) {
        SCOPED_TRACE(c.name);
        cline_draw_state each, both;
        // Only the side is replaced. The flags stay those of the row, so a wall marked as coming
        // from the left is also cut on the right.
        cut_case left = c, right = c;
        left.side = SIDE_LEFT;
        right.side = SIDE_RIGHT;
        // Run for its effect on the state alone: the right cut then follows a left one on the same
        // state, and its result must not suffer from that.
        cut(each, left, mine_comp, other_comp);
        const std::vector<edge_point> right_list = cut(each, right, mine_comp, other_comp);
        // The left list is emptied by the second cut: cut it alone again for the comparison.
        cline_draw_state alone;
        const std::vector<edge_point> left_list = cut(alone, left, mine_comp, other_comp);
        // The same state set up as cut() does it, both sides at once.
        cut(both, left, mine_comp, other_comp);
        // The set-up cut has already put its left events there; left in place, they would stand
        // beside those of the cut of both sides and the lists would differ.
        both.left.clear();
        // The clines inside cut() are local to it, so the same two are built again here, on the
        // components the set-up has just filled in.
        cline mine, other;
        for (int i = 0; i < 3; ++i) {
            mine.start[i] = c.mine.start[i];
            mine.end[i] = c.mine.end[i];
            other.start[i] = c.other.start[i];
            other.end[i] = c.other.end[i];
        }
        mine.comp = &mine_comp;
        other.comp = &other_comp;
        const double span[2] = {0.0, 96.0};
        cline_cut_by_wall_sides(other, mine, both, true, true, span, c.flags);
        EXPECT_TRUE(same(both.left, left_list));
        EXPECT_TRUE(same(both.right, right_list));
        // With neither side asked for, the cut must leave both lists alone. The state is set up by
        // a real cut first, so it has its angle and thickness as in the other calls.
        cline_draw_state none;
        cut(none, left, mine_comp, other_comp);
        none.left.clear();
        cline_cut_by_wall_sides(other, mine, none, false, false, span, c.flags);
        EXPECT_TRUE(none.left.empty() && none.right.empty());
    }
}

// Whether two walls run in line: their directions within the angle tolerance (1e-8 here) of
// each other or of each other's reverse. Rows near parallel, where the quick cross-product test
// leaves the answer to the angles, and clearly crossing.
struct in_line_case {
    const char* name;
    double turn;  // of the other wall from this one's direction, radians
    bool in_line;
};

// The rows keep clear of the limit itself, at half the tolerance or at least twice it, so rounding
// in the end points, which is far smaller, cannot change the answer.
const in_line_case in_line_cases[] = {
    {"the same direction", 0.0, true},
    {"the reverse", pi, true},
    {"turned within the tolerance", 0.5e-8, true},
    {"turned back within the tolerance", -0.5e-8, true},
    {"reversed within the tolerance", pi - 0.5e-8, true},
    {"turned twice the tolerance", 2e-8, false},
    {"turned three times the tolerance, reversed", pi + 3e-8, false},
    {"a shallow angle", 1e-6, false},
    {"a shallow angle, reversed", pi - 1e-6, false},
    {"square", pi / 2, false},
    {"square the other way", -pi / 2, false},
    {"a diagonal", pi / 4, false},
};

TEST_F(WallEdges, WallsRunInLineWhereTheirDirectionsAgreeWithinTheTolerance) {
    // The bases include 0 and pi, where an angle wraps round: turned back by 0.5e-8 from 0, a
    // direction may be measured as just under a whole turn, and the two must still count as close.
    for (const double base : {0.0, 0.7, pi / 2, 2.5, pi, 4.0, 3 * pi / 2, 6.0}) {
        for (const in_line_case& c : in_line_cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(base);
            wall_line w, o;
            // The walls start away from the origin and differ in length, 300 against 150, so the
            // answer has to come from the directions and not from raw coordinates or lengths.
            w.start[0] = 10.0, w.start[1] = -20.0;
            w.end[0] = w.start[0] + 300.0 * std::cos(base), w.end[1] = w.start[1] + 300.0 * std::sin(base);
            // Met at the wall's end, as in a joint.
            ads_point_set(w.end, o.start);
            // Built on o.start, so the copy of w.end into it has to come first.
            o.end[0] = o.start[0] + 150.0 * std::cos(base + c.turn), o.end[1] = o.start[1] + 150.0 * std::sin(base + c.turn);
            // Asked both ways round, as being in line must not depend on which wall is named
            // first.
            EXPECT_EQ(walls_in_line(w, o), c.in_line);
            EXPECT_EQ(walls_in_line(o, w), c.in_line);
        }
    }
}

// The span of height two crossing components share, where their clines cross. Mine runs from
// (0,0) to (100,0), the other from (40,-50) to (40,50) unless the row says otherwise; bottoms and
// tops worked out by hand at the crossing (mine 40 % of the way along, the other half way).
struct span_case {
    // One pair of crossing components. For a row without overlap, bottom and top are fillers that
    // are not compared.
    const char* name;
    double mine_z[2], other_z[2];  // at start and end
    double mine_height, other_height;
    bool overlap;
    double bottom, top;
    // Just x and y are used; the z of the other's end comes from other_z.
    P other_end = {40, 50, 0};
    // Heights of the wall's top at its start and end. The first value decides whether they apply,
    // so a row that uses them needs it to be other than zero.
    double mine_wall_height[2] = {0, 0};  // when set, mine reaches the wall's top
};

// In the row with both rising, mine is at 0 + 0.4 * 10 = 4 and reaches 44, the other at 5 + 0.5 *
// 20 = 15 and reaches 45; they share 15 to 44. In the last row the wall top above the crossing is
// 96 + 0.4 * 50 = 116, which is below the other's 200.
const span_case span_cases[] = {
    {"both level on the ground", {0, 0}, {0, 0}, 96, 80, true, 0, 80},
    {"the other raised", {0, 0}, {20, 20}, 96, 50, true, 20, 70},
    {"mine raised above the other's top", {100, 100}, {0, 0}, 96, 80, false, 0, 0},
    {"both at a negative zero", {-0.0, -0.0}, {-0.0, -0.0}, 96, 80, true, 0, 80},
    {"mine rising", {0, 50}, {0, 0}, 96, 80, true, 20, 80},
    {"the other falling", {0, 0}, {30, 10}, 96, 50, true, 20, 70},
    {"both rising", {0, 10}, {5, 25}, 40, 30, true, 15, 44},
    {"the other crossing far beyond its start, level", {0, 0}, {0, 0}, 96, 80, true, 0, 80, {40, 1e9, 0}},
    {"mine level, its top following a rising wall top", {0, 0}, {0, 0}, 0, 200, true, 0, 116, {40, 50, 0}, {96, 146}},
};

TEST_F(WallEdges, CrossingComponentsShareTheSpanOfHeightBothHaveWhereTheyCross) {
    for (const span_case& c : span_cases) {
        SCOPED_TRACE(c.name);
        wall_comp mine_comp, other_comp;
        mine_comp.height = c.mine_height;
        other_comp.height = c.other_height;
        wall_line w, o;
        if (c.mine_wall_height[0] != 0.0) {
            // From here on mine's top follows the wall's, so the component's own height, 0 in that
            // row, must not set the top of the span.
            mine_comp.follows_top = 1;
            w.start_height = c.mine_wall_height[0];
            w.end_height = c.mine_wall_height[1];
        }
        cline mine, other;
        // The coordinates not set here, such as x and y of mine's start, have to be zero as cline
        // leaves them for mine to run from (0,0) to (100,0).
        mine.start[2] = c.mine_z[0];
        mine.end[0] = 100.0;
        mine.end[2] = c.mine_z[1];
        other.start[0] = 40.0, other.start[1] = -50.0, other.start[2] = c.other_z[0];
        other.end[0] = c.other_end[0], other.end[1] = c.other_end[1], other.end[2] = c.other_z[1];
        mine.comp = &mine_comp;
        other.comp = &other_comp;
        // Done once both clines are complete: each wall line gets the baseline of its component,
        // so a share of the way along means the same place on both.
        ads_point_set(mine.start, w.start);
        ads_point_set(mine.end, w.end);
        ads_point_set(other.start, o.start);
        ads_point_set(other.end, o.end);
        // Values that no row expects, so a span left unwritten fails the checks below.
        double span[2] = {-1.0, -1.0};
        ASSERT_EQ(wall_overlap_span(mine, other, w, o, span) == 1, c.overlap);
        if (!c.overlap) continue;
        EXPECT_NEAR(span[0], c.bottom, 1e-9);
        EXPECT_NEAR(span[1], c.top, 1e-9);
        // A bottom of zero comes out +0.0, as the share of the rise along adds to it.
        if (c.bottom == 0.0) {
            // Needs its own check, because a comparison within a tolerance takes -0.0 for 0.0.
            EXPECT_FALSE(std::signbit(span[0]));
        }
    }
}

TEST_F(WallEdges, ACutThatFindsItsCrossingFromTheDirectionsGetsWhatWorkingOutBothGets) {
    wall_comp mine_comp, other_comp;
    for (const cut_case& c : cut_cases) {
        for (const int side : {SIDE_LEFT, SIDE_RIGHT}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(side);
            cut_case row = c;
            row.side = side;
            cline_draw_state quick, both;
            const std::vector<edge_point> got = cut(quick, row, mine_comp, other_comp);
            // A switch shared by the whole program, not part of the state. It has to be off again
            // before the next cut; nothing between the two assignments may leave the test early,
            // which is another reason why cut() uses no fatal assertion.
            cut_every_crossing = true;
            const std::vector<edge_point> expected = cut(both, row, mine_comp, other_comp);
            cut_every_crossing = false;
            EXPECT_TRUE(same(got, expected));
        }
    }
}

// Filling the lists after the checks gives the next round something to find: if a new state took
// over storage from one just destroyed without emptying it, the five events would show up at its
// start.
TEST_F(WallEdges, StatesMadeOneAfterAnotherStartWithEmptyLists) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        cline_draw_state st;
        EXPECT_TRUE(st.left.empty());
        EXPECT_TRUE(st.right.empty());
        edge_point e;
        e.dist = round;
        for (int i = 0; i < 5; ++i) {
            edge_point_insert_sorted(st.left, e);
            edge_point_insert_sorted(st.right, e);
        }
    }
}

// Cuts gathered unsorted and merged at once land where inserting each in turn puts them: after
// equal ones, in the order they came. Each row: the (distance, z) of the events on the side
// already and of those gathered; the ids tell equal events apart.
struct merge_case {
    const char* name;
    std::vector<std::pair<double, double>> on_side, gathered;
};

// Makes n events whose distances jump about and repeat. The periods used share no factor with 7,
// so all distances of a period come up before one returns. With many(9, 5) they run -2, 0, 2, -1,
// 1, -2, 0, 2, -1, and the third and eighth events are both (2, 10), a full tie.
std::vector<std::pair<double, double>> many(int n, int period) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < n; ++i) out.emplace_back((i * 7) % period - period / 2, i % 3 == 0 ? 0.0 : 10.0);
    return out;
}

// In the row where z tells them apart, the side's (2, 10) gets id 1 and the gathered events ids 2
// to 5 on the first side filled. The two at (2, 5), ids 2 and 5, must keep that order, and the
// gathered (2, 10), id 3, must come after id 1.
const merge_case merge_cases[] = {
    {"nothing on the side", {}, {{3, 0}, {-1, 0}, {3, 0}, {2, 5}}},
    {"all gathered after the side's", {{-5, 0}, {-4, 0}}, {{1, 0}, {0, 0}}},
    {"all gathered before the side's", {{5, 0}, {6, 0}}, {{1, 0}, {-2, 0}}},
    {"ties in distance and height with the side's", {{0, 0}, {0, 10}, {4, 0}}, {{0, 10}, {0, 0}, {4, 0}, {0, 0}}},
    {"same distance, z telling them apart", {{2, 10}}, {{2, 5}, {2, 10}, {2, 0}, {2, 5}}},
    {"interleaved", {{-3, 0}, {-1, 0}, {1, 0}, {3, 0}}, {{2, 0}, {-2, 0}, {0, 0}, {-4, 0}, {4, 0}}},
    {"many gathered, with ties", many(9, 5), many(40, 11)},
    {"a joint of many walls", many(30, 13), many(90, 17)},
};

TEST_F(WallEdges, CutsMergedAtOnceLieWhereInsertingEachPutsThem) {
    for (const merge_case& c : merge_cases) {
        SCOPED_TRACE(c.name);
        cline_draw_state st;
        // Index 0 is the right side and index 1 the left, as in the loop below.
        std::vector<edge_point> expected[2];
        // Runs on across both sides of a row, so no two events share an id and one that lands on
        // the wrong side shows up too.
        int id = 0;
        // Each call takes a new id, so calling it twice for the same entry gives two events that
        // same() tells apart.
        auto event = [&](const std::pair<double, double>& e) {
            const ads_point at = {e.first, 0.0, e.second};
            return edge_point_new(e.first, at, 0, 1, ++id, 1.0);
        };
        for (int side = 0; side < 2; ++side) {
            std::vector<edge_point>& list = side ? st.left : st.right;
            std::vector<edge_point>& into = side ? st.cut_left : st.cut_right;
            for (const auto& e : c.on_side) edge_point_insert_sorted(list, event(e));
            // Copied once the side's own events are in and before any gathered one, so both ways
            // start from the same list.
            expected[side] = list;
            for (const auto& e : c.gathered) {
                into.push_back(event(e));
                // Inserts the very event just gathered, id included; a second call of event()
                // would number it anew and the comparison would fail.
                edge_point_insert_sorted(expected[side], into.back());
            }
        }
        // One call merges both sides. The gathered lists must come out empty, or a later merge
        // would put the same events on the sides again.
        cline_cuts_merge(st);
        EXPECT_TRUE(same(st.right, expected[0]));
        EXPECT_TRUE(same(st.left, expected[1]));
        EXPECT_TRUE(st.cut_left.empty() && st.cut_right.empty());
    }
}

}  // namespace
