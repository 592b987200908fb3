// Property lines: a surveyed lot drawn from its bearings and distances (bearing texts, distance
// labels, the joined polyline, its acres), arcs by chord or arc length with their radius, length
// and chord labels, and Undo taking back exactly the last segment and its labels.
#include "anno_run.h"
#include "drafting/dr_annot.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace dr_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Scripted tests feed typed answers to the NRV_PLANX_PROPLINE command through run() and then read
// the drawing back: entities on the PROPLINE layer, TEXT entities in drawing order, and the
// printed output. Three others call readable_angle, propline_arc_centre and degree_codes directly,
// with no drawing. Answers are consumed in the order listed, so a prompt added to or dropped from
// the command shifts the answers that follow it.
constexpr double pi = std::numbers::pi;

// The inner fmod can leave a negative remainder, so a full turn is added and reduced again: -30
// gives 330, and 420 gives 60.
double turn(double deg) { return std::fmod(std::fmod(deg, 360) + 360, 360); }

TEST(PropertyLine, LabelsTurnOnlyStrictlyBetween105And285) {
    // Angles past 105 and short of 285 gain 180 and are not wrapped afterwards, so 240 is expected
    // as 420 and not 60. Both limits themselves stay unchanged.
    const std::pair<double, double> rows[] = {{0, 0}, {60, 60}, {105, 105}, {106, 286}, {240, 420}, {285, 285},
                                              {330, 330}};
    for (const auto& [deg, want] : rows) {
        const ads_point a = {0, 0, 0};
        const ads_point b = {std::cos(deg * pi / 180), std::sin(deg * pi / 180), 0};
        EXPECT_NEAR(readable_angle(a, b), want, 1e-9) << deg;
    }
}

TEST(PropertyLine, ArcsAreTheShorterOneOnTheChosenSide) {
    struct row {
        double radius;
        int clockwise;
        pt centre;
        double start, end;  // radians, counter-clockwise from start to end
    };
    // Distance from the centre to the chord: half of the 10-unit chord is 5, and with radius 10
    // that leaves the root of 75, about 8.66.
    const double h = std::sqrt(100.0 - 25.0);
    // Angles are listed counter-clockwise, so with clockwise set the start angle belongs to b. For
    // radius 10 seen from (5, -8.66), b lies at 60 degrees and a at 120, a sweep of 60.
    const row rows[] = {
        {5, 1, {5, 0, 0}, 0, pi},           // a half circle below the chord
        {5, 0, {5, 0, 0}, pi, 0},           // above it
        {10, 1, {5, -h, 0}, std::atan2(h, 5), std::atan2(h, -5)},
        {10, 0, {5, h, 0}, std::atan2(-h, -5), std::atan2(-h, 5)},
    };
    const ads_point a = {0, 0, 0}, b = {10, 0, 0};
    for (const row& r : rows) {
        ads_point c;
        double s = 0, e = 0;
        propline_arc_centre(a, b, r.radius, r.clockwise, c, &s, &e);
        EXPECT_NEAR(c[0], r.centre[0], 1e-9);
        EXPECT_NEAR(c[1], r.centre[1], 1e-9);
        // Cosine and sine are compared instead of the angles, so that -120 and 240 degrees count
        // as the same direction.
        EXPECT_NEAR(std::cos(s), std::cos(r.start), 1e-9);
        EXPECT_NEAR(std::sin(s), std::sin(r.start), 1e-9);
        EXPECT_NEAR(std::cos(e), std::cos(r.end), 1e-9);
        EXPECT_NEAR(std::sin(e), std::sin(r.end), 1e-9);
    }
}

TEST(PropertyLine, DegreeCodesReplaceEveryD) {
    // AutoCAD text shows %%d as the degree sign, while a bearing is typed with a plain d.
    EXPECT_EQ(degree_codes("N30d15'0\"E"), "N30%%d15'0\"E");
    EXPECT_EQ(degree_codes("E"), "E");
}

// A lot of one acre: 300 by 145.2 feet, turned 30 degrees.
const lines lot_sides = {"N30d0'0\"E", "300'", "L", "S60d0'0\"E", "145.2'", "L", "S30d0'0\"W", "300'", "L",
                         "N60d0'0\"W", "145.2'"};
