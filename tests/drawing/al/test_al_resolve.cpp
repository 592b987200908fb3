// Resolving automatic-layering groups against a listing and the host's drawing: the fall-backs
// to the current settings, one layer, several candidates with and without a dialog, the layer
// picker, the level format and the menu-to-listing ties.
#include "al_fixture.h"
#include "drawing/al_current.h"
#include "drawing/al_group.h"
#include "drawing/al_resolve.h"

#include <gmock/gmock.h>

using planx::settings;

using namespace al_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

struct AlResolve : AlSession {
    // Returns the four results of one call as a value. The description is only text for messages
    // and dialogs; the group decides which layer is used.
    static Resolved resolve(const char* group, const char* description = "Test objects") {
        Resolved r;
        al_resolve(description, group, r.layer, &r.color, r.ltype, r.material);
        return r;
    }
    // These are the settings of a new drawing, which every fall-back has to return unchanged.
    static void expect_current(const Resolved& r) {
        EXPECT_EQ(r.layer, "0");
        EXPECT_EQ(r.color, 256);
        EXPECT_EQ(r.ltype, "BYLAYER");
        EXPECT_EQ(r.material, "BYLAYER");
    }
    // Colour, linetype and material are BYLAYER for a resolved group too: the listing's properties
    // go onto the layer, and the objects take them from there.
    static void expect_layer(const Resolved& r, const std::string& name) {
        EXPECT_EQ(r.layer, name);
        EXPECT_EQ(r.color, 256);
        EXPECT_EQ(r.ltype, "BYLAYER");
        EXPECT_EQ(r.material, "BYLAYER");
    }
};

TEST_F(AlResolve, FallsBackToTheCurrentSettings) {
    struct Case {
        const char* what;
        int autolayer;
        const char* group;
        const char* alert;  // null: none
    };
    // Only a group missing from the listing raises an alert. The other rows are ordinary states,
    // and a null or empty group name is accepted.
    const Case cases[] = {
        {"automatic layering off", 0, "Walls", nullptr},
        {"no group", 1, nullptr, nullptr},
        {"empty group", 1, "", nullptr},
        {"group says current", 1, "Current", nullptr},
        {"group without designations", 1, "Empty", nullptr},
        {"missing group", 1, "NoSuchGroup",
         "The Autolayer group \"NoSuchGroup\" was not found\nin the current listing. Current AutoCAD settings\n"
         "will be used."},
    };
    for (const Case& c : cases) {
        // Alerts collect in the transcript, so it is emptied before each row to keep one row's
        // alert out of the next row's check.
        host::transcript().clear();
        settings().autolayer = c.autolayer;
        expect_current(resolve(c.group));
        if (c.alert) {
            EXPECT_THAT(alerts(), ElementsAre(c.alert)) << c.what;
        } else {
            EXPECT_THAT(alerts(), IsEmpty()) << c.what;
        }
    }
    // The first row names a group that exists, so this shows that switching automatic layering off
    // also stops layers from being made.
    EXPECT_FALSE(layer("WALLS").exists);
}

TEST_F(AlResolve, TheCurrentLayerIsThawedAndTurnedOnWhenKept) {
    add_layer("KEPT", 3);
    // The layer is made current while it is still thawed and on. Then its record is rewritten
    // directly: flag 1 in group 70 means frozen, and the negative colour in group 62 means off.
    setvar_str("clayer", "KEPT");
    // The host refuses a frozen current layer; the drawing may still hold one as read.
    host::drawing().edit(host::drawing().find_entry("LAYER", "KEPT")->id)->groups() = {{2, std::string("KEPT")}, {70, std::int16_t(1)},
                                                            {62, std::int16_t(-3)}, {6, std::string("CONTINUOUS")}};
    settings().autolayer = 0;
    Resolved r = resolve("Walls");
    EXPECT_EQ(r.layer, "KEPT");
    LayerState s = layer("KEPT");
    EXPECT_FALSE(s.frozen);
    EXPECT_FALSE(s.off);
    // Turning the layer on only drops the sign, so -3 becomes 3 and the colour itself is kept.
    EXPECT_EQ(s.color, 3);
}

