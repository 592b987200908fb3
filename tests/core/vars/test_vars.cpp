// The Variables dialog on scripted dialog actions: OK copies the tiles and the sub-dialogs'
// choices into the settings, Cancel changes nothing, the two buttons save and reload the
// preference file, and the walls and msgs dialogs edit only the working record.
#include "app/vars.h"
#include "core/context.h"
#include "core/dialogs/dlg_session.h"
#include "core/prefs.h"
#include "core/work_record.h"

#include <gmock/gmock.h>

#include <optional>

using planx::settings;

using namespace core_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Runs the Variables command on a script and reads the main dialog's tiles after it closes. Each
// test starts with the base units loaded and inches chosen.
struct Vars : DlgSession {
    void SetUp() override {
        DlgSession::SetUp();
        load_units();
        clear_output();
    }
    // The order matters: baseunit points to an entry found by abbreviation, so it has to be looked
    // up again after the list is replaced, and metric is derived from the entry found.
    void load_units() {
        settings().baseunits.reset();
        baseunits_load(settings().baseunits);
        settings().baseunit = find_baseunit("in", 0);
        metric_from_unit(settings().baseunit, &settings().metric);
    }
    stdfs::path prefs() const { return install / "Defaults" / "planxprf.dfl"; }
    // Runs the command on the dialog actions.
    static void vars(std::vector<std::string> lines) {
        actions(std::move(lines));
        cmd_vars();
    }
    static std::string tile(const char* key) { return host::dcl::dcl_tile_value(last(), *last().tile(key)); }
    // Reading by getline gives no extra empty line for a final newline, so the count equals the
    // number of lines written.
    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
};

TEST_F(Vars, TilesShowTheSettings) {
    // These settings are moved off their defaults, so that a tile showing a fixed default would be
    // noticed. The tiles not tied to them show the default values.
    settings().draw_3d = 0;
    settings().materials = 1;
    settings().hide_freeze = 0;
    settings().save_in_dwg = 0;
    settings().clone_props = 2;
    settings().attribstyle = 0;
    settings().baseunit = find_baseunit("cm", 0);
    vars({"[pxvars]", "^C"});
    EXPECT_EQ(last().name, "pxvars");
    struct Case {
        const char* key;
        const char* value;
    };
    // The radio buttons do not follow numeric order. For clone_props rb1, rb2 and rb3 stand for 1,
    // 0 and 2; for attribstyle rb4, rb5 and rb6 stand for 1, 0 and 2. The popup value is a row
    // counted from 0, so centimeters is 1.
    const Case cases[] = {
        {"toggle1", "0"}, {"toggle2", "0"}, {"toggle3", "1"}, {"toggle4", "1"}, {"toggle5", "1"},  {"toggle6", "1"},
        {"toggle7", "0"}, {"toggle8", "1"}, {"toggle9", "1"}, {"toggle10", "0"}, {"toggle11", "0"},
        {"rrow1", "rb3"}, {"rrow2", "rb5"}, {"pop1", "1"},
    };
    for (const auto& c : cases) EXPECT_EQ(tile(c.key), c.value) << c.key;
    EXPECT_THAT(last().tile("pop1")->list, ElementsAre("millimeters", "centimeters", "meters", "inches", "feet"));
}

TEST_F(Vars, RadioRowsShowOutOfRangeValuesAsTheMiddleChoice) {
    struct Case {
        int clone, attrib;
        const char *rrow1, *rrow2;
    };
    // The last case holds values no button stands for: clone_props 7 shows rb1, the button for 1,
    // and attribstyle -3 shows rb6, the button for 2.
    for (Case c : {Case{1, 2, "rb1", "rb6"}, Case{0, 1, "rb2", "rb4"}, Case{7, -3, "rb1", "rb6"}}) {
        settings().clone_props = c.clone;
        settings().attribstyle = c.attrib;
        vars({"^C"});
        EXPECT_EQ(tile("rrow1"), c.rrow1) << c.clone;
        EXPECT_EQ(tile("rrow2"), c.rrow2) << c.attrib;
    }
}