// With lunits 4 a drawing unit is an inch. The answers turn labels on, set their height to 12,
// give the start point and choose a line segment, so whatever is appended must begin with a
// bearing.
const lines start_lot = {"(setvar \"lunits\" 4)", "NRV_PLANX_PROPLINE", "Y", "12", "0,0", "L"};


TEST_F(AnnoRun, ASurveyedLotIsOnePolylineWithItsBearingsDistancesAndAcres) {
    std::string out = run(start_lot + lot_sides + lines{"X"});
    EXPECT_THAT(out, HasSubstr("Acres = 1"));
    auto plines = on_layer("PROPLINE");
    ASSERT_EQ(plines.size(), 1u);
    EXPECT_EQ(plines[0].type, "POLYLINE");
    // The last side ends where the first began: the join closes the polyline.
    ASSERT_EQ(plines[0].vertices.size(), 4u);
    // Bit 1 of group 70 marks a closed polyline; the mask ignores other flags.
    EXPECT_EQ(int_of(plines[0].handle, 70) & 1, 1);
    const double c30 = std::cos(pi / 6), s30 = std::sin(pi / 6);
    // Bearings are measured from north, so N30E runs along (sin 30, cos 30). In inches the sides
    // are 3600 and 1742.4, which puts the second corner at (1800, 3117.69).
    const pt corners[] = {{0, 0, 0}, {3600 * s30, 3600 * c30, 0}, {3600 * s30 + 1742.4 * c30, 3600 * c30 - 1742.4 * s30, 0},
                          {1742.4 * c30, -1742.4 * s30, 0}};
    // Looking for the nearest vertex leaves the join free to start at another corner or run the
    // other way round.
    for (const pt& c : corners) {
        double nearest = 1e9;
        for (const pt& v : plines[0].vertices) nearest = std::min(nearest, dist(v, c));
        EXPECT_LT(nearest, 1e-6) << c[0] << "," << c[1];
    }
    std::vector<std::string> texts;
    std::vector<double> turns;
    for (const auto& t : entities("TEXT")) {
        texts.push_back(t.text);
        turns.push_back(turn(t.rotation));
        EXPECT_NEAR(t.height, 12, 1e-9);
        EXPECT_EQ(t.hjust, 4);
    }
    EXPECT_THAT(texts, ElementsAre("N30%%d0'0\"E", "300.00'", "S60%%d0'0\"E", "145.20'", "S30%%d0'0\"W", "300.00'",
                                   "N60%%d0'0\"W", "145.20'"));
    // Measured from east the sides run at 60, 330, 240 and 150 degrees; the last two are turned by
    // 180 to stay readable, giving 60 and 330 again.
    const double want[] = {60, 60, 330, 330, 60, 60, 330, 330};
    ASSERT_EQ(turns.size(), 8u);
    for (std::size_t i = 0; i < turns.size(); ++i) EXPECT_NEAR(turns[i], want[i], 1e-6) << i;
    // The bearing stands 1.5 heights above the middle of its side, the distance as far below.
    auto t = entities("TEXT");
    // Centred text is placed by its alignment point, hence p11. The offset of 18 is 1.5 times the
    // height of 12, at right angles to the side.
    const pt mid{1800 * s30, 1800 * c30, 0};
    EXPECT_LT(dist(t[0].p11, {mid[0] - 18 * c30, mid[1] + 18 * s30, 0}), 1e-6);
    EXPECT_LT(dist(t[1].p11, {mid[0] + 18 * c30, mid[1] - 18 * s30, 0}), 1e-6);
    save("drafting-propline-lot.dxf");
}

