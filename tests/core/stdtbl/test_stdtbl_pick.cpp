// Picking standards-table values: the shipped dialogs in both unit systems, picks on the screen,
// the command-line forms and the failures that end a pick.
#include "core/dlg.h"
#include "core/settings.h"
#include "core/stdtbl.h"
#include "host/session/in_output.h"
#include "stdtbl_session.h"

#include <gmock/gmock.h>

using planx::settings;

using namespace stdtbl_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

struct Pick : StdtblSession {
    // Reads a tile of the dialog last shown, which stays readable after the program run has ended.
    // The key must name a tile of that dialog, since the pointer is used at once.
    std::string tile(const char* key) { return last().tile(key)->value; }
};

TEST_F(Pick, ShippedDialogsOfferTheirTiles) {
    const std::vector<const char*> common = {"text1", "rrow1", "rb1", "rb2", "toggle1", "accept", "help"};
    // Row v holds the tiles that value v+1 adds to a dialog: its list, texts, edit box and
    // screen-pick button.
    const std::vector<std::vector<const char*>> per_value = {
        {"list1", "text2", "text3", "edit1", "button1"},
        {"list2", "text4", "text5", "edit2", "button2"},
        {"list3", "text6", "text7", "edit3", "button3"},
    };
    int id = 0;
    // This test runs outside in_program, so it has to load the dialog file itself and unload it at
    // the end.
    ASSERT_EQ(dcl_load("nav.dcl", &id), 1) << host::dcl::dcl_last_load_error();
    for (int n = 1; n <= 3; ++n) {
        std::string name = "stdtbl" + std::to_string(n);
        ads_hdlg h = BAD_DIALOG;
        ASSERT_EQ(ads_new_dialog(name.c_str(), id, NULLCB, &h), RTNORM) << name;
        std::vector<const char*> keys = common;
        for (int v = 0; v < 3; ++v)
            for (const char* k : per_value[v]) {
                bool present = host::dcl::dcl_dialog(h)->tile(k) != nullptr;
                // Absence is checked as well as presence: stdtbl2 must have list1 and list2 but no
                // list3.
                EXPECT_EQ(present, v < n) << name << " " << k;
            }
        for (const char* k : keys) EXPECT_TRUE(host::dcl::dcl_dialog(h)->tile(k)) << name << " " << k;
        // Closes the dialog before the next one is opened and before the file is unloaded.
        ads_term_dialog();
    }
    ads_unload_dialog(id);
}

TEST_F(Pick, ShippedNavigatorFileLoadsAndTheNavigatorRuns) {
    run({"NRV_PLANX_NAV"});
    // The run is judged by what must not appear, so other alerts do not fail the test.
    for (const std::string& a : alerts()) EXPECT_THAT(a, Not(HasSubstr("The Navigator")));
    EXPECT_THAT(out(), Not(HasSubstr("NRV_PLANX_NAV is not available in this build.")));
}

TEST_F(Pick, OneValue) {
    struct Case {
        const char* name;
        bool metric;
        std::vector<std::string> lines;
        int result;
        double value;
        const char* alert;
    };
    const double in_mm = 25.4;
    // The value starts at -1, so -1 after a cancel shows that the caller's point was left alone.
    // Choosing row 1 of the inch list in a metric drawing gives 0.125 * 25.4 = 3.175. In the case
    // after it, 3.5 comes from the metric list and stays in the box when "!rb1" swaps the lists.
    const Case cases[] = {
        {"the first entry", false, {"[stdtbl1]", "!accept"}, 1, 0.09375, ""},
        {"an entry chosen", false, {"list1=1", "!accept"}, 1, 0.125, ""},
        {"metric entries in a metric drawing", true, {"list1=1", "!accept"}, 1, 2.5, ""},
        {"inch entries converted", true, {"!rb1", "list1=1", "!accept"}, 1, 0.125 * in_mm, ""},
        {"the box keeps its value when the lists change", true, {"list1=2", "!rb1", "!accept"}, 1, 3.5, ""},
        {"a typed value", false, {"edit1=0.3", "!accept"}, 1, 0.3, ""},
        {"a refused value keeps the dialog open",
         false,
         {"edit1=-1", "edit1=0.3", "!accept"},
         1,
         0.3,
         "The value for \"Text height\" must be positive and non-zero."},
        {"cancelled", false, {"list1=3", "^C"}, 0, -1.0, ""},
        {"picked on the screen", false, {"!button1", "0.4", "[stdtbl1]", "!accept"}, 1, 0.4, ""},
        {"RETURN at the screen pick keeps the box", false, {"list1=1", "!button1", "", "!accept"}, 1, 0.125, ""},
        {"a cancelled screen pick keeps the box", false, {"list1=1", "!button1", "^C", "!accept"}, 1, 0.125, ""},
        {"values on the command line", false, {"!toggle1", "!accept", "0.6"}, 1, 0.6, ""},
        {"a cancel on the command line cancels", false, {"!toggle1", "!accept", "^C"}, 0, -1.0, ""},
    };
    for (const auto& c : cases) {
        in_program(c.lines, [&] {
            // The unit has to be set inside the body, after the load and before the pick, because
            // every run loads the program afresh.
            if (c.metric) use_metric();
            ads_point v = {-1.0, -1.0, -1.0};
            EXPECT_EQ(stdtbl_pick("^/textht", "textht", STDTBL_ONE, v), c.result) << c.name;
            EXPECT_NEAR(v[0], c.value, 1e-9) << c.name;
            if (*c.alert) {
                // Exactly one alert is expected: -1 is refused once, and the following 0.3 passes
                // without a message.
                EXPECT_THAT(alerts(), ElementsAre(c.alert)) << c.name;
            } else {
                EXPECT_TRUE(alerts().empty()) << c.name;
            }
        });
    }
}

