// Where a straight edge meets the curved head of an opening, in the head's vertical frame (x along
// the wall, y up, the centre at the origin): a circle of radius 10 and a quarter ellipse 20 wide
// and 10 high, with the crossings worked out by hand.
#include "walls/walls_fixture.h"

#include "drawing/calc.h"
#include "opening_model/opening_shape.h"
#include "wall_engine/opening_faces.h"
#include "wall_engine/opening_meet.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace {

using namespace walls_test;

constexpr double pi = std::numbers::pi;

class OpeningMeet : public WallsTest {
protected:
    void SetUp() override {
        WallsTest::SetUp();
        calc_init();
    }
};

const double root75 = std::sqrt(75.0);

const struct arc_case {
    const char* name;
    ads_point l1, l2;
    double a0, a1;
    int code;
    ads_point q1;
} arc_cases[] = {
    {"a level line, the upper left quarter", {-20, 5, 0}, {20, 5, 0}, pi / 2, pi, 2, {-root75, 5, 0}},
    {"a level line, the upper half", {-20, 5, 0}, {20, 5, 0}, 0, pi, 3, {root75, 5, 0}},
    {"touching the crown", {-20, 10, 0}, {20, 10, 0}, 0, pi, 1, {0, 10, 0}},
    {"passing above", {-20, 15, 0}, {20, 15, 0}, 0, pi, 0, {0, 0, 0}},
    {"through the centre", {-20, 0, 0}, {20, 0, 0}, pi / 2, pi, 2, {-10, 0, 0}},
    {"a range through angle 0", {10, -20, 0}, {10, 20, 0}, 3 * pi / 2, pi / 2, 1, {10, 0, 0}},
};

TEST_F(OpeningMeet, ArcLineMeetings) {
    const ads_point c = {0, 0, 0};
    for (const arc_case& k : arc_cases) {
        SCOPED_TRACE(k.name);
        ads_point q1, q2;
        int code = -1;
        EXPECT_EQ(arc_line_meet(k.l1, k.l2, c, 10, k.a0, k.a1, q1, q2, &code), 1);
        EXPECT_EQ(code, k.code);
        for (int i = 0; i < 2; ++i) EXPECT_NEAR(q1[i], k.q1[i], 1e-9);
    }
}

// The parameter is measured from the horizontal axis; where there is no crossing the caller's
// value stays as it was.
TEST_F(OpeningMeet, EllipseLineMeetings) {
    const ads_point c = {0, 0, 0};
    const struct {
        const char* name;
        ads_point l1, l2;
        int result, code;
        double t;  // expected, or the caller's 7 left alone
        double tolerance;
    } cases[] = {
        {"a level line at half the height", {-20, 5, 0}, {20, 5, 0}, 1, 0, pi / 6, 2e-3},
        {"touching the crown", {-20, 10, 0}, {20, 10, 0}, 1, 1, pi / 2, 1e-12},
        {"passing above", {-20, 15, 0}, {20, 15, 0}, 0, 0, 7, 0},
        {"a line of no length", {-20, 5, 0}, {-20, 5, 0}, 0, 0, 7, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        double t = 7;
        int code = -1;
        EXPECT_EQ(ellipse_line_meet(k.l1, k.l2, c, 10, pi / 2, pi, &t, &code), k.result);
        EXPECT_EQ(code, k.code);
        EXPECT_NEAR(t, k.t, k.tolerance);
    }
}

// Heads without a rise or a width have nothing to fill and make no face.
TEST_F(OpeningMeet, HeadsWithoutSizeMakeNoFaces) {
    for (const int shape :
         {OPENING_RADIUS, OPENING_GOTHIC, OPENING_HALF_ELLIPSE, OPENING_QUARTER_ROUND, OPENING_OCTAGON}) {
        opening_head o;
        o.shape = shape;
        o.w = 36;
        o.r = 0;
        EXPECT_EQ(opening_faces_by_shape(o), 1) << shape;
    }
    for (const int shape : {OPENING_HALF_ROUND, OPENING_ROUND, OPENING_ELLIPSE}) {
        opening_head o;
        o.shape = shape;
        o.w = 0;
        o.r = 10;
        EXPECT_EQ(opening_faces_by_shape(o), 1) << shape;
    }
}

}  // namespace
