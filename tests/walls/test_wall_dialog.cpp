// The wall dialogs on scripted actions: the add dialog's heights kept as running defaults and
// its style choice, the modify dialog over walls of different styles, its flip and its picked
// start point, the dimension options (their checks, their modes and the file written on OK),
// the style taken from a picked wall or door, and the section preview.
#include "core/owned.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "drawing/style_kind.h"
#include "drawing/style_size.h"
#include "host/dcl/dcl_hooks.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_select.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_state.h"
#include "wall_engine/wall_style.h"
#include "walls/wall_dialog_fill.h"
#include "walls/wall_dialogs.h"
#include "walls/wall_engine_fixture.h"
#include "walls/wall_style_pick.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using namespace walls_test;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Drives the wall dialogs from scripted lines and checks the tiles they end with, the alerts and
// output they give and the walls and styles left in the drawing. A test draws its walls or styles,
// then inside in_tool queues a script with actions and calls a dialog, which takes its input from
// that script. Tile checks come after the dialog returns, as last() still describes the most
// recent one. The styles dialog has its own derived fixture, which also reloads styles from the
// drawing. The current style, the settings and rec are shared with the dialogs, so order within a
// test matters.
class WallDialogs : public WallEngineTest {
protected:
    // The base fixture is set up first. The settings and the current style outlive a test, so they
    // are set again here and no test depends on what an earlier one left.
    void SetUp() override {
        WallEngineTest::SetUp();
        planx::settings().draw_3d = 0;
        planx::settings().wallauto = 1;
        wall_current_style = "standard";
    }
    // The session and walls.dcl around the body, as the walls command has them.
    template <class Body>
    void in_tool(Body body) {
        // The scope lasts until in_tool returns, so the session is still there when the dialogs
        // are unloaded.
        session_scope scope(rec);
        // A failed ASSERT returns from in_tool only: the body is skipped, but the calling test
        // runs on into its own checks.
        ASSERT_EQ(wall_dialogs_load(rec), 1);
        body();
        // Still reached when an ASSERT inside the body fails, since that returns from the lambda
        // alone.
        wall_dialogs_unload(rec);
    }
    // The key must be a tile of the last dialog shown, as the result of the lookup is dereferenced
    // at once. The value is the text displayed, so a length typed as 120 compares as "120.0000".
    static std::string tile(const char* key) { return host::dcl::dcl_tile_value(last(), *last().tile(key)); }
    static bool enabled(const char* key) { return last().tile(key)->enabled; }
    struct ends {
        P start{}, end{};
        std::string style;
    };
    // Finds the wall again by its handle and reads it in world coordinates, so the results compare
    // directly with the points the test drew. The ends are copied out as plain values, so one read
    // can be kept and compared later.
    static ends read(const std::string& baseline) {
        ads_name e;
        EXPECT_EQ(ads_handent(baseline.c_str(), e), RTNORM);
        wall_baseline b;
        EXPECT_EQ(wall_baseline_read(e, b, COORD_WCS), 1);
        const ads_real* s = b.line.r.start;
        const ads_real* t = b.line.r.end;
        return {{s[0], s[1], s[2]}, {t[0], t[1], t[2]}, b.style};
    }
    // The walls of the handles as the walls command's selection gives them.
    static void groups_of(const std::vector<std::string>& handles, baseline_groups& groups) {
        ads_name set;
        baseline_set(handles, set);
        baseline_groups_add(set, groups);
        // The set is needed only to fill the groups; the dialogs are given the groups after it has
        // been freed.
        ads_ssfree(set);
    }
};

TEST_F(WallDialogs, AddKeepsTheHeightsShownAsRunningDefaults) {
    in_tool([&] {
        // In a script, a bracketed name is the dialog expected next, key=value sets a tile, !
        // presses a button and ^C cancels. This first run ends in a cancel, so the heights must be
        // kept without OK.
        actions({"[wall_add]", "edit2=120", "edit3=100", "^C"});
        wall_add_dialog();
        actions({"[wall_add]", "^C"});
        wall_add_dialog();
    });
    // These tiles belong to the second dialog, which was given no edits, so the values can only
    // have come from the first.
    EXPECT_EQ(tile("edit2"), "120.0000");
    EXPECT_EQ(tile("edit3"), "100.0000");
}

