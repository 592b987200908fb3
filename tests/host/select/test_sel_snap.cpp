/*
 * Checks object snap through ads_osnap on one small drawing whose entities stand far enough apart
 * that each query meets just the one it is meant for. The fixture draws them, and a table then
 * gives a mode string, a query point and the exact point expected or a failure. The second test
 * covers the aperture and refused mode names. Perpendicular snaps also depend on LASTPOINT, which
 * has to be set before the table runs.
 */
#include "select_fixture.h"

#include <cmath>
#include <numbers>

using namespace planx;
using namespace planx::select;
using namespace planx::select::testing;

namespace {

class SnapTest : public SelectTest {
protected:
    void SetUp() override {
        SelectTest::SetUp();
        // The two lines cross at (2, 0), which is the middle of both, so midpoint and intersection
        // snaps share that answer.
        line({0, 0, 0}, {4, 0, 0});
        line({2, -2, 0}, {2, 2, 0});
        circle({10, 0, 0}, 2);
        // A quarter circle from (22, 0) to (20, 2); its middle is at 45 degrees, (20 + r2, r2).
        arc({20, 0, 0}, 2, 0, std::numbers::pi / 2);
        polyline({{30, 0, 0}, {34, 0, 0}}, {1.0});  // the half circle below (32, 0)
        block("B", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}});
        insert("B", {40, 0, 0});
        make({{0, str("POINT")}, {10, Point3{50, 0, 0}}});
        make({{0, str("TEXT")}, {10, Point3{60, 0, 0}}, {40, 1.0}, {1, str("AB")}});
    }
};

}  // namespace

TEST_F(SnapTest, Modes) {
    const double r2 = std::sqrt(2.0);
    ads_point last = {1, 5, 0};
    // The perpendicular to the circle runs from (1, 5) towards the centre (10, 0), a distance of
    // about 10.3, and meets the circle near (8.25, 0.97). That is the side facing LASTPOINT,
    // although the query point is at (12, 0.05).
    host::set_var_point("LASTPOINT", last);
    struct Case {
        const char* mode;
        Point3 at;
        bool found;
        Point3 expect;
    } cases[] = {
        {"_END", {0.1, 0.05, 0}, true, {0, 0, 0}},
        {"_END", {3.1, 0, 0}, true, {4, 0, 0}},  // the nearer end, outside the aperture
        {"_endp", {3.1, 0, 0}, true, {4, 0, 0}},
        {"_MID", {1.1, 0, 0}, true, {2, 0, 0}},
        {"_INT", {2.05, 0.05, 0}, true, {2, 0, 0}},
        {"_INT", {1, 0, 0}, false, {}},  // no crossing inside the aperture
        {"_CEN", {12, 0.05, 0}, true, {10, 0, 0}},
        {"_CEN", {10, 0, 0}, false, {}},  // the centre itself is not on the circle
        {"_NEA", {1, 0.1, 0}, true, {1, 0, 0}},
        {"_NEA", {10, 2.1, 0}, true, {10, 2, 0}},
        {"_PER", {3, 0.05, 0}, true, {1, 0, 0}},  // from lastpoint (1, 5)
        {"_PER", {12, 0.05, 0}, true, {10 + 2 * (-9 / std::hypot(9.0, 5.0)), 2 * (5 / std::hypot(9.0, 5.0)), 0}},
        {"_END", {21.9, 0.1, 0}, true, {22, 0, 0}},
        {"_MID", {20 + r2 + 0.05, r2, 0}, true, {20 + r2, r2, 0}},
        {"_MID", {32 - r2, -r2, 0}, true, {32, -2, 0}},  // the middle of a bulged segment
        {"_END", {32 - r2, -r2, 0}, true, {30, 0, 0}},
        {"_INS", {40.5, 0.05, 0}, true, {40, 0, 0}},
        {"_INS", {60.5, 0.5, 0}, true, {60, 0, 0}},
        {"_NOD", {50.05, 0, 0}, true, {50, 0, 0}},
        {"_END,_MID", {1.8, 0, 0}, true, {2, 0, 0}},  // the nearest of all candidates
        {"_QUI,_END", {0.1, 0.05, 0}, true, {0, 0, 0}},
        {"_END", {100, 100, 0}, false, {}},
        {"_NON", {100, 100, 0}, true, {100, 100, 0}},
    };
    for (const auto& c : cases) {
        ads_point at = {c.at[0], c.at[1], c.at[2]}, out;
        std::string what = std::string(c.mode) + " at " + std::to_string(c.at[0]) + "," + std::to_string(c.at[1]);
        int rc = ads_osnap(at, c.mode, out);
        EXPECT_EQ(rc, c.found ? RTNORM : RTERROR) << what;
        // `out` is read only after a success that was expected.
        if (rc == RTNORM && c.found) expect_near({out[0], out[1], out[2]}, c.expect, 1e-9);
    }
}

TEST_F(SnapTest, ApertureAndModeNames) {
    ads_point at = {0, 0.3, 0}, out;
    EXPECT_EQ(ads_osnap(at, "_END", out), RTERROR);  // 0.3 is outside the default aperture
    // The same point and mode now succeed, so the aperture alone made the difference.
    host::sv_set_int("aperture", 20);
    EXPECT_EQ(ads_osnap(at, "_END", out), RTNORM);
    // An unknown name is told apart from a plain miss by the error number 19.
    EXPECT_EQ(ads_osnap(at, "frob", out), RTERROR);
    EXPECT_EQ(host::get_errno(), 19);
    EXPECT_EQ(ads_osnap(at, "EN", out), RTERROR);  // three letters at least
}
