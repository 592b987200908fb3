// Roofs read back and rebuilt: Modify with its elevation check (Undo, Accept, a new fascia
// height), Update, and the links between a parent roof and the roofs projected onto its faces,
// kept by handle through both.
#include "roof_session.h"

#include "host/commands/cmd_interp.h"

#include <gmock/gmock.h>

#include <cmath>

namespace roof_test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

using lines = std::vector<std::string>;

// Walls 240 wide and 360 long; the third pick fixes the length, and the second and third corners
// bound the wall at x = 240 that the children are projected towards.
const lines hip = {"NRV_PLANX_ROOFS", "Add", "[roof_add]", "!accept", "0,0", "240,0", "240,360", "", "", "^C", ""};

// A Projected Gable from the wall at x = 400 back onto a face of the hip, between y0 and y1.
lines child_onto(const std::string& face_handle, double y0, double y1) {
    // The first two corners give the front wall at x = 400 and the third the direction back
    // towards the hip. The face is named by handle, so the pick does not depend on what lies under
    // a point.
    return {"NRV_PLANX_ROOFS", "Add", "[roof_add]", "pop1=6", "!accept", point(400, y0), point(400, y1),
            point(300, y1), by_handle(face_handle), "Y", "", "", "^C", ""};
}

// The dialog lines come before OK, and the adjust lines answer the elevation prompt that follows:
// {""} accepts, {"Undo"} goes back. The last two empty lines end the picking and then the command.
lines modify(const std::string& handle, const lines& dialog, const lines& adjust) {
    return lines{"NRV_PLANX_ROOFS", "Modify", by_handle(handle), "[roof_mod]"} + dialog + lines{"!accept"} + adjust +
           lines{"", ""};
}

// The first empty line closes the selection, the second leaves the menu.
const lines update_all = {"NRV_PLANX_ROOFS", "Update", "ALL", "", ""};

// Gives an empty text when there is not exactly one roof, for the caller to check.
std::string only_handle(const std::vector<roof>& all) { return all.size() == 1 ? all[0].handle : ""; }

class Links : public RoofRun {
protected:
    std::string parent, face3;

    // The hip, and the handle of its exterior face over the wall corner2-corner3.
    void build_parent() {
        // The ASSERTs end only this function and not the test that called it. They also need it to
        // return void, which is why the results are left in the fields.
        run(hip);
        parent = only_handle(roofs());
        ASSERT_FALSE(parent.empty());
        auto r = roof_by_handle(parent);
        ASSERT_TRUE(r);
        // The exterior face with code 3 is the one over the wall at x = 240.
        const face* f = r->find(0, 3);
        ASSERT_NE(f, nullptr);
        face3 = f->handle;
    }
    // The face of the present parent is used, so build_parent has to come first. The newest roof
    // is the last in drawing order, which makes back() the child just added.
    std::string add_child(double y0, double y1) {
        std::string out = run(child_onto(face3, y0, y1));
        EXPECT_THAT(out, HasSubstr("Cycle roof faces/project onto this exterior roof face? <Y>: Y"));
        auto r = roofs();
        return r.empty() ? "" : r.back().handle;
    }
    // The pointer leads into the vector passed in, so the caller must keep that vector in a
    // variable for as long as it uses the result.
    static const roof* of_type(const std::vector<roof>& all, const char* type) {
        for (const roof& r : all)
            if (r.tag(17601) == std::vector<std::string>{type}) return &r;
        return nullptr;
    }
    // After both were rebuilt: the hip and its gable, each new and naming the other.
    void expect_relinked(const std::vector<roof>& all, const std::string& child) {
        // A leftover old roof or a child built twice would show up in this count.
        ASSERT_EQ(all.size(), 2u);
        const roof* p = of_type(all, "1");
        const roof* c = of_type(all, "8");
        ASSERT_TRUE(p && c);
        EXPECT_NE(p->handle, parent);
        EXPECT_NE(c->handle, child);
        // Tag 17616 of a parent lists its children and tag 17612 of a child names its parent; both
        // must hold the new handles, since the old roofs are gone.
        EXPECT_THAT(p->tag(17616), ElementsAre(c->handle));
        EXPECT_THAT(c->tag(17612), ElementsAre(p->handle));
    }
};

TEST_F(Links, ModifyThenUndoGivesTheOldRoofBack) {
    build_parent();
    std::string out = run(modify(parent, {"edit4=30"}, {"Undo"}));
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u) << out;
    // The handle is the old one, so Undo brings the same roof back and does not build a like one.
    EXPECT_EQ(all[0].handle, parent);
    EXPECT_EQ(all[0].tag(17603)[0], "18");
}