TEST_F(WallDialogs, AddRefusesANegativeHeight) {
    in_tool([&] {
        actions({"[wall_add]", "edit2=-5", "!accept", "^C"});
        wall_add_dialog();
    });
    EXPECT_THAT(alerts(), Contains(HasSubstr("starting height")));
    // The refused OK leaves the dialog open, so it is the ^C that ends it. Had the OK been taken,
    // the status would not be DLGCANCEL.
    EXPECT_EQ(last().status, DLGCANCEL);
}

TEST_F(WallDialogs, AddDrawsInTheStyleChosenAndComesBack) {
    // The component starts 4 to one side of the baseline and is 8 thick, so it runs from -4 to 4,
    // centred on it.
    style("thick", {{"core", -4, 8}});
    in_tool([&] {
        // list1 holds "standard" then "thick".
        actions({"[wall_add]", "list1=1", "!accept", "", "0,0", "100,0", "", "[wall_add]", "^C"});
        // After the OK the entries answer prompts instead of tiles, with the wall going from 0,0
        // to 100,0. The second [wall_add] is the dialog coming back, and the ^C closes that one.
        wall_add_dialog();
    });
    EXPECT_EQ(last().name, "wall_add");
    EXPECT_EQ(tile("list1"), "1");
    ads_name e;
    // Walks the drawing from its first entity. Entities that are not wall baselines are passed
    // over, and found ends up with the style of the last baseline met.
    ASSERT_EQ(ads_entnext(nullptr, e), RTNORM);
    std::string found;
    do {
        wall_baseline b;
        if (wall_baseline_read(e, b, COORD_WCS) && b.kind == wall_kind_baseline) found = b.style;
    } while (ads_entnext(e, e) == RTNORM);
    EXPECT_EQ(found, "thick");
}

TEST_F(WallDialogs, APickedStartingHeightIsStoredAsEntered) {
    in_tool([&] {
        // The button puts the dialog away for a prompt, 36 answers it, and the second [wall_add]
        // is the dialog shown again, whose edit2 is checked below.
        actions({"[wall_add]", "!button2", "36", "[wall_add]", "^C"});
        wall_add_dialog();
    });
    EXPECT_THAT(out(), HasSubstr("Pausing the dialogue box to obtain a distance ..."));
    EXPECT_EQ(tile("edit2"), "36.0000");
}

TEST_F(WallDialogs, ModifyOverWallsOfTwoStylesShowsVariesAndChangesNothingWithoutEdits) {
    style("thick", {{"core", -4, 8}});
    const std::string a = wall({0, 0, 0}, {100, 0, 0}, "standard");
    // This wall differs from the first in both style and height, so the style list and the height
    // tile each have two values to reconcile.
    const std::string b = wall({0, 50, 0}, {100, 50, 0}, "thick", 120);
    in_tool([&] {
        baseline_groups groups;
        groups_of({a, b}, groups);
        actions({"[wall_mod]", "!accept"});
        wall_mod_dialog(groups);
    });
    EXPECT_EQ(tile("error"), "Various styles in selection set.");
    EXPECT_THAT(last().tile("list1")->list, Contains("*VARIES*"));
    EXPECT_EQ(tile("edit2"), "*VARIES*");
    // A value the two walls share is shown as it is; only tiles whose values differ get the
    // placeholder.
    EXPECT_EQ(tile("edit4"), "0.0000");
    EXPECT_EQ(tile("edit5"), "*VARIES*");
    EXPECT_THAT(out(), HasSubstr("No changes were made, so no walls were updated."));
    EXPECT_EQ(read(a).style, "standard");
    EXPECT_EQ(read(b).style, "thick");
    // The placeholder is for display only. It must not become a style of the session, nor stay
    // behind as the current style, which the other dialogs share.
    EXPECT_FALSE(rec.styles.find("*VARIES*"));
    EXPECT_EQ(wall_current_style, "standard");
}

