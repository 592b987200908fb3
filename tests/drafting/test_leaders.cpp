// The three leaders: where the text goes beside the leader's end, how the arrow is turned and
// sized at two drawing scales, the arc leader's two arcs joined into one polyline, the bubble's
// numbering and the line that stops on its edge, and the LISP argument.
#include "dr_run.h"

#include "support/drawing_builder.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace dr_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr double deg = 180 / std::numbers::pi;

// The drawing scale set, then the leader command with the default arrow and the height.
lines start(const char* command, double dimscale, const char* height) {
    return {"(setvar \"dimscale\" " + std::to_string(dimscale) + ")", command, "", height};
}

struct line_case {
    const char* name;
    double dimscale;
    const char* height;
    lines picks;              // leader start, to points
    lines texts;              // the answers to "Text:", the empty one that ends them included
    double arrow_rotation;    // degrees
    double arrow_scale;       // DIMASZ 0.18 times the scale
    double text_height;
    pt first_text;            // the first line's insertion point
};

class LineLeader : public DraftRun, public ::testing::WithParamInterface<line_case> {};

TEST_P(LineLeader, PlacesArrowAndText) {
    const line_case& c = GetParam();
    run(start("NRV_PLANX_LDR_LINE", c.dimscale, c.height) + c.picks + lines{""} + c.texts + lines{"^C"});
    auto arrows = entities("INSERT");
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0].block, "01PARW01");
    EXPECT_EQ(arrows[0].layer, "LEADERS");
    EXPECT_NEAR(arrows[0].scale, c.arrow_scale, 1e-9);
    EXPECT_NEAR(arrows[0].rotation, c.arrow_rotation, 1e-6);
    auto lines_made = entities("LINE");
    EXPECT_EQ(lines_made.size(), c.picks.size() - 1);
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), c.texts.size() - 1);
    const double step = c.text_height * 1.66667;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, c.texts[i]);
        EXPECT_EQ(texts[i].layer, "LEADERS");
        EXPECT_NEAR(texts[i].height, c.text_height, 1e-9);
        EXPECT_NEAR(texts[i].p10[0], c.first_text[0], 1e-6) << i;
        EXPECT_NEAR(texts[i].p10[1], c.first_text[1] - step * static_cast<double>(i), 1e-4) << i;
    }
}

// Heights are plotted heights: 0.125 at the scale 48 is 6 drawing units.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineLeader,
    ::testing::Values(
        line_case{"right", 1, "6", {"0,0", "40,40", "80,40"}, {"FIRST", "SECOND", ""}, 45, 0.18, 6, {86, 37, 0}},
        // To the left the first line ends a text height before the leader's end, its width guessed
        // from four characters of one height each.
        line_case{"left", 1, "6", {"10,100", "-30,130"}, {"LEFT", ""}, 143.13010235415598, 0.18, 6, {-60, 127, 0}},
        line_case{"vertical_goes_left", 1, "2", {"0,0", "0,50"}, {"UP", ""}, 90, 0.18, 2, {-6, 49, 0}},
        line_case{"scale48", 48, "0.125", {"0,0", "0,-30", "50,-30"}, {"A", "B", "C", ""}, 270, 8.64, 6,
                  {56, -33, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DraftRun, AnEmptyFirstTextIsStillATextThenTheNextLeaderIsAsked) {
    std::string out = run(start("NRV_PLANX_LDR_LINE", 1, "6") + lines{"0,0", "10,0", "", "", "^C"});
    EXPECT_EQ(count(out, "Text: "), 1);
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "");
    EXPECT_EQ(count(out, "Leader start: "), 2);
}

TEST_F(DraftRun, AStyleWithAFixedHeightKeepsItAtAnyScale) {
    planx::test::add_text_style("FIXED", 2.5);
    run(lines{"(setvar \"textstyle\" \"FIXED\")", "(setvar \"dimscale\" 48.0)", "NRV_PLANX_LDR_LINE", "", "0,0",
              "10,0", "", "T", "", "^C"});
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].height, 2.5, 1e-9);
    EXPECT_NEAR(texts[0].p10[0], 12.5, 1e-9);
}

TEST_F(DraftRun, ReturnBeforeAnySegmentEndsTheLineLeader) {
    run(start("NRV_PLANX_LDR_LINE", 1, "6") + lines{"0,0", "", "(princ \"after\")"});
    EXPECT_TRUE(entities("INSERT").empty());
    EXPECT_TRUE(entities("LINE").empty());
}

TEST_F(DraftRun, TheLispArgumentNamesTheArrowOrEndsTheCommand) {
    std::string out = run({"(c:nrv_planx_ldr_line \"01parw03\")", "6", "0,0", "10,0", "", "", "^C",
                           "(c:nrv_planx_ldr_line 5)", "(princ \"next\")"});
    EXPECT_THAT(out, ::testing::Not(HasSubstr("Arrow head")));
    auto arrows = entities("INSERT");
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_EQ(arrows[0].block, "01PARW03");
    EXPECT_THAT(out, HasSubstr("(c:nrv_planx_ldr_line 5)\nMultilevel status: OFF\nCommand: (princ \"next\")"));
}

TEST_F(DraftRun, AMissingArrowBlockEndsTheCommandWithItsMessage) {
    std::string out = run({"NRV_PLANX_LDR_ARC", "nosuch", "(princ)"});
    EXPECT_THAT(out, HasSubstr("The block \"nosuch\" was not found"));
    EXPECT_THAT(out, ::testing::Not(HasSubstr("height")));
}