TEST_F(Links, ModifyThenAcceptLeavesOnlyTheNewRoof) {
    build_parent();
    run(modify(parent, {"edit4=30"}, {""}));
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(all[0].handle, parent);
    EXPECT_EQ(all[0].tag(17603)[0], "30");
}

// Rise 6 on 12 with an eave of 6 drops the eave 3 below the heel; a rafter of 9 cos(a) on no
// wall puts the heel 9 above the top of the wall; the span of 240 and two eaves gives a ridge
// 63 above the eave. So a fascia at 100 stands on walls 94 high.
struct adjust_case {
    const char* keyword;
    double value;
    double tow;
    const char* shown;
};

// The fascia stands 9 - 3 = 6 above the wall top and the ridge (120 + 6) / 2 = 63 above the
// fascia. A ridge at 150 therefore gives a fascia at 150 - 63 = 87 and walls at 87 - 6 = 81; walls
// at 50 give 56 and 119.
const adjust_case adjust_cases[] = {
    {"Fascia", 100, 94, "Fascia elevation = 100.0000, Ridge elevation = 163.0000, TOW elevation = 94.0000"},
    {"Ridge", 150, 81, "Fascia elevation = 87.0000, Ridge elevation = 150.0000, TOW elevation = 81.0000"},
    {"Tow", 50, 50, "Fascia elevation = 56.0000, Ridge elevation = 119.0000, TOW elevation = 50.0000"},
};

class Adjust : public RoofRun, public ::testing::WithParamInterface<adjust_case> {};