TEST_F(WallDialogs, ModifyFlipAloneReversesBothWalls) {
    style("thick", {{"core", -4, 8}});
    const std::string a = wall({0, 0, 0}, {100, 0, 0}, "standard");
    const std::string b = wall({0, 50, 0}, {100, 50, 0}, "thick");
    in_tool([&] {
        baseline_groups groups;
        groups_of({a, b}, groups);
        // Only the flip is set. The styles still differ, so the OK must swap each wall's ends
        // without giving both walls one style.
        actions({"[wall_mod]", "toggle1=1", "!accept"});
        wall_mod_dialog(groups);
    });
    const ends ra = read(a), rb = read(b);
    EXPECT_EQ(ra.start, (P{100, 0, 0}));
    EXPECT_EQ(ra.end, (P{0, 0, 0}));
    EXPECT_EQ(rb.start, (P{100, 50, 0}));
    EXPECT_EQ(rb.style, "thick");
}

TEST_F(WallDialogs, ModifyAPickedStartPointIsEveryWallsStart) {
    const std::string a = wall({0, 0, 0}, {100, 0, 0});
    const std::string b = wall({0, 50, 0}, {100, 50, 0});
    in_tool([&] {
        baseline_groups groups;
        groups_of({a, b}, groups);
        actions({"[wall_mod]", "!button4", "-20,25", "[wall_mod]", "!accept"});
        wall_mod_dialog(groups);
    });
    EXPECT_THAT(out(), HasSubstr("Pausing the dialogue box to obtain a point ..."));
    // Both walls now start at -20,25 while their far ends stay put, so the picked point replaces
    // each start and does not move the wall as a whole.
    for (const std::string& h : {a, b}) EXPECT_EQ(read(h).start, (P{-20, 25, 0}));
    EXPECT_EQ(read(a).end, (P{100, 0, 0}));
    EXPECT_EQ(read(b).end, (P{100, 50, 0}));
}

TEST_F(WallDialogs, ModifyStyleFromAPickedDoor) {
    style("thick", {{"core", -4, 8}});
    const std::string a = wall({0, 0, 0}, {100, 0, 0});
    const std::string b = wall({0, 100, 0}, {100, 100, 0}, "thick");
    opening_insert in;
    in.kind = "DOOR";
    in.width = 30;
    // Ties the door to the "thick" wall. The door is not itself a wall, so the style has to be
    // reached through its baseline.
    in.baseline = b;
    opening({50, 100, 0}, in);
    in_tool([&] {
        baseline_groups groups;
        groups_of({a}, groups);
        // A plain LINE first: not a wall, asked again; then the door in the "thick" wall.
        actions({"[wall_mod]", "!button1", "200,200", "50,100", "[wall_mod]", "!accept"});
        // The line runs from x 150 to 250 at y 200, so the first pick at 200,200 lands on its
        // middle. It has to exist before the dialog starts taking picks.
        ads_point p1 = {150, 200, 0}, p2 = {250, 200, 0};
        rb_ptr line(ads_buildlist(RTDXF0, "LINE", 10, p1, 11, p2, 0));
        ASSERT_EQ(ads_entmake(line.get()), RTNORM);
        wall_mod_dialog(groups);
    });
    EXPECT_THAT(alerts(), Contains("A valid Wall must be selected."));
    EXPECT_EQ(read(a).style, "thick");
}

TEST_F(WallDialogs, DimensionOptionsNeedOneStringAndEnableTheAngleWhenRotated) {
    in_tool([&] {
        // With all five strings off the OK is refused and the dialog stays open, which is why the
        // script can go on to choose the rotated direction in the same dialog.
        actions({"[wall_autodim]", "toggle1=0", "toggle2=0", "toggle3=0", "toggle4=0", "toggle5=0", "!accept",
                 "rcol1=rb3", "^C"});
        wall_autodim_dialog();
    });
    EXPECT_THAT(alerts(), Contains("No dimension options are marked."));
    EXPECT_EQ(last().status, DLGCANCEL);
    EXPECT_TRUE(enabled("edit1"));
    EXPECT_TRUE(enabled("button1"));
    // The choice of opening reference is off because toggle5 turned the openings off, not because
    // of the rotated direction: a later test sets rrow1 with rb3 chosen and the openings on.
    EXPECT_FALSE(enabled("rrow1"));
}

