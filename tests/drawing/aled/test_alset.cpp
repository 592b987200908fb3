// The automatic-layering switchboard: the switch, the menu's listing and one group's layer made
// current, on scripted dialog runs.
#include "aled_fixture.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/al_set.h"
#include "drawing/tbl.h"

using planx::settings;

using namespace aled_test;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// The host variables, the settings and the tied listing are read back through these helpers after
// a scripted run. The base SetUp has to run first, and automatic layering is then switched on so
// that a test starts from toggle1 checked.
struct AlSet : AledSession {
    void SetUp() override {
        AledSession::SetUp();
        settings().autolayer = 1;
    }
    // Ties the listing and queues the script before the command starts, since the command takes
    // its dialog answers from that queue. A null tied skips the tie, which leaves the command to
    // find a listing by itself.
    void alset(std::vector<std::string> lines, const char* tied = "office") {
        if (tied) tie(tied);
        actions(std::move(lines));
        cmd_alset();
    }
    static std::string var(const char* name) {
        std::string v;
        getvar_str(name, v);
        return v;
    }
    // Gives an empty string when there is no map or its STR2 is null, because a std::string must
    // not be built from a null pointer.
    std::string tied_listing() const { return al_menu_map.get() && al_menu_map->STR2 ? al_menu_map->STR2 : ""; }
};

// Takes three snapshots in one dialog run: as opened, after toggle2 goes off, and after toggle1
// goes off as well.
TEST_F(AlSet, ShowsTheMenusListingAndItsGroups) {
    alset({"[al_set]", "#snap", "toggle2=0", "#snap", "toggle1=0", "#snap", "^C"});
    ASSERT_EQ(snaps.size(), 3u);
    EXPECT_EQ(snaps[0].values["toggle1"], "1");
    EXPECT_EQ(snaps[0].values["toggle2"], "1");
    EXPECT_THAT(snaps[0].values["text1"], HasSubstr("OFFICE.LST"));
    EXPECT_LE(snaps[0].values["text1"].size(), 30u);
    // Other tests choose a group by its position in this order: 0 is Doors, 2 is Leaders and 4 is
    // Walls. Changing the office listing shifts those numbers.
    EXPECT_THAT(snaps[0].lists["list1"], ElementsAre("Doors", "Grids", "Leaders", "Notes", "Walls"));
    EXPECT_EQ(snaps[0].values["list1"], "0");
    struct Modes {
        bool toggle2, list1;
    };
    // With toggle2 off only the list is greyed, so the toggle can be set again. With toggle1 off,
    // toggle2 is greyed too.
    const Modes modes[] = {{true, true}, {true, false}, {false, false}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(snaps[i].enabled["toggle2"], modes[i].toggle2) << i;
        EXPECT_EQ(snaps[i].enabled["list1"], modes[i].list1) << i;
    }
}

