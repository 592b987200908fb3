// LEVEL_SET from a script: the template chosen, a level made current (its layer format, UCS,
// elevation and wall height, its overlay through one LAYER command), an overlay alone, the
// failures, and the level check of automatic layering afterwards.
#include "lvl_run.h"

#include "ads.h"
#include "core/owned.h"

#include <gmock/gmock.h>

namespace lvl_test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// One wall layer for each of four level prefixes, and a door layer. The empty line ends the LAYER
// command. B1_WALL is made current so that an overlay freezing the basement has to deal with the
// current layer.
const lines office_layers = {"LAYER", "New", "B1_WALL,L1_WALL,L2_WALL,L3_WALL,L2_DOOR", "", "(setvar \"CLAYER\" \"B1_WALL\")"};

// LEVEL_SET with the office template chosen in its dialog and the level of that row taken.
lines choose_office(int row) {
    // toggle1 turns multilevel on, and the template is picked before the level because the list is
    // filled from it. Rows count from 0: row 0 is the basement B1_, row 1 is L1_, row 2 is L2_ and
    // row 4 is the level with the ROOF UCS.
    return {"NRV_PLANX_LEVEL_SET", "[multilvl_set]", "!toggle1", "!button1", "[get_restricted_file]", "edit1=office",
            "!accept", "[multilvl_set]", "list1=" + std::to_string(row), "!accept"};
}
// LEVEL_SET on the drawing's template, a level or an overlay by row.
lines set_level(int row) { return {"NRV_PLANX_LEVEL_SET", "[multilvl_set]", "list1=" + std::to_string(row), "!accept"}; }
// rb2 switches the dialog from levels to overlays, whose rows are in list2.
lines set_overlay(int row) {
    return {"NRV_PLANX_LEVEL_SET", "[multilvl_set]", "!rb2", "list2=" + std::to_string(row), "!accept"};
}

class LevelSet : public LevelRun {};

// Takes row 2, level L2_, and then asks for the resulting state within the same run.
TEST_F(LevelSet, ALevelBringsItsFormatElevationWallHeightAndOverlay) {
    const std::string out =
        run(office_layers + choose_office(2) +
            lines{"(getvar \"ELEVATION\")", "(NRV_PLANX_GETVAR \"multilvl\")", "(getvar \"CLAYER\")",
                  "(car (car (NRV_PLANX_AL_RESOLVE \"Walls\" \"Walls\")))"});
    EXPECT_THAT(alerts(), Contains(HasSubstr("There is no Multilevel template active for this drawing.")));
    EXPECT_THAT(alerts(), Contains(HasSubstr("Multilevel template in this drawing is now\n\"OFFICE.LVL\".")));
    EXPECT_THAT(out, HasSubstr("Autolayer prefix is \"L2_\"."));
    EXPECT_THAT(out, HasSubstr("Setting UCS to \"*CURRENT*\" ..."));
    EXPECT_THAT(out, HasSubstr("Setting elevation to 168"));
    EXPECT_THAT(out, HasSubstr("Setting default wall height to 108"));
    EXPECT_THAT(out, HasSubstr("Setting to Overlay \"Upper floors\" ..."));
    EXPECT_THAT(out, HasSubstr("Multilevel status: ON -- L2_*"));
    // The transcript echoes an expression and puts its value on the next line, so matching both
    // ties the value to the question.
    EXPECT_THAT(out, HasSubstr("(getvar \"ELEVATION\")\n168.0"));
    EXPECT_THAT(out, HasSubstr("(NRV_PLANX_GETVAR \"multilvl\")\n1"));
    // The basement is frozen by the overlay: the current layer leaves it for "0", with one alert.
    EXPECT_EQ(std::count_if(alerts().begin(), alerts().end(),
                            [](const std::string& a) { return a.find("The current layer is part of a level") == 0; }),
              1);
    EXPECT_THAT(out, HasSubstr("(getvar \"CLAYER\")\n\"0\""));
    // The resolved layer is the prefix L2_ followed by WALLS.
    EXPECT_THAT(out, HasSubstr("\"L2_WALLS\""));
    // The overlay "Upper floors" freezes, turns off and locks the basement, and leaves the ground
    // floor visible but locked. The level's own layers and those above it are back in the plain
    // state.
    EXPECT_EQ(layer("B1_WALL"), (layer_state{.frozen = true, .off = true, .locked = true}));
    EXPECT_EQ(layer("L1_WALL"), (layer_state{.frozen = false, .off = false, .locked = true}));
    EXPECT_EQ(layer("L2_WALL"), layer_state{});
    EXPECT_EQ(layer("L3_WALL"), layer_state{});
    save("levels-set-l2.dxf");
}