// The options are written however the dialog ends: what its actions set is kept on Cancel too.
TEST_F(WallDialogs, DimensionOptionsAreWrittenHoweverTheDialogEnds) {
    in_tool([&] {
        actions({"[wall_autodim]", "toggle1=0", "^C"});
        wall_autodim_dialog();
    });
    EXPECT_EQ(tile("rcol1"), "rb1");
    EXPECT_EQ(tile("rrow1"), "rb4");
    // The angle can be edited only for a rotated direction, and rb1 is not one.
    EXPECT_FALSE(enabled("edit1"));
    wall_dim_options read_back;
    wall_dim_defaults_read(read_back);
    EXPECT_EQ(read_back.overall, 1) << "a toggle is read on OK only";
    // Unlike toggle1, toggle5 and rcol1 store their value as soon as they are set, so both survive
    // the cancel.
    in_tool([&] {
        actions({"[wall_autodim]", "toggle5=0", "rcol1=rb2", "^C"});
        wall_autodim_dialog();
    });
    wall_dim_defaults_read(read_back);
    EXPECT_EQ(read_back.openings, 0);
    EXPECT_EQ(read_back.orientation, WALL_DIM_ALONG_Y);
    in_tool([&] {
        // OK, then no walls selected: the options are kept all the same.
        actions({"[wall_autodim]", "toggle1=0", "toggle5=1", "rcol1=rb3", "rrow1=rb6", "!accept", ""});
        wall_autodim_dialog();
    });
    wall_dim_defaults_read(read_back);
    // The same toggle1=0 that the first cancel dropped is kept here, because this dialog ended
    // with OK.
    EXPECT_EQ(read_back.overall, 0);
    EXPECT_EQ(read_back.orientation, WALL_DIM_ROTATED);
    EXPECT_EQ(read_back.opening_ref, WALL_DIM_FRAME);
}

TEST_F(WallDialogs, TheAngleIsTypedOrTakenFromAnObject) {
    in_tool([&] {
        // Rotated has to be chosen first, since button1 is enabled only then. The 30 answers the
        // prompt and reaches edit1 when the dialog returns.
        actions({"[wall_autodim]", "rcol1=rb3", "!button1", "30", "[wall_autodim]", "^C"});
        wall_autodim_dialog();
    });
    EXPECT_EQ(tile("edit1"), "30");
}

// The default style: one component 5.5 thick about the baseline whose height follows the wall
// (no height of its own), in an image of 192 by 128 dots.
TEST_F(WallDialogs, ThePreviewOfTheDefaultStyleIsOneRectangleAcrossTheRoom) {
    in_tool([&] {
        actions({"[wall_add]", "^C"});
        wall_add_dialog();
    });
    const auto& ops = last().tile("image1")->image;
    // The minimums start far above any dot of the image and the maximums at -1, so the first
    // outline vector replaces them all. If nothing is drawn, tick stays -1 and outlines 0, and the
    // checks fail.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1, tick = -1, outlines = 0;
    for (const auto& op : ops) {
        if (op.kind != host::dcl::ImageOp::Vector) continue;
        // Colour 1 is the first component's outline. Four such vectors are the four sides of one
        // rectangle.
        if (op.color == 1) {
            ++outlines;
            left = std::min({left, op.x1, op.x2});
            right = std::max({right, op.x1, op.x2});
            top = std::min({top, op.y1, op.y2});
            bottom = std::max({bottom, op.y1, op.y2});
        }
        // The tick is told from other vectors of colour 7 by being vertical and touching the top
        // row, y 0.
        if (op.color == 7 && op.x1 == op.x2 && std::min(op.y1, op.y2) == 0) tick = op.x1;
    }
    EXPECT_EQ(outlines, 4);
    EXPECT_EQ(bottom - top, 20);
    // The rectangle should be 173 dots wide, and a dot either way is allowed for rounding. The
    // middle below is halved as a real number, so an odd sum keeps its half dot.
    EXPECT_NEAR(right - left, 192 - 19, 1);
    EXPECT_NEAR(tick, (left + right) / 2.0, 1);
    EXPECT_EQ(tile("text4"), "Wall Section");
}

}  // namespace