struct arc_case {
    const char* name;
    double dimscale;
    lines picks;                // leader start, second point, third point, last point
    pt centre;                  // of the first arc
    bool clockwise;             // the first arc from the leader start
    pt probe_end;               // where the second arc ends
    bool right;
};

class ArcLeader : public DraftRun, public ::testing::WithParamInterface<arc_case> {};

TEST_P(ArcLeader, JoinsTheArcsAimsTheArrowAlongTheFirstAndWritesBesideTheEnd) {
    const arc_case& c = GetParam();
    run(start("NRV_PLANX_LDR_ARC", c.dimscale, "0.125") + c.picks + lines{"NOTE", "", "^C"});
    auto plines = on_layer("LEADERS");
    ASSERT_EQ(plines.size(), 3u);  // the polyline, the arrow, the text
    EXPECT_EQ(plines[0].type, "POLYLINE");
    EXPECT_EQ(plines[0].vertices.size(), 3u);
    EXPECT_TRUE(entities("ARC").empty());
    EXPECT_TRUE(entities("LINE").empty());  // the probe is gone
    auto arrows = entities("INSERT");
    ASSERT_EQ(arrows.size(), 1u);
    // The chord of the arrow's length from the start along the first arc: it leaves the tangent by
    // half the central angle of that chord.
    const double a = 0.18 * c.dimscale;
    const pt start{0, 0, 0};
    const double half = std::asin(a / (2 * dist(c.centre, start))) * deg;
    const double tangent = degrees(c.centre, start) + (c.clockwise ? -90 : 90);
    const double want = std::fmod(c.clockwise ? tangent - half + 360 : tangent + half, 360.0);
    EXPECT_NEAR(arrows[0].scale, a, 1e-9);
    EXPECT_NEAR(arrows[0].rotation, want, 1e-6);
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), 1u);
    const double h = 0.125 * c.dimscale;
    const double x = c.right ? c.probe_end[0] + h : c.probe_end[0] - h - 4 * h;
    EXPECT_NEAR(texts[0].p10[0], x, 1e-2);
    EXPECT_NEAR(texts[0].p10[1], c.probe_end[1] - h / 2, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArcLeader,
    ::testing::Values(arc_case{"up_then_right", 1, {"0,0", "10,10", "20,0", "30,-10"}, {10, 0, 0}, true, {30, -10, 0}, true},
                      arc_case{"down_then_left", 48, {"0,0", "-10,-10", "-20,0", "-30,10"}, {-10, 0, 0}, true, {-30, 10, 0},
                               false},
                      arc_case{"down_then_right", 48, {"0,0", "10,-10", "20,0", "30,10"}, {10, 0, 0}, false, {30, 10, 0},
                               true}),
    [](const auto& info) { return std::string(info.param.name); });

struct bubble_case {
    const char* name;
    lines numbering;
    std::vector<std::string> values;
};

class BubbleLeader : public DraftRun, public ::testing::WithParamInterface<bubble_case> {};

TEST_P(BubbleLeader, NumbersTheBubblesAndStopsTheLineOnTheEdge) {
    const bubble_case& c = GetParam();
    const pt centres[] = {{100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    lines script = start("NRV_PLANX_LDR_BUBBLE", 48, "0.125") + c.numbering;
    for (std::size_t i = 0; i < 3; ++i) {
        // Manual numbering asks the attribute after each bubble.
        script = script + lines{"0,0", point(centres[i][0], centres[i][1])};
        if (c.numbering[0] == "Manual") script.push_back(c.values[i]);
    }
    run(script + lines{""});
    auto inserts = entities("INSERT");
    ASSERT_EQ(inserts.size(), 6u);
    auto made = entities("LINE");
    ASSERT_EQ(made.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const entity& bubble = inserts[2 * i];
        const entity& arrow = inserts[2 * i + 1];
        EXPECT_EQ(bubble.block, "01PBUB01");
        EXPECT_NEAR(bubble.scale, 6, 1e-9);
        EXPECT_EQ(bubble.attrib("NUM"), c.values[i]);
        EXPECT_EQ(made[i].p10, (pt{0, 0, 0}));
        EXPECT_NEAR(dist(made[i].p11, centres[i]), 1.75 * 6, 1e-9);
        // On the way from the leader start to the centre.
        EXPECT_NEAR(dist(made[i].p10, made[i].p11) + dist(made[i].p11, centres[i]), dist(made[i].p10, centres[i]),
                    1e-9);
        EXPECT_EQ(arrow.block, "01PARW01");
        EXPECT_NEAR(arrow.scale, 0.18 * 48, 1e-9);
        EXPECT_NEAR(arrow.rotation, degrees(pt{0, 0, 0}, centres[i]), 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BubbleLeader,
    ::testing::Values(bubble_case{"letters_run_past_z", {"", "Letters", "Y"}, {"Y", "Z", "["}},
                      bubble_case{"numbers_by_two", {"", "", "1", "2"}, {"1", "3", "5"}},
                      bubble_case{"increment_zero_repeats", {"", "", "7", "0"}, {"7", "7", "7"}},
                      bubble_case{"manual", {"Manual"}, {"A1", "B", "1"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dr_test
