// Ceiling grids, area bubbles, graphic scales, revision clouds, roof lines and paint: the grid
// lines of a room through the chosen origin, bubble sizes and texts, the bar scale looked up for
// the drawing scale, the cloud's bulges, the roof slope and the copies a stroke drops.
#include "anno_run.h"
#include "core/owned.h"
#include "drafting/dr_annot.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <set>
#include <sstream>

namespace dr_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Ceiling grids, area bubbles, graphic scales, revision clouds, roof lines and paint strokes are
// run as commands from answer scripts, and the entities they leave are read back by type, layer
// and group code. Script strings beginning with # stand for cursor drags, picks and key presses,
// and the list and accept strings answer a dialog. The area tracking and the scale table lookup
// are also called directly with small tables of cases. Strings are consumed in order, so their
// sequence has to match the prompts.
constexpr double pi = std::numbers::pi;

// A room of 120 by 96 as a closed polyline.
const lines room = {"PLINE 0,0 120,0 120,96 0,96 C"};
// The "cgrids" pick: length 4'-0" (48) and width 2'-0" (24).
const lines spacing_48_24 = {"list1=1", "list2=1", "!accept"};

// Coordinates are rounded to whole units so that the sets can be compared exactly, and a line
// drawn in several pieces counts once.
struct grid_lines {
    std::set<long> horizontal;  // y of each horizontal line
    std::set<long> vertical;    // x of each vertical line
    std::size_t hatches = 0;
};

// Reads the lines from the definition of each hatch block and sorts them by direction. The
// insertion point is not added, so the coordinates are compared as they stand in the block. A
// slanted line enters neither set, though its hatch is still counted.
grid_lines grid_of() {
    grid_lines g;
    for (const auto& i : AnnoRun::entities("INSERT")) {
        // Block names starting with *X are the anonymous blocks AutoCAD makes for hatches; both
        // letter cases are accepted, and other inserts are passed over.
        if (i.block.rfind("*X", 0) != 0 && i.block.rfind("*x", 0) != 0) continue;
        ++g.hatches;
        for (const auto& [a, b] : block_lines(i.block)) {
            if (std::fabs(a[1] - b[1]) < 1e-9) g.horizontal.insert(std::lround(a[1]));
            else if (std::fabs(a[0] - b[0]) < 1e-9) g.vertical.insert(std::lround(a[0]));
        }
    }
    return g;
}

struct grid_case {
    const char* name;
    lines answers;  // after the room
    std::set<long> horizontal, vertical;
};

class CeilingGrid : public AnnoRun, public ::testing::WithParamInterface<grid_case> {};

// Each direction is a hatch of its own, hence two. The room's middle is (60, 48); moving the
// origin by 6,0 and then 0,12 puts it at (66, 60), so columns fall at 18, 66, 114 and rows at 12,
// 36, 60, 84. In the centred case the rows that would fall on the walls at 0 and 96 are not
// expected.
TEST_P(CeilingGrid, LinesRunThroughTheOriginAtTheTableSpacings) {
    const grid_case& c = GetParam();
    run(room + c.answers);
    grid_lines g = grid_of();
    EXPECT_EQ(g.hatches, 2u);
    EXPECT_EQ(g.horizontal, c.horizontal);
    EXPECT_EQ(g.vertical, c.vertical);
    for (const auto& i : entities("INSERT")) EXPECT_NE(i.block, "09C01X01");
}

// Centred on (60, 48): rows every 24 through 48, columns every 48 through 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, CeilingGrid,
    ::testing::Values(
        grid_case{"centred", lines{"NRV_PLANX_CLNG_GRID", "0,0", "120,96"} + spacing_48_24 + lines{"0", "L", "", "N", ""},
                  {24, 48, 72}, {12, 60, 108}},
        grid_case{"moved_twice", lines{"NRV_PLANX_CLNG_GRID", "0,0", "120,96"} + spacing_48_24 +
                                     lines{"0", "L", "", "Y", "6", "0", "Y", "0", "12", "N", ""},
                  {12, 36, 60, 84}, {18, 66, 114}},
        grid_case{"dragged", lines{"NRV_PLANX_CLNG_GRID", "D"} + spacing_48_24 +
                                 lines{"0", "#drag 10,10", "10,10", "N", "L", "", ""},
                  {10, 34, 58, 82}, {10, 58, 106}}),
    [](const auto& info) { return std::string(info.param.name); });

