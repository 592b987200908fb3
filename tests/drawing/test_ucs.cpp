/*
 * Checks the coordinate system helpers on a host that records the text they print and the commands
 * they issue. A test sets a UCS or some system variables, calls a helper, and then looks at the
 * result, at dt::printed() or at dt::commands(). The working UCS is shared state: work_ucs_save
 * notes the old settings and raises work_ucs_saved, and work_ucs_restore gives them back and
 * lowers it.
 */
#include "drawing/ucs.h"
#include "drawing_fixture.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

void expect_point(const ads_point p, double x, double y, double z, const char* what = "") {
    EXPECT_NEAR(p[X], x, 1e-9) << what;
    EXPECT_NEAR(p[Y], y, 1e-9) << what;
    EXPECT_NEAR(p[Z], z, 1e-9) << what;
}

int var(const char* name) { return planx::host::sv_get_int(name); }

class UcsTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        // The flag is global, and a test may end with it raised, as
        // SetZAxisSavesAndRunsTheUcsCommand does; the next save would then take itself for a
        // second one and do nothing.
        work_ucs_saved = 0;
    }
};

TEST_F(UcsTest, ConversionsRoundTripInATiltedUcs) {
    tilted_ucs();
    // A unit vector (0.36 + 0.64 = 1) other than the Z axis of the tilted UCS, so the ECS differs
    // from both UCS and WCS.
    const ads_point normal = {0, 0.6, 0.8};
    ads_point p = {1, 2, 3}, w, back;
    pt_ucs_to_wcs(p, w);
    pt_wcs_to_ucs(w, back);
    expect_point(back, 1, 2, 3, "ucs-wcs");
    pt_ucs_to_ecs(p, w, normal);
    pt_ecs_to_ucs(w, back, normal);
    expect_point(back, 1, 2, 3, "ucs-ecs");
    pt_wcs_to_ecs(p, w, normal);
    pt_ecs_to_wcs(w, back, normal);
    expect_point(back, 1, 2, 3, "wcs-ecs");
    // The result may be the input array.
    ads_point q = {0, 0, 0};
    pt_ucs_to_wcs(q, q);
    expect_point(q, 5, -2, 1, "origin");
    EXPECT_EQ(dt::printed(), "");
}

TEST_F(UcsTest, DisplaySystemRoundTrip) {
    tilted_ucs();
    ads_point p = {3, -1, 2}, d, back;
    pt_ucs_to_dcs(p, d);
    pt_dcs_to_ucs(d, back);
    expect_point(back, 3, -1, 2);
    EXPECT_EQ(dt::printed(), "");
}

TEST_F(UcsTest, ZAxisOfTheUcs) {
    tilted_ucs();
    ads_point z;
    ucs_z_axis(z);
    // The world Z axis turned by 30 degrees about X: sine 0.5, cosine 0.866.
    expect_point(z, 0, -0.5, 0.8660254037844386);
}

TEST_F(UcsTest, PtTransReportsFailure) {
    ads_point p = {1, 2, 3}, out;
    ads_name nobody = {12345, 678};
    EXPECT_EQ(pt_trans(p, out, CS_ENTITY, CS_WCS, 0, nobody, nullptr), 0);
    EXPECT_NE(dt::printed().find("Could not translate point."), std::string::npos);
    // A displacement ignores the origin.
    set_ucs({10, 10, 10}, {0, 1, 0}, {-1, 0, 0});
    EXPECT_EQ(pt_trans(p, out, CS_UCS, CS_WCS, 1, nullptr, nullptr), 1);
    // UCS X is world Y and UCS Y is world -X, so (1, 2, 3) gives (-2, 1, 3). Converted as a point
    // it would be (8, 11, 13).
    expect_point(out, -2, 1, 3);
}

TEST_F(UcsTest, FailedConversionReportsItsCodeAndTheHostText) {
    ads_point p = {1, 2, 3}, out;
    const ads_point zero = {0, 0, 0};
    // A zero normal has no direction and so defines no ECS.
    pt_ucs_to_ecs(p, out, zero);
    EXPECT_NE(dt::printed().find("\nU_ERROR: Could not translate point from UCS to ECS."), std::string::npos);
    EXPECT_NE(dt::printed().find("ADS ERROR"), std::string::npos);
}