// Goes from row 4 (ROOF) to row 1 (the World UCS) and back to row 4. On the return ROOF already
// exists in the drawing and equals the template's, so no alert about a difference may appear.
TEST_F(LevelSet, ANamedUcsIsMadeOnceAndRestoredAfter) {
    const std::string out = run(office_layers + choose_office(4) + lines{"(getvar \"UCSNAME\")"} + set_level(1) +
                                lines{"(getvar \"WORLDUCS\")"} + set_level(4) + lines{"(getvar \"UCSNAME\")"});
    EXPECT_THAT(out, HasSubstr("Setting UCS to \"ROOF\" ..."));
    EXPECT_THAT(out, HasSubstr("(getvar \"UCSNAME\")\n\"ROOF\""));
    // WORLDUCS is 1 when the current UCS is the World one, which shows that ROOF was really left
    // in between.
    EXPECT_THAT(out, HasSubstr("(getvar \"WORLDUCS\")\n1"));
    EXPECT_EQ(count(out, "(getvar \"UCSNAME\")\n\"ROOF\""), 2);
    EXPECT_THAT(alerts(), Not(Contains(HasSubstr("from the template file is not"))));
    const rb_ptr ucs{ads_tblsearch("UCS", "ROOF", 0)};
    ASSERT_NE(ucs.get(), nullptr);
    for (const resbuf* r = ucs.get(); r; r = r->rbnext) {
        // Group 10 is the origin of the UCS; its Z is the 480 that the template gives.
        if (r->restype == 10) {
            EXPECT_DOUBLE_EQ(r->resval.rpoint[2], 480.0);
        }
    }
}

// The drawing's ROOF has its origin at 480.001 and the template's at 480, so a thousandth of a
// unit already counts as a difference. World is set again before the command so that ROOF is saved
// but not current.
TEST_F(LevelSet, ADrawingUcsThatDiffersWins) {
    const std::string out =
        run(lines{"UCS", "Origin", "0,0,480.001", "UCS", "Save", "ROOF", "UCS", "World"} + choose_office(4));
    EXPECT_THAT(alerts(), Contains(HasSubstr("The UCS \"ROOF\" from the template file is not\nthe same as the UCS "
                                             "\"ROOF\" in the drawing.")));
    EXPECT_THAT(out, Not(HasSubstr("Autolayer: ")));
}

// The elevation is set to 5 after the level is chosen, so a command that applied the level again
// would be seen to change it. The status still names B1_, since an overlay does not replace the
// level.
TEST_F(LevelSet, AnOverlayAloneSetsOnlyLayers) {
    const std::string out = run(office_layers + choose_office(0) + lines{"(setvar \"ELEVATION\" 5.0)"} +
                                set_overlay(1) + lines{"(getvar \"ELEVATION\")"});
    EXPECT_THAT(out, HasSubstr("Setting to Overlay \"Ground only\" ..."));
    EXPECT_THAT(out, HasSubstr("(getvar \"ELEVATION\")\n5.0"));
    EXPECT_THAT(out, HasSubstr("Multilevel status: ON -- B1_*"));
    // Off without being frozen: the overlay sets the three states separately.
    EXPECT_EQ(layer("L2_WALL"), (layer_state{.frozen = false, .off = true, .locked = false}));
    EXPECT_EQ(layer("B1_WALL"), (layer_state{.frozen = true, .off = true, .locked = true}));
    EXPECT_EQ(layer("L1_WALL"), layer_state{});
}