TEST_F(AlResolve, OneDesignationMakesItsLayerWithTheListingsProperties) {
    Resolved r = resolve("walls");  // groups compare without regard to case
    expect_layer(r, "WALLS");
    LayerState s = layer("WALLS");
    ASSERT_TRUE(s.exists);
    // Colour 1 and CONTINUOUS come from the listing's line for WALLS, because the layer did not
    // exist before the call.
    EXPECT_EQ(s.color, 1);
    EXPECT_EQ(s.ltype, "CONTINUOUS");
    EXPECT_FALSE(s.frozen);
    EXPECT_FALSE(s.off);
    // Only the first group of a name counts.
    EXPECT_FALSE(layer("SECOND_WALLS").exists);
}

TEST_F(AlResolve, AnExistingLayerKeepsItsPropertiesAndIsThawedAndOn) {
    add_layer("WALLS", -5, 1);  // frozen and off, colour 5
    Resolved r = resolve("Walls");
    expect_layer(r, "WALLS");
    LayerState s = layer("WALLS");
    // The listing gives WALLS colour 1, but a layer already in the drawing keeps its own: -5 turns
    // into 5 when the layer is switched on.
    EXPECT_EQ(s.color, 5);
    EXPECT_FALSE(s.frozen);
    EXPECT_FALSE(s.off);
}

TEST_F(AlResolve, OneThawedCandidateIsChosenAloneOnlyWithFreezeAuto) {
    // The group "Two" offers A_FROZEN and B_THAWED. Freezing the first leaves one usable
    // candidate, the condition for choosing without a dialog.
    add_layer("A_FROZEN", 2, 1);
    settings().al_freeze_auto = 1;
    settings().verbose = 1;
    expect_layer(resolve("Two", "Doors"), "B_THAWED");
    EXPECT_THAT(out(), HasSubstr("\nAutolayer: Only 1 non-frozen layer for \"Doors\", selection automatic ..."));
    // B_THAWED was not in the drawing. A candidate that does not exist yet counts as thawed and is
    // made with the listing's colour.
    EXPECT_EQ(layer("B_THAWED").color, 3);

    // Without it the dialog asks; with frozen layers shown the first row is the frozen one.
    settings().al_freeze_auto = 0;
    settings().hide_freeze = 0;
    // The script names the dialog it expects, sets tiles and then accepts. Rows count from 0, so
    // list1=0 picks the first.
    actions({"[al_get_layer]", "list1=0", "!accept"});
    expect_layer(resolve("Two", "Doors"), "A_FROZEN");
    // A frozen layer that the user picks is thawed, so it can be drawn on.
    EXPECT_FALSE(layer("A_FROZEN").frozen);
}

TEST_F(AlResolve, TheCandidateDialogShowsRowsAndHidesFrozenLayers) {
    add_layer("A_FROZEN", 2, 1);
    settings().al_freeze_auto = 0;
    settings().hide_freeze = 1;
    // Accepting without a pick takes the first row shown. With frozen layers hidden that is
    // B_THAWED, although A_FROZEN comes first in the group.
    actions({"[al_get_layer]", "!accept"});
    expect_layer(resolve("Two", "Doors"), "B_THAWED");
    const auto& d = last();
    EXPECT_EQ(d.tile("text1")->value, "Doors");
    EXPECT_EQ(d.tile("text2")->value, "Two");
    EXPECT_EQ(d.tile("toggle1")->value, "0");
    // A row holds the layer name, the colour as number and word, the linetype and the material,
    // separated by tabs.
    EXPECT_THAT(d.tile("list1")->list, ElementsAre("B_THAWED\t3-GREEN\tCONTINUOUS\tGLASS"));

    // Shown again, the frozen layer's row carries the drawing's colour and linetype.
    actions({"[al_get_layer]", "toggle1=1", "list1=0", "!accept"});
    // The order of the actions matters: toggle1=1 brings the frozen layer back into the list, and
    // only then does row 0 mean A_FROZEN.
    expect_layer(resolve("Two", "Doors"), "A_FROZEN");
    EXPECT_THAT(last().tile("list1")->list,
                ElementsAre("A_FROZEN\t2-YELLOW\tCONTINUOUS\tNONE", "B_THAWED\t3-GREEN\tCONTINUOUS\tGLASS"));
}

TEST_F(AlResolve, AllCandidatesFrozenAsksAndAnEmptyListTakesTheFirst) {
    add_layer("F1", 1, 1);
    add_layer("F2", 2, 1);
    // Automatic choice needs exactly one thawed candidate. Here there are none, so the dialog
    // opens with al_freeze_auto on as well as off.
    for (int freeze_auto : {0, 1}) {
        settings().al_freeze_auto = freeze_auto;
        settings().hide_freeze = 1;
        actions({"[al_get_layer]", "!accept"});
        expect_layer(resolve("Frozen"), "F1");
        // With every row hidden there is nothing to select, and accepting falls back to F1, the
        // group's first candidate.
        EXPECT_THAT(last().tile("list1")->list, IsEmpty());
        EXPECT_FALSE(layer("F1").frozen);
        add_layer("F1", 1, 1);  // frozen again for the next round
    }
}