// Choosing Doors must go as far as the layer table: A-DOOR becomes current, exists with colour 1,
// and the entity colour and linetype both follow the layer.
TEST_F(AlSet, MakesTheChosenGroupsLayerCurrent) {
    alset({"[al_set]", "list1=0", "!accept"});
    EXPECT_EQ(var("clayer"), "A-DOOR");
    EXPECT_EQ(var("celtype"), "BYLAYER");
    EXPECT_EQ(var("cecolor"), "BYLAYER");
    tbl_layer l;
    tbl_init_layer(l);
    ASSERT_EQ(tbl_read_layer("A-DOOR", l, 0, nullptr), 1) << "made by the resolution";
    EXPECT_EQ(l.color, 1);
    EXPECT_EQ(settings().autolayer, 1);
    EXPECT_EQ(tied_listing(), "office") << "the same listing is not tied again";
    EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(AlSet, WhatOkSetsByTheToggles) {
    // Set once for the whole table. The first four rows must leave the colour at 3 and the layer
    // at 0, so the row that changes both has to stay last.
    setvar_str("cecolor", "3");
    struct Case {
        std::vector<std::string> lines;
        const char* clayer;
        const char* cecolor;
        int autolayer;
    };
    const Case cases[] = {
        // Off turns automatic layering off for the drawing and sets no layer.
        {{"[al_set]", "toggle1=0", "!accept"}, "0", "3", 0},
        {{"[al_set]", "toggle2=0", "list1=4", "!accept"}, "0", "3", 1},
        // Current settings: the layer stays, the colour is the current one.
        {{"[al_set]", "list1=2", "!accept"}, "0", "3", 1},
        {{"[al_set]", "list1=4", "^C"}, "0", "3", 1},
        // Several layers: the resolution asks which.
        {{"[al_set]", "list1=4", "!accept", "[al_get_layer]", "list1=1", "!accept"}, "A-WALL-FULL", "BYLAYER", 1},
    };
    for (const auto& c : cases) {
        // The first row leaves autolayer at 0, and the tie outlives a run, so both are put back
        // before the next script.
        settings().autolayer = 1;
        al_menu_map.reset();
        alset(c.lines);
        EXPECT_EQ(var("clayer"), c.clayer) << c.lines[1];
        EXPECT_EQ(var("cecolor"), c.cecolor) << c.lines[1];
        EXPECT_EQ(var("celtype"), "BYLAYER") << c.lines[1];
        EXPECT_EQ(settings().autolayer, c.autolayer) << c.lines[1];
    }
}

TEST_F(AlSet, TheCurrentColourIsSetBackInTheHostsWords) {
    // A group that keeps the current settings hands back 0 or 256, which the host only takes
    // as BYBLOCK and BYLAYER.
    for (const char* current : {"BYBLOCK", "BYLAYER"}) {
        host::transcript().clear();
        setvar_str("cecolor", current);
        // Entry 2 is Leaders, the group that keeps the current settings, so the colour goes
        // through the command and must come back as the same word.
        alset({"[al_set]", "list1=2", "!accept"});
        EXPECT_EQ(var("cecolor"), current);
        EXPECT_THAT(out(), Not(HasSubstr("Could not set value"))) << current;
    }
}

TEST_F(AlSet, AnotherListingIsTiedToTheMenuOnOk) {
    // The second "[al_set]" addresses the layering dialog again once the file dialog has closed.
    // The snapshot is taken before OK, so the new groups are shown before the listing is tied, and
    // OK ties it even though toggle2 is off.
    alset({"[al_set]", "!button1", "[get_restricted_file]", "edit1=standard", "!accept", "[al_set]", "#snap",
           "toggle2=0", "!accept"});
    // Compared without regard to case, since the name was typed in lower case and the alert shows
    // it in upper case.
    EXPECT_EQ(name_icmp(tied_listing(), "standard"), 0);
    EXPECT_THAT(alerts(), Contains("Layer listing for menu \"PLANXWIN\"\nin this drawing is now \"STANDARD.LST\"."));
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_THAT(snaps[0].lists["list1"], ElementsAre("Current", "Walls"));
    EXPECT_EQ(snaps[0].values["list1"], "0");
    EXPECT_THAT(snaps[0].values["text1"], HasSubstr("STANDARD.LST"));
}

TEST_F(AlSet, ListingsThatAreNotTied) {
    struct Case {
        std::vector<std::string> lines;
        const char* alert;  // null: none
    };
    const Case cases[] = {
        // Cancel keeps the tie, whatever was chosen.
        {{"[al_set]", "!button1", "[get_restricted_file]", "edit1=standard", "!accept", "[al_set]", "^C"}, nullptr},
        // The same listing again: only the case differs from the path read.
        {{"[al_set]", "!button1", "[get_restricted_file]", "edit1=OFFICE", "!accept", "[al_set]", "!accept"}, nullptr},
        {{"[al_set]", "!button1", "[get_restricted_file]", "edit1=old", "!accept", "[al_set]", "!accept"},
         "is in an old format."},
    };
    for (const auto& c : cases) {
        host::transcript().clear();
        al_menu_map.reset();
        // Ties office anew, as the map was reset just before, so a tie changed by one row cannot
        // carry over into the next.
        alset(c.lines);
        EXPECT_EQ(tied_listing(), "office") << c.lines[3];
        if (c.alert) {
            // ElementsAre demands exactly one alert, so a refused listing must not also be
            // announced as tied.
            EXPECT_THAT(alerts(), ElementsAre(HasSubstr(c.alert))) << c.lines[3];
        } else {
            EXPECT_THAT(alerts(), IsEmpty()) << c.lines[3];
        }
    }
}

TEST_F(AlSet, AnEmptyListingChoosesNoGroup) {
    // With no group to select, OK has nothing to resolve and must leave the layer and the colour
    // at their starting values.
    alset({"[al_set]", "#snap", "!accept"}, "empty");
    ASSERT_EQ(snaps.size(), 1u);
    EXPECT_THAT(snaps[0].lists["list1"], IsEmpty());
    EXPECT_EQ(var("clayer"), "0");
    EXPECT_EQ(var("cecolor"), "BYLAYER");
}

TEST_F(AlSet, NoListingNoDialog) {
    // Nothing is tied in this test, and with the standard listing deleted the command has to stop
    // at the alert. That no dialog was closed shows that the scripted lines were never reached.
    stdfs::remove(listing("standard.lst"));
    alset({"[al_set]", "!accept"}, nullptr);
    EXPECT_THAT(alerts(), Contains(HasSubstr("Could not find layer listing\n")));
    EXPECT_EQ(host::dcl::dcl_last_closed(), nullptr);
}

TEST_F(AlSet, RunsAsTheProgramsCommand) {
    // Starts the command by its typed name instead of calling cmd_alset(), so the test also fails
    // if the name is not registered.
    run({"NRV_PLANX_ALSET", "[al_set]", "!help", "^C"});
    EXPECT_THAT(out(), Not(HasSubstr("not available")));
    EXPECT_EQ(last().name, "al_set");
}

}  // namespace
