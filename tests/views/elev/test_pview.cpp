// The perspective view (camera and target with their heights, the retry on coincident points,
// the variables it sets only while DVIEW runs) and the 3D rotation with its axis tripod.
#include "vw_run.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace vw_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr double kPi = std::numbers::pi;

struct PviewCase {
    const char* label;
    std::vector<std::string> answers;
    pt target, direction;
    double lens;
    bool retried;
};

const PviewCase kPviews[] = {
    // RETURN at the camera's height keeps its own Z; the target's height replaces its Z.
    {"heights_given_and_kept", {"0,-100,20", "", "10,0,5", "45", "35"}, {10, 0, 45}, {-10, -100, -25}, 35, false},
    // The same point twice is refused; one differing only in height is taken.
    {"coincident_then_height_apart", {"0,-100,50", "", "0,-100", "50", "0,-100", "60", ""}, {0, -100, 60},
     {0, 0, -10}, 50, true},
};

class PviewRun : public VwRun {};

TEST_F(PviewRun, PerspectiveFromCameraAndTarget) {
    for (const PviewCase& c : kPviews) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        const std::string out = run(std::vector<std::string>{"(setvar \"OSMODE\" 5)", "NRV_PLANX_PVIEW"} + c.answers);
        EXPECT_EQ(out.find("Camera and target points may not be coincident.") != std::string::npos, c.retried) << out;
        EXPECT_THAT(out, Not(HasSubstr("U_ERROR")));
        EXPECT_EQ(var_int("VIEWMODE") & 1, 1) << out;
        const pt t = var_point("TARGET"), d = var_point("VIEWDIR");
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(t[i], c.target[i], 1e-9) << i;
            EXPECT_NEAR(d[i], c.direction[i], 1e-9) << i;
        }
        EXPECT_NEAR(var_real("LENSLENGTH"), c.lens, 1e-9);
        EXPECT_EQ(var_int("OSMODE"), 5);  // pushed for DVIEW only
    }
}

TEST_F(PviewRun, LensPromptShowsTwoDecimals) {
    const std::string out = run({"NRV_PLANX_PVIEW", "0,-100", "", "0,0", "", ""});
    EXPECT_THAT(out, HasSubstr("\nLens length <50.00>: "));
}

TEST_F(PviewRun, RefusedInPaperSpace) {
    run({"(setvar \"TILEMODE\" 0)", "NRV_PLANX_PVIEW", "0,-100"});
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back(), "This command is not allowed in Paper space.");
    EXPECT_EQ(var_int("VIEWMODE") & 1, 0);
}

// A block of one line from (0,0) to (4,0), inserted at (5,5), and a free line.
const std::vector<std::string> kParts = {
    "(entmake '((0 . \"BLOCK\") (2 . \"BAR\") (70 . 0) (10 0.0 0.0 0.0)))",
    "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 4.0 0.0 0.0)))",
    "(entmake '((0 . \"ENDBLK\")))",
    "(entmake '((0 . \"LINE\") (10 10.0 0.0 0.0) (11 20.0 0.0 0.0)))",
    "(entmake '((0 . \"INSERT\") (2 . \"BAR\") (10 5.0 5.0 0.0)))",
};

struct RotCase {
    const char* label;
    std::vector<std::string> answers;  // selection, base point (when asked), axes and angles
    bool base_asked;
    pt line_start, line_end;           // the free line afterwards
    pt insert_at;
    double insert_rotation;
};

const RotCase kRotations[] = {
    // One insert selected: it turns about its own point, no base point asked.
    {"single_insert_about_its_point", {"L", "", "Z", "90", ""}, false, {10, 0, 0}, {20, 0, 0}, {5, 5, 0}, kPi / 2},
    {"two_entities_about_the_base", {"ALL", "", "0,0", "Z", "90", ""}, true, {0, 10, 0}, {0, 20, 0}, {-5, 5, 0},
     kPi / 2},
    // A quarter about X through (0,5): the line 5 in front of the axis goes 5 below it.
    {"about_x", {"10,0", "", "0,5", "X", "90", "Exit"}, true, {10, 5, -5}, {20, 5, -5}, {5, 5, 0}, 0},
    // RETURN at the base point takes the origin.
    {"about_y_twice", {"10,0", "", "", "Y", "90", "Y", "90", ""}, true, {-10, 0, 0}, {-20, 0, 0}, {5, 5, 0}, 0},
    {"return_at_the_axis_ends_at_once", {"ALL", "", "0,0", ""}, true, {10, 0, 0}, {20, 0, 0}, {5, 5, 0}, 0},
    {"cancelled_angle_keeps_the_turns_before", {"ALL", "", "0,0", "Z", "180", "Z", "^C"}, true, {-10, 0, 0},
     {-20, 0, 0}, {-5, -5, 0}, kPi},
};

class RotRun : public VwRun {};

TEST_F(RotRun, TurnsAboutAnAxisThroughTheBase) {
    for (const RotCase& c : kRotations) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        const std::string out = run(kParts + std::vector<std::string>{"NRV_PLANX_3DROT"} + c.answers);
        EXPECT_THAT(out, HasSubstr("\nSelect objects to rotate."));
        EXPECT_EQ(out.find("Base point <0,0,0>: ") != std::string::npos, c.base_asked) << out;
        auto lines = entities("LINE");
        ASSERT_EQ(lines.size(), 1u);
        auto ins = entities("INSERT");
        // The tripod is gone; its block stays defined.
        ASSERT_EQ(ins.size(), 1u) << out;
        EXPECT_TRUE(block_exists("01pucs01"));
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(lines[0].p[0][i], c.line_start[i], 1e-9) << i;
            EXPECT_NEAR(lines[0].p[1][i], c.line_end[i], 1e-9) << i;
            EXPECT_NEAR(ins[0].p[0][i], c.insert_at[i], 1e-9) << i;
        }
        EXPECT_NEAR(std::remainder(ins[0].rotation - c.insert_rotation, 2 * kPi), 0, 1e-9);
    }
}

TEST_F(RotRun, TripodMarksTheBase) {
    const std::string out =
        run(kParts + std::vector<std::string>{"NRV_PLANX_3DROT", "L", "", "(progn (setq tri (entget (entlast))) \"Exit\")",
                                              "(cdr (assoc 2 tri))", "(cdr (assoc 62 tri))",
                                              "(cdr (assoc 10 tri))", "(/ (cdr (assoc 41 tri)) (getvar \"VIEWSIZE\"))"});
    EXPECT_THAT(out, HasSubstr("\n\"01PUCS01\"\n"));
    EXPECT_THAT(out, HasSubstr("\n2\n"));
    EXPECT_THAT(out, HasSubstr("\n(5.0 5.0 0.0)\n"));
    EXPECT_THAT(out, HasSubstr("\n0.34\n"));
    EXPECT_EQ(entities("INSERT").size(), 1u);
}

}  // namespace
}  // namespace vw_test