TEST_F(AlResolve, CancelKeepsTheCurrentSettings) {
    struct Case {
        const char* group;
        const char* dialog;
    };
    // One row cancels the choice among candidates, the other the layer picker. Both must end in
    // the same alert and the current settings.
    const Case cases[] = {{"Two", "[al_get_layer]"}, {"Ask", "[get_layer_for_al]"}};
    settings().al_freeze_auto = 0;
    for (const Case& c : cases) {
        host::transcript().clear();
        actions({c.dialog, "^C"});
        expect_current(resolve(c.group));
        EXPECT_THAT(alerts(), ElementsAre("Autolayer canceled.\nCurrent AutoCAD settings will be used.")) << c.group;
    }
    // A candidate is made only after it has been chosen, so a cancelled dialog leaves the drawing
    // without it.
    EXPECT_FALSE(layer("B_THAWED").exists);
}

TEST_F(AlResolve, TheAskDesignationOpensTheLayerPicker) {
    // PICKED is not in the drawing, so a yes/no dialog follows the picker, and button1 there lets
    // the layer be made.
    actions({"[get_layer_for_al]", "edit1=PICKED", "!accept", "[px_yes_nod]", "!button1"});
    expect_layer(resolve("Ask", "Cabinets"), "PICKED");
    EXPECT_EQ(last().tile("text4")->value, "Cabinets");
    EXPECT_EQ(last().tile("text5")->value, "Ask");
    LayerState s = layer("PICKED");
    ASSERT_TRUE(s.exists);
    // A picked layer has no designation to take properties from, so it starts with colour 7 and
    // CONTINUOUS.
    EXPECT_EQ(s.color, 7);
    EXPECT_EQ(s.ltype, "CONTINUOUS");
}

TEST_F(AlResolve, BadLayerNamesInAListingAreSkipped) {
    // One bad designation: nothing reaches the LAYER command.
    expect_current(resolve("Bad"));
    // The name is checked before any layer is made. A group whose only designation is dropped then
    // behaves like one without designations.
    EXPECT_THAT(out(), HasSubstr("\nAutolayer: Invalid layer name \"BAD.NAME\" in the layer listing, designation skipped."));
    EXPECT_FALSE(layer("BAD.NAME").exists);
    // Among several, the good one stays as the only candidate.
    settings().al_freeze_auto = 1;
    // No dialog is scripted here: with BAD.NAME dropped and al_freeze_auto on, OK_LAYER is left
    // alone and chosen directly.
    expect_layer(resolve("Mixed"), "OK_LAYER");
    EXPECT_FALSE(layer("BAD.NAME").exists);
}