// One command goes through two rounds, first with corners and then with a dragged origin, and both
// get an empty selection. SNAPBASE is set to an unusual value beforehand, so a reset to 0,0 would
// be noticed as well as a leftover grid origin.
TEST_F(AnnoRun, AnEmptySelectionSkipsTheGridAndTheSnapBaseComesBack) {
    run(room + lines{"(setvar \"snapbase\" '(1 2))", "NRV_PLANX_CLNG_GRID", "0,0", "120,96"} + spacing_48_24 +
        lines{"0", "", "D"} + spacing_48_24 + lines{"0", "#drag 5,5", "5,5", "N", "", ""});
    EXPECT_EQ(grid_of().hatches, 0u);
    EXPECT_TRUE(entities("INSERT").empty());
    ads_point base;
    resbuf rb;
    ASSERT_EQ(ads_getvar("SNAPBASE", &rb), RTNORM);
    ads_point_set(rb.resval.rpoint, base);
    EXPECT_NEAR(base[0], 1, 1e-9);
    EXPECT_NEAR(base[1], 2, 1e-9);
}

// At 30 degrees no line is level or upright, so both sets must stay empty while two hatches are
// still found.
TEST_F(AnnoRun, TheGridAngleTurnsBothHatches) {
    run(room + lines{"NRV_PLANX_CLNG_GRID", "0,0", "120,96"} + spacing_48_24 + lines{"30", "L", "", "N", ""});
    grid_lines g = grid_of();
    EXPECT_EQ(g.hatches, 2u);
    EXPECT_TRUE(g.horizontal.empty());
    EXPECT_TRUE(g.vertical.empty());
    // Directions are reduced modulo 180 because a line may be stored from either end: 210 counts
    // as 30.
    std::set<long> directions;
    for (const auto& i : entities("INSERT"))
        for (const auto& [a, b] : block_lines(i.block)) directions.insert(std::lround(std::fmod(degrees(a, b), 180)));
    EXPECT_EQ(directions, (std::set<long>{30, 120}));
}

TEST(AreaBubble, TheLongerSideStaysWhileTheAreaIsKept) {
    struct row {
        ads_point cursor;
        double dx, dy;
    };
    // The cursor's larger distance is kept and the other side is the area divided by it, each with
    // the sign of its own axis. For area 100, (-2, -25) gives 100 / 25 = 4 and so (-4, -25). A
    // zero distance counts as positive: (10, 0) gives (10, 10).
    const row rows[] = {{{20, 2, 0}, 20, 5},   {{2, 20, 0}, 5, 20},   {{-20, 2, 0}, -20, 5},
                        {{20, -2, 0}, 20, -5}, {{-2, -25, 0}, -4, -25}, {{10, 10, 0}, 10, 10},
                        {{10, 0, 0}, 10, 10}};
    const ads_point first = {0, 0, 0};
    for (const row& r : rows) {
        double dx = 0, dy = 0;
        area_rect_track(first, r.cursor, 100, &dx, &dy);
        EXPECT_NEAR(dx, r.dx, 1e-9) << r.cursor[0] << "," << r.cursor[1];
        EXPECT_NEAR(dy, r.dy, 1e-9) << r.cursor[0] << "," << r.cursor[1];
    }
}

struct bubble_case {
    const char* name;
    lines script;
    double xscale, yscale;
    const char* footage;
};

class AreaBubbles : public AnnoRun, public ::testing::WithParamInterface<bubble_case> {};

