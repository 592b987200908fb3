// Drawing aids and the UCS utility: glued lines, the crosshairs turned to a point, an entity or
// back, the points the snaps compute, rectangles and stepped lines along the snap angle, and the
// icons that mark each coordinate system.
#include "anno_run.h"
#include "drafting/dr_annot.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace dr_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr double pi = std::numbers::pi;

// Some variables hold 2D points, and then the third coordinate of the buffer means nothing; it is
// read only for a 3D type and is 0 otherwise. A variable that cannot be read gives the origin.
pt var_point(const char* name) {
    resbuf rb;
    if (ads_getvar(name, &rb) != RTNORM) return {};
    return {rb.resval.rpoint[0], rb.resval.rpoint[1], rb.restype == RT3DPOINT ? rb.resval.rpoint[2] : 0.0};
}

// A failed read gives -1, so comparing two variables that both fail would still succeed.
int var_int(const char* name) {
    resbuf rb;
    return ads_getvar(name, &rb) == RTNORM ? rb.resval.rint : -1;
}

double var_real(const char* name) {
    resbuf rb;
    return ads_getvar(name, &rb) == RTNORM ? rb.resval.rreal : -1;
}

// The script to draw with, the points that pick the two lines, and the ends expected of the single
// line that remains.
struct glue_case {
    const char* name;
    lines draw;
    const char *first, *second;
    pt from, to;
};

class GlueLines : public AnnoRun, public ::testing::WithParamInterface<glue_case> {};

// The points are compared exactly, which works because the expected ends are whole-number
// coordinates taken over from the drawn lines. The count of one shows that both originals gave way
// to a single line.
TEST_P(GlueLines, KeepTheFarthestEnds) {
    const glue_case& c = GetParam();
    run(c.draw + lines{"NRV_PLANX_GLUE_LINES", c.first, c.second, ""});
    auto made = entities("LINE");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].p10, c.from);
    EXPECT_EQ(made[0].p11, c.to);
    EXPECT_EQ(made[0].layer, "WALLS");
}