// KEEP is drawn before the command starts, so it shows that Undo does not reach older texts. The
// next line must continue from the end of the first side, or the two would not join into three
// vertices.
TEST_F(AnnoRun, UndoTakesBackTheLastSegmentAndOnlyItsLabels) {
    run(lines{"(setvar \"lunits\" 4)", "TEXT 0,-100 6 0 KEEP", "NRV_PLANX_PROPLINE", "Y", "12", "0,0", "L"} +
        lines{"N30d0'0\"E", "300'", "A", "N60d0'0\"E", "100'", "150'", "CL", "U", "L", "S60d0'0\"E", "145.2'", "X"});
    auto texts = entities("TEXT");
    std::vector<std::string> values;
    for (const auto& t : texts) values.push_back(t.text);
    EXPECT_THAT(values, ElementsAre("KEEP", "N30%%d0'0\"E", "300.00'", "S60%%d0'0\"E", "145.20'"));
    auto plines = on_layer("PROPLINE");
    ASSERT_EQ(plines.size(), 1u);  // no chord line left behind
    EXPECT_EQ(plines[0].vertices.size(), 3u);
}

TEST_F(AnnoRun, UndoOfTheOnlySegmentLeavesNothingToMeasure) {
    std::string out = run(start_lot + lines{"N30d0'0\"E", "300'", "U", "X"});
    EXPECT_TRUE(on_layer("PROPLINE").empty());
    EXPECT_TRUE(entities("TEXT").empty());
    EXPECT_THAT(out, Not(HasSubstr("Acres")));
}

struct arc_case {
    const char* name;
    lines answers;  // after "Arc radius: "
    const char* radius_text;
    const char* length_text;
    const char* chord_text;
    const char* message;  // printed on the way, or ""
};

class PropertyArc : public AnnoRun, public ::testing::WithParamInterface<arc_case> {};

TEST_P(PropertyArc, LabelsTheRadiusLengthAndChordInFeet) {
    const arc_case& c = GetParam();
    std::string out = run(lines{"(setvar \"lunits\" 4)", "NRV_PLANX_PROPLINE", "Y", "12", "0,0", "A", "E", "100'"} +
                          c.answers + lines{"CL", "X"});
    std::vector<std::string> values;
    for (const auto& t : entities("TEXT")) values.push_back(t.text);
    EXPECT_THAT(values, ElementsAre(c.radius_text, c.length_text, c.chord_text));
    // An empty message means that the case expects no refusal, so the output is not checked.
    if (*c.message) {
        EXPECT_THAT(out, HasSubstr(c.message));
    }
}

// A chord of 150 at radius 100 gives 200 asin 0.75 = 169.61. A refused value is asked for again in
// the same mode: 100' after 700' is still read as an arc length. The limit in the last message is
// the full circle in inches, 2 pi times 1200.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyArc,
    ::testing::Values(
        arc_case{"half_circle", {"200'"}, "R=100.00'", "L=314.16'", "E 200.00'", ""},
        arc_case{"chord_too_long", {"250'", "150'"}, "R=100.00'", "L=169.61'", "E 150.00'",
                 "The chord length cannot be greater than the arc diameter."},
        // 400 feet of a 628-foot circle: the chord is 200 sin 2; the shorter arc is drawn.
        arc_case{"longer_than_half", {"A", "400'"}, "R=100.00'", "L=228.32'", "E 181.86'", ""},
        arc_case{"beyond_the_circle", {"A", "700'", "100'"}, "R=100.00'", "L=100.00'", "E 95.89'",
                 "The maximum arc length is 7539.8223686155."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnnoRun, InDecimalUnitsDistancesHaveNoFootMarkAndNoAcresAreTold) {
    std::string out = run(lines{"NRV_PLANX_PROPLINE", "Y", "2", "0,0", "L", "N30d0'0\"E", "100", "L", "S60d0'0\"E",
                                "50", "X"});
    std::vector<std::string> values;
    for (const auto& t : entities("TEXT")) values.push_back(t.text);
    EXPECT_THAT(values, ElementsAre("N30%%d0'0\"E", "100.0000", "S60%%d0'0\"E", "50.0000"));
    EXPECT_THAT(out, Not(HasSubstr("Acres")));
}

// Answering N also drops the text height prompt, so the start point follows at once.
TEST_F(AnnoRun, WithoutLabelsOnlyTheLinesAreDrawn) {
    run({"NRV_PLANX_PROPLINE", "N", "0,0", "L", "N30d0'0\"E", "100", "X"});
    EXPECT_TRUE(entities("TEXT").empty());
    EXPECT_EQ(on_layer("PROPLINE").size(), 1u);
}

}  // namespace
}  // namespace dr_test
