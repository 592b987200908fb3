// Elevation viewports of a small 3D house: the size, scale, view direction and labels of each
// side's viewport worked out by hand from the model's extents, the zoom to its scale, the
// dialog's checks, and the ways out part way.
#include "vw_run.h"

#include <gmock/gmock.h>

#include <cmath>

namespace vw_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A box 40 x 30 x 10 of 3D faces: two walls and the floor give its extents.
const std::vector<std::string> kHouse = {
    "(entmake '((0 . \"3DFACE\") (10 0.0 0.0 0.0) (11 40.0 0.0 0.0) (12 40.0 0.0 10.0) (13 0.0 0.0 10.0)))",
    "(entmake '((0 . \"3DFACE\") (10 40.0 0.0 0.0) (11 40.0 30.0 0.0) (12 40.0 30.0 10.0) (13 40.0 0.0 10.0)))",
    "(entmake '((0 . \"3DFACE\") (10 0.0 0.0 0.0) (11 40.0 0.0 0.0) (12 40.0 30.0 0.0) (13 0.0 30.0 0.0)))",
};

struct side {
    const char* label;
    pt direction;  // from the target to the eye
    double w, h, scale;
    pt at;         // where the user puts its lower-left corner
    const char* scale_text;
};

struct ElevCase {
    const char* name;
    std::vector<std::string> setup, dialog;
    std::vector<side> sides;
};

const ElevCase kElevations[] = {
    // 40 x 30 x 10 at scale 10 (South, East) and 20 (North, West): widths from X for South and
    // North, from Y for East and West, heights from Z, each with a tenth more.
    {"four_sides",
     {},
     {"[elev]", "edit1=10", "edit2=10", "edit3=20", "edit4=20", ""},
     {{"South", {0, -1, 0}, 4.4, 1.1, 10, {1, 1, 0}, "1.0 = 10.000000"},
      {"East", {1, 0, 0}, 3.3, 1.1, 10, {6, 1, 0}, "1.0 = 10.000000"},
      {"North", {0, 1, 0}, 2.2, 0.55, 20, {1, 4, 0}, "1.0 = 20.000000"},
      {"West", {-1, 0, 0}, 1.65, 0.55, 20, {6, 4, 0}, "1.0 = 20.000000"}}},
    // DIMSCALE 0 starts every scale at 1.
    {"only_north_at_the_starting_scale",
     {"(setvar \"DIMSCALE\" 0.0)"},
     {"[elev]", "!toggle1", "!toggle2", "!toggle4", ""},
     {{"North", {0, 1, 0}, 44, 11, 1, {0, 0, 0}, "1.0 = 1.000000"}}},
    // Architectural units: an inch of paper to the foot's fraction, or to the feet above 192.
    {"architectural_scales",
     {"(setvar \"LUNITS\" 4)"},
     {"[elev]", "edit1=48", "edit2=240", "edit3=6", "edit4=30", ""},
     {{"South", {0, -1, 0}, 40 / 48.0 * 1.1, 10 / 48.0 * 1.1, 48, {0, 0, 0}, "1/4\" = 1'-0\""},
      {"East", {1, 0, 0}, 30 / 240.0 * 1.1, 10 / 240.0 * 1.1, 240, {2, 0, 0}, "1\" = 20'"},
      {"North", {0, 1, 0}, 40 / 6.0 * 1.1, 10 / 6.0 * 1.1, 6, {0, 5, 0}, "2\" = 1'-0\""},
      {"West", {-1, 0, 0}, 30 / 30.0 * 1.1, 10 / 30.0 * 1.1, 30, {10, 0, 0}, "1/2\" = 1'-0\""}}},
};

std::string place_at(const pt& p) { return point(p[0], p[1]); }

class ElevRun : public VwRun {};