// The reversed case draws both lines right to left and still expects the result from (0,0) to
// (25,0). In the crossing case the ends compared belong to different lines: (0,0) and (10,0) are
// both about 20.6 from (5,20), and the first line's start is expected. The second line's own
// length of 23 does not count.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlueLines,
    ::testing::Values(
        glue_case{"end_to_end", {"LAYER M WALLS", "", "LINE 0,0 10,0", "", "LINE 10,0 25,0", ""}, "5,0", "20,0", {0, 0, 0}, {25, 0, 0}},
        glue_case{"reversed", {"LAYER M WALLS", "", "LINE 10,0 0,0", "", "LINE 25,0 10,0", ""}, "5,0", "20,0", {0, 0, 0}, {25, 0, 0}},
        glue_case{"crossing", {"LAYER M WALLS", "", "LINE 0,0 10,0", "", "LINE 5,-3 5,20", ""}, "2,0", "5,15", {0, 0, 0}, {5, 20, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both picks, at 5 and 6 along the same line, find one entity, and the line must survive the
// refusal.
TEST_F(AnnoRun, GluingALineToItselfIsRefused) {
    std::string out = run({"LINE 0,0 10,0", "", "NRV_PLANX_GLUE_LINES", "5,0", "6,0", ""});
    EXPECT_THAT(out, HasSubstr("Second line cannot be the same as the first."));
    EXPECT_EQ(entities("LINE").size(), 1u);
}

struct hairs_case {
    const char* name;
    lines script;
    pt base;
    double angle;  // radians
};

class Crosshairs : public AnnoRun, public ::testing::WithParamInterface<hairs_case> {};

TEST_P(Crosshairs, TakeTheBasePointAndAngle) {
    run(GetParam().script);
    // Only x and y are compared, as the snap base is a 2D setting.
    const pt base = var_point("SNAPBASE");
    EXPECT_NEAR(base[0], GetParam().base[0], 1e-9);
    EXPECT_NEAR(base[1], GetParam().base[1], 1e-9);
    EXPECT_NEAR(var_real("SNAPANG"), GetParam().angle, 1e-9);
}

// Angles are typed in degrees but SNAPANG is held in radians, so 30 is expected as pi / 6. Picking
// an entity takes both values from it: the line from (0,0) to (10,10) gives its midpoint (5,5) and
// 45 degrees, not the pick point (3,3), and the text gives its insertion point (2,1) and its 60
// degrees.
INSTANTIATE_TEST_SUITE_P(
    Cases, Crosshairs,
    ::testing::Values(
        hairs_case{"point", {"NRV_PLANX_ROTXHAIRS", "3,4", "30"}, {3, 4, 0}, pi / 6},
        hairs_case{"reset", {"NRV_PLANX_ROTXHAIRS", "3,4", "30", "NRV_PLANX_ROTXHAIRS", "R"}, {0, 0, 0}, 0},
        hairs_case{"line", {"LINE 0,0 10,10", "", "NRV_PLANX_ROTXHAIRS", "E", "3,3"}, {5, 5, 0}, pi / 4},
        hairs_case{"text", {"TEXT 2,1 1 60 T", "NRV_PLANX_ROTXHAIRS", "E", "2.2,1.2"}, {2, 1, 0}, pi / 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Typed at LINE's point prompts, the snaps answer them: the line drawn runs to the snapped point.
struct isnap_case {
    const char* name;
    lines draw;     // before the LINE
    lines answers;  // at LINE's "To point: "
    pt to;
    const char* said;
};

class Isnap : public AnnoRun, public ::testing::WithParamInterface<isnap_case> {};

// The leading apostrophe in the answers runs the snap transparently, inside the waiting LINE
// command. Lines drawn beforehand come earlier in the drawing, so the last LINE is the one whose
// end the snap supplied.
TEST_P(Isnap, AnswersTheWaitingPrompt) {
    const isnap_case& c = GetParam();
    std::string out = run(c.draw + lines{"LINE", "0,10"} + c.answers + lines{""});
    auto made = entities("LINE");
    ASSERT_FALSE(made.empty()) << out;
    EXPECT_EQ(made.back().p10, (pt{0, 10, 0}));
    EXPECT_LT(dist(made.back().p11, c.to), 1e-9) << out;
    EXPECT_THAT(out, HasSubstr("Resuming LINE command."));
    EXPECT_THAT(out, HasSubstr(c.said));
}

// For (0,0,2) and (10,4,6) a plain midpoint would have height 4, but the first point's 2 is
// expected. The infinite case extends y = x and y = 10 - x past their ends at (2,2) and (8,2) to
// meet at (5,5). Parallel lines have no such point, so the typed 7,7 becomes the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, Isnap,
    ::testing::Values(
        isnap_case{"middle", {}, {"'NRV_PLANX_ISNAP_MID", "0,0,0", "10,0,0"}, {5, 0, 0}, "Second point: "},
        isnap_case{"middle_keeps_first_elevation", {}, {"'NRV_PLANX_ISNAP_MID", "0,0,2", "10,4,6"}, {5, 2, 2}, "First point: "},
        isnap_case{"lines_as_infinite", {"LINE 0,0 2,2", "", "LINE 10,0 8,2", ""},
                   {"'NRV_PLANX_ISNAP_INT", "1,1", "9,1"}, {5, 5, 0}, "Select second line: "},
        isnap_case{"parallel_asks_a_point", {"LINE 0,0 10,0", "", "LINE 0,5 10,5", ""},
                   {"'NRV_PLANX_ISNAP_INT", "5,0", "5,5", "7,7"}, {7, 7, 0}, "Lines do not ever intersect."}),
    [](const auto& info) { return std::string(info.param.name); });

// Each rectangle is four lines, so indices 1 and 5 are the second sides, which end at the corners
// opposite the starts. The first accepts its X-length of 10 as the other side and reaches (10,10).
// The second, from (20,0), accepts the offered 10 and then takes 4, reaching (30,4).
TEST_F(AnnoRun, ARectangleOfTenDefaultsItsSideAndTheNextOffersTen) {
    std::string out = run({"NRV_PLANX_XYBOX", "0,0", "10", "", "20,0", "", "4", ""});
    auto made = entities("LINE");
    ASSERT_EQ(made.size(), 8u);
    EXPECT_EQ(made[1].p11, (pt{10, 10, 0}));
    EXPECT_EQ(made[5].p11, (pt{30, 4, 0}));
    EXPECT_THAT(out, HasSubstr("X-length of rectangle <10.0000>: "));
    EXPECT_EQ(made[0].layer, "XYBOX");
}

// With the snap angle at 90 degrees the X-length of 10 runs up the Y axis and the Y-length of 5
// runs towards negative X. The tolerance is needed because the cosine of pi / 2 is not exactly 0
// in floating point.
TEST_F(AnnoRun, ARectangleFollowsTheSnapAngle) {
    run({"(setvar \"snapang\" (/ pi 2))", "NRV_PLANX_XYBOX", "P", "0,0", "10", "5", ""});
    auto made = entities("POLYLINE");
    ASSERT_FALSE(made.empty());
    ASSERT_EQ(made[0].vertices.size(), 4u);
    EXPECT_LT(dist(made[0].vertices[1], {0, 10, 0}), 1e-9);
    EXPECT_LT(dist(made[0].vertices[2], {-5, 10, 0}), 1e-9);
}

struct xyline_case {
    const char* name;
    lines answers;  // after the start point
    std::vector<std::pair<pt, pt>> segments;
};

class XyLine : public AnnoRun, public ::testing::WithParamInterface<xyline_case> {};

TEST_P(XyLine, AlternatesXAndYDistances) {
    const std::string out = run(lines{"NRV_PLANX_XYLINE", "0,0"} + GetParam().answers);
    const auto made = entities("LINE");
    const auto& want = GetParam().segments;
    // The count has to stop the test on a mismatch, since the loop indexes made by the size of
    // want.
    ASSERT_EQ(made.size(), want.size()) << out;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_LT(dist(made[i].p10, want[i].first), 1e-9) << "segment " << i;
        EXPECT_LT(dist(made[i].p11, want[i].second), 1e-9) << "segment " << i;
    }
}

// Distances are relative and alternate between the axes, so 10, 5, 10 ends at (20,5). In the
// chgsign case C turns the offered X distance of 10 into -10 and the empty answer accepts it,
// which takes the third segment from (10,5) back to (0,5).
INSTANTIATE_TEST_SUITE_P(
    Cases, XyLine,
    ::testing::Values(
        xyline_case{"steps", {"10", "5", "10", "X"}, {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 5, 0}}, {{10, 5, 0}, {20, 5, 0}}}},
        xyline_case{"chgsign", {"10", "5", "C", "", "X"}, {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 5, 0}}, {{10, 5, 0}, {0, 5, 0}}}},
        // Undo after the third goes back to (10,5) and asks X again.
        xyline_case{"undo", {"10", "5", "10", "U", "-4", "X"},
                    {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 5, 0}}, {{10, 5, 0}, {6, 5, 0}}}},
        // A distance of 0 on X goes straight to Y.
        xyline_case{"zero_x", {"0", "5", "X"}, {{{0, 0, 0}, {0, 5, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnnoRun, UndoWithoutSegmentsIsTold) {
    std::string out = run({"NRV_PLANX_XYLINE", "0,0", "U", "X"});
    EXPECT_THAT(out, HasSubstr("No segments to UNDO!"));
}

// A free function can call entities here because AnnoRun makes the protected static reader public.
std::vector<entity> icons() {
    std::vector<entity> out;
    for (auto& i : AnnoRun::entities("INSERT"))
        if (i.block == "01PUCS01") out.push_back(i);
    return out;
}

// The second origin is typed in the system set by the first, so 0,5 lands at (10,5) in world
// coordinates, and UCSORG must agree with the last icon.
TEST_F(AnnoRun, EachOriginChangeAddsAnIconAndOnlyTheLastIsHot) {
    run({"NRV_PLANX_UCS_UTIL", "O", "10,0", "O", "0,5", ""});
    auto marks = icons();
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].p10, (pt{10, 0, 0}));
    EXPECT_EQ(marks[1].p10, (pt{10, 5, 0}));
    EXPECT_EQ(int_of(marks[0].handle, 62), var_int("GRIPCOLOR"));
    EXPECT_EQ(int_of(marks[1].handle, 62), var_int("GRIPHOT"));
    // If both grip colours were equal, the two colour checks above could not tell a hot icon from
    // a cold one.
    EXPECT_NE(var_int("GRIPCOLOR"), var_int("GRIPHOT"));
    EXPECT_EQ(marks[0].layer, "UCS_SYMBOLS");
    const pt origin = var_point("UCSORG");
    EXPECT_EQ(origin, (pt{10, 5, 0}));
}

// The modified icon comes last in drawing order: the untouched one at (10,5) is now index 0, and
// the picked one, still at (10,0) but turned by 90 degrees, is index 1. The hot colour moves with
// the choice, so the icon that was hot before must go back to the ordinary grip colour.
TEST_F(AnnoRun, ModifyMovesThePickedIconWithItsSystem) {
    // The first icon stands at (0,-5) of the second system.
    std::string out = run({"NRV_PLANX_UCS_UTIL", "O", "10,0", "O", "0,5", "M", "0,-5", "Z", "90", ""});
    auto marks = icons();
    ASSERT_EQ(marks.size(), 2u) << out;
    EXPECT_EQ(marks[0].p10, (pt{10, 5, 0}));
    EXPECT_NEAR(marks[0].rotation, 0, 1e-9);
    EXPECT_EQ(marks[1].p10, (pt{10, 0, 0}));
    EXPECT_NEAR(marks[1].rotation, 90, 1e-9);
    EXPECT_EQ(int_of(marks[1].handle, 62), var_int("GRIPHOT"));
    EXPECT_EQ(int_of(marks[0].handle, 62), var_int("GRIPCOLOR"));
}

// The break line command supplies an INSERT at (500,500) that is a block but no icon, so the
// refusal has to come from checking which block was picked, not just the entity type.
TEST_F(AnnoRun, SetRefusesAnInsertThatIsNoIcon) {
    std::string out = run({"LINE 400,500 600,500", "", "NRV_PLANX_BRKLINE", "I", "", "500,500", "", "NRV_PLANX_UCS_UTIL",
                           "S", "500,500", "^C"});
    EXPECT_THAT(out, HasSubstr("Object selected is not a UCS icon block."));
}

}  // namespace
}  // namespace dr_test
