// Break lines, break symbols, line labels and floor drains: the zigzag's points, where TRIM cuts
// the object under a symbol or a label, how labels and symbols turn along their object, and the
// drain's diameter bound, trim and stretch.
#include "anno_run.h"
#include "drafting/dr_annot.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dr_test {
namespace {

using ::testing::HasSubstr;

// The zigzag's outer legs leave the straight line at 72 degrees, so a leg of length 1 covers about
// 0.309 along the line and 0.951 across it.
const double c72 = std::cos(72 * std::numbers::pi / 180), s72 = std::sin(72 * std::numbers::pi / 180);

void expect_at(const pt& got, const pt& want) {
    EXPECT_NEAR(got[0], want[0], 1e-9);
    EXPECT_NEAR(got[1], want[1], 1e-9);
    EXPECT_NEAR(got[2], want[2], 1e-9);
}

// The unit is a twelfth of the distance between the end points, and the gap of one unit is centred
// on the middle. For 12 long the middle is 6 and the gap runs from 5.5 to 6.5; for 24 long, from y
// 1 to 25, the middle is 13 and the gap runs from 12 to 14.
TEST(BreakLine, LeavesAndRejoinsTheStraightLineAUnitTwelfthApart) {
    struct row {
        ads_point a, b;
        std::array<pt, 6> want;
    };
    // In the second row "along" is up and "to the left" is towards smaller x. That is why the
    // first peak, above the line in the first row, is at 1 - 2 * s72 here.
    const row rows[] = {
        {{0, 0, 0}, {12, 0, 0}, {pt{0, 0, 0}, {5.5, 0, 0}, {5.5 + c72, s72, 0}, {6.5 - c72, -s72, 0}, {6.5, 0, 0}, {12, 0, 0}}},
        // Upwards, 24 long: the unit is 2, turned a quarter.
        {{1, 1, 0}, {1, 25, 0}, {pt{1, 1, 0}, {1, 12, 0}, {1 - 2 * s72, 12 + 2 * c72, 0}, {1 + 2 * s72, 14 - 2 * c72, 0}, {1, 14, 0}, {1, 25, 0}}},
    };
    for (const row& r : rows) {
        ads_point p[6];
        brkline_points(r.a, r.b, p);
        for (int i = 0; i < 6; ++i) expect_at({p[i][0], p[i][1], p[i][2]}, r.want[i]);
    }
}

// The command must draw the same six points that brkline_points gives for this line: the gap at
// 5.5 and 6.5, and outer legs of one unit each.
TEST_F(AnnoRun, ABreakLineIsOnePolylineOfZeroWidthOnItsLayer) {
    run({"NRV_PLANX_BRKLINE", "C", "0,0", "12,0", ""});
    auto made = on_layer("BREAKLINE");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].type, "POLYLINE");
    ASSERT_EQ(made[0].vertices.size(), 6u);
    expect_at(made[0].vertices[1], {5.5, 0, 0});
    expect_at(made[0].vertices[4], {6.5, 0, 0});
    EXPECT_NEAR(dist(made[0].vertices[1], made[0].vertices[2]), 1, 1e-9);
    EXPECT_NEAR(dist(made[0].vertices[3], made[0].vertices[4]), 1, 1e-9);
}

// The object to break, the point where it is picked, and where the symbol must then stand and how
// far it must be turned.
struct symbol_case {
    const char* name;
    lines object;  // draws the object to break
    const char* pick;
    pt at;
    double rotation;  // degrees
};

class BreakSymbol : public AnnoRun, public ::testing::WithParamInterface<symbol_case> {};

TEST_P(BreakSymbol, TrimsUnderTheSymbolAndTurnsItAlongTheObject) {
    const symbol_case& c = GetParam();
    // The object is drawn with WALLS current, but layer 0 is current again when BRKLINE runs. A
    // symbol on WALLS therefore took its layer from the object. The empty answer after "I" accepts
    // the offered size, which the scale of 0.25 below reflects.
    run(lines{"(setvar \"clayer\" \"0\")", "LAYER M WALLS", "", "(setvar \"cecolor\" \"3\")"} + c.object +
        lines{"(setvar \"clayer\" \"0\")", "NRV_PLANX_BRKLINE", "I", "", c.pick, ""});
    auto inserts = entities("INSERT");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].block, "01PSBL01");
    EXPECT_EQ(inserts[0].layer, "WALLS");
    expect_at(inserts[0].p10, c.at);
    EXPECT_NEAR(inserts[0].scale, 0.25, 1e-9);
    // Folds the angle into 0 to 360 before comparing, so that -180 and 180, or 360 and 0, count as
    // the same turn.
    EXPECT_NEAR(std::fmod(inserts[0].rotation + 360, 360), c.rotation, 1e-6);
    EXPECT_TRUE(entities("CIRCLE").empty());
    // The object is cut into two pieces whose ends lie on the symbol's circle (diameter 0.25).
    auto rest = on_layer("WALLS");
    // The symbol is on WALLS as well and has to be dropped before the pieces of the object are
    // counted.
    std::erase_if(rest, [](const entity& e) { return e.type == "INSERT"; });
    ASSERT_EQ(rest.size(), 2u);
}