TEST_F(Vars, OkCopiesEachTileIntoItsSetting) {
    struct Case {
        std::vector<std::string> lines;
        int* setting;
        int expected;
    };
    // Each toggle is pressed once, so the expected value is the opposite of its default. Rb1 and
    // rb6 are already selected by default, so another button is pressed first; otherwise the case
    // would pass even if the press did nothing.
    const Case cases[] = {
        {{"!toggle1"}, &settings().draw_3d, 0},         {{"!toggle2"}, &settings().simple_2d, 1},
        {{"!toggle3"}, &settings().materials, 1},       {{"!toggle4"}, &settings().record_pl, 0},
        {{"!toggle5"}, &settings().autolayer, 0},       {{"!toggle6"}, &settings().al_freeze_auto, 0},
        {{"!toggle7"}, &settings().multilvl, 1},        {{"!toggle8"}, &settings().textpspace, 0},
        {{"!toggle9"}, &settings().stdtbls, 0},         {{"!toggle10"}, &settings().hide_freeze, 0},
        {{"!toggle11"}, &settings().save_in_dwg, 0},    {{"!rb2"}, &settings().clone_props, 0},
        {{"!rb3"}, &settings().clone_props, 2},         {{"!rb4"}, &settings().attribstyle, 1},
        {{"!rb5"}, &settings().attribstyle, 0},         {{"!rb5", "!rb6"}, &settings().attribstyle, 2},
        {{"!rb2", "!rb1"}, &settings().clone_props, 1},
    };
    for (const auto& c : cases) {
        // Each case starts from the defaults, so a result cannot come from the case before it. The
        // cases hold addresses of settings fields, so the settings object has to stay in place
        // while it is refilled.
        settings_defaults();
        load_units();
        std::vector<std::string> lines = c.lines;
        lines.push_back("!accept");
        vars(lines);
        EXPECT_EQ(last().status, 1) << c.lines[0];
        EXPECT_EQ(*c.setting, c.expected) << c.lines.back();
    }
    EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(Vars, BaseUnitFromThePopup) {
    struct Case {
        const char* pick;
        const char* abbrev;
        int metric;
    };
    // Each pick starts from the unit the previous case left. Inches come last, so they are a real
    // change from feet and not just the starting unit. Metric must follow the unit: 1 for mm and
    // m, 0 for ft and in.
    for (Case c : {Case{"0", "mm", 1}, Case{"2", "m", 1}, Case{"4", "ft", 0}, Case{"3", "in", 0}}) {
        vars({"pop1=" + std::string(c.pick), "!accept"});
        ASSERT_NE(settings().baseunit, nullptr);
        EXPECT_STREQ(settings().baseunit->STR2, c.abbrev);
        EXPECT_EQ(settings().metric, c.metric) << c.abbrev;
    }
    EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(Vars, AUnitTheHostCannotConvertToKeepsTheBaseUnit) {
    // The new entry becomes the sixth unit, row 5 in the popup. The leading newline keeps it on a
    // line of its own however the file ends, and the temporary stream closes with this statement,
    // so the text is on disk before the list is loaded again.
    std::ofstream(install / "Defaults" / "baseunit.dfl", std::ios::app) << "\nfathoms,xfm,2,0\n";
    load_units();
    ASSERT_EQ(nlist_count(settings().baseunits.get()), 6);
    // The unit is refused on its own: inches and metric 0 stay, while the toggle pressed in the
    // same script still takes effect.
    vars({"pop1=5", "!toggle1", "!accept"});
    EXPECT_THAT(alerts(), ElementsAre("Could not convert to baseunit \"xfm\"."));
    EXPECT_STREQ(settings().baseunit->STR2, "in");
    EXPECT_EQ(settings().metric, 0);
    EXPECT_EQ(settings().draw_3d, 0) << "the rest is applied";
}

TEST_F(Vars, CancelChangesNothing) {
    // Both sub-dialogs are accepted here, and their choices still must not reach the settings.
    // They go into the working record, which is dropped when the main dialog is cancelled, so
    // wallres stays 48 although 100 was accepted.
    vars({"!toggle1", "!toggle3", "!rb3", "!rb4", "pop1=0", "!button3", "[walls]", "!toggle1", "edit1=100", "!rb2",
          "!accept", "[pxvars]", "!button4", "[msgs]", "!toggle3", "!accept", "[pxvars]", "^C"});
    EXPECT_EQ(last().name, "pxvars");
    EXPECT_NE(last().status, 1);
    EXPECT_EQ(settings().draw_3d, 1);
    EXPECT_EQ(settings().materials, 0);
    EXPECT_EQ(settings().clone_props, 1);
    EXPECT_EQ(settings().attribstyle, 2);
    EXPECT_STREQ(settings().baseunit->STR2, "in");
    EXPECT_EQ(settings().wallpface, 1);
    EXPECT_EQ(settings().wallres, 48);
    EXPECT_EQ(settings().wallauto, 1);
    EXPECT_EQ(settings().spy, 0);
    EXPECT_EQ(work_hung(), nullptr) << "the record is gone with the command";
    EXPECT_EQ(cmd_flags, -1);
}

TEST_F(Vars, SubDialogChoicesReachTheSettingsOnOk) {
    // The values pass through two steps: OK in a sub-dialog writes the record, and OK in the main
    // dialog copies the record into the settings. The resolution 3600 is the top of the allowed
    // range. In msgs the first four toggles go from 0 to 1 and the fifth from 1 to 0.
    vars({"!button3", "[walls]", "!toggle1", "!toggle3", "edit1=3600", "!rb3", "!accept", "[pxvars]", "!button4",
          "[msgs]", "!toggle1", "!toggle2", "!toggle3", "!toggle4", "!toggle5", "!accept", "[pxvars]", "!accept"});
    EXPECT_EQ(last().status, 1);
    EXPECT_EQ(settings().wallpface, 0);
    EXPECT_EQ(settings().line_caps, 0);
    // Its toggle2 is not pressed, so the value stays at its default and no pouche warning comes
    // up.
    EXPECT_EQ(settings().wallpouche, 0);
    EXPECT_EQ(settings().wallres, 3600);
    EXPECT_EQ(settings().wallauto, 2);
    EXPECT_EQ(settings().cmdecho, 1);
    EXPECT_EQ(settings().verbose, 1);
    EXPECT_EQ(settings().spy, 1);
    EXPECT_EQ(settings().pushpop, 1);
    EXPECT_EQ(settings().multilvl_msg, 0);
}

TEST_F(Vars, CancelledSubDialogKeepsTheRecord) {
    // The reverse of the cancelled command: the main OK copies the record, but the cancelled
    // sub-dialogs never wrote into it, so the old values are copied back.
    vars({"!button3", "[walls]", "!toggle1", "edit1=100", "^C", "[pxvars]", "!button4", "[msgs]", "!toggle3", "^C",
          "[pxvars]", "!accept"});
    EXPECT_EQ(last().status, 1);
    EXPECT_EQ(settings().wallpface, 1);
    EXPECT_EQ(settings().wallres, 48);
    EXPECT_EQ(settings().spy, 0);
}

TEST_F(Vars, SaveAsDefaultsWritesTheDialogsValues) {
    // These two have no tile in the dialog. They must still be written, since saving covers the
    // whole set of settings and not just the ones shown.
    settings().user_s2 = "note";
    settings().user_r1 = 2.5;
    vars({"!toggle1", "!toggle7", "pop1=0", "!rb5", "!button3", "[walls]", "edit1=96", "!accept", "[pxvars]",
          "!button1", "[px_yesd_no]", "!button1", "[pxvars]", "^C"});
    // The order is part of the check. Names are padded to 20 columns before the colon, reals carry
    // no trailing zeros, and an empty string still leaves the colon and a space. The wallres of 96
    // comes from the accepted walls dialog by way of the record.
    const char* const expected[] = {
        "multilvl            : 1", "autolayer           : 1", "al_freeze_auto      : 1", "baseunit            : mm",
        "draw_3d             : 0", "simple_2d           : 0", "materials           : 0", "textpspace          : 1",
        "wallpface           : 1", "wallpouche          : 0", "wallauto            : 1", "wallres             : 96",
        "casingres           : 24", "record_pl           : 1", "attribstyle         : 0", "line_caps           : 1",
        "hide_freeze         : 1", "stdtbls             : 1", "dbtrans             : 1", "cmdecho             : 0",
        "spy                 : 0", "verbose             : 0", "pushpop             : 0", "multilvl_msg        : 1",
        "fuzzpt              : 4", "fuzzreal            : 8", "tssize              : 22", "clone_props         : 1",
        "clone_look_thru     : 1", "entsel_snap         : 0", "sldshow_bail        : 50", "save_in_dwg         : 1",
        "user_i1             : 0", "user_i2             : 0", "user_i3             : 0", "user_i4             : 0",
        "user_i5             : 0", "user_r1             : 2.5", "user_r2             : 0", "user_r3             : 0",
        "user_r4             : 0", "user_r5             : 0", "user_s1             : ", "user_s2             : note",
        "user_s3             : ", "user_s4             : ", "user_s5             : ",
    };
    std::vector<std::string> written = lines_of(read_file(prefs()));
    // A hard stop, because the loop below uses the same index for the expected lines and would run
    // past their end if more were written.
    ASSERT_EQ(written.size(), 47u);
    for (std::size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], expected[i]) << "line " << i + 1;
    // The values became the settings when they were saved, whatever the dialog's end.
    EXPECT_EQ(settings().draw_3d, 0);
    EXPECT_EQ(settings().wallres, 96);
    EXPECT_STREQ(settings().baseunit->STR2, "mm");
    EXPECT_EQ(settings().metric, 1);
}

TEST_F(Vars, SaveAsDefaultsNeedsAPlainYes) {
    const std::string shipped = read_file(prefs());
    // The No button and closing the question count the same. The file must stay identical, and the
    // pressed toggle must not reach the settings either, unlike after a yes.
    for (const char* answer : {"!button2", "^C"}) {
        vars({"!toggle1", "!button1", "[px_yesd_no]", answer, "[pxvars]", "^C"});
        EXPECT_EQ(read_file(prefs()), shipped) << answer;
        EXPECT_EQ(settings().draw_3d, 1) << answer;
    }
}

TEST_F(Vars, SaveAsDefaultsWithoutAPreferenceFile) {
    stdfs::remove(prefs());
    // The question is answered yes, but with no file to update the save stops at one alert. It
    // neither creates the file nor takes the dialog's values into the settings, so draw_3d stays 1
    // despite the press.
    vars({"!toggle1", "!button1", "[px_yesd_no]", "!button1", "[pxvars]", "^C"});
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_THAT(alerts()[0], HasSubstr("PLANXPRF.DFL"));
    EXPECT_THAT(alerts()[0], Not(HasSubstr("recreated")));
    EXPECT_FALSE(stdfs::exists(prefs()));
    EXPECT_EQ(settings().draw_3d, 1);
}

TEST_F(Vars, LoadDefaultsReplacesTheSettingsAndRefillsTheDialog) {
    // The file mixes what the reader has to accept quietly: a comment line, an empty value, a
    // blank line and a name that is no setting. The alerts must stay empty at the end.
    write_file(prefs(), "## a comment\ndraw_3d : 0\nwallres : 100\nspy : 1\nbaseunit : ft\nuser_s1 :\n\nno_such : 5\n");
    vars({"!button2", "[pxvars]", "!button3", "[walls]", "!accept", "[pxvars]", "!button4", "[msgs]", "!accept",
          "[pxvars]", "^C"});
    EXPECT_EQ(tile("toggle1"), "0") << "refilled";
    EXPECT_EQ(tile("pop1"), "4");
    // Cancel keeps what the file set; the record refilled from it, so the sub-dialogs agree.
    EXPECT_EQ(settings().draw_3d, 0);
    EXPECT_EQ(settings().wallres, 100);
    EXPECT_EQ(settings().spy, 1);
    EXPECT_STREQ(settings().baseunit->STR2, "ft");
    EXPECT_EQ(settings().user_s1, "");
    EXPECT_EQ(settings().materials, 0) << "settings the file leaves out stay";
    EXPECT_THAT(alerts(), IsEmpty());
}

TEST_F(Vars, LoadDefaultsRefillsTheRecord) {
    write_file(prefs(), "wallres : 100\nverbose : 1\n");
    // The walls dialog's choice is replaced by the file's values before OK.
    vars({"!button3", "[walls]", "edit1=200", "!accept", "[pxvars]", "!button2", "[pxvars]", "!accept"});
    EXPECT_EQ(settings().wallres, 100);
    EXPECT_EQ(settings().verbose, 1);
}

TEST_F(Vars, LoadDefaultsWithoutAPreferenceFile) {
    stdfs::remove(prefs());
    // Set away from its default of 1, so that falling back to the built-in defaults when the file
    // is missing would show.
    settings().draw_3d = 0;
    vars({"!button2", "[pxvars]", "^C"});
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_THAT(alerts()[0], HasSubstr("PLANXPRF.DFL"));
    EXPECT_EQ(settings().draw_3d, 0);
    EXPECT_FALSE(stdfs::exists(prefs())) << "not re-created";
}

TEST_F(Vars, MissingDialogFileChangesNothing) {
    stdfs::remove(install / "DclsWin" / "vars.dcl");
    // The command gives up before any dialog opens, so the queued actions do nothing. This early
    // way out must still leave cmd_flags at -1 and no record hanging, as a normal end does.
    vars({"!toggle1", "!accept"});
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(settings().draw_3d, 1);
    EXPECT_EQ(cmd_flags, -1);
    EXPECT_EQ(work_hung(), nullptr);
}

TEST_F(Vars, HelpTopics) {
    write_file(install / "planxwin.hlp", "help");
    struct Case {
        std::vector<std::string> lines;
        const char* topic;
    };
    // In the sub-dialog cases the first Cancel closes the sub-dialog and the second the main one.
    const Case cases[] = {
        {{"!help", "^C"}, "VARIABLESPLANX"},
        {{"!button3", "[walls]", "!help", "^C", "^C"}, "VARIABLESWallsParallelLines"},
        {{"!button4", "[msgs]", "!help", "^C", "^C"}, "VARIABLESMessages"},
    };
    for (const auto& c : cases) {
        vars(c.lines);
        ASSERT_FALSE(host::screen().help_calls.empty()) << c.topic;
        // Help calls add up over the cases, so only the latest belongs to this one. The check
        // above keeps back() from being used on an empty list.
        EXPECT_EQ(host::screen().help_calls.back().topic, c.topic);
    }
}

TEST_F(Vars, FromTheCommandLineSavedDefaultsReachTheNextLoad) {
    // Commands and dialog actions share one script. The dialog lines leave no trace in the output,
    // so the next command line follows directly on the first.
    run({"NRV_PLANX_VARS", "[pxvars]", "!button3", "[walls]", "edit1=120", "!accept", "[pxvars]", "!button1",
         "[px_yesd_no]", "!button1", "[pxvars]", "^C", "(NRV_PLANX_GETVAR \"wallres\")"});
    EXPECT_THAT(out(), HasSubstr("Command: NRV_PLANX_VARS\nCommand: (NRV_PLANX_GETVAR \"wallres\")\n120"));
    // The leading newline ties the name to the start of a line, so a longer name ending in the
    // same letters could not match.
    EXPECT_THAT(read_file(prefs()), HasSubstr("\nwallres             : 120\n"));
    clear_output();
    run({"(NRV_PLANX_GETVAR \"wallres\")"});
    EXPECT_THAT(out(), HasSubstr("(NRV_PLANX_GETVAR \"wallres\")\n120"));
}

// The sub-dialogs on their own, so that their tiles can be read when they close.
struct VarsSub : Vars {
    vars_record rec;
    // Optional, because the scope may only start once SetUp has filled the record. Being declared
    // after rec, it is also destroyed before it.
    std::optional<work_scope> hang;
    void SetUp() override {
        Vars::SetUp();
        ASSERT_EQ(dcl_load("vars.dcl", &rec.dcl_id), 1);
        rec.resolution.key = "edit1";
        rec.resolution.label = "arc/circle resolution";
        rec.resolution.units = 2;
        // The resolution is a whole number from 3 to 3600, both ends allowed. The label is quoted
        // in the range alert, so the expected text depends on it.
        rec.resolution.flags = EB_RANGE | EB_INTEGER;
        rec.resolution.min = 3;
        rec.resolution.max = 3600;
        rec.resolution.value = 48;
        rec.wallpface = 1;
        rec.wallauto = 1;
        hang.emplace(rec);
    }
    void TearDown() override {
        // The record comes down before its dialog file is unloaded and before the base fixture
        // cleans up, the reverse of the setup.
        hang.reset();
        ads_unload_dialog(rec.dcl_id);
        Vars::TearDown();
    }
};

TEST_F(VarsSub, WallsShowsTheRecord) {
    struct Case {
        int wallauto;
        double res;
        const char *rrow1, *edit1;
    };
    // Rb1, rb2 and rb3 stand for 1, 0 and 2, and the unknown 9 falls back to rb1. The resolution
    // is shown as a whole number with the fraction cut off, so 12.7 gives 12 and not 13.
    for (Case c : {Case{1, 48, "rb1", "48"}, Case{0, 3600, "rb2", "3600"}, Case{2, 12.7, "rb3", "12"},
                   Case{9, 3, "rb1", "3"}}) {
        rec.wallauto = c.wallauto;
        rec.resolution.value = c.res;
        actions({"[walls]", "^C"});
        vars_walls_dialog(&rec);
        EXPECT_EQ(last().name, "walls");
        EXPECT_EQ(tile("rrow1"), c.rrow1);
        EXPECT_EQ(tile("edit1"), c.edit1);
        EXPECT_EQ(tile("toggle1"), "1");
    }
}

TEST_F(VarsSub, ResolutionOutOfRangeKeepsTheWallsDialogOpen) {
    // The values 2 and 3601 lie just outside the range and 3600 on its edge. A refused OK leaves
    // the dialog up, so the script goes on in the same walls dialog until the third value passes.
    actions({"edit1=2", "!accept", "[walls]", "edit1=3601", "!accept", "[walls]", "edit1=3600", "!accept"});
    vars_walls_dialog(&rec);
    EXPECT_EQ(last().status, 1);
    const std::string range = "The value for \"arc/circle resolution\" must be in the range\n3 to 3600.";
    EXPECT_THAT(alerts(), ElementsAre(range, range, range, range)) << "once when typed, once at OK";
    EXPECT_EQ(rec.resolution.value, 3600);
}

TEST_F(VarsSub, TypedResolutionCountsOnlyAtOk) {
    actions({"edit1=100", "^C"});
    vars_walls_dialog(&rec);
    EXPECT_EQ(rec.resolution.value, 48) << "the check alone leaves the record";
    // The fraction is dropped on the way in as well: 100.4 is accepted, shown as 100 and stored as
    // 100.
    actions({"edit1=100.4", "!accept"});
    vars_walls_dialog(&rec);
    EXPECT_EQ(tile("edit1"), "100");
    EXPECT_EQ(rec.resolution.value, 100);
}

TEST_F(VarsSub, PouchesWarnWhenSwitchedOn) {
    // Switching pouches off again raises nothing, so one alert is left in total. The warning does
    // not block the choice; the record ends at 0 because of the second action.
    actions({"toggle2=1", "toggle2=0", "!accept"});
    vars_walls_dialog(&rec);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0], "WARNING: Using Wall pouches greatly increases the size of your\n"
                           "drawing. It is recommended to do your work without pouches\n"
                           "and then turn them on only for presentation or plotting.");
    EXPECT_EQ(rec.wallpouche, 0);
}

