// The editing commands over "Select objects:" (entity names and Last until the selection
// module answers it): ERASE, MOVE, COPY, CHPROP, SELECT and AREA.
#include "cmd_fixture.h"

#include <numbers>

namespace planx::host::cmd::testing {
namespace {

// Adds nothing to the fixture, but gives the editing tests a suite name of their own.
class EditTest : public CmdTest {};

TEST_F(EditTest, EraseTheLastAndANamedEntity) {
    send({S("_.POINT"), P(0, 0)});
    A first = last_name();
    send({S("_.POINT"), P(1, 1)});
    // A name and Last are mixed in one selection. Last means the second point here, so together
    // they cover both entities.
    ASSERT_EQ(send({S("_.ERASE"), first, S("_L"), kEnter}), RTNORM);
    EXPECT_EQ(live_count(), 0u);
    EXPECT_TRUE(said("1 found"));
    // One U reverses the whole ERASE and leaves the two POINT commands before it in place.
    send({S("_.U")});
    EXPECT_EQ(live_count(), 2u);
}

TEST_F(EditTest, EraseSkipsLockedLayers) {
    send({S("_.POINT"), P(0, 0)});
    send({S("_.LAYER"), S("_LOck"), S("0"), kEnter});
    // The point lies on layer 0, which has just been locked. It is left out of the selection and
    // counted in a message, and the command still ends normally.
    ASSERT_EQ(send({S("_.ERASE"), last_name(), kEnter}), RTNORM);
    EXPECT_EQ(live_count(), 1u);
    EXPECT_TRUE(said("1 were on a locked layer."));
}

TEST_F(EditTest, MoveByTwoPointsAndByDisplacement) {
    send({S("_.LINE"), P(0, 0), P(1, 0), kEnter});
    ASSERT_EQ(send({S("_.MOVE"), last_name(), kEnter, P(0, 0), P(2, 3)}), RTNORM);
    expect_point(db::group_point(last()->groups(), 10), {2, 3, 0});
    expect_point(db::group_point(last()->groups(), 11), {3, 3, 0});
    // Enter at the second point turns the first answer into a displacement, so (2,3) moves by
    // (1,1) to (3,4).
    ASSERT_EQ(send({S("_.MOVE"), last_name(), kEnter, P(1, 1), kEnter}), RTNORM);
    expect_point(db::group_point(last()->groups(), 10), {3, 4, 0});
}

TEST_F(EditTest, MoveCarriesPolylineVerticesAndAttributes) {
    send({S("_.PLINE"), P(0, 0), P(2, 0), P(2, 2), kEnter});
    ASSERT_EQ(send({S("_.MOVE"), last_name(), kEnter, P(0, 0), P(5, 0)}), RTNORM);
    // The third vertex started at (2,2). It must move with the polyline, because vertices hold
    // their own points.
    const db::Entity* v = drawing().entity(last()->subs[2]);
    expect_point(db::group_point(v->groups(), 10), {7, 2, 0});
}

TEST_F(EditTest, MoveInAUcsUsesItsDirections) {
    send({S("_.CIRCLE"), P(0, 0), R(1)});
    A c = last_name();
    send({S("_.UCS"), S("_Z"), R(90)});
    // The circle was drawn before the UCS was turned, so its centre is the world origin. The
    // displacement (1,0) points along the UCS X axis, which is world Y.
    ASSERT_EQ(send({S("_.MOVE"), c, kEnter, P(0, 0), P(1, 0)}), RTNORM);
    expect_point(db::group_point(last()->groups(), 10), {0, 1, 0});
}

TEST_F(EditTest, CopyOnceAndMultiple) {
    send({S("_.CIRCLE"), P(0, 0), R(1)});
    A c = last_name();
    ASSERT_EQ(send({S("_.COPY"), c, kEnter, P(0, 0), P(5, 0)}), RTNORM);
    EXPECT_EQ(live_count(), 2u);
    expect_point(db::group_point(last()->groups(), 10), {5, 0, 0});
    // Multiple takes one base point and then makes a copy for each further point until Enter. Two
    // more copies bring the count from 2 to 4. The name still refers to the original at the
    // origin, so the last copy lands at (0,10).
    ASSERT_EQ(send({S("_.COPY"), c, kEnter, S("_Multiple"), P(0, 0), P(0, 5), P(0, 10), kEnter}), RTNORM);
    EXPECT_EQ(live_count(), 4u);
    expect_point(db::group_point(last()->groups(), 10), {0, 10, 0});
}

TEST_F(EditTest, ChpropChangesEachProperty) {
    // The layer must exist and the linetype must be loaded before CHPROP can assign them. Both are
    // then named in lower case, and the entity gets the names in upper case.
    send({S("_.LAYER"), S("_New"), S("CIRC"), kEnter});
    send({S("_.LINETYPE"), S("_Load"), S("DASHED"), kEnter, kEnter});
    send({S("_.DOUGHNUT"), R(1), R(2), P(0, 0), kEnter});
    ASSERT_EQ(send({S("_.CHPROP"), last_name(), kEnter, S("_Layer"), S("circ"), S("_Color"), I(4), S("_LType"),
                    S("dashed"), S("_Thickness"), R(2), kEnter}),
              RTNORM);
    const db::Entity* e = last();
    EXPECT_EQ(db::group_str(e->groups(), 8), "CIRC");
    EXPECT_EQ(db::group_int(e->groups(), 62), 4);
    EXPECT_EQ(db::group_str(e->groups(), 6), "DASHED");
    EXPECT_DOUBLE_EQ(db::group_real(e->groups(), 39), 2.0);
    // A layer that does not exist makes the command fail; it is not created.
    EXPECT_EQ(send({S("_.CHPROP"), last_name(), kEnter, S("_Layer"), S("nosuch")}), RTERROR);
}

TEST_F(EditTest, ChpropOfAPolylineChangesItsVertices) {
    send({S("_.LAYER"), S("_New"), S("RING"), kEnter});
    send({S("_.DOUGHNUT"), R(1), R(2), P(0, 0), kEnter});
    ASSERT_EQ(send({S("_.CHPROP"), last_name(), kEnter, S("_Color"), S("BYBLOCK"), S("_Layer"), S("ring"), kEnter}),
              RTNORM);
    const db::Entity* e = last();
    ASSERT_FALSE(e->subs.empty());
    // The new properties must reach the vertices and the SEQEND as well as the polyline itself.
    // BYBLOCK is stored as colour 0.
    for (db::ObjId sub : e->subs) {
        const db::Entity* v = drawing().entity(sub);
        EXPECT_EQ(db::group_int(v->groups(), 62), 0) << v->type;
        EXPECT_EQ(db::group_str(v->groups(), 8), "RING") << v->type;
    }
}

TEST_F(EditTest, SelectIsRecorded) {
    send({S("_.POINT"), P(0, 0)});
    ASSERT_EQ(send({S("_.SELECT"), last_name(), kEnter}), RTNORM);
    EXPECT_EQ(journal_last().name, "SELECT");
    // The entity name and the closing Enter are the two answers. The command name is kept
    // separately, without its "_." prefix.
    EXPECT_EQ(journal_last().answers.size(), 2u);
}

TEST_F(EditTest, PreviousSelectionOfSelect) {
    send({S("_.POINT"), P(0, 0)});
    send({S("_.SELECT"), last_name(), kEnter});
    // SELECT changes nothing in the drawing, but what it gathered becomes the Previous selection
    // that ERASE then uses.
    ASSERT_EQ(send({S("_.ERASE"), S("_P"), kEnter}), RTNORM);
    EXPECT_EQ(live_count(), 0u);
}

TEST_F(EditTest, CmdactiveShowsACommandWaitingForInput) {
    EXPECT_EQ(sv_get_int("cmdactive"), 0);
    send({S("_.LINE"), P(0, 0)});
    // LINE has its start point and waits for the next one, so the command stays active across
    // calls until the empty call ends it.
    EXPECT_EQ(sv_get_int("cmdactive"), 1);
    ads_command(RTNONE);
    EXPECT_EQ(sv_get_int("cmdactive"), 0);
}

// The ways the program and the script answer "Select objects:".
TEST_F(EditTest, SelectObjectsByEveryMethod) {
    // Two points and a line, three entities per row, placed so that a box or a pick can single one
    // out.
    auto points = [&] {
        send({S("_.POINT"), P(0.5, 0.5)});
        send({S("_.POINT"), P(5, 5)});
        send({S("_.LINE"), P(0, 3), P(2, 3), kEnter});
    };
    struct Case {
        const char* name;
        std::vector<A> answers;
        // How many of the three entities remain. The window (0,0)-(1,1) holds just the first
        // point. The crossing box (1,2)-(3,4) catches the line although its left end at x = 0 is
        // outside. Removing the line from All leaves it as the one survivor, and a pick on empty
        // space erases nothing.
        std::size_t left;
    } cases[] = {
        {"window", {S("_W"), P(0, 0), P(1, 1), kEnter}, 2},
        {"crossing", {S("_C"), P(1, 2), P(3, 4), kEnter}, 2},
        {"window around all", {S("_W"), P(-1, -1), P(6, 6), kEnter}, 0},
        {"pick", {P(1, 3), kEnter}, 2},
        {"pick on nothing", {P(3, 0), kEnter}, 3},
        {"all", {S("_ALL"), kEnter}, 0},
        {"all then remove", {S("_ALL"), S("_R"), P(1, 3), kEnter}, 1},
        {"last", {S("_L"), kEnter}, 2},
    };
    for (const auto& c : cases) {
        // Each row erases entities, so it needs a new drawing to start from three again.
        set_drawing(db::Drawing::new_drawing());
        points();
        std::vector<A> answers = {S("_.ERASE")};
        answers.insert(answers.end(), c.answers.begin(), c.answers.end());
        EXPECT_EQ(send(answers), RTNORM) << c.name;
        EXPECT_EQ(live_count(), c.left) << c.name;
    }
}

TEST_F(EditTest, SelectObjectsTakesASelectionSet) {
    send({S("_.POINT"), P(0, 0)});
    send({S("_.POINT"), P(1, 1)});
    ads_name ss;
    ASSERT_EQ(ads_ssget("_X", nullptr, nullptr, nullptr, ss), RTNORM);
    EXPECT_EQ(send({S("_.ERASE"), PICKS(ss), kEnter}), RTNORM);
    EXPECT_EQ(live_count(), 0u);
    // The set stays with its caller after the command has used it, so it is released here.
    ads_ssfree(ss);
}

TEST_F(EditTest, AreaOfPointsCircleAndPolyline) {
    ASSERT_EQ(send({S("_.AREA"), P(0, 0), P(4, 0), P(4, 3), kEnter}), RTNORM);
    EXPECT_DOUBLE_EQ(sv_get_real("area"), 6.0);
    // The side back to the first point is included: 4 + 3 + 5 = 12.
    EXPECT_DOUBLE_EQ(sv_get_real("perimeter"), 12.0);
    send({S("_.CIRCLE"), P(0, 0), R(2)});
    ASSERT_EQ(send({S("_.AREA"), S("_Entity"), last_name()}), RTNORM);
    EXPECT_NEAR(sv_get_real("area"), 4 * std::numbers::pi, 1e-12);
    send({S("_.DOUGHNUT"), R(0), R(2), P(0, 0), kEnter});  // a closed polyline of two half circles, radius 0.5
    ASSERT_EQ(send({S("_.AREA"), S("_Entity"), last_name()}), RTNORM);
    // The ring's width is ignored and its centre line is measured: pi * 0.5 * 0.5 for the area and
    // 2 * pi * 0.5 for the perimeter.
    EXPECT_NEAR(sv_get_real("area"), std::numbers::pi * 0.25, 1e-12);
    EXPECT_NEAR(sv_get_real("perimeter"), std::numbers::pi, 1e-12);
    send({S("_.POINT"), P(0, 0)});
    // A point encloses no area, so it is refused.
    EXPECT_EQ(send({S("_.AREA"), S("_Entity"), last_name()}), RTERROR);
}

}  // namespace
}  // namespace planx::host::cmd::testing