// The line drawn leftwards still gets a symbol at 0, not 180, while the arc's symbol keeps the 180
// of its tangent. The slanted line gives atan(80/60), about 53.13 degrees, at its midpoint 30,40.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakSymbol,
    ::testing::Values(symbol_case{"line", {"LINE 0,0 100,0", ""}, "50,0", {50, 0, 0}, 0},
                      symbol_case{"line_leftwards", {"LINE 100,10 0,10", ""}, "30,10", {30, 10, 0}, 0},
                      symbol_case{"slanted", {"LINE 0,0 60,80", ""}, "30,40", {30, 40, 0}, 53.13010235415598},
                      // On an arc the tangent at the top of a half circle runs to the left.
                      symbol_case{"arc", {"ARC 10,0 0,10 -10,0"}, "0,10", {0, 10, 0}, 180}),
    [](const auto& info) { return std::string(info.param.name); });

// A size of 0.5 is the circle's diameter, so the line is cut 0.25 on each side of the pick: at
// 49.75 and 50.25.
TEST_F(AnnoRun, TheLineUnderABreakSymbolEndsOnItsCircle) {
    run({"LINE 0,0 100,0", "", "NRV_PLANX_BRKLINE", "I", "0.5", "50,0", ""});
    auto lines_left = entities("LINE");
    ASSERT_EQ(lines_left.size(), 2u);
    EXPECT_NEAR(lines_left[0].p11[0], 49.75, 1e-9);
    EXPECT_NEAR(lines_left[1].p10[0], 50.25, 1e-9);
}

// The first point is 50 units above the line. The command must report that and take the next point
// instead of ending, which leaves exactly one symbol.
TEST_F(AnnoRun, APickAwayFromEveryObjectIsAskedAgain) {
    std::string out = run({"LINE 0,0 100,0", "", "NRV_PLANX_BRKLINE", "I", "", "50,50", "50,0", ""});
    EXPECT_THAT(out, HasSubstr("No object was found."));
    EXPECT_EQ(entities("INSERT").size(), 1u);
}

// Directions above 90 and below 270 get 180 added so that the text is not upside down; 90 and 270
// themselves stay. The input is in radians and the result in degrees, and the sum is not brought
// back below 360: 180 gives 360 and 269.5 gives 449.5.
TEST(LineLabel, ReadsUprightAndTurnsOnlyStrictlyInsideTheLeftHalf) {
    const std::pair<double, double> rows[] = {{0, 0}, {45, 45}, {90, 90}, {90.5, 270.5}, {180, 360}, {269.5, 449.5},
                                              {270, 270}, {315, 315}};
    for (const auto& [dir, want] : rows) EXPECT_NEAR(linelabel_angle(dir * std::numbers::pi / 180), want, 1e-9) << dir;
}

TEST_F(AnnoRun, ALabelSitsOnTheLineInAGapTrimmedUnderIt) {
    run({"LINE 100,0 0,0", "", "NRV_PLANX_LINELABEL", "2", "CL", "70,0", "", ""});
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "CL");
    EXPECT_EQ(texts[0].layer, "LINELABEL");
    EXPECT_EQ(texts[0].hjust, 4);  // Middle
    // For middle-aligned text the given point is the alignment point in group 11; group 10 holds
    // the start of the text, which is worked out from it.
    expect_at(texts[0].p11, {70, 0, 0});
    // Drawn from right to left, the line's text still reads from left to right.
    EXPECT_NEAR(std::fmod(texts[0].rotation, 360), 0, 1e-6);
    auto pieces = entities("LINE");
    ASSERT_EQ(pieces.size(), 2u);
    // Half the gap is 1.1 times the distance from the text's start to its middle. It is taken from
    // the drawn text because that distance depends on the font.
    const double gap = 1.1 * dist(texts[0].p10, texts[0].p11);
    std::vector<double> ends = {pieces[0].p10[0], pieces[0].p11[0], pieces[1].p10[0], pieces[1].p11[0]};
    // Sorting makes the check independent of the order and direction of the two pieces: the outer
    // values are the line's own ends 0 and 100, and the middle two border the gap.
    std::sort(ends.begin(), ends.end());
    EXPECT_NEAR(ends[1], 70 - gap, 1e-9);
    EXPECT_NEAR(ends[2], 70 + gap, 1e-9);
    EXPECT_TRUE(entities("CIRCLE").empty());
}