TEST_F(VarsSub, WallsRadioRowIntoTheRecord) {
    struct Case {
        const char* press;
        int wallauto;
    };
    // The record is kept between the cases, so each press is a real change: 1 to 0, 0 to 2, and 2
    // back to 1.
    for (Case c : {Case{"!rb2", 0}, Case{"!rb3", 2}, Case{"!rb1", 1}}) {
        actions({c.press, "!accept"});
        vars_walls_dialog(&rec);
        EXPECT_EQ(rec.wallauto, c.wallauto) << c.press;
    }
}

TEST_F(VarsSub, MsgsShowsAndTakesTheRecord) {
    rec.verbose = 1;
    rec.multilvl_msg = 1;
    // The two toggles go opposite ways, cmdecho from 0 to 1 and verbose from 1 to 0, so a fixed
    // value written at OK would fail one of them. Multilvl_msg is shown but not pressed and has to
    // come back unchanged.
    actions({"[msgs]", "!toggle1", "!toggle2", "!accept"});
    vars_msgs_dialog(&rec);
    EXPECT_EQ(last().name, "msgs");
    EXPECT_EQ(tile("toggle5"), "1");
    EXPECT_EQ(tile("rrow1"), "rb1") << "the reserved row starts at -1";
    EXPECT_EQ(rec.cmdecho, 1);
    EXPECT_EQ(rec.verbose, 0);
    EXPECT_EQ(rec.multilvl_msg, 1);
    EXPECT_EQ(rec.msg_choice, -1);
    // The button number is the choice plus 2: -1 gives rb1, 0 gives rb2 and 1 gives rb3. OK with
    // no press must turn the button back into the same number.
    for (int choice : {0, 1}) {
        rec.msg_choice = choice;
        actions({"!accept"});
        vars_msgs_dialog(&rec);
        EXPECT_EQ(tile("rrow1"), choice == 0 ? "rb2" : "rb3");
        EXPECT_EQ(rec.msg_choice, choice) << "read back as shown";
    }
}

}  // namespace