namespace {

TEST_F(WallDialogs, TheDialogsHaveEveryTileTheToolUses) {
    const std::string a = wall({0, 0, 0}, {100, 0, 0});
    // Emptied first, so that lines logged by earlier dialogs cannot fail the check at the end.
    planx::host::dcl::dcl_clear_log();
    in_tool([&] {
        actions({"[wall_add]", "edit2=100", "list1=0", "^C"});
        wall_add_dialog();
        baseline_groups groups;
        groups_of({a}, groups);
        actions({"[wall_mod]", "edit5=3", "toggle1=1", "^C"});
        wall_mod_dialog(groups);
        actions({"[wall_autodim]", "toggle5=0", "rcol1=rb3", "edit1=45", "^C"});
        wall_autodim_dialog();
    });
    EXPECT_THAT(planx::host::dcl::dcl_log_lines(), ::testing::IsEmpty());
}

}  // namespace

namespace {

// The styles dialog over a style of two components 80 high: "brick" (priority 20) first in the
// list, then "stud".
class WallStylesDialog : public WallDialogs {
protected:
    void SetUp() override {
        WallDialogs::SetUp();
        // The components are given in the opposite order to the list, which goes by priority with
        // the lower number first: brick at 20 is row 0 and stud at 50 is row 1. The tests below
        // use those row numbers. Brick runs from -4 to 0 and stud from 0 to 3.5.
        style("two", {{"stud", 0, 3.5, 0, 80, 0, 0, 50}, {"brick", -4, 4, 0, 80, 0, 0, 20}});
        wall_current_style = "two";
    }
    void run(std::vector<std::string> lines) {
        in_tool([&] {
            actions(std::move(lines));
            wall_styles_dialog();
        });
    }
    static std::vector<std::string> rows() { return last().tile("list2")->list; }
    // The components of a style as the drawing keeps it, as (name, height follows) pairs.
    std::vector<std::string> saved_components(const char* name) {
        // The session's styles are dropped and loaded again from the drawing, so edits that were
        // never saved do not show. The call also leaves rec.components and rec.pouches filled from
        // the named style, which the pouch tests rely on.
        rec.styles.clear();
        style_load(rec);
        style_entry* node = rec.styles.find(name);
        // A style the drawing does not have gives an empty list.
        if (!node) return {};
        wall_style_from_xdata(rec, node->xdata.get());
        std::vector<std::string> out;
        for (const nlist* c = rec.components.get(); c; c = c->NEXT) out.push_back(c->STR1);
        return out;
    }
};

TEST_F(WallStylesDialog, TowTypedInLowerCaseMakesTheSelectedComponentsFollowTheTop) {
    // "0 1" chooses both rows, so the one edit must reach both. The leading blanks and the lower
    // case must not keep the word from being recognised.
    run({"[wall_styles]", "list2=0 1", "edit9=  tow", "^C"});
    // Checked with ASSERT, as the loop below would pass without testing anything on an empty list.
    ASSERT_EQ(rows().size(), 2u);
    for (const std::string& row : rows()) EXPECT_THAT(row, HasSubstr("\tTOW\t")) << row;
}

TEST_F(WallStylesDialog, ComponentNamesAreLowerCaseAndUnique) {
    // Row 1 becomes "core" first. "CORE" for row 0 is then the same name once lowered, so it is
    // refused.
    run({"[wall_styles]", "list2=1", "edit2=Core", "list2=0", "edit2=CORE", "^C"});
    EXPECT_THAT(rows()[1], ::testing::StartsWith("core\t"));
    EXPECT_THAT(alerts(), Contains("\"core\" is already used for a component name."));
}

TEST_F(WallStylesDialog, DeletingEveryComponentRestoresTheDefaultOne) {
    // The two presses together remove both components. The list must not stay empty, so a single
    // component named "wall" takes their place.
    run({"[wall_styles]", "!button4", "!button3", "^C"});
    EXPECT_THAT(alerts(), Contains("There must be at least one wall component.\nThe default component will be restored."));
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_THAT(rows()[0], ::testing::StartsWith("wall\t"));
}

TEST_F(WallStylesDialog, AUnitChangeConvertsEveryLength) {
    // pop1 lists the base units; find millimetres among them.
    int mm = -1, i = 0;
    // A list tile is set by position, so the place of "mm" in the units list is exactly what pop1
    // needs.
    for (const nlist* u = planx::settings().baseunits.get(); u; u = u->NEXT, ++i)
        if (u->STR2 && std::string(u->STR2) == "mm") mm = i;
    ASSERT_GE(mm, 0);
    // At 25.4 mm to the inch, -4 becomes -101.6 and 4 becomes 101.6. The offset keeps its sign.
    run({"[wall_styles]", "pop1=" + std::to_string(mm), "list2=0", "!accept"});
    // brick: edge offset -4 in and thickness 4 in.
    EXPECT_THAT(rows()[0], HasSubstr("\t-101.6000\t101.6000\t"));
}

TEST_F(WallStylesDialog, APriorityOfTenMovesTheComponentToTheTopAndKeepsItChosen) {
    // Stud goes from priority 50 to 10, below brick's 20, and so moves from row 1 to row 0. The
    // selection has to follow it, or the next edit would change brick.
    run({"[wall_styles]", "list2=1", "edit11=10", "^C"});
    EXPECT_THAT(rows()[0], ::testing::StartsWith("stud\t"));
    EXPECT_EQ(tile("list2"), "0");
    EXPECT_EQ(tile("slider1"), "10");
}

TEST_F(WallStylesDialog, CancelKeepsTheDrawingsStylesAndOkWithoutEditsUpdatesNone) {
    run({"[wall_styles]", "list2=1", "edit2=core", "^C"});
    EXPECT_EQ(saved_components("two"), (std::vector<std::string>{"brick", "stud"}));
    // Clears what the cancelled run printed, so the message checked next must come from the OK.
    clear_output();
    run({"[wall_styles]", "!accept"});
    EXPECT_THAT(out(), HasSubstr("No existing Walls were affected by the style changes."));
    run({"[wall_styles]", "list2=1", "edit2=core", "!accept"});
    EXPECT_EQ(saved_components("two"), (std::vector<std::string>{"brick", "core"}));
}

// OK on a style grown past what its vertex in the drawing holds is refused: the dialog stays, and
// the drawing keeps the style as it was.
TEST_F(WallStylesDialog, OkRefusesAStyleGrownTooLargeForTheDrawing) {
    // Declared outside the lambda and filled completely before any c_str is taken: adding a name
    // can move the strings, which would leave pointers taken earlier dangling.
    std::vector<std::string> names;
    auto size_with = [&](std::size_t n) {
        names.clear();
        for (std::size_t i = 0; i < n; ++i) names.push_back("c" + std::to_string(1000 + i));  // one length each
        std::vector<comp_spec> comps;
        for (const std::string& name : names) comps.push_back({name.c_str(), 0, 4});
        style("big", comps);
        rb_ptr x;
        wall_style_to_xdata(rec, "big", slot_of(x));
        std::int32_t size = 0;
        EXPECT_EQ(ads_xdsize(x.get(), &size), RTNORM);
        return size;
    };
    // The names all have five characters, so each further component adds the same size and two
    // measurements give the cost of one.
    const std::int32_t one = size_with(1), each = size_with(2) - one;
    // The first component is already counted in one, hence the + 1. With, say, one = 300, each =
    // 100 and a limit of 1000, 700 / 100 + 1 gives 8 components, which take exactly 1000.
    const std::size_t most = static_cast<std::size_t>((style_xdata_most - one) / each) + 1;
    // This call also leaves "big" in the drawing with that largest number of components, which is
    // the style the dialog then opens on.
    ASSERT_LE(size_with(most), style_xdata_most);
    wall_current_style = "big";
    run({"[wall_styles]", "!button5", "edit2=extra1", "!button2", "!button5", "edit2=extra2", "!button2", "!accept",
         "^C"});
    EXPECT_THAT(alerts(), Contains(HasSubstr("Wall style \"big\" is too large to be kept in the drawing")));
    EXPECT_EQ(last().status, DLGCANCEL) << "the OK refused, the dialog stayed for the cancel";
    EXPECT_EQ(saved_components("big").size(), most);
}

TEST_F(WallStylesDialog, ThePreviewCyclesAndTheSwatchHasTheComponentsColour) {
    // Three clicks on the image must lead back to the wall section.
    run({"[wall_styles]", "list2=1", "!image1", "!image1", "!image1", "^C"});
    EXPECT_EQ(tile("text4"), "Wall Section");
    // The second component's outline is drawn in colour 2, as its swatch is filled.
    bool outline = false, swatch = false;
    // The image holds many operations, so a single match anywhere is enough. Stud, chosen as row
    // 1, is the second component and so has colour 2.
    for (const auto& op : last().tile("image1")->image) outline |= op.kind == host::dcl::ImageOp::Vector && op.color == 2;
    for (const auto& op : last().tile("image2")->image) swatch |= op.kind == host::dcl::ImageOp::Fill && op.color == 2;
    EXPECT_TRUE(outline);
    EXPECT_TRUE(swatch);
}

TEST_F(WallStylesDialog, AHatchPouchNeedsAPatternFoundWithoutRegardToCase) {
    // The first OK in the pouch dialog is refused for want of a pattern, so the script goes on in
    // the same dialog. The pattern reaches the drawing only with the last OK, that of the styles
    // dialog.
    run({"[wall_styles]", "!button13", "[wall_comp_pouche]", "toggle1=1", "rrow1=rb1", "!accept", "edit1=ANSI31",
         "!accept", "[wall_styles]", "!accept"});
    EXPECT_THAT(alerts(), Contains("A pattern must be specified."));
    EXPECT_THAT(alerts(), Not(Contains(HasSubstr("Pattern \""))));
    // Called for its effect, not its result: it fills rec.pouches from the saved style.
    saved_components("two");
    const nlist* brick = nlist_find_str(rec.pouches.get(), "brick", 1);
    ASSERT_TRUE(brick);
    EXPECT_EQ(brick->INT1, 1);
    EXPECT_STREQ(brick->STR2, "ANSI31");
    EXPECT_EQ(brick->POINT[2], 0.0);
}

TEST_F(WallStylesDialog, PouchesThatAreOffNeedNoPatternAndCancelPutsThemBack) {
    // The first visit turns a pouch on with an unknown pattern and cancels. If the cancel did not
    // undo that, the OK of the second visit would meet the missing pattern.
    run({"[wall_styles]", "!button13", "[wall_comp_pouche]", "toggle1=1", "rrow1=rb1", "edit1=nosuch", "^C",
         "[wall_styles]", "!button13", "[wall_comp_pouche]", "!accept", "[wall_styles]", "!accept"});
    EXPECT_THAT(alerts(), Contains("Pattern \"nosuch\" was not found."));
    EXPECT_THAT(alerts(), Not(Contains("A pattern must be specified.")));
    saved_components("two");
    for (const nlist* p = rec.pouches.get(); p; p = p->NEXT) EXPECT_EQ(p->INT1, 0) << p->STR1;
}

}  // namespace