TEST_F(UcsTest, AnglesFollowTheUcs) {
    set_ucs({0, 0, 0}, {0, 1, 0}, {-1, 0, 0});  // turned 90 degrees about the world Z axis
    EXPECT_EQ(var("worlducs"), 0);
    EXPECT_NEAR(ucs_angle_to_wcs(0), pi / 2, 1e-12);
    EXPECT_NEAR(wcs_angle_to_ucs(pi / 2), 0, 1e-12);
    // 270 degrees plus the turn of 90 makes a full turn, which has to come back as 0 and not as 2
    // pi.
    EXPECT_NEAR(ucs_angle_to_wcs(2 * pi - pi / 2), 0, 1e-12);

    set_ucs({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(var("worlducs"), 1);
    EXPECT_EQ(ucs_angle_to_wcs(7.5), 7.5);  // unchanged, not even reduced
    EXPECT_EQ(wcs_angle_to_ucs(-1.0), -1.0);
}

TEST_F(UcsTest, SetZAxisDoesNothingWhenAlreadyThere) {
    const ads_point almost = {0, 0.0000000001, 1};
    ucs_set_zaxis(almost, 1);
    EXPECT_TRUE(dt::commands().empty());
    EXPECT_EQ(work_ucs_saved, 0);
}

TEST_F(UcsTest, SetZAxisSavesAndRunsTheUcsCommand) {
    const ads_point normal = {1, 0, 0};
    ucs_set_zaxis(normal, 1);
    ASSERT_EQ(dt::commands().size(), 2u);
    // The save has to come first: once the next command has run, the old UCS is no longer current.
    EXPECT_EQ(dt::commands()[0], "_.UCS|_Save|_NRV_PLANX_TMP");
    EXPECT_EQ(dt::commands()[1], "_.UCS|_ZAxis||1,0,0");
    EXPECT_EQ(work_ucs_saved, 1);
    EXPECT_EQ(var("expert"), 5);
    EXPECT_EQ(var("ucsicon"), 0);
}

TEST_F(UcsTest, SaveAndRestore) {
    planx::host::sv_set_int("gridmode", 1);
    planx::host::sv_set_int("expert", 2);
    work_ucs_save();
    work_ucs_save();  // a second save keeps the first
    EXPECT_EQ(var("gridmode"), 0);
    EXPECT_EQ(var("expert"), 5);
    work_ucs_restore();
    auto cmds = dt::commands();
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0], "_.UCS|_Save|_NRV_PLANX_TMP");
    EXPECT_EQ(cmds[1], "_.UCS|_Restore|_NRV_PLANX_TMP");
    // Had the second save noted the variables again, the working values 0 and 5 would come back
    // here.
    EXPECT_EQ(var("gridmode"), 1);
    EXPECT_EQ(var("expert"), 2);
    EXPECT_EQ(var("ucsicon"), 1);
    EXPECT_EQ(work_ucs_saved, 0);
    work_ucs_restore();  // without a save: nothing
    EXPECT_EQ(dt::commands().size(), 2u);
}

TEST_F(UcsTest, NamedUcsIsRestoredByItsName) {
    planx::host::sv_set_str("ucsname", "PLAN");
    work_ucs_save();
    work_ucs_restore();
    auto cmds = dt::commands();
    // A UCS that already has a name needs no temporary one, so the save issues no command.
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0], "_.UCS|_Restore|PLAN");
}

TEST_F(UcsTest, FailedRestoreStillGivesTheVariablesBack) {
    planx::host::sv_set_int("ucsfollow", 1);
    work_ucs_save();
    // Set after the save, so that it is the restore whose command fails.
    dt::set_command_result(RTERROR);
    work_ucs_restore();
    EXPECT_NE(dt::printed().find("Could not execute the _.UCS command."), std::string::npos);
    EXPECT_EQ(var("ucsfollow"), 1);
    EXPECT_EQ(work_ucs_saved, 0);
}

TEST_F(UcsTest, AnglesEqualAsShown) {
    // Equality depends on unit and precision: 0.1 and 0.1000001 agree at 2 places, while 0.1 and
    // 0.1001 differ at 6. Zero and a full turn count as the same angle.
    struct Case {
        double a, b;
        int unit, prec, equal;
    } cases[] = {
        {0.1, 0.1000001, 0, 2, 1},
        {0.1, 0.1001, 3, 6, 0},
        {0.5, 0.5, 1, 2, 1},
        {1.0, 1.001, 0, 6, 0},
        {0.0, 2 * pi, 2, 4, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(angles_equal_shown(c.a, c.b, c.unit, c.prec), c.equal) << c.a << " " << c.b;
}

}  // namespace