TEST_P(AreaBubbles, AreSizedAndLabelledWithTheirArea) {
    const bubble_case& c = GetParam();
    run(c.script);
    auto inserts = entities("INSERT");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].block, "01PSPC01");
    EXPECT_EQ(inserts[0].layer, "AREA_TAGS");
    EXPECT_NEAR(real_of(inserts[0].handle, 41), c.xscale, 1e-9);
    EXPECT_NEAR(real_of(inserts[0].handle, 42), c.yscale, 1e-9);
    // The Z scale follows the X scale with its sign, so it is -120 for the bubble drawn to the
    // left, whose area text still is positive.
    EXPECT_NEAR(real_of(inserts[0].handle, 43), c.xscale, 1e-9);
    EXPECT_EQ(inserts[0].attrib("NAME"), "Office");
    EXPECT_EQ(inserts[0].attrib("FOOTAGE"), c.footage);
}

// A side typed after the X or Y key fixes that side, and the area gives the other: 100 / 25 = 4.
// In architectural units 100 square feet are 14400 square inches, so a side of 120 gives 14400 /
// 120 = 120.
INSTANTIATE_TEST_SUITE_P(
    Cases, AreaBubbles,
    ::testing::Values(
        bubble_case{"corners", {"NRV_PLANX_AREA_BUBBL", "2", "0,0", "120,96", "Office", ""}, 120, 96, "11520.0000"},
        bubble_case{"negative_x", {"NRV_PLANX_AREA_BUBBL", "2", "0,0", "-120,96", "Office", ""}, -120, 96, "11520.0000"},
        bubble_case{"dragged", {"NRV_PLANX_AREA_BUBBL", "2", "0,0", "A", "100", "#drag 5,5", "#drag 20,2", "#pick 20,2", "Office", ""},
                    20, 5, "100.0000"},
        bubble_case{"typed_y", {"NRV_PLANX_AREA_BUBBL", "2", "0,0", "A", "100", "#key Y", "25", "Office", ""}, 4, 25, "100.0000"},
        // 100 square feet with a side of 10 feet: 100'-0" in architectural units.
        bubble_case{"square_feet", {"(setvar \"lunits\" 4)", "NRV_PLANX_AREA_BUBBL", "2", "0,0", "A", "100'", "#key X", "120", "Office", ""},
                    120, 120, "100'-0\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The first bubble is drawn downwards and the second upwards, so the order of name and area can be
// compared for both signs of the height.
TEST_F(AnnoRun, ABubbleDrawnDownwardsKeepsItsNameAboveItsArea) {
    run({"NRV_PLANX_AREA_BUBBL", "2", "0,0", "120,-96", "Office", "", "NRV_PLANX_AREA_BUBBL", "2", "0,0", "120,96",
         "Office", ""});
    std::vector<entity> atts;
    ads_name e;
    ASSERT_EQ(ads_entnext(nullptr, e), RTNORM);
    for (const auto& i : entities("INSERT")) {
        EXPECT_EQ(i.attribs.size(), 2u);
        (void)i;
    }
    // The ATTRIBs in drawing order: NAME, FOOTAGE of each bubble.
    std::vector<entity> all;
    // ads_entnext also steps into the attributes that follow an insert, which is how they are
    // reached here. ads_name is an array and cannot be assigned, so its two elements are copied
    // one at a time.
    for (ads_name n = {e[0], e[1]};;) {
        const rb_ptr list{ads_entget(n)};
        std::string type, tag;
        pt p11{};
        for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
            if (rb->restype == 0) type = rb->resval.rstring;
            if (rb->restype == 2) tag = rb->resval.rstring;
            if (rb->restype == 11) p11 = {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
        }
        // Group 2 holds the tag only in an attribute; in an insert it is the block name, so the
        // type has to be checked before the value is used. The tag is kept in the entity's block
        // field, which the checks below read.
        if (type == "ATTRIB") {
            entity a;
            a.block = tag;
            a.p11 = p11;
            all.push_back(a);
        }
        ads_name next;
        if (ads_entnext(n, next) != RTNORM) break;
        n[0] = next[0];
        n[1] = next[1];
    }
    ASSERT_EQ(all.size(), 4u);
    for (std::size_t i = 0; i < 4; i += 2) {
        EXPECT_EQ(all[i].block, "NAME");
        EXPECT_EQ(all[i + 1].block, "FOOTAGE");
        EXPECT_GT(all[i].p11[1], all[i + 1].p11[1]) << i;
        // One line step (2 x 1.66667) apart, around the rectangle's middle.
        EXPECT_NEAR(all[i].p11[1] - all[i + 1].p11[1], 2 * 1.66667, 1e-9);
        // The two heights add up to twice the middle of the rectangle: -48 for the first bubble
        // and 48 for the second.
        EXPECT_NEAR(all[i].p11[1] + all[i + 1].p11[1], i == 0 ? -96 : 96, 1e-9);
    }
}

// The first pick hits the break line's insert and is refused; the second takes the bubble by its
// left edge. Its area of 11520 is kept, so dragging 96 across from the new corner gives 11520 / 96
// = 120 upwards. Two inserts remain, the break line and the new bubble, which means the old bubble
// is gone.
TEST_F(AnnoRun, ASelectedBubbleIsRedrawnFromANewCornerWithItsAreaAndName) {
    std::string out = run({"NRV_PLANX_AREA_BUBBL", "2", "0,0", "120,96", "Office", "", "LINE 400,500 600,500", "",
                           "NRV_PLANX_BRKLINE", "I", "", "500,500", "", "NRV_PLANX_AREA_BUBBL", "2", "S", "500,500",
                           "0,48", "200,0", "#pick 296,10", ""});
    auto inserts = entities("INSERT");
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[0].block, "01PSBL01");
    EXPECT_EQ(inserts[1].attrib("NAME"), "Office");
    EXPECT_NEAR(real_of(inserts[1].handle, 41), 96, 1e-9);
    EXPECT_NEAR(real_of(inserts[1].handle, 42), 120, 1e-9);
    EXPECT_EQ(inserts[1].p10, (pt{200, 0, 0}));
    EXPECT_THAT(out, HasSubstr("Object selected is not an area bubble."));
}

TEST(GraphicScale, TheFirstLineHoldingTheScaleWins) {
    // A line matches when low < scale <= high, with VI for imperial and VM for metric, and blanks
    // around the numbers are allowed. Scale 50 passes the 12 to 48 line and takes 24 from the next
    // one, while metric 200 lies beyond the single VM line and finds nothing.
    const std::string file =
        "# comment\n"
        "vi : 0;100;7\n"
        "VM : 0;100;5\n"
        "VI : 12;48;12\n"
        "VI : 48 ; 96 ; 24\n"
        "VI : 0;1000;99\n";
    struct row {
        bool metric;
        double scale;
        int found;
        double bar;
    };
    // A scale equal to a low end falls through to the catch-all line; lower-case keys count for nothing.
    const row rows[] = {{false, 48, 1, 12},   {false, 12, 1, 99}, {false, 12.5, 1, 12}, {false, 50, 1, 24},
                        {false, 500, 1, 99},  {true, 48, 1, 5},   {true, 200, 0, 0},    {false, 1, 1, 99},
                        {false, 2000, 0, 0}};
    for (const row& r : rows) {
        // A lookup reads the stream forward, so each row needs a fresh one.
        std::istringstream in(file);
        double bar = 0;
        EXPECT_EQ(gscale_match(in, r.metric, r.scale, &bar), r.found) << r.scale;
        if (r.found) {
            EXPECT_NEAR(bar, r.bar, 1e-12) << r.scale;
        }
    }
}

struct gscale_case {
    const char* name;
    double dimscale;
    double bar;
    std::vector<std::string> labels;
};

class GraphicScales : public AnnoRun, public ::testing::WithParamInterface<gscale_case> {};

// The four labels are 1, 5, 10 and 20 times the bar scale: a bar of 12 gives 12, 60, 120 and 240.
TEST_P(GraphicScales, TheBarTakesTheTableScaleAndItsFourLabels) {
    const gscale_case& c = GetParam();
    run({"(setvar \"dimscale\" " + std::to_string(c.dimscale) + ")", "NRV_PLANX_GSCALE", "", "#drag 10,10", "10,10"});
    auto inserts = entities("INSERT");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].block, "01PGSC01");
    EXPECT_EQ(inserts[0].layer, "SCALES");
    EXPECT_NEAR(inserts[0].scale, c.bar, 1e-9);
    EXPECT_EQ(inserts[0].p10, (pt{10, 10, 0}));
    std::vector<std::string> got;
    for (const char* tag : {"NUMBER1", "NUMBER2", "NUMBER3", "NUMBER4"}) got.push_back(inserts[0].attrib(tag));
    EXPECT_EQ(got, c.labels);
}

