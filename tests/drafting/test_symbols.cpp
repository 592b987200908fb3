// The drafting symbols: each command's symbol and second element at two drawing scales, the
// attributes the user answers, the pointer blocks of interior elevations, the side of an elevation
// point's text, and where finish leaders meet the round and the diamond outline.
#include "dr_run.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace dr_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Degrees in one radian, so dividing degrees by it gives the radians that std::cos and std::sin
// take: 30 / deg is about 0.5236.
constexpr double deg = 180 / std::numbers::pi;

// Has to stand before the command in a script, so that the scale is already set when the symbol is
// placed. std::to_string writes six decimals, so 48 is sent as 48.000000.
lines scaled(double dimscale) { return {"(setvar \"dimscale\" " + std::to_string(dimscale) + ")"}; }
// The cursor moved to the point, and the point given: how a dragged symbol is placed.
lines drag_to(double x, double y) { return {"#drag " + point(x, y), point(x, y)}; }

struct symbol_case {
    const char* name;
    double dimscale;
    lines script;   // the command and every answer
    std::vector<std::string> blocks;  // the inserts, in drawing order
    // The plotted size times dimscale: a finish symbol of 0.375 at 48 is expected at 18.
    double scale;   // of the first insert
    // Tag and value pairs compared as a whole, so a missing, extra or reordered attribute fails
    // the case. An empty list demands a first insert without attributes, as for the elevation
    // point.
    std::vector<std::pair<std::string, std::string>> first_attribs;
};

class Symbols : public DraftRun, public ::testing::WithParamInterface<symbol_case> {};

// The block names are compared as one ordered list, so a stray insert or a swapped order fails
// too. Scale and attributes are checked on the first insert, the layer on each one.
TEST_P(Symbols, PlaceTheSymbolAndItsSecondElement) {
    const symbol_case& c = GetParam();
    run(scaled(c.dimscale) + c.script);
    auto inserts = entities("INSERT");
    std::vector<std::string> names;
    for (const auto& i : inserts) names.push_back(i.block);
    EXPECT_EQ(names, c.blocks);
    // Stops the test here when nothing was drawn, because the name comparison above lets it run on
    // and the next lines read element 0.
    ASSERT_FALSE(inserts.empty());
    EXPECT_NEAR(inserts[0].scale, c.scale, 1e-9);
    EXPECT_EQ(inserts[0].attribs, c.first_attribs);
    for (const auto& i : inserts) EXPECT_EQ(i.layer, "SYMBOLS") << i.block;
}

// 3 and A-501 answer the two attributes, 200,100 is a leader point and the empty answer ends the
// leader. The leader is drawn as lines, which is why the detail cases expect a single insert.
const lines detail = lines{"NRV_PLANX_DETAIL_BUB"} + drag_to(100, 100) + lines{"3", "A-501", "200,100", ""};
// The 90 after the two attributes is the turn of the pointer block, checked on its own further
// down.
const lines exterior = lines{"NRV_PLANX_EXT_ELEV"} + drag_to(0, 0) + lines{"2", "A-2", "90", "^C"};

