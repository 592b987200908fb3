// LEVEL_ED from a script: a template built from nothing (levels added with the identifier check,
// an overlay configured), saved and made current, then opened and changed; and the identifier
// conflicts.
#include "lvl_run.h"

#include "views/multilvl_editor.h"

#include <gmock/gmock.h>

namespace lvl_test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// Only the identifiers are given; the other fields keep their defaults.
std::vector<multilvl_level> levels_of(std::initializer_list<const char*> ids) {
    std::vector<multilvl_level> out;
    for (const char* id : ids) out.push_back({.id = id});
    return out;
}

// Two identifiers conflict when one begins or ends with the other, because a layer name could then
// belong to both levels. The result is the index of the conflicting level in the list, or -1.
TEST(LevelIds, Conflicts) {
    struct row {
        std::initializer_list<const char*> ids;
        const char* id;
        // skip is the index of a level to leave out, with -1 for none. A level being modified
        // would otherwise conflict with itself, as row five shows for B2.
        int skip, conflict;
    } rows[] = {
        {{"B10"}, "B1", -1, 0},          // B1 begins B10
        {{"A1B"}, "1B", -1, 0},          // 1B ends A1B
        {{"BA"}, "AB", -1, -1},          // neither end
        {{"A1", "B2"}, "b2", -1, 1},     // the same in another case
        {{"A1", "B2"}, "B2", 1, -1},     // the level being modified is left out
        {{"X", "A1"}, "A12", -1, 1},     // the first conflict in list order
        {{"L1_", "L2_"}, "L3_", -1, -1}, // a shared last character is no conflict
    };
    for (const auto& r : rows) EXPECT_EQ(multilvl_id_conflict(levels_of(r.ids), r.id, r.skip), r.conflict) << r.id;
}

class LevelEd : public LevelRun {};

// The identifier typed as " g f " is stored as GF. GF2 is then refused because it begins with GF,
// and the dialog stays open for UP, which becomes a suffix through rb2.
TEST_F(LevelEd, ATemplateIsBuiltSavedAndMadeCurrent) {
    // A line starting with @ records the state of the open dialog under that name, and the checks
    // below look it up in seen.
    const std::string out = run(
        {"NRV_PLANX_LEVEL_ED", "[multilvl_editor]", "@new", "edit1=Two storeys", "!button7", "[multilvl_add_level]",
         "edit1= g f ", "edit2=Ground", "!accept", "edit1=GF2", "!accept", "edit1=UP", "!rb2", "edit2=Upper; top",
         "!accept", "!cancel", "[multilvl_editor]", "@added", "list1=1", "edit4=120", "edit5=100", "!button6",
         "[multilvl_cfg_overlays]", "!button1", "[get_new_name]", "edit1=Top only", "!accept",
         "[multilvl_cfg_overlays]", "list2=0", "!button4", "!button6", "!accept", "[multilvl_editor]", "!button5",
         "[get_restricted_file]", "edit1=pair", "!accept", "[multilvl_editor]", "!button3", "@saved", "!accept",
         "(NRV_PLANX_SETVAR \"spy\" 0)"});
    EXPECT_EQ(seen["new"].value["text2"], "*UNNAMED*");
    EXPECT_THAT(alerts(), Contains("The identifier \"GF2\" conflicts\nwith the identifier \"GF\".\nPlease specify a "
                                   "unique identifier."));
    ASSERT_EQ(seen["added"].list["list1"].size(), 2u);
    // The star stands where the layer name goes: after a prefix, before a suffix.
    EXPECT_EQ(seen["added"].list["list1"][0], "GF*\tGround");
    EXPECT_EQ(seen["added"].list["list1"][1], "*UP\tUpper; top");
    EXPECT_EQ(seen["saved"].value["text3"], "");
    EXPECT_EQ(seen["saved"].value["text6"], "PAIR.LVL");
    EXPECT_THAT(alerts(), Contains("Multilevel template in this drawing is now\n\"PAIR.LVL\"."));
    // The file name may be kept in either case. If neither is found the text stays empty and the
    // checks below fail.
    std::string file;
    for (const auto& e : stdfs::directory_iterator(templates()))
        if (e.path().stem() == "pair" || e.path().stem() == "PAIR") file = read(e.path());
    EXPECT_THAT(file, HasSubstr("DESCRIPTION         : Two storeys\n"));
    // GF was never edited after it was added, so it shows the defaults: mode 0, elevation 0 and
    // wall height 96.
    EXPECT_THAT(file, HasSubstr("LEVEL               : GF;Ground;0;*CURRENT*;*CURRENT*;0;0;0;1;0;0;0;1;0;0;96\n"));
    // Mode 1 is the suffix, and 120 and 100 come from edit4 and edit5. The semicolon of the
    // description is written with a backslash, as a bare one would end the field.
    EXPECT_THAT(file, HasSubstr("LEVEL               : UP;Upper\\; top;1;*CURRENT*;*CURRENT*;0;0;0;1;0;0;0;1;0;120;100\n"));
    // An entry holds on, thawed and unlocked in that order, so GF is off and frozen but not
    // locked, and UP is fully usable.
    EXPECT_THAT(file, HasSubstr("OVERLAY             : Top only\nO_LEVEL             : GF;0;0;1\nO_LEVEL             : UP;1;1;1\n"));
}

// Level A1 is added, the file dialog is cancelled and then the editor is left.
TEST_F(LevelEd, CancellingAsksNothingAndSavesNothing) {
    run({"NRV_PLANX_LEVEL_ED", "[multilvl_editor]", "!button7", "[multilvl_add_level]", "edit1=A1", "!accept",
         "!cancel", "[multilvl_editor]", "!button4", "[get_restricted_file]", "^C", "[multilvl_editor]", "^C"});
    EXPECT_THAT(alerts(), Not(Contains(HasSubstr("Save changes"))));
    EXPECT_FALSE(stdfs::exists(templates() / "A1.LVL"));
    // A new run starts without levels again, so A1 was not kept. Saving is refused before a file
    // name is asked for, which is why no file dialog stands between the button and the ^C.
    run({"NRV_PLANX_LEVEL_ED", "[multilvl_editor]", "!button4", "^C"});
    EXPECT_THAT(alerts(), Contains("The template must contain one or more levels."));
}

}  // namespace
}  // namespace lvl_test