TEST_F(Pick, DialogShowsTheTableAndTheUnitSystem) {
    for (bool m : {false, true}) {
        in_program({"!accept"}, [&] {
            if (m) use_metric();
            ads_point v = {0, 0, 0};
            ASSERT_EQ(stdtbl_pick("^/textht", "textht", STDTBL_ONE, v), 1);
        });
        // The table is a lower-case file, but the dialog shows its name in capitals behind the DOS
        // form of the folder.
        const std::string path = dos(install / "Defaults") + "\\TEXTHT.TBL";
        EXPECT_EQ(tile("text1"), "Table: " + path + " -- textht");
        EXPECT_EQ(tile("rb1"), m ? "0" : "1");
        EXPECT_EQ(tile("rb2"), m ? "1" : "0");
        EXPECT_EQ(tile("text2"), "Text height");
        EXPECT_EQ(tile("text3"), "Text height: ");
        EXPECT_EQ(tile("list1"), "0");
        // The box shows four decimals, so the first inch entry, 0.09375, reads 0.0938, although
        // OneValue gets the full value back.
        EXPECT_EQ(tile("edit1"), m ? "1.8000" : "0.0938");
    }
}

TEST_F(Pick, HelpButtonOpensItsTopic) {
    in_program({"!help", "!accept"}, [&] {
        ads_point v = {0, 0, 0};
        EXPECT_EQ(stdtbl_pick("^/textht", "textht", STDTBL_ONE, v), 1);
    });
    // Must stop the test here, as back() on an empty list is undefined.
    ASSERT_FALSE(host::screen().help_calls.empty());
    // The help layer drops the separators of "STANDARDS_TABLES".
    EXPECT_EQ(host::screen().help_calls.back().topic, "STANDARDSTABLES");
}

TEST_F(Pick, ThreeValuesWithAnEmptyList) {
    // The digit after VI or VM says which value a row belongs to, and the letter its unit system.
    // Value 3 has no rows at all, and value 2 has none in millimetres.
    write_file(install / "Defaults" / "desk.tbl",
               "**desk\nTITLE1 [Depth]\nTITLE2 [Width]\nTITLE3 [Top]\n"
               "VI1 [24\"][24]\nVI1 [30\"][30]\nVI2 [48\"][48]\nVM1 [600][600]\n");
    struct Case {
        const char* name;
        bool metric;
        std::vector<std::string> lines;
        double v[3];
    };
    // A value without rows starts at 12 in both systems, which is why the metric case gives 600,
    // 12, 12. In inches, row 1 of the first list is 30 and the only row of the second is 48, until
    // the screen pick replaces that with 7.
    const Case cases[] = {
        {"lists and the empty one in inches", false, {"[stdtbl3]", "list1=1", "!accept"}, {30, 48, 12}},
        {"empty lists in millimetres", true, {"!accept"}, {600, 12, 12}},
        {"a screen pick leaves the other boxes",
         false,
         {"list1=1", "!button2", "7", "[stdtbl3]", "!accept"},
         {30, 7, 12}},
    };
    for (const auto& c : cases) {
        in_program(c.lines, [&] {
            if (c.metric) use_metric();
            ads_point v = {0, 0, 0};
            ASSERT_EQ(stdtbl_pick("^/desk", "desk", STDTBL_THREE, v), 1) << c.name;
            for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(v[i], c.v[i]) << c.name << " " << i;
        });
        // The title comes from TITLE3 and is shown even though its list is empty.
        EXPECT_EQ(tile("text6"), "Top") << c.name;
    }
    // The reopened dialog shows every box as it was.
    EXPECT_EQ(tile("edit1"), "30.0000");
    EXPECT_EQ(tile("list1"), "1");
    EXPECT_EQ(tile("edit3"), "12.0000");
    EXPECT_THAT(out(), HasSubstr("\nWidth: 7"));
}