// Sizes are plotted: 0.5 is 24 units at the scale 48; the elevation point's text block is half that.
INSTANTIATE_TEST_SUITE_P(
    Cases, Symbols,
    ::testing::Values(
        symbol_case{"detail_bubble", 1, detail + lines{"^C"}, {"01PSBD01"}, 0.5, {{"NUMBER", "3"}, {"SHEET", "A-501"}}},
        symbol_case{"detail_bubble_scaled", 48, detail + lines{"^C"}, {"01PSBD01"}, 24, {{"NUMBER", "3"}, {"SHEET", "A-501"}}},
        symbol_case{"exterior_elevation", 48, exterior, {"01PSBB01", "01PSEL01"}, 24, {{"NUMBER", "2"}, {"SHEET", "A-2"}}},
        symbol_case{"elevation_point", 1,
                    lines{"NRV_PLANX_ELEVPT"} + drag_to(0, 0) + lines{"0", "+10'", "FLOOR", "^C"},
                    {"01PSEP03", "01PSEP02"}, 0.5, {}},
        symbol_case{"finish_round", 48,
                    lines{"NRV_PLANX_FINISH1"} + drag_to(0, 0) + lines{"F1", "100,0", "", "^C"},
                    {"01PSFN01", "01PSAH01"}, 18, {{"FINISH", "F1"}}},
        symbol_case{"finish_diamond", 1,
                    lines{"NRV_PLANX_FINISH2"} + drag_to(0, 0) + lines{"F2", "100,0", "", "^C"},
                    {"01PSFN02", "01PSAH01"}, 0.375, {{"FINISH", "F2"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two leader points give two lines. The first point lies level with the centre at 100,100, so the
// start moves along x alone, to 112, and y stays at 100.
TEST_F(DraftRun, ADetailLeaderStartsOnTheBubblesEdgeAndJoinsEndToEnd) {
    run(scaled(48) + lines{"NRV_PLANX_DETAIL_BUB"} + drag_to(100, 100) + lines{"3", "A-501", "200,100", "200,150", "", "^C"});
    auto made = entities("LINE");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NEAR(made[0].p10[0], 112, 1e-9);  // half of 24 from the centre, towards the first point
    EXPECT_NEAR(made[0].p10[1], 100, 1e-9);
    EXPECT_EQ(made[0].p11, (pt{200, 100, 0}));
    // Compared without a tolerance: a segment must start at the very point where the one before
    // ended.
    EXPECT_EQ(made[1].p10, made[0].p11);
    EXPECT_EQ(made[1].p11, (pt{200, 150, 0}));
}

// Both inserts share one insertion point. The attributes belong to the round symbol, so the
// pointer must carry none.
TEST_F(DraftRun, TheExteriorPointerTakesTheSymbolsScaleAndTheAnsweredTurn) {
    run(scaled(48) + exterior);
    auto inserts = entities("INSERT");
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[1].p10, inserts[0].p10);
    EXPECT_NEAR(inserts[1].scale, 24, 1e-9);
    EXPECT_NEAR(inserts[1].rotation, 90, 1e-9);
    EXPECT_TRUE(inserts[1].attribs.empty());
}

struct pointers_case {
    // A list because the number of answers varies: 2 is followed by a second answer for the
    // arrangement, where an empty one takes the default and leads to 01PSIE04 instead of 01PSIE03.
    lines answers;
    const char* block;
    std::size_t pointers;  // one numbered attribute each
};

class InteriorElevation : public DraftRun, public ::testing::WithParamInterface<pointers_case> {};

// The pointer answers come before the symbol is dragged, then its two attributes and the turn of
// 45. E1, E2 and so on follow, one for each pointer, and must land on the block's attributes in
// the order they were given.
TEST_P(InteriorElevation, TheAnswerChoosesThePointerBlock) {
    const pointers_case& c = GetParam();
    lines script = lines{"NRV_PLANX_INT_ELEV"} + c.answers + drag_to(0, 0) + lines{"101", "A-3", "45"};
    for (std::size_t i = 1; i <= c.pointers; ++i) script.push_back("E" + std::to_string(i));
    run(script + lines{""});
    auto inserts = entities("INSERT");
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[0].block, "01PSBB01");
    EXPECT_EQ(inserts[1].block, c.block);
    EXPECT_NEAR(inserts[1].rotation, 45, 1e-9);
    // Must hold before the loop below, which indexes the attributes up to this count.
    ASSERT_EQ(inserts[1].attribs.size(), c.pointers);
    for (std::size_t i = 0; i < c.pointers; ++i) EXPECT_EQ(inserts[1].attribs[i].second, "E" + std::to_string(i + 1));
}

INSTANTIATE_TEST_SUITE_P(Cases, InteriorElevation,
                         ::testing::Values(pointers_case{{"1"}, "01PSIE02", 1},
                                           pointers_case{{"2", "Adjacent"}, "01PSIE03", 2},
                                           pointers_case{{"2", ""}, "01PSIE04", 2},
                                           pointers_case{{"3"}, "01PSIE05", 3},
                                           pointers_case{{"4"}, "01PSIE06", 4}));

struct angle_case {
    // Kept as text because it is typed into the script as it stands; the test converts it to a
    // number to compare the rotation.
    const char* angle;
    const char* block;
};

class ElevationText : public DraftRun, public ::testing::WithParamInterface<angle_case> {};

TEST_P(ElevationText, TheAngleChoosesTheSide) {
    run(lines{"NRV_PLANX_ELEVPT"} + drag_to(0, 0) + lines{GetParam().angle, "E", "L", "^C"});
    auto inserts = entities("INSERT");
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[1].block, GetParam().block);
    EXPECT_NEAR(inserts[1].rotation, std::atof(GetParam().angle), 1e-9);
}

// The limits belong to 01PSEP01: 90 and 270 still give it, while 89.99 and 270.01 fall on the side
// of 01PSEP02.
INSTANTIATE_TEST_SUITE_P(Cases, ElevationText,
                         ::testing::Values(angle_case{"90", "01PSEP01"}, angle_case{"270", "01PSEP01"},
                                           angle_case{"180", "01PSEP01"}, angle_case{"89.99", "01PSEP02"},
                                           angle_case{"270.01", "01PSEP02"}, angle_case{"0", "01PSEP02"}));

// The second symbol goes from its point straight to E2, with no angle answer. The second command
// offers 135 as its default, which the empty answer takes. All three texts therefore turn by 135
// and, lying between 90 and 270, use 01PSEP01.
TEST_F(DraftRun, TheTextAngleIsAskedOncePerCommandAndOfferedToTheNext) {
    std::string out = run(lines{"NRV_PLANX_ELEVPT"} + drag_to(0, 0) + lines{"135", "E1", "L1"} + drag_to(50, 0) +
                          lines{"E2", "L2", "^C", "NRV_PLANX_ELEVPT"} + drag_to(0, 100) + lines{"", "E3", "L3", "^C"});
    EXPECT_EQ(count(out, "Text angle <45>: "), 1);
    EXPECT_EQ(count(out, "Text angle <135>: "), 1);
    std::vector<double> turns;
    for (const auto& i : entities("INSERT"))
        if (i.block == "01PSEP01") turns.push_back(i.rotation);
    EXPECT_THAT(turns, ElementsAre(135, 135, 135));
}

struct finish_case {
    const char* name;
    const char* command;
    lines leader;     // leader start, the points between, and the RETURN that ends them
    pt outline;       // where the last segment ends (the symbol at the origin, scale 0.375)
    double arrow;     // the arrow's turn, degrees
};

class FinishLeaders : public DraftRun, public ::testing::WithParamInterface<finish_case> {};

// No dimscale is set here, so the sizes 0.375 and 0.18 hold for the drawing's starting scale. The
// last line must end on the outline, and the arrow must sit exactly where the first line starts.
TEST_P(FinishLeaders, EndOnTheOutlineWithTheArrowAtTheStart) {
    const finish_case& c = GetParam();
    run(lines{c.command} + drag_to(0, 0) + lines{"F"} + c.leader + lines{"^C"});
    auto made = entities("LINE");
    ASSERT_FALSE(made.empty());
    EXPECT_NEAR(made.back().p11[0], c.outline[0], 1e-9);
    EXPECT_NEAR(made.back().p11[1], c.outline[1], 1e-9);
    // A leader without points between is one line, and the loop then has nothing to compare.
    for (std::size_t i = 1; i < made.size(); ++i) EXPECT_EQ(made[i].p10, made[i - 1].p11);
    auto inserts = entities("INSERT");
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[1].block, "01PSAH01");
    EXPECT_EQ(inserts[1].p10, made.front().p10);
    EXPECT_NEAR(inserts[1].scale, 0.18, 1e-9);
    EXPECT_NEAR(inserts[1].rotation, c.arrow, 1e-6);
}

// Half the size 0.375 from the centre: the circle's radius and the diamond's corner distance.
constexpr double r = 0.1875;
// In the first quadrant the diamond's edge is x + y = r. A ray at 30 degrees meets it at the
// distance t where t * (cos 30 + sin 30) = r, so t = 0.1875 / 1.366, about 0.1373, and the end is
// near 0.1189,0.0686.
const double along30 = r / (std::cos(30 / deg) + std::sin(30 / deg));
// With points between, the arrow points from the second point back to the start: round_bent goes
// from -10,10 to -10,0, hence 270. Its last segment heads for the centre from -10,10 and so meets
// the circle at 135 degrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinishLeaders,
    ::testing::Values(
        // Without points between, the arrow points from the centre to the start.
        finish_case{"round_straight", "NRV_PLANX_FINISH1", {"10,10", ""}, {r / std::sqrt(2.0), r / std::sqrt(2.0), 0}, 45},
        finish_case{"round_bent", "NRV_PLANX_FINISH1", {"-10,0", "-10,10", ""}, {-r / std::sqrt(2.0), r / std::sqrt(2.0), 0}, 270},
        // On the diagonal the segment meets the edge between the corners at 0 and 90 degrees.
        finish_case{"diamond_diagonal", "NRV_PLANX_FINISH2", {"10,10", ""}, {r / 2, r / 2, 0}, 45},
        finish_case{"diamond_30", "NRV_PLANX_FINISH2", {"20,-5", point(10 * std::cos(30 / deg), 10 * std::sin(30 / deg)), ""},
                    {along30 * std::cos(30 / deg), along30 * std::sin(30 / deg), 0},
                    degrees(pt{10 * std::cos(30 / deg), 10 * std::sin(30 / deg), 0}, pt{20, -5, 0})},
        finish_case{"diamond_lower_left", "NRV_PLANX_FINISH2", {"-10,-10", ""}, {-r / 2, -r / 2, 0}, 225},
        finish_case{"diamond_corner", "NRV_PLANX_FINISH2", {"0,10", ""}, {0, r, 0}, 90}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty answer after a point ends that leader, and one more in place of a new start ends the
// leaders of the symbol. A thus gets two arrows; B, answered with an empty line at once, gets
// none, so its insert comes fourth.
TEST_F(DraftRun, AFinishSymbolTakesSeveralLeadersThenTheNextSymbol) {
    run(lines{"NRV_PLANX_FINISH1"} + drag_to(0, 0) + lines{"A", "10,0", "", "-10,0", "", ""} + drag_to(50, 0) +
        lines{"B", "", "^C"});
    auto inserts = entities("INSERT");
    std::vector<std::string> names;
    for (const auto& i : inserts) names.push_back(i.block);
    EXPECT_THAT(names, ElementsAre("01PSFN01", "01PSAH01", "01PSAH01", "01PSFN01"));
    EXPECT_EQ(inserts[3].attrib("FINISH"), "B");
}

}  // namespace
}  // namespace dr_test
