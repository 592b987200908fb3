// MIRROR, ARRAY, EXPLODE and DIVIDE, with the answer sequences the application sends.
#include "cmd_fixture.h"

#include <numbers>

namespace planx::host::cmd::testing {
namespace {

// Runs each editing command through send, which hands over the answers a tool would give, and
// checks the return code and then the points and angles the drawing holds. The entities are drawn
// first by commands of their own and last_name picks the newest, so the order of the sends
// matters. The live lists are read in the order things were made, an original before its copies.
// Angles sent as answers are degrees, while those read back from entities are radians.
constexpr double kPi = std::numbers::pi;

class ModifyTest : public CmdTest {};

TEST_F(ModifyTest, MirrorKeepsTheOriginalWithNo) {
    send({S("_.LINE"), P(1, 1), P(3, 1), kEnter});
    ASSERT_EQ(send({S("_.MIRROR"), last_name(), kEnter, P(0, 0), P(0, 5), S("_No")}), RTNORM);
    auto lines = live("LINE");
    ASSERT_EQ(lines.size(), 2u);
    expect_point(db::group_point(lines[1]->groups(), 10), {-1, 1, 0});
    expect_point(db::group_point(lines[1]->groups(), 11), {-3, 1, 0});
}

// A reflection turns the sense of rotation round, so the new start has to come from the old end
// for the arc to stay counter-clockwise. About the x axis the old end pi becomes -pi, which is the
// same direction as pi and is now the start; the old start 0 becomes the end.
TEST_F(ModifyTest, MirrorOfAnArcSwapsItsAngles) {
    send({S("_.ARC"), P(1, 0), P(0, 1), P(-1, 0)});  // upper half circle
    ASSERT_EQ(send({S("_.MIRROR"), last_name(), kEnter, P(-5, 0), P(5, 0), S("_Yes")}), RTNORM);
    auto arcs = live("ARC");
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(db::group_real(arcs[0]->groups(), 50), kPi, 1e-12);  // now the lower half
    EXPECT_NEAR(db::group_real(arcs[0]->groups(), 51), 0.0, 1e-12);
}

TEST_F(ModifyTest, PolarArrayTurnsTheCopies) {
    send({S("_.TEXT"), P(1, 0), R(0.2), R(0), S("C")});
    // A full turn is shared out by the count, 360 / 4 = 90 degrees, because a copy at 360 would
    // fall on the original.
    ASSERT_EQ(send({S("_.ARRAY"), last_name(), kEnter, S("_Polar"), P(0, 0), I(4), R(360), S("_Yes")}), RTNORM);
    auto texts = live("TEXT");
    ASSERT_EQ(texts.size(), 4u);
    expect_point(db::group_point(texts[1]->groups(), 10), {0, 1, 0});
    EXPECT_NEAR(db::group_real(texts[1]->groups(), 50), kPi / 2, 1e-12);
    expect_point(db::group_point(texts[2]->groups(), 10), {-1, 0, 0});
}

TEST_F(ModifyTest, PolarArrayWithoutTurning) {
    send({S("_.CIRCLE"), P(2, 0), R(0.5)});
    // Short of a full turn the last copy stands at the end of the angle, so the step is 180 / (3 -
    // 1) = 90 degrees and the circles lie at 0, 90 and 180.
    ASSERT_EQ(send({S("_.ARRAY"), last_name(), kEnter, S("_Polar"), P(0, 0), I(3), R(180), S("_No")}), RTNORM);
    auto circles = live("CIRCLE");
    ASSERT_EQ(circles.size(), 3u);
    expect_point(db::group_point(circles[1]->groups(), 10), {0, 2, 0});
    expect_point(db::group_point(circles[2]->groups(), 10), {-2, 0, 0});
}

TEST_F(ModifyTest, RectangularArrayFollowsSnapang) {
    send({S("_.POINT"), P(0, 0)});
    sv_set_real("snapang", kPi / 2);
    // With one row there is no row distance to give, so the single 2 is the column spacing. The
    // column direction follows snapang, here straight up, which puts the third point at 2 * 2 = 4
    // on y.
    ASSERT_EQ(send({S("_.ARRAY"), last_name(), kEnter, S("_Rectangular"), I(1), I(3), R(2)}), RTNORM);
    auto points = live("POINT");
    ASSERT_EQ(points.size(), 3u);
    expect_point(db::group_point(points[2]->groups(), 10), {0, 4, 0});
    EXPECT_EQ(send({S("_.ARRAY"), last_name(), kEnter, S("_R"), I(1), I(1)}), RTERROR);
}

TEST_F(ModifyTest, ExplodePolylineIntoLinesAndArcs) {
    // The arc leaves (4,0) in the direction of the line before it, so ending at (4,4) makes it a
    // half circle about (4,2), from 270 to 90 degrees.
    send({S("_.PLINE"), P(0, 0), P(4, 0), S("_Arc"), P(4, 4), S("_Line"), P(0, 4), kEnter});
    ASSERT_EQ(send({S("_.EXPLODE"), last_name()}), RTNORM);
    EXPECT_FALSE(cmd_active());
    EXPECT_TRUE(live("POLYLINE").empty());
    ASSERT_EQ(live("LINE").size(), 2u);
    auto arcs = live("ARC");
    ASSERT_EQ(arcs.size(), 1u);
    expect_point(db::group_point(arcs[0]->groups(), 10), {4, 2, 0});
    EXPECT_NEAR(db::group_real(arcs[0]->groups(), 40), 2.0, 1e-12);
    EXPECT_NEAR(db::group_real(arcs[0]->groups(), 50), 3 * kPi / 2, 1e-12);
    EXPECT_NEAR(db::group_real(arcs[0]->groups(), 51), kPi / 2, 1e-12);
}

TEST_F(ModifyTest, ExplodeInsertPlacesTheMembers) {
    send({S("_.LINE"), P(0, 0), P(1, 0), kEnter});
    send({S("_.BLOCK"), S("B"), P(0, 0), last_name(), kEnter});
    // Enter for the y scale takes the x scale. The member's end (1,0) is scaled to (2,0), turned
    // to (0,2) and moved to (5,7); the later insert with scales 1 and 2 is refused.
    send({S("_.INSERT"), S("B"), P(5, 5), R(2), kEnter, R(90)});
    ASSERT_EQ(send({S("_.EXPLODE"), last_name()}), RTNORM);
    auto lines = live("LINE");
    ASSERT_EQ(lines.size(), 1u);
    expect_point(db::group_point(lines[0]->groups(), 10), {5, 5, 0});
    expect_point(db::group_point(lines[0]->groups(), 11), {5, 7, 0});
    send({S("_.INSERT"), S("B"), P(0, 0), R(1), R(2), R(0)});
    EXPECT_EQ(send({S("_.EXPLODE"), last_name()}), RTERROR);
    send({S("_.POINT"), P(0, 0)});
    EXPECT_EQ(send({S("_.EXPLODE"), last_name()}), RTERROR);
}

TEST_F(ModifyTest, DivideALineGivenAsAPick) {
    send({S("_.LINE"), P(0, 0), P(6, 0), kEnter});
    ads_name n;
    ads_entlast(n);
    ads_point pick = {1, 0, 0};
    ASSERT_EQ(ads_command(RTSTR, "_.DIVIDE", RTLB, RTENAME, n, RTPOINT, pick, RTLE, RTSHORT, 3, RTNONE), RTNORM);
    EXPECT_EQ(journal_last().answers.size(), 2u);  // the pick is one answer
    auto points = live("POINT");
    ASSERT_EQ(points.size(), 2u);
    expect_point(db::group_point(points[0]->groups(), 10), {2, 0, 0});
    expect_point(db::group_point(points[1]->groups(), 10), {4, 0, 0});
}

TEST_F(ModifyTest, DivideByAResultBufferPick) {
    send({S("_.LINE"), P(0, 0), P(6, 0), kEnter});
    ads_name n;
    ads_entlast(n);
    resbuf* l = chain({S("_.DIVIDE")});
    resbuf* lb = link::rb_new(RTLB);
    resbuf* en = link::rb_new(RTENAME);
    en->resval.rlname[0] = n[0];
    en->resval.rlname[1] = n[1];
    resbuf* pt = link::rb_new(RTPOINT);
    resbuf* le = link::rb_new(RTLE);
    resbuf* cnt = link::rb_new(RTSHORT);
    cnt->resval.rint = 2;
    // The list must run from RTLB through the name and the point to RTLE for the pick to count as
    // one answer. Linking it all behind the command name also lets the one rb_free after the call
    // release it.
    l->rbnext = lb;
    lb->rbnext = en;
    en->rbnext = pt;
    pt->rbnext = le;
    le->rbnext = cnt;
    ASSERT_EQ(ads_cmd(l), RTNORM);
    link::rb_free(l);
    ASSERT_EQ(live("POINT").size(), 1u);
    expect_point(db::group_point(live("POINT")[0]->groups(), 10), {3, 0, 0});
}

TEST_F(ModifyTest, DivideClosedPathsStartAtTheirStart) {
    send({S("_.CIRCLE"), P(0, 0), R(1)});
    ASSERT_EQ(send({S("_.DIVIDE"), last_name(), I(4)}), RTNORM);
    auto points = live("POINT");
    ASSERT_EQ(points.size(), 4u);
    expect_point(db::group_point(points[0]->groups(), 10), {1, 0, 0});
    expect_point(db::group_point(points[1]->groups(), 10), {0, 1, 0});
    // The perimeter is 8, so two parts put points at distances 0 and 4, which are (0,0) and (2,2).
    // They follow the circle's four in the list, hence index 5.
    send({S("_.PLINE"), P(0, 0), P(2, 0), P(2, 2), P(0, 2), S("_Close")});
    ASSERT_EQ(send({S("_.DIVIDE"), last_name(), I(2)}), RTNORM);
    points = live("POINT");
    ASSERT_EQ(points.size(), 6u);
    expect_point(db::group_point(points[5]->groups(), 10), {2, 2, 0});
    EXPECT_EQ(send({S("_.DIVIDE"), last_name(), I(1)}), RTERROR);
}

}  // namespace
}  // namespace planx::host::cmd::testing