TEST_F(Pick, TwoValuesOfTheShippedCeilingGrids) {
    in_program({"[stdtbl2]", "list1=1", "list2=2", "!accept"}, [&] {
        // Rows count from 0 in the metric lists: row 1 of the first is 1200, row 2 of the second
        // is 625.
        use_metric();
        ads_point v = {0, 0, 0};
        ASSERT_EQ(stdtbl_pick("^/cgrids", "cgrids", STDTBL_TWO, v), 1);
        EXPECT_DOUBLE_EQ(v[0], 1200);
        EXPECT_DOUBLE_EQ(v[1], 625);
    });
}

TEST_F(Pick, CommandLineFormWhenTablesAreOff) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int result;
        double value;
    };
    // RETURN must give 0.09375, the first table entry, so the table is read even though no dialog
    // is shown.
    const Case cases[] = {
        {"a typed value", {"0.5"}, 1, 0.5},
        {"zero is refused", {"0", "0.5"}, 1, 0.5},
        {"RETURN takes the value the dialog offers first", {""}, 1, 0.09375},
        {"cancel", {"^C"}, 0, -1.0},
    };
    for (const auto& c : cases) {
        in_program(c.lines, [&] {
            // Set inside the body because the load reads the settings from the preference file and
            // would overwrite an earlier value. The spy setting makes the pick report that it uses
            // raw input.
            settings().stdtbls = 0;
            settings().spy = 1;
            ads_point v = {-1.0, -1.0, -1.0};
            EXPECT_EQ(stdtbl_pick("^/textht", "textht", STDTBL_ONE, v), c.result) << c.name;
            // The tolerance is tight enough to tell 0.09375 from the rounded 0.0938 that the
            // dialog displays.
            EXPECT_NEAR(v[0], c.value, 1e-12) << c.name;
            settings().spy = 0;
        });
        EXPECT_THAT(out(), HasSubstr("\nSPY: Standards Tables turned off, using raw input ...")) << c.name;
        EXPECT_THAT(out(), HasSubstr("\nText height: ")) << c.name;
        // No dialog may have been opened and closed during the pick.
        EXPECT_EQ(host::dcl::dcl_last_closed(), nullptr) << c.name;
    }
}

TEST_F(Pick, FailuresEndThePickWithoutAsking) {
    struct Case {
        const char* name;
        const char* ref;
        const char* tag;
        int tables;
    };
    const Case cases[] = {
        {"a missing table, tables on", "^/nosuch", "x", 1},
        {"a missing table, tables off", "^/nosuch", "x", 0},
        {"a missing section", "^/textht", "nosuch", 0},
    };
    for (const auto& c : cases) {
        // The 0.5 is there as bait: if the pick fell back to a question, it would be taken and the
        // result would be 1 instead of 0.
        in_program({"0.5"}, [&] {
            settings().stdtbls = c.tables;
            ads_point v = {-1.0, -1.0, -1.0};
            EXPECT_EQ(stdtbl_pick(c.ref, c.tag, STDTBL_ONE, v), 0) << c.name;
            EXPECT_EQ(v[0], -1.0) << c.name;
        });
        EXPECT_THAT(out(), Not(HasSubstr("Length"))) << c.name;
    }
}

TEST_F(Pick, NoDialogWithoutTheNavigatorFile) {
    // Outside a load the navigator's dialog file is not loaded.
    actions({"!accept"});
    // A start value of -1 shows that the failed pick writes nothing, although an accept is
    // waiting.
    ads_point v = {-1.0, -1.0, -1.0};
    EXPECT_EQ(stdtbl_pick("^/textht", "textht", STDTBL_ONE, v), 0);
    EXPECT_EQ(v[0], -1.0);
}

}  // namespace