// A layer the listing gives a linetype the drawing lacks: one the host's linetype file defines is
// loaded first and the layer made with it; any other is replaced by CONTINUOUS with a notice.
TEST_F(AlResolve, ALayersLinetypeIsLoadedBeforeTheLayerIsMade) {
    // A GRP line opens a group, and the lines below it give layer, colour, linetype and material
    // between exclamation marks. Both groups leave the material empty.
    write_file(listings / "standard.lst", "GRP:Hidden\n!EDGES!3!HIDDEN!\nGRP:Unknown\n!ODD!3!NOSUCH!\n");
    struct Case {
        const char* group;
        const char* layer;
        const char* ltype;
        const char* notice;  // null: none
    } cases[] = {
        {"Hidden", "EDGES", "HIDDEN", nullptr},
        {"Unknown", "ODD", "CONTINUOUS", "\nCould not load linetype \"NOSUCH\", ... using \"CONTINUOUS\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        clear_output();
        expect_layer(resolve(c.group), c.layer);
        LayerState s = layer(c.layer);
        ASSERT_TRUE(s.exists);
        EXPECT_EQ(s.ltype, c.ltype);
        EXPECT_EQ(s.color, 3);
        // Loading the linetype first keeps the layer from being made with one the host does not
        // know, which would show up as an error in the output.
        EXPECT_THAT(out(), ::testing::Not(HasSubstr("U_ERROR")));
        if (c.notice) {
            EXPECT_THAT(out(), HasSubstr(c.notice));
        }
    }
    EXPECT_TRUE(tbl_exists("LTYPE", "HIDDEN"));
}

TEST_F(AlResolve, GroupNamesLoseTheirBlanks) { expect_layer(resolve("SpacedOut"), "SPACED"); }

struct LevelCase {
    const char* what;
    int multilvl;
    const char* template_line;  // null: no template file
    std::string layer;          // expected
    // Says whether multilvl_level_format survives the call. A level that can't be confirmed in the
    // template has its format emptied.
    bool format_kept;
};

TEST_F(AlResolve, TheLevelFormatPrefixesAndCutsLayerNames) {
    stdfs::create_directories(install / "Template" / "Multilvl");
    // The name in the listing has 30 characters. With the prefix "A1-" it would have 33 and is cut
    // to 29, which loses the four digits. The level itself matches in any case, "a1-" for "A1-",
    // but the key must be LEVEL in capitals.
    const LevelCase cases[] = {
        {"multilevel off", 0, "LEVEL               : a1-;First;0", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", true},
        {"level in the template", 1, "LEVEL               : a1-;First;0", "A1-ABCDEFGHIJKLMNOPQRSTUVWXYZ", true},
        {"level gone", 1, "LEVEL               : B2-;Second;0", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", false},
        {"key in lower case", 1, "level               : A1-;First;0", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", false},
        {"template missing", 1, nullptr, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", false},
    };
    for (const LevelCase& c : cases) {
        std::error_code ec;
        // The error code keeps the first pass from throwing, when there is no template file to
        // remove yet.
        stdfs::remove(install / "Template" / "Multilvl" / "OFFICE.LVL", ec);
        if (c.template_line)
            write_file(install / "Template" / "Multilvl" / "OFFICE.LVL", std::string("# levels\n") + c.template_line + "\n");
        settings().multilvl = c.multilvl;
        multilvl_template_name = "office";
        // Set again for every row, because a row whose level is not found leaves the format empty.
        multilvl_level_format = "A1-%s";
        host::transcript().clear();
        Resolved r = resolve("Long");
        EXPECT_EQ(r.layer, c.layer) << c.what;
        EXPECT_EQ(r.layer.size(), c.layer.size()) << c.what;
        EXPECT_TRUE(layer(c.layer.c_str()).exists) << c.what;
        EXPECT_EQ(multilvl_level_format.empty(), !c.format_kept) << c.what;
        // Dropping the format must not happen silently, so at least one alert is expected in those
        // rows.
        if (!c.format_kept) {
            EXPECT_FALSE(alerts().empty()) << c.what;
        }
    }
}

TEST_F(AlResolve, AMenuWithoutATieGetsTheStandardListing) {
    settings().verbose = 1;
    expect_layer(resolve("Walls"), "WALLS");
    // The fall-back is stored as a tie: STR1 holds the menu's base name and STR2 the listing's
    // name without its extension.
    ASSERT_EQ(nlist_count(al_menu_map.get()), 1);
    EXPECT_STREQ(al_menu_map->STR1, "PLANXWIN");
    EXPECT_STREQ(al_menu_map->STR2, "standard");
    EXPECT_THAT(alerts(), ElementsAre("There is no layer listing assigned for this menu.\nSetting current Autolayer "
                                      "listing to \"standard\"."));
    // The entry is there now: no second notice, no second entry.
    host::transcript().clear();
    resolve("Walls");
    EXPECT_THAT(alerts(), IsEmpty());
    EXPECT_EQ(nlist_count(al_menu_map.get()), 1);

    // Without a menu the standard listing serves and nothing is added.
    menu("");
    // The entry from the first half is removed, so a null map afterwards proves that no tie is
    // made without a menu.
    al_menu_map.reset();
    clear_output();
    expect_layer(resolve("Walls"), "WALLS");
    EXPECT_EQ(al_menu_map.get(), nullptr);
    EXPECT_THAT(out(), HasSubstr("\nNo menu loaded, using layer listing \"standard\" ..."));
}

TEST_F(AlResolve, TheTiedListingIsUsedAndADeletedOneFallsBack) {
    // The ABC entry sorts before PLANXWIN, so the right listing is found only if the menu's name
    // is searched for and the head of the map is not simply taken.
    nlist_insert(slot_of(al_menu_map), nlist_new("ABC", "zzz", nullptr, 1, 0, 0.0, nullptr, nullptr), NLIST_STR1_UP);
    nlist_insert(slot_of(al_menu_map), nlist_new("PLANXWIN", "other", nullptr, 1, 0, 0.0, nullptr, nullptr), NLIST_STR1_UP);
    expect_layer(resolve("Walls"), "OTHER_WALLS");

    stdfs::remove(listings / "Other.lst");
    std::string path;
    ASSERT_EQ(al_listing_path(path), 1);
    const std::string dir = dos(listings);
    // The path returned is that of the file really used, in DOS form and in capitals, and not that
    // of the tied listing.
    EXPECT_EQ(path, dir + "\\STANDARD.LST");
    EXPECT_THAT(alerts().back(), HasSubstr("Could not find previously used layer listing\n\"" + dir +
                                           "\\OTHER.LST\",\nUsing layer listing \"standard\" ..."));
    expect_layer(resolve("Walls"), "WALLS");
    // The fall-back does not touch the tie: it still says "other", and the count of 2 is ABC and
    // PLANXWIN. The search ignores case.
    EXPECT_STREQ(nlist_find_str(al_menu_map.get(), "planxwin", 1)->STR2, "other");
    EXPECT_EQ(nlist_count(al_menu_map.get()), 2);
}

TEST_F(AlResolve, NoStandardListingMeansNoLayering) {
    stdfs::remove(listings / "standard.lst");
    std::string path;
    // When even the standard listing is gone the function returns 0, as there is nothing left to
    // fall back to.
    EXPECT_EQ(al_listing_path(path), 0);
    EXPECT_THAT(alerts().back(), HasSubstr("Could not find layer listing\n\""));
    host::transcript().clear();
    // The resolve survives the missing listing: it reports it and hands back the current settings.
    expect_current(resolve("Walls"));
    EXPECT_THAT(alerts().back(),
                HasSubstr("Autolayer settings could not be retrieved.\nCurrent AutoCAD settings will be used."));
}

TEST_F(AlResolve, DesignationsOfAGroupAreUpperCasedAndSorted) {
    nlist_ptr list;
    al_group_layers("Two", list);
    ASSERT_EQ(nlist_count(list.get()), 2);
    EXPECT_STREQ(list->STR1, "!A_FROZEN!2!CONTINUOUS!NONE");
    EXPECT_STREQ(list->NEXT->STR1, "!B_THAWED!3!CONTINUOUS!GLASS");
    // The list still holds the two entries of "Two". "!A_FROZEN" would sort before "!WALLS", so
    // WALLS at the head shows that the old contents were replaced and not added to. The listing's
    // "walls" comes back in capitals.
    al_group_layers("Walls", list);
    EXPECT_STREQ(list->STR1, "!WALLS!1!CONTINUOUS!BRICK");
}

TEST_F(AlResolve, CurrentColourIsPushedAsTheHostsWord) {
    struct Case {
        int color;
        const char* text;
    };
    // 256 and 0 are the colour numbers for BYLAYER and BYBLOCK; any other number is passed as its
    // digits.
    const Case cases[] = {{256, "BYLAYER"}, {0, "BYBLOCK"}, {5, "5"}};
    add_layer("DIMS");
    for (const Case& c : cases) {
        // Pushes layer, linetype and colour together, and one al_pop_current takes all of them
        // back. The old values are checked after each pop, so every row starts from the same
        // settings.
        al_put_current("DIMS", "CONTINUOUS", c.color);
        std::string text;
        getvar_str("cecolor", text);
        EXPECT_EQ(text, c.text);
        getvar_str("clayer", text);
        EXPECT_EQ(text, "DIMS");
        al_pop_current();
        getvar_str("cecolor", text);
        EXPECT_EQ(text, "BYLAYER");
        getvar_str("clayer", text);
        EXPECT_EQ(text, "0");
    }
    // An empty stack shows that each push above was matched by a pop. It also makes the count of 3
    // below belong to al_set_current alone.
    EXPECT_EQ(var_stack.get(), nullptr);
    // Resolves the group and pushes what it finds, so a caller has to pop afterwards just as with
    // al_put_current.
    al_set_current("Walls", "Walls");
    std::string text;
    getvar_str("clayer", text);
    EXPECT_EQ(text, "WALLS");
    getvar_str("cecolor", text);
    EXPECT_EQ(text, "BYLAYER");
    EXPECT_EQ(nlist_count(var_stack.get()), 3);
    al_pop_current();
}

}  // namespace
