// Parallel lines drawn point by point and along selected lines and polylines: where the two lines
// lie for each justification, mitred corners, width steps bridged, caps, undo and closing, and
// the defaults file that keeps width and justification.
#include "band_check.h"

#include "support/drawing_builder.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

namespace dr_test {
namespace {

using ::testing::HasSubstr;

struct draw_case {
    const char* name;
    int caps;
    lines answers;  // after "From point:" (the first is the From point), RETURN at the end included
    std::size_t count;
    double length;  // worked out by hand from the band's outline
    int loose;
    std::vector<seg> present;
};

class PrlDraw : public DraftRun, public ::testing::WithParamInterface<draw_case> {};

TEST_P(PrlDraw, DrawsTheBand) {
    const draw_case& c = GetParam();
    lines script = {"(NRV_PLANX_SETVAR \"line_caps\" " + std::to_string(c.caps) + ")", "NRV_PLANX_PRL_LINES", ""};
    std::string out = run(script + c.answers + lines{"", ""});
    auto s = line_segs(entities("LINE"));
    EXPECT_EQ(s.size(), c.count) << out;
    EXPECT_NEAR(total_length(s), c.length, 1e-6);
    EXPECT_EQ(loose_ends(s), c.loose);
    EXPECT_EQ(overlaps(s), 0);
    for (const seg& x : c.present)
        EXPECT_TRUE(has_line(s, x.a, x.b)) << x.a[0] << "," << x.a[1] << " " << x.b[0] << "," << x.b[1];
}

// A path of 100 east then 50 north, width 10: LEFT puts the left line (north, then west of the
// path) on the points and the right line 10 outside: 100 + 110 + 50 + 60, caps 10 each.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrlDraw,
    ::testing::Values(
        draw_case{"left_caps", 1, {"0,0", "Left", "Width", "10", "100,0", "100,50"}, 6, 340, 0,
                  {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 50, 0}}, {{0, -10, 0}, {110, -10, 0}},
                   {{110, -10, 0}, {110, 50, 0}}, {{0, 0, 0}, {0, -10, 0}}}},
        draw_case{"left_no_caps", 0, {"0,0", "Left", "Width", "10", "100,0", "100,50"}, 4, 320, 4, {}},
        draw_case{"right", 1, {"0,0", "Right", "Width", "10", "100,0", "100,50"}, 6, 300, 0,
                  {{{0, 0, 0}, {100, 0, 0}}, {{0, 10, 0}, {90, 10, 0}}, {{90, 10, 0}, {90, 50, 0}}}},
        draw_case{"centered", 1, {"0,0", "CEnter", "Width", "10", "100,0", "100,50"}, 6, 320, 0,
                  {{{0, 5, 0}, {95, 5, 0}}, {{0, -5, 0}, {105, -5, 0}}}},
        // A square of 100 closed: CENTERED gives sides of 110 and 90, no caps are left.
        draw_case{"closed_by_keyword", 1, {"0,0", "CEnter", "Width", "10", "100,0", "100,100", "0,100", "CLose"}, 8,
                  800, 0, {{{-5, -5, 0}, {105, -5, 0}}, {{5, 5, 0}, {95, 5, 0}}}},
        draw_case{"closed_by_keyword_no_caps", 0,
                  {"0,0", "CEnter", "Width", "10", "100,0", "100,100", "0,100", "CLose"}, 8, 800, 0, {}},
        // RIGHT on a counter-clockwise square: the path is the outer line, the inner one 80 a side.
        draw_case{"closed_by_start_point", 1, {"0,0", "Right", "Width", "10", "100,0", "100,100", "0,100", "0,0"}, 8,
                  720, 0, {{{0, 0, 0}, {100, 0, 0}}, {{10, 10, 0}, {90, 10, 0}}}},
        draw_case{"centered_closed_by_start_point", 1,
                  {"0,0", "CEnter", "Width", "10", "100,0", "100,100", "0,100", "0,0"}, 8, 800, 0, {}},
        // The width steps from 10 to 20 on a straight run: the right side gets a bridge of 10.
        draw_case{"width_step", 1, {"0,0", "Left", "Width", "10", "50,0", "Width", "20", "100,0"}, 7, 240, 0,
                  {{{50, -10, 0}, {50, -20, 0}}, {{0, 0, 0}, {50, 0, 0}}, {{50, 0, 0}, {100, 0, 0}}}},
        // Undo brings the first segment back as drawn, with its end cap.
        draw_case{"undo", 1, {"0,0", "Left", "Width", "10", "100,0", "100,50", "Undo"}, 4, 220, 0,
                  {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, -10, 0}}}},
        draw_case{"undo_no_caps", 0, {"0,0", "Left", "Width", "10", "100,0", "100,50", "Undo"}, 2, 200, 4, {}},
        draw_case{"undo_to_first_prompt", 1, {"0,0", "Left", "Width", "10", "100,0", "Undo", "0,50"}, 4, 120, 0,
                  {{{0, 0, 0}, {0, 50, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The mitred band at angles: its length is not worked out by hand; its centre line is. Each side
// of a centred band is as much longer as the other is shorter at a mitre, so the two sides sum to
// twice the path's length.
TEST_F(DraftRun, CentredSidesSumToTwiceThePath) {
    run({"(NRV_PLANX_SETVAR \"line_caps\" 0)", "NRV_PLANX_PRL_LINES", "", "0,0", "CEnter", "Width", "8", "60,60",
         "100,20", "160,50", "", ""});
    auto s = line_segs(entities("LINE"));
    ASSERT_EQ(s.size(), 6u);
    const double path = std::hypot(60, 60) + std::hypot(40, 40) + std::hypot(60, 30);
    EXPECT_NEAR(total_length(s), 2 * path, 1e-6);
    EXPECT_EQ(loose_ends(s), 4);
}

TEST_F(DraftRun, CoincidentPointsAreRefused) {
    std::string out = run({"NRV_PLANX_PRL_LINES", "", "0,0", "0,0", "100,0", "100,0", "", ""});
    EXPECT_THAT(alerts(), ::testing::Contains("Points cannot be coincident."));
    EXPECT_EQ(count(out, "Undo/Left/CEnter/Right/Width/<To point>: "), 2);
    EXPECT_EQ(line_segs(entities("LINE")).size(), 4u);
}

TEST_F(DraftRun, WidthAndJustificationAreKeptInTheDefaultsFile) {
    std::string out =
        run({"NRV_PLANX_PRL_LINES", "", "0,0", "Right", "Width", "12", "100,0", "", "NRV_PLANX_PRL_LINES", "", "0,0",
             "", ""});
    EXPECT_THAT(out, HasSubstr("Current justification: RIGHT, current width: 12"));
}

TEST_F(DraftRun, AnUnknownJustificationInTheFileShowsAsCentered) {
    {
        std::ofstream f(install / "defaults" / "parll.dfl");
        f << "## a\n## b\n## c\nWIDTH               : [9][50]\nJUSTIF              : 777\n";
    }
    std::string out = run({"NRV_PLANX_PRL_LINES", "", "0,0", "100,0", "", ""});
    EXPECT_THAT(out, HasSubstr("Current justification: CENTERED, current width: 9"));
    auto s = line_segs(entities("LINE"));
    EXPECT_TRUE(has_line(s, {0, 4.5, 0}, {100, 4.5, 0}));
}

struct select_case {
    const char* name;
    lines drawing;   // commands that draw the path
    lines picks;     // the selection
    lines answers;   // justification loop, RETURN, remove answer
    std::size_t count;
    double length;
    int loose;
    int polylines;   // left after the command
};

class PrlSelect : public DraftRun, public ::testing::WithParamInterface<select_case> {};

TEST_P(PrlSelect, FollowsTheSelection) {
    const select_case& c = GetParam();
    std::string out = run(c.drawing + lines{"NRV_PLANX_PRL_LINES"} + c.picks + lines{""} + c.answers + lines{""});
    EXPECT_EQ(plain_polylines(entities("POLYLINE")), static_cast<std::size_t>(c.polylines)) << out;
    auto all = line_segs(entities("LINE"));
    EXPECT_EQ(all.size(), c.count) << out;
    EXPECT_NEAR(total_length(all), c.length, 1e-6);
    EXPECT_EQ(loose_ends(all), c.loose);
}

const lines two_lines = {"LINE", "0,0", "100,0", "", "LINE", "100,0", "100,50", ""};
const lines square = {"PLINE", "0,0", "100,0", "100,100", "0,100", "C"};
// The last vertex repeats the first: the closing segment is of nothing and is skipped.
const lines square_repeat = {"PLINE", "0,0", "100,0", "100,100", "0,100", "0,0", "C"};

INSTANTIATE_TEST_SUITE_P(
    Cases, PrlSelect,
    ::testing::Values(
        select_case{"lines_removed", two_lines, {"50,0", "100,25"}, {"Left", "Width", "10", "", "Yes"}, 6, 340, 0, 0},
        // Kept originals come back as separate lines: 150 more.
        select_case{"lines_kept", two_lines, {"50,0", "100,25"}, {"Left", "Width", "10", "", "No"}, 8, 490, 0, 0},
        select_case{"closed_polyline", square, {"50,0"}, {"Width", "10", "", "Yes"}, 8, 800, 0, 0},
        select_case{"closed_polyline_kept", square, {"50,0"}, {"Width", "10", "", "No"}, 12, 1200, 0, 0},
        // Without the closing joint the corner at the start keeps both caps... of nothing: the
        // band's first and last lines overrun each other there.
        select_case{"closed_repeating_start", square_repeat, {"50,0"}, {"Width", "10", "", "Yes"}, 10, 820, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DraftRun, WallLinesBaselinesAndThreeDPolylinesAreLeftOut) {
    using P = planx::db::Point3;
    using planx::test::make_entity;
    ads_regapp("_NRV_PLANX");
    ads_regapp("_NRV_PLANX_BASELINE");
    make_entity({{0, std::string("LINE")}, {10, P{0, 50, 0}}, {11, P{100, 50, 0}}, {-3, std::monostate{}},
                 {1001, std::string("_NRV_PLANX")}, {1070, std::int16_t(12000)}, {1000, std::string("WALL")}});
    make_entity({{0, std::string("LINE")}, {10, P{0, 70, 0}}, {11, P{100, 70, 0}}, {-3, std::monostate{}},
                 {1001, std::string("_NRV_PLANX_BASELINE")}, {1070, std::int16_t(12000)},
                 {1000, std::string("BASELINE")}});
    make_entity({{0, std::string("POLYLINE")}, {66, std::int16_t(1)}, {70, std::int16_t(8)}, {10, P{0, 0, 0}}});
    make_entity({{0, std::string("VERTEX")}, {10, P{0, 100, 0}}, {70, std::int16_t(32)}});
    make_entity({{0, std::string("VERTEX")}, {10, P{100, 100, 5}}, {70, std::int16_t(32)}});
    make_entity({{0, std::string("SEQEND")}});
    std::string out = run({"LINE", "0,0", "100,0", "", "NRV_PLANX_PRL_LINES", "C", "-10,-10", "110,110", "", "",
                           "Yes"});
    EXPECT_THAT(out, HasSubstr("3 non-option polylines or Walls ignored."));
    // The wall line and the baseline stay, the plain line gives a band of two lines and two caps.
    EXPECT_EQ(line_segs(entities("LINE")).size(), 6u);
    EXPECT_EQ(plain_polylines(entities("POLYLINE")), 1u);
}

}  // namespace
}  // namespace dr_test