TEST_F(ElevRun, OneViewportPerSide) {
    for (const ElevCase& c : kElevations) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<std::string> lines = kHouse + c.setup + std::vector<std::string>{"NRV_PLANX_ELEVATIONS"} + c.dialog;
        for (const side& s : c.sides) lines.push_back(place_at(s.at));
        const std::string out = run(lines);
        EXPECT_THAT(out, Not(HasSubstr("U_ERROR"))) << out;
        EXPECT_EQ(var_int("TILEMODE"), 0);
        auto vports = entities("VIEWPORT");
        std::vector<entity> made;
        for (const entity& v : vports)
            if (v.id > 1) made.push_back(v);
        ASSERT_EQ(made.size(), c.sides.size()) << out;
        auto texts = entities("TEXT");
        ASSERT_EQ(texts.size(), 2 * c.sides.size());
        const double dimtxt = var_real("DIMTXT");
        for (std::size_t i = 0; i < c.sides.size(); ++i) {
            const side& s = c.sides[i];
            SCOPED_TRACE(s.label);
            EXPECT_THAT(out, HasSubstr(std::string("\nLocate ") + s.label + " elevation viewport: "));
            const entity& v = made[i];
            EXPECT_EQ(v.space, 1);
            EXPECT_NE(v.status, 0);  // on (outside the paper view where the user put it)
            EXPECT_NEAR(v.r40, s.w, 1e-9);
            EXPECT_NEAR(v.r41, s.h, 1e-9);
            EXPECT_NEAR(v.p[0][0], s.at[0] + s.w / 2, 1e-9);
            EXPECT_NEAR(v.p[0][1], s.at[1] + s.h / 2, 1e-9);
            const db_view view = viewport_view(v.id);
            for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(view.direction[k], s.direction[k], 1e-9) << k;
            // One paper unit shows s drawing units: the view is s times the viewport's height
            // (the zoom factor goes to the host with six decimals).
            EXPECT_NEAR(view.height / v.r41, s.scale, s.scale * s.scale * 1e-6);
            EXPECT_EQ(view.hide_plot, 1);
            EXPECT_EQ(view.view_mode & 6, 0);  // no clipping
            const entity& title = texts[2 * i];
            const entity& scale = texts[2 * i + 1];
            EXPECT_EQ(title.text, std::string(s.label) + " Elevation");
            EXPECT_EQ(scale.text, s.scale_text);
            EXPECT_NEAR(title.height, dimtxt, 1e-12);
            EXPECT_NEAR(scale.height, dimtxt / 2, 1e-12);
            EXPECT_EQ(title.space, 1);
            // Centred under the viewport, two and three text heights down.
            EXPECT_NEAR(title.p[1][0], s.at[0] + s.w / 2, 1e-9);
            EXPECT_NEAR(title.p[1][1], s.at[1] - 2 * dimtxt, 1e-9);
            EXPECT_NEAR(scale.p[1][0], s.at[0] + s.w / 2, 1e-9);
            EXPECT_NEAR(scale.p[1][1], s.at[1] - 3 * dimtxt, 1e-9);
        }
    }
}

TEST_F(ElevRun, ScalesAreChecked) {
    const std::string out = run(kHouse + std::vector<std::string>{"NRV_PLANX_ELEVATIONS", "[elev]", "edit2=0", "!toggle2",
                                                                 "edit4=-2", "edit4=2", "^C"});
    ASSERT_GE(alerts().size(), 2u);
    EXPECT_EQ(alerts()[0], "The value for \"east scale\" must be positive and non-zero.");
    EXPECT_EQ(alerts()[1], "The value for \"west scale\" must be positive and non-zero.");
    // Cancelled: nothing drawn, still the tiled model view.
    EXPECT_EQ(var_int("TILEMODE"), 1);
    EXPECT_TRUE(entities("VIEWPORT").empty());
    EXPECT_TRUE(entities("TEXT").empty());
}

TEST_F(ElevRun, OkRefusedWhileABoxIsWrong) {
    const std::string out = run(kHouse + std::vector<std::string>{"NRV_PLANX_ELEVATIONS", "[elev]", "edit3=0", "",
                                                                 "!toggle3", "!toggle1", "!toggle2", "", "2,2"});
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts()[0], "The value for \"north scale\" must be positive and non-zero.");
    // North switched off, South and East too: only West is made.
    auto texts = entities("TEXT");
    ASSERT_EQ(texts.size(), 2u) << out;
    EXPECT_EQ(texts[0].text, "West Elevation");
}

TEST_F(ElevRun, CancelledPlacementKeepsWhatWasMade) {
    const std::string out =
        run(kHouse + std::vector<std::string>{"NRV_PLANX_ELEVATIONS", "[elev]", "", "1,1", "^C", "9,9"});
    EXPECT_THAT(out, HasSubstr("\nLocate East elevation viewport: "));
    EXPECT_THAT(out, Not(HasSubstr("\nLocate North elevation viewport: ")));
    std::vector<entity> made;
    for (const entity& v : entities("VIEWPORT"))
        if (v.id > 1) made.push_back(v);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NEAR(made[0].p[0][0], 1 + 44 / 2.0, 1e-9);  // at scale 1 the south one is 44 wide
    EXPECT_EQ(entities("TEXT").size(), 4u);
}

}  // namespace
}  // namespace vw_test