// gscale.dft as shipped: 24 < 48 <= 48 gives 12; 48 < 96 <= 96 gives 24.
INSTANTIATE_TEST_SUITE_P(
    Cases, GraphicScales,
    ::testing::Values(gscale_case{"quarter_inch", 48, 12, {"12.0000", "60.0000", "120.0000", "240.0000"}},
                      gscale_case{"eighth_inch", 96, 24, {"24.0000", "120.0000", "240.0000", "480.0000"}},
                      gscale_case{"above_a_high_end", 49, 24, {"24.0000", "120.0000", "240.0000", "480.0000"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnnoRun, AScaleFileThatCannotBeReadIsReportedAndNothingPlaced) {
    stdfs::remove(install / "defaults" / "gscale.dft");
    // A directory under the same name leaves the path in place but gives nothing that can be read
    // as a table.
    stdfs::create_directory(install / "defaults" / "gscale.dft");
    std::string out = run({"NRV_PLANX_GSCALE", ""});
    EXPECT_THAT(out, HasSubstr("Could not open file"));
    EXPECT_THAT(out, HasSubstr("defaults/gscale.dft\" (read)."));
    EXPECT_TRUE(entities("INSERT").empty());
}

TEST_F(AnnoRun, AScaleNoLineHoldsIsRefusedWithTheFile) {
    {
        // The inner block closes the stream, so the line is on disk before the command reads it.
        // The script leaves dimscale alone, and the test relies on its value lying outside 100 to
        // 200.
        std::ofstream f(install / "defaults" / "gscale.dft", std::ios::trunc);
        f << "VI : 100;200;50\n";
    }
    run({"NRV_PLANX_GSCALE", ""});
    ASSERT_FALSE(alerts().empty());
    EXPECT_THAT(alerts().back(), HasSubstr("No appropiate scale found in"));
    EXPECT_TRUE(entities("INSERT").empty());
}

// The call with a number must end without taking any input, otherwise it would use up the lines
// meant for the second call. Exactly one insert shows that only the call with a block name drew.
TEST_F(AnnoRun, ALispCallNamesTheBarBlockAndAWrongArgumentEndsQuietly) {
    run({"(C:NRV_PLANX_GSCALE 12)", "(C:NRV_PLANX_GSCALE \"01pgsc01\")", "#drag 0,0", "0,0"});
    auto inserts = entities("INSERT");
    ASSERT_EQ(inserts.size(), 1u);
    EXPECT_EQ(inserts[0].block, "01PGSC01");
}

struct cloud_case {
    const char* name;
    lines points;
    double bulge;
};

class RevisionCloud : public AnnoRun, public ::testing::WithParamInterface<cloud_case> {};

// There is one bulge per picked point, since the closing segment is an arc too. A bulge is the
// tangent of a quarter of the arc's angle, so 0.5 is about 106 degrees; the minus sign means
// clockwise, which bows outwards on these points given clockwise.
TEST_P(RevisionCloud, EverySegmentBecomesAnArcOfTheSameBulge) {
    const cloud_case& c = GetParam();
    run(lines{"NRV_PLANX_REVCLOUD"} + c.points + lines{""});
    auto clouds = on_layer("REVISIONS");
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_EQ(clouds[0].type, "POLYLINE");
    EXPECT_EQ(int_of(clouds[0].handle, 70) & 1, 1);  // closed
    auto b = bulges(clouds[0].handle);
    EXPECT_EQ(b.size(), c.points.size());
    for (double v : b) EXPECT_DOUBLE_EQ(v, c.bulge);
}

INSTANTIATE_TEST_SUITE_P(Cases, RevisionCloud,
                         ::testing::Values(cloud_case{"triangle", {"0,0", "0,10", "10,0"}, -0.5},
                                           cloud_case{"square", {"0,0", "0,10", "10,10", "10,0"}, -0.5},
                                           cloud_case{"six", {"0,0", "0,5", "0,10", "10,10", "10,5", "10,0"}, -0.5}),
                         [](const auto& info) { return std::string(info.param.name); });

// The line drawn beforehand must survive, so the clean-up after a cancel may remove only what the
// command itself drew.
TEST_F(AnnoRun, ACloudCancelledBeforeClosingLeavesNothing) {
    run({"LINE 50,50 60,60", "", "NRV_PLANX_REVCLOUD", "0,0", "0,10", "10,10", "10,0", "^C"});
    EXPECT_TRUE(on_layer("REVISIONS").empty());
    EXPECT_EQ(entities("LINE").size(), 1u);
}

TEST_F(AnnoRun, RoofLinesOfferFourSlopesAndKeepTheOnePicked) {
    const double s = std::atan2(6.0, 12.0);
    // The trial lines are 48 long. With a slope of 6 in 12, s is 26.57 degrees and the middle of
    // the upper left one lies at (-21.47, 10.73). The pick at 0,-25 before it hits the older line
    // and has to be refused.
    const double len = 48;
    // Pick the trial line at 180 - s on its middle, then end the edge along it.
    const pt mid{-len / 2 * std::cos(s), len / 2 * std::sin(s), 0};
    const pt end{-100 * std::cos(s), 100 * std::sin(s), 0};
    std::string out = run({"LINE 0,-30 0,-20", "", "NRV_PLANX_ROOFLINE", "", "", "0,0", "0,-25",
                           point(mid[0], mid[1]), point(end[0], end[1]), ""});
    EXPECT_THAT(out, HasSubstr("One of the lines drawn by this function must be selected."));
    auto made = on_layer("ROOFLINE");
    // A single line on the layer means that the other three trial lines were erased; its length of
    // 100 comes from the end point and not from the trial line.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].p10, (pt{0, 0, 0}));
    EXPECT_NEAR(degrees(made[0].p10, made[0].p11), 180 - s * 180 / pi, 1e-6);
    EXPECT_NEAR(dist(made[0].p10, made[0].p11), 100, 1e-6);
}

// A repeated position adds nothing: the second drag to 110,100 and the pick at 120,100 leave no
// further copy, and neither does the drag to 200,0 where the second stroke starts. A pick ends a
// stroke, and key 13, Enter, ends the command. The original circle stays at 0,0, which makes six.
TEST_F(AnnoRun, PaintDropsACopyAtEveryNewCursorPositionStrokeAfterStroke) {
    run({"CIRCLE 0,0 1", "NRV_PLANX_PAINT", "L", "", "0,0", "100,100", "#drag 110,100", "#drag 110,100",
         "#drag 120,100", "#pick 120,100", "200,0", "#drag 200,0", "#drag 210,0", "#key 13"});
    std::vector<pt> centres;
    for (const auto& c : entities("CIRCLE")) centres.push_back(c.p10);
    EXPECT_THAT(centres, ElementsAre(pt{0, 0, 0}, pt{100, 100, 0}, pt{110, 100, 0}, pt{120, 100, 0}, pt{200, 0, 0},
                                     pt{210, 0, 0}));
}

}  // namespace
}  // namespace dr_test