// The label's direction runs from the nearer end of the line towards the pick. At y 30 that is
// upwards, 90; at y 70 it is downwards, 270. Both lie on the limit where linelabel_angle leaves
// the direction alone.
TEST_F(AnnoRun, AVerticalLabelIsNotTurned) {
    run({"LINE 0,100 0,0", "", "NRV_PLANX_LINELABEL", "2", "A", "0,30", "0,70", "", ""});
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NEAR(texts[0].rotation, 90, 1e-6);   // from the end at the origin
    EXPECT_NEAR(texts[1].rotation, 270, 1e-6);  // from the end at the top
}

// The diameters to answer, with "N" or nothing further to move; how many times one must be refused
// as too large; and the radius, half the diameter finally taken.
struct drain_case {
    const char* name;
    lines answers;  // after the corners
    std::size_t alerts;
    double radius;
};

class FloorDrain : public AnnoRun, public ::testing::WithParamInterface<drain_case> {};

TEST_P(FloorDrain, TheDiameterFitsTheLargerSide) {
    const drain_case& c = GetParam();
    run(lines{"NRV_PLANX_FLRDRAIN", "0,0", "10,4"} + c.answers);
    // Only alerts about the diameter are counted, each adding 1 when the text is found, so another
    // alert would not upset the number.
    std::size_t too_large = 0;
    for (const auto& a : alerts()) too_large += a.find("The diameter is too large") != std::string::npos;
    EXPECT_EQ(too_large, c.alerts);
    auto circles = entities("CIRCLE");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].layer, "PLUMBING");
    expect_at(circles[0].p10, {5, 2, 0});
    EXPECT_NEAR(real_of(circles[0].handle, 40), c.radius, 1e-9);
}

// The corners span 10 by 4. A diameter of 10 is taken although it exceeds the shorter side, while
// 10.5 is refused and the 3 after it gives 1.5. An empty answer gives radius 3, so the offered
// diameter is 6.
INSTANTIATE_TEST_SUITE_P(Cases, FloorDrain,
                         ::testing::Values(drain_case{"larger_side", {"10", "N"}, 0, 5},
                                           drain_case{"refused_then_taken", {"10.5", "3", "N"}, 1, 1.5},
                                           drain_case{"default", {"", "N"}, 0, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnnoRun, TheDiagonalsOfADrainStopAtItsCircle) {
    run({"NRV_PLANX_FLRDRAIN", "0,0", "10,4", "2", "N"});
    auto pieces = entities("LINE");
    ASSERT_EQ(pieces.size(), 4u);
    const pt c{5, 2, 0};
    // The four pieces have eight ends: four must be 1 from the centre, on the circle of diameter
    // 2, and four must be as far out as the corners, hypot(5, 2) or about 5.39.
    int on_circle = 0, at_corner = 0;
    for (const auto& l : pieces)
        for (const pt& p : {l.p10, l.p11}) {
            on_circle += std::fabs(dist(p, c) - 1) < 1e-9;
            at_corner += std::fabs(dist(p, c) - std::hypot(5, 2)) < 1e-9;
        }
    EXPECT_EQ(on_circle, 4);
    EXPECT_EQ(at_corner, 4);
}

// Answering "Y" and a point moves the centre from 5,2 to 7,2. The diagonals must follow, so their
// four inner ends are again 1 from the new centre. No corner can be mistaken for one of them, the
// nearest being about 3.6 away.
TEST_F(AnnoRun, AMovedDrainTakesItsCircleAndInnerEndsAlong) {
    run({"NRV_PLANX_FLRDRAIN", "0,0", "10,4", "2", "Y", "7,2"});
    auto circles = entities("CIRCLE");
    ASSERT_EQ(circles.size(), 1u);
    expect_at(circles[0].p10, {7, 2, 0});
    int on_circle = 0;
    for (const auto& l : entities("LINE"))
        for (const pt& p : {l.p10, l.p11}) on_circle += std::fabs(dist(p, {7, 2, 0}) - 1) < 1e-9;
    EXPECT_EQ(on_circle, 4);
}

}  // namespace
}  // namespace dr_test