TEST_P(Adjust, ANewElevationRebuildsOnTheWallsItNeeds) {
    const adjust_case& c = GetParam();
    // The depth is measured square to the slope, so its upright height is the depth divided by the
    // cosine; multiplying by it here makes that height exactly 9.
    const double rafter = 9 * std::cos(std::atan(0.5));
    // The keyword and its value answer the elevation prompt in place of the empty line, which then
    // accepts the new elevations.
    std::string out = run({"NRV_PLANX_ROOFS", "Add", "[roof_add]", "edit4=6", "edit7=" + number(rafter), "edit9=0",
                           "!accept", "0,0", "240,0", "240,360", c.keyword, number(c.value), "", "", "^C", ""});
    EXPECT_THAT(out, HasSubstr("Fascia elevation = 6.0000, Ridge elevation = 69.0000, TOW elevation = 0.0000"));
    EXPECT_THAT(out, HasSubstr(c.shown));
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    // The walls were picked at height 0, so the stored points show that the new height was kept
    // with the roof.
    for (const pt& p : all[0].points(17608)) EXPECT_NEAR(p[2], c.tow, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Roofs, Adjust, ::testing::ValuesIn(adjust_cases),
                         [](const auto& info) { return std::string(info.param.keyword); });

TEST_F(Links, AProjectedShedHasNoRidgeToAdjust) {
    std::string out = run(wall_face(480, -100, 340, 0, 1000) +
                          lines{"NRV_PLANX_ROOFS", "Add", "[roof_add]", "pop1=7", "!accept", "0,0", "240,0", "240,360",
                                "10,480", "Y", "Ridge", "", "", "^C", ""});
    // The prompt leaves Ridge out; the word is typed all the same, and the empty line after it
    // still accepts the roof.
    EXPECT_THAT(out, HasSubstr("\nUndo/adjust Fascia/adjust TOW/<Accept>: Ridge"));
    EXPECT_EQ(roofs().size(), 1u);
}

TEST_F(Links, AParentModifiedRebuildsItsChildrenOnItsNewFaces) {
    build_parent();
    std::string child = add_child(100, 220);
    EXPECT_THAT(roof_by_handle(parent)->tag(17616), ElementsAre(child));
    EXPECT_THAT(roof_by_handle(child)->tag(17612), ElementsAre(parent));
    // The child also keeps the code of the face it was projected onto, which still finds that face
    // when the parent is rebuilt with new handles.
    EXPECT_THAT(roof_by_handle(child)->tag(17614), ElementsAre("3"));

    // A wider eave moves the parent's faces, so a child left on the old plane would fail the
    // comparison below.
    run(modify(parent, {"edit4=30"}, {""}));
    auto all = roofs();
    expect_relinked(all, child);
    const roof* p = of_type(all, "1");
    const roof* c = of_type(all, "8");
    // Repeated here because a failed ASSERT inside expect_relinked does not stop this test, and
    // both pointers are used next.
    ASSERT_TRUE(p && c);
    // The child dies into the parent's new face.
    const face* f = p->find(0, 3);
    ASSERT_NE(f, nullptr);
    auto plane = c->points(17610);
    ASSERT_EQ(plane.size(), 4u);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(plane[i][k], f->corners[i][k], 1e-6);
    save("roofs-linked.dxf");
}

TEST_F(Links, AChildThatCannotBeRebuiltKeepsItsPlaceInTheParentsList) {
    build_parent();
    // The two wings lie side by side on the same face, from 240 to 330 and from 100 to 220.
    std::string broken = add_child(240, 330);
    std::string good = add_child(100, 220);
    // The child added last stands first in the list, so the broken one holds the second place.
    EXPECT_THAT(roof_by_handle(parent)->tag(17616), ElementsAre(good, broken));
    set_tag_int(broken, 17601, 11);  // a shape no builder makes

    run(modify(parent, {"edit4=30"}, {""}));
    auto all = roofs();
    // The new parent, the rebuilt child and the broken child, which stays in the drawing as it
    // was.
    ASSERT_EQ(all.size(), 3u);
    const roof* p = of_type(all, "1");
    const roof* rebuilt = of_type(all, "8");
    ASSERT_TRUE(p && rebuilt);
    EXPECT_NE(rebuilt->handle, good);
    EXPECT_THAT(p->tag(17616), ElementsAre(rebuilt->handle, broken));
    // Although it was not rebuilt, the broken child is told its parent's new handle, so the link
    // holds from both sides.
    EXPECT_THAT(roof_by_handle(broken)->tag(17612), ElementsAre(p->handle));
}

TEST_F(Links, AnErasedChildLeavesTheListQuietly) {
    build_parent();
    std::string child = add_child(100, 220);
    erase(child);
    // No value is changed in the dialog; accepting it is enough to read the parent's list and
    // rebuild the roof. The variable "spy" makes the tool report the handle it drops.
    std::string out = run(lines{"(NRV_PLANX_SETVAR \"spy\" 1)"} + modify(parent, {}, {""}));
    EXPECT_THAT(out, HasSubstr("\nSPY: Removing stale child handle " + child + " ..."));
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_THAT(all[0].tag(17616), IsEmpty());
}

TEST_F(Links, UpdateTellsChildrenAndParentsTheNewHandles) {
    build_parent();
    std::string child = add_child(100, 220);
    // The child is selected itself and also hangs on a selected parent, yet it must be rebuilt and
    // counted once.
    std::string out = run(update_all);
    EXPECT_THAT(out, HasSubstr("\n2 Roof(s) selected."));
    EXPECT_THAT(out, HasSubstr("\n2 roof(s) updated."));
    expect_relinked(roofs(), child);
}

TEST_F(Links, UpdateOpensAndClosesOneUndoGroupPerRoof) {
    run(hip);
    // Cleared after the Add, so that only the groups of the update are counted.
    planx::host::cmd::cmd_journal_clear();
    std::string out = run(update_all);
    EXPECT_THAT(out, HasSubstr("\n1 roof(s) updated."));
    int groups = 0, ends = 0;
    for (const auto& e : planx::host::cmd::cmd_journal()) {
        // Entries without an answer are passed over, because the first answer is read below.
        if (e.name != "UNDO" || e.answers.empty()) continue;
        groups += e.answers[0] == "_Group";
        ends += e.answers[0] == "_End";
    }
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(Links, UpdateWithoutRoofsCountsNothing) {
    // The lines give ALL something to select, so the tool has to sort out a selection that holds
    // no roof.
    std::string out = run(rectangle(0, 0, 10, 10) + update_all);
    EXPECT_THAT(out, Not(HasSubstr("updated.")));
}

TEST_F(Links, ARoofOnA3DFaceHasNoParentToLookFor) {
    run(wall_face(480, -100, 340, 0, 1000) + lines{"NRV_PLANX_ROOFS", "Add", "[roof_add]", "pop1=5", "!accept", "0,0",
                                                   "240,0", "240,360", "10,480", "Y", "", "", "^C", ""});
    ASSERT_EQ(roofs().size(), 1u);
    EXPECT_FALSE(roofs()[0].has(17612));
    // Without the parent tag the rebuild must use the stored plane without the alert that a lost
    // parent raises.
    run(update_all);
    EXPECT_THAT(alerts(), Not(::testing::Contains(HasSubstr("Parent Roof not found."))));
    EXPECT_EQ(roofs().size(), 1u);
}

TEST_F(Links, ModifyPicksThePlanesAgainWhenAsked) {
    run(wall_face(480, -100, 340, 0, 1000) + wall_face(600, -100, 340, 0, 1000) +
        lines{"NRV_PLANX_ROOFS", "Add", "[roof_add]", "pop1=5", "!accept", "0,0", "240,0", "240,360", "10,480", "Y",
              "", "", "^C", ""});
    const double before = roofs().at(0).area(0);
    // The toggle asks for the planes again after OK, so the new pick comes before the empty line
    // that accepts the elevations.
    run(modify(roofs().at(0).handle, {"!toggle3"}, {"10,600", "Y", ""}));
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    for (const pt& p : all[0].points(17610)) EXPECT_NEAR(p[1], 600, 1e-9);
    // At one pitch the sloped area grows with the plan area, and the width stays the same. The
    // length runs from the eave at y = -18 to the plane, so the ratio is 618 / 498, about 1.24.
    EXPECT_NEAR(all[0].area(0) / before, (600.0 + 18) / (480 + 18), 1e-9);
}

TEST_F(Links, AChildProjectedAgainOntoA3DFaceLeavesItsParent) {
    build_parent();
    std::string child = add_child(100, 220);
    // A wall face across the wing at x = 320.
    run(lines{"3DFACE", "320,0,0", "320,400,0", "320,400,1000", "320,0,1000", ""} +
        modify(child, {"!toggle3"}, {"320,50", "Y", ""}));
    // The rebuilt child is the newest roof and so the last in drawing order.
    auto moved = roofs().back();
    // Both the parent's handle and the face code go, since a 3DFACE belongs to no roof.
    EXPECT_FALSE(moved.has(17612));
    EXPECT_FALSE(moved.has(17614));
    for (const pt& p : moved.points(17610)) EXPECT_NEAR(p[0], 320, 1e-9);
    // The parent's list drops it the next time the parent is read.
    run(modify(parent, {}, {""}));
    auto all = roofs();
    const roof* p = of_type(all, "1");
    ASSERT_NE(p, nullptr);
    EXPECT_THAT(p->tag(17616), IsEmpty());
}

TEST_F(Links, APickThatIsNoRoofIsAskedAgain) {
    build_parent();
    // 1050,0 is the middle of the line just drawn, so the pick does hit an entity and is refused
    // for its kind.
    std::string out = run({"LINE", "1000,0", "1100,0", "", "NRV_PLANX_ROOFS", "Modify", "1050,0", by_handle(parent),
                           "[roof_mod]", "^C", "", ""});
    EXPECT_THAT(out, HasSubstr("Pick Roof to modify: 1050,0\nThe selected entity is not a Roof.\nPick Roof to modify: "));
}

TEST_F(Links, AChildOfAnErasedParentDiesIntoItsStoredPlane) {
    build_parent();
    std::string child = add_child(100, 220);
    // Kept before the parent goes, to compare the stored plane point for point after the update.
    auto before = roof_by_handle(child)->points(17610);
    erase(parent);
    run(update_all);
    EXPECT_THAT(alerts(), ::testing::Contains("Parent Roof not found.\nUsing original projection plane."));
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].points(17610), before);
}

TEST_F(Links, MatchingInModifyTakesTheValuesButKeepsTheShape) {
    run(hip);
    std::string first = only_handle(roofs());
    // The second roof differs from the first in shape, rise and eave, so each value shown later
    // tells which roof it came from.
    run({"NRV_PLANX_ROOFS", "Add", "[roof_add]", "pop1=1", "edit1=8", "edit4=30", "!accept", "400,0", "640,0",
         "640,360", "", "", "^C", ""});
    std::string second = roofs().back().handle;
    // The button leaves the dialog to pick the roof to match, and roof_mod then opens again with
    // the values taken.
    run({"NRV_PLANX_ROOFS", "Modify", by_handle(first), "[roof_mod]", "!button10", by_handle(second), "[roof_mod]",
         "@matched", "^C", "", ""});
    dialog_state& d = seen["matched"];
    EXPECT_EQ(d.value["edit1"], "8.0000");
    EXPECT_EQ(d.value["edit4"], "30.0000");
    EXPECT_EQ(d.value["pop1"], "0");
    // pop1 is only a position, so the list entry is needed to show that position 0 still means
    // Hip.
    EXPECT_EQ(d.list["pop1"][0], "Hip");
}

}  // namespace
}  // namespace roof_test