// Level A1 names an overlay "Gone" that the file does not define. The elevation must stay 0, as
// the level is refused as a whole rather than applied in part.
TEST_F(LevelSet, ALevelWhoseOverlayIsMissingChangesNothing) {
    write_template("broken.lvl", "DESCRIPTION : x\nLEVEL : A1;a;0;Gone;*CURRENT*;0;0;0;1;0;0;0;1;0;0;96\n"
                                 "LEVEL : B1;b;1;*CURRENT*;*CURRENT*;0;0;0;1;0;0;0;1;0;24;96\n");
    // The second command works on the template the first one chose, although that one failed to
    // set its level. Row 1 is B1, whose mode 1 gives a suffix and whose elevation is 24.
    const std::string out =
        run(lines{"NRV_PLANX_LEVEL_SET", "[multilvl_set]", "!button1", "[get_restricted_file]", "edit1=broken",
                  "!accept", "[multilvl_set]", "list1=0", "!accept", "(getvar \"ELEVATION\")", "NRV_PLANX_LEVEL_SET",
                  "[multilvl_set]", "!toggle1", "list1=1", "!toggle1", "!accept", "(getvar \"ELEVATION\")"});
    EXPECT_THAT(alerts(), Contains("Could not resolve the level or overlay."));
    EXPECT_THAT(out, HasSubstr("(getvar \"ELEVATION\")\n0.0"));
    // With the toggle switched off again the level chosen is still made current.
    EXPECT_THAT(out, HasSubstr("Autolayer suffix is \"B1\"."));
    EXPECT_THAT(out, HasSubstr("(getvar \"ELEVATION\")\n24.0"));
    EXPECT_THAT(out, HasSubstr("Multilevel status: OFF"));
}

// The identifier a1 is read as A1, so the layer resolves to A1WALLS while the level exists. The
// file is then rewritten without that level between two runs.
TEST_F(LevelSet, TheLevelCheckFollowsTheTemplateFile) {
    write_template("two.lvl", "LEVEL : a1;a;0\nLEVEL : B1;b;0\n");
    // The inner list's first element is the layer name, which is printed with its quotes.
    const lines resolve = {"(car (car (NRV_PLANX_AL_RESOLVE \"Walls\" \"Walls\")))"};
    std::string out = run(lines{"NRV_PLANX_LEVEL_SET", "[multilvl_set]", "!toggle1", "!button1",
                                "[get_restricted_file]", "edit1=two", "!accept", "[multilvl_set]", "list1=0",
                                "!accept"} +
                          resolve);
    EXPECT_THAT(out, HasSubstr("\"A1WALLS\""));
    // The drawing keeps its template and level; the check reads the file again each time.
    write_template("two.lvl", "LEVEL : B1;b;0\n");
    out = run(resolve + resolve);
    // The opening quote matters: A1WALLS would contain WALLS but not "WALLS" in quotes.
    EXPECT_THAT(out, HasSubstr("\"WALLS\""));
    // Once: the check cleared the level, so the second resolution does not ask again.
    EXPECT_EQ(std::count_if(alerts().begin(), alerts().end(),
                            [](const std::string& a) {
                                // The alert holds the full path of the template, which differs
                                // from run to run, so its beginning and its end are compared.
                                return a.starts_with("Level \"A1\" no longer exists in template\n\"") &&
                                       a.ends_with("TWO.LVL\".\nNo level will be used.");
                            }),
              1);
}

}  // namespace
}  // namespace lvl_test
