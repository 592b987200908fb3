// CLONE and PR: a program object cloned through its tool's add function comes out with the
// picked object's own values (only its place differs) and on its layer; host entities start the
// command of their kind with the picked properties current, which PR puts back.
#include "swap_run.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace dr_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The program data of an insert without its links and placement (handles, offsets along the wall).
std::vector<std::pair<int, std::string>> values_of(const placed& p) {
    std::vector<std::pair<int, std::string>> out;
    // The data is read as pairs, a 1070 entry with the field's number followed by its value, hence
    // the step of two. For example 1070 "5", 1000 "A", 1070 "6", 1005 "2F" gives just {5, "A"}.
    for (std::size_t i = 0; i + 1 < p.xdata.size(); i += 2) {
        // The first pair that does not start with 1070 ends the numbered fields, and what follows
        // is not compared.
        if (p.xdata[i].first != 1070) break;
        // Handles name particular entities in the drawing, so they differ between an object and
        // its clone even when the clone is right.
        if (p.xdata[i + 1].first == 1005) continue;
        out.emplace_back(std::stoi(p.xdata[i].second), p.xdata[i + 1].second);
    }
    return out;
}

// A wall of 2D walls along the X axis from 0 to 480.
const lines wall = {"(NRV_PLANX_SETVAR \"draw_3d\" 0)", "NRV_PLANX_WALLS", "Add", "[wall_add]", "!accept", "",
                    "0,0", "480,0", "", "^C", "Exit"};

// One kind of object: the script that makes it on the wall, the layer its insert lands on, where
// CLONE picks it, and the answers that place the copy.
struct object_case {
    const char* name;
    lines make;       // after the wall
    const char* layer;
    const char* pick;  // a point on the object
    lines place;      // the answers of the add function
};

class CloneObjects : public SwapRun, public ::testing::WithParamInterface<object_case> {};

TEST_P(CloneObjects, TheCloneHasThePickedObjectsValues) {
    const object_case& c = GetParam();
    // The wall must be drawn first, as both the object and its clone are placed on it.
    const std::string out = run(wall + c.make + lines{"NRV_PLANX_CLONE", c.pick} + c.place);
    auto objects = on_layer(c.layer);
    std::vector<placed> ins;
    for (auto& p : inserts())
        if (p.layer == c.layer) ins.push_back(p);
    // One insert from the tool's own run and one from CLONE. If the clone failed, the script's
    // output is printed with the failure.
    ASSERT_EQ(ins.size(), 2u) << out;
    EXPECT_EQ(values_of(ins[1]), values_of(ins[0]));
    // Guards against comparing an insert with a copy that was put on top of it.
    EXPECT_NE(ins[1].at, ins[0].at);
}