namespace {

TEST_F(WallDialogs, TheDescriptionLineIsCutToTheDialogsWidth) {
    struct row {
        const char* name;
        const char* style;
        std::string description;
        std::size_t width;
        std::string expected;
    };
    const std::string long_text(60, 'x');
    // The width counts the whole line. The label with its blank takes 13 characters, so 49 leaves
    // 36: a text of 36 fits, while one of 60 is cut to 35 plus ">". At 69 there is room for 56, so
    // 55 plus ">". An empty description gives no label either.
    const row rows[] = {
        {"none", "standard", "", 49, ""},
        {"short", "standard", "Brick", 49, "Description: Brick"},
        {"cut for the add dialog", "standard", long_text, 49, "Description: " + std::string(35, 'x') + ">"},
        {"cut for the modify dialog", "standard", long_text, 69, "Description: " + std::string(55, 'x') + ">"},
        {"exactly the width", "standard", std::string(36, 'x'), 49, "Description: " + std::string(36, 'x')},
        {"various styles", "*VARIES*", "Brick", 49, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // The text depends on both the current style and the session's description, so each row
        // sets the two afresh.
        wall_current_style = r.style;
        rec.description = r.description;
        EXPECT_EQ(wall_description_text(rec, r.width), r.expected);
    }
}

}  // namespace