// In the door case the second point lies 6.2132 to the right of the first and 21.2132 above it,
// both when the door is made (from 60,0) and when it is cloned (from 300,0). The window's 48 and
// 36 are typed only for the original; the clone is given just a place, so they must come from the
// picked window.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloneObjects,
    ::testing::Values(object_case{"door",
                                  {"NRV_PLANX_DOORS", "Add", "[door_add]", "!accept", "60,0",
                                   "66.2132034355964,21.2132034355964", "", "[door_add]", "^C", ""},
                                  "DOORS",
                                  "45,15",
                                  {"300,0", "306.2132034355964,21.2132034355964", ""}},
                      object_case{"window",
                                  {"NRV_PLANX_WINDOWS", "Add", "[win_add]", "edit2=48", "edit3=36", "!accept",
                                   "100,0", "", "[win_add]", "^C", ""},
                                  "WINDOWS",
                                  "100,0.75",
                                  {"300,0", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// The current layer is set back to 0 before the line is made on WALLS2 with colour 256 (by layer).
// Layer WALLS2 can then be current only because CLONE made it so. The settings are printed once
// after the cloned LINE command ends and the layer again after PR.
TEST_F(SwapRun, AClonedLineStartsLineOnItsLayerUntilPr) {
    const std::string out =
        run({"LAYER", "M", "WALLS2", "C", "3", "", "", "LAYER", "S", "0", "", "(entmake '((0 . \"LINE\") (8 . \"WALLS2\") (62 . 256) (10 0.0 0.0 0.0) (11 10.0 0.0 0.0)))",
             "NRV_PLANX_CLONE", "5,0", "20,0", "30,0", "", "(getvar \"clayer\")", "(getvar \"cecolor\")",
             "NRV_PLANX_PR", "(getvar \"clayer\")"});
    EXPECT_THAT(out, HasSubstr("\nStarting LINE command ..."));
    EXPECT_THAT(out, HasSubstr("\n\"WALLS2\"\n"));
    EXPECT_THAT(out, HasSubstr("\n\"BYLAYER\"\n")) << "a logical colour by its name";
    EXPECT_THAT(out, HasSubstr("\n\"0\"\n")) << "PR puts the layer back";
    // The line from entmake and the one drawn from 20,0 to 30,0 by the started command.
    EXPECT_EQ(entities("LINE").size(), 2u) << out;
}

// The pick is on the wall's face at y 2.75, not on its baseline at y 0, so the command has to get
// from the face to the wall it belongs to. No wall dialog is answered after CLONE.
TEST_F(SwapRun, AWallPickedOnItsFaceIsClonedWithItsStyleAndHeights) {
    const std::string out = run(wall + lines{"NRV_PLANX_CLONE", "200,2.75", "", "0,100", "480,100", "", "^C"});
    EXPECT_THAT(out, Not(HasSubstr("Starting height"))) << "the heights are the picked wall's";
    auto baselines = on_layer("WALLS_BLINE");
    ASSERT_EQ(baselines.size(), 2u) << out;
    // The first baseline is the picked wall's; the second starts where the clone was placed.
    EXPECT_EQ(baselines[1].p10, (pt{0, 100, 0}));
    // Four entities for each of the two walls.
    EXPECT_EQ(on_layer("WALLS").size(), 8u) << "both walls generated";
}

// The copy is placed at another point and turned by 90, and its extended data must still equal the
// original's in full. Unlike the doors and windows, nothing is filtered out before comparing.
TEST_F(SwapRun, ALibraryInsertIsClonedThroughTheNavigatorWithItsData) {
    const std::string out =
        run({"(NRV_PLANX_NAVINSERT \"15ptoi01\" \"^\\\\standard\" \"15ptoi01\" 2 \"\")", "#drag 100,100", "100,100", "0",
             "NRV_PLANX_CLONE", "116.5,92.75", "#drag 200,100", "200,100", "90"});
    auto toilets = inserts("15PTOI01");
    ASSERT_EQ(toilets.size(), 2u) << out;
    EXPECT_EQ(toilets[1].xdata, toilets[0].xdata);
    EXPECT_EQ(toilets[1].layer, toilets[0].layer);
    EXPECT_EQ(toilets[1].at, (pt{200, 100, 0}));
}

// The 2 and 60 answered to PANELS become the connector's X and Z scales. CLONE is given only a
// point afterwards, so the same scales on the second insert must have been read from the first.
TEST_F(SwapRun, ASwappableSymbolIsInsertedAgainAtItsScale) {
    const std::string out = run({"(NRV_PLANX_SETVAR \"draw_3d\" 0)", "NRV_PLANX_PANELS", "0,0", "2", "60", "", "0", "^C",
                                 "NRV_PLANX_CLONE", "2,0.5", "", "50,50"});
    EXPECT_THAT(out, HasSubstr("\nStarting INSERT command with block \"10PPAN01\" ..."));
    auto connectors = inserts("10PPAN01");
    ASSERT_EQ(connectors.size(), 2u) << out;
    EXPECT_EQ(connectors[1].at, (pt{50, 50, 0}));
    EXPECT_DOUBLE_EQ(connectors[1].xs, 2);
    EXPECT_DOUBLE_EQ(connectors[1].zs, 60);
}

// The last line of the answers prints a system variable, and value is that output exactly as the
// host prints a real, such as 2.0 for a width typed as 2.
struct host_case {
    const char* name;
    lines make;
    const char* pick;
    lines then;       // answers after the pick, then a query
    const char* shown;  // the start line
    const char* value;  // the query's printed value
};

class CloneHost : public SwapRun, public ::testing::WithParamInterface<host_case> {};

TEST_P(CloneHost, StartsTheCommandOfItsKindWithItsSettings) {
    const host_case& c = GetParam();
    const std::string out = run(c.make + lines{"NRV_PLANX_CLONE", c.pick} + c.then);
    EXPECT_THAT(out, HasSubstr(c.shown));
    // With a newline on both sides the value has to be a line of its own, so the same digits
    // inside a prompt or in the start message do not count.
    EXPECT_THAT(out, HasSubstr(std::string("\n") + c.value + "\n")) << out;
}

// Each case has a value that is easy to tell from the others: text height 7.5, polyline width 2,
// hatch scale 2, thickness 12. The empty answer ends the started command before the variable is
// read. Only the circle has a thickness, so only that case has a "Y" to answer first.
INSTANTIATE_TEST_SUITE_P(
    Cases, CloneHost,
    ::testing::Values(
        host_case{"text", {"(entmake '((0 . \"TEXT\") (10 0.0 0.0 0.0) (40 . 7.5) (1 . \"ROOM\")))"}, "2,1",
                  {"", "(getvar \"textsize\")"}, "\nStarting DTEXT command ...", "7.5"},
        host_case{"polyline_width", {"PLINE", "0,0", "W", "2", "2", "50,0", ""}, "25,0",
                  {"", "(getvar \"plinewid\")"}, "\nStarting POLYLINE command with width", "2.0"},
        host_case{"hatch", {"PLINE", "0,0", "10,0", "10,10", "0,10", "C", "HATCH", "ANSI31", "2", "0", "L", ""},
                  "5,5", {"", "(getvar \"hpscale\")"}, "\nStarting BHATCH command ...", "2.0"},
        host_case{"thickness", {"(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 5.0) (39 . 12.0)))"}, "5,0",
                  {"Y", "", "(getvar \"thickness\")"}, "\nThis entity has a thickness of", "12.0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dr_test
