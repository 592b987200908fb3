// The import/export and new-style dialogs against the host's dialog engine, driven by scripted
// actions: exports and imports with their overwrite questions, purges, file deletions, the
// button states that follow the two lists, and new names.
#include "core/context.h"
#include "core/dialogs/dlg_session.h"
#include "core/dlg.h"
#include "core/owned.h"
#include "core/work_record.h"
#include "drawing/style_impexp.h"
#include "drawing/style_new.h"
#include "drawing/xtag.h"
#include "stylecmd_styles.h"

#include <gmock/gmock.h>
#include <optional>

namespace {

using namespace core_test;
using namespace stylecmd_test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The tests below fix what each key does: button1 selects all of list1, button2 clears that
// selection, button3 exports it and button4 purges it; button5 and button6 select and clear list2,
// button7 imports and button8 deletes files. enabled_buttons reads the keys in this order, so the
// expected rows depend on it.
const char* const buttons[] = {"button1", "button2", "button3", "button4",
                               "button5", "button6", "button7", "button8"};

// Gives each test a door-kind record in a work scope, the shipped dialog file copied under
// install, and the kind doubles. A test fills the drawing side with load and the folder side with
// disk, runs a script through run_dialog, then inspects the dialog that closed last.
struct StyleDlg : DlgSession {
    double_record rec;
    // Declared after rec, so that a scope still held at destruction ends before the record it was
    // built from.
    std::optional<work_scope> hang;  // the record hung while a test runs

    void SetUp() override {
        DlgSession::SetUp();
        // copy_file without options fails if the target already exists or its directory is
        // missing, so the base SetUp has to run first and leave DclsWin without a styles.dcl.
        stdfs::copy_file(stdfs::path(PLANX_SOURCE_DIR) / "support" / "dclswin" / "styles.dcl",
                         install / "DclsWin" / "styles.dcl");
        write_file(install / "planxwin.hlp", "help");
        // Extended data can only be attached under a registered application name, and the INSERT
        // made in the door block purge test carries some under this one.
        ASSERT_EQ(ads_regapp(xtag_default_app), RTNORM);
        style_state_clear(rec);
        use(STYLE_DOOR);
    }
    void TearDown() override {
        // Clearing ends by installing the doubles again, so remove_doubles has to come after it;
        // in the other order the doubles would stay in place for the next test.
        style_state_clear(rec);
        remove_doubles();  // the next test's program registers the tools' own
        hang.reset();
        DlgSession::TearDown();
    }
    // Switches the record to another kind. It may be called again within a test, as the wall purge
    // does after SetUp chose doors; folder() then points to the new kind's folder, which is
    // created if needed.
    void use(int code) {
        style_kind_init(code, rec.kind);
        // emplace ends the scope already held before it builds the new one, so two scopes are
        // never open together.
        hang.emplace(rec);
        stdfs::create_directories(folder());
    }
    stdfs::path folder() const { return install / "Styles" / rec.kind.folder; }
    // Writes a file in the doubles' format, keeping the spelling of the name, so "OAK" gives
    // OAK.dor. The extension is fixed, which ties this helper to the door kind.
    void disk(const std::string& name, const std::string& description) {
        write_file(folder() / (name + ".dor"), "DESCRIPTION=" + description + "\nSIZE=30\n");
    }
    // Reads the description back from a door file, or gives "(no file)" when the text has no
    // DESCRIPTION entry, which is also what the tests expect for a file that was not written.
    std::string disk_description(const std::string& name) {
        std::string text = read_file(folder() / (name + ".dor"));
        std::size_t at = text.find("DESCRIPTION=");
        if (at == std::string::npos) return "(no file)";
        // 12 is the length of "DESCRIPTION=". With "DESCRIPTION=disk pine" the tag starts at 0 and
        // the line ends at 21, so 21 - 0 - 12 = 9 characters are taken: "disk pine".
        return text.substr(at + 12, text.find('\n', at) - at - 12);
    }
    // The order of the pairs does not matter to the expectations, since the loaded list is kept
    // sorted by name.
    void load(const std::vector<std::pair<const char*, const char*>>& styles) {
        for (const auto& s : styles) add_loaded_style(rec, s.first, s.second, 30.0);
    }
    // Runs the dialog on the actions; the dialog closes with its Close button at the end.
    void run_dialog(std::vector<std::string> lines) {
        // The script starts with the name of the dialog it is for. Lines passed by a test may name
        // a question box in the same way when one is expected to open on top; the closing
        // "!accept" then goes to the outer dialog again.
        lines.insert(lines.begin(), "[style_imp_exp]");
        lines.push_back("!accept");
        actions(lines);
        style_imp_exp(rec);
        // A failed ASSERT leaves only this helper, not the calling test. The check also guards the
        // last() calls that follow it.
        ASSERT_NE(host::dcl::dcl_last_closed(), nullptr);
        ASSERT_EQ(last().name, "style_imp_exp");
    }
    // These helpers read the dialog after it has closed. The tile pointer is used unchecked, so a
    // key must exist in the dialog. For a list the value holds the selected positions, counted
    // from 0 and separated by blanks, as in "0 1".
    static std::string tile(const char* key) { return host::dcl::dcl_tile_value(last(), *last().tile(key)); }
    static std::vector<std::string> items(const char* key) { return last().tile(key)->list; }
    static std::vector<bool> enabled_buttons() {
        std::vector<bool> out;
        for (const char* b : buttons) out.push_back(last().tile(b)->enabled);
        return out;
    }
};

// Opens both dialogs straight from the shipped file, without the code that normally fills them, to
// show that the keys which the code and these tests rely on are there.
TEST_F(StyleDlg, ShippedDialogsOfferTheirTiles) {
    struct Case {
        const char* dialog;
        std::vector<const char*> keys;
    };
    const Case cases[] = {
        {"style_imp_exp", {"list1", "list2", "button1", "button2", "button3", "button4", "button5", "button6",
                           "button7", "button8", "accept", "help", "error"}},
        {"style_new", {"edit1", "accept", "cancel"}},
    };
    int id = 0;
    ASSERT_EQ(::dcl_load("styles.dcl", &id), 1) << host::dcl::dcl_last_load_error();
    for (const auto& c : cases) {
        ads_hdlg h = BAD_DIALOG;
        ASSERT_EQ(ads_new_dialog(c.dialog, id, NULLCB, &h), RTNORM) << c.dialog;
        // EXPECT rather than ASSERT, so that one run names every missing key.
        for (const char* k : c.keys) EXPECT_NE(host::dcl::dcl_dialog(h)->tile(k), nullptr) << c.dialog << " " << k;
        // Closes the open dialog before the next one is opened; the file is unloaded only after
        // the loop, since both dialogs come from it.
        ads_term_dialog();
    }
    ads_unload_dialog(id);
}

// Styles are loaded out of order and one file is spelled in capitals, so the lists show both
// sorting and lower-casing: OAK.dor appears as "oak". Nothing is selected at the start.
TEST_F(StyleDlg, OpensWithBothListsAndTheKindInTheTitle) {
    load({{"standard", "s"}, {"oak", "o"}});
    disk("pine", "p");
    disk("OAK", "o");
    run_dialog({});
    EXPECT_EQ(last().root().value, "Import/Export Door Styles");
    EXPECT_THAT(items("list1"), ElementsAre("oak", "standard"));
    EXPECT_THAT(items("list2"), ElementsAre("oak", "pine"));
    EXPECT_EQ(tile("list1"), "");
    EXPECT_EQ(tile("list2"), "");
    EXPECT_THAT(alerts(), IsEmpty());
}

// The buttons follow the two lists, which never both have a selection.
TEST_F(StyleDlg, ButtonsFollowTheSelections) {
    struct Case {
        bool styles;
        std::vector<std::string> lines;
        std::vector<bool> enabled;  // button1 .. button8
        const char* list1;
        const char* list2;
    };
    const bool Y = true, N = false;
    // button1 is on while list1 has entries and button5 while list2 has; buttons 2 to 4 need a
    // selection in list1, 6 to 8 one in list2. In the row "list1=0", "list2=1" the second pick
    // clears the first list, so 2 to 4 go off, 6 to 8 come on, and the values end as "" and "1".
    const Case cases[] = {
        {true, {}, {Y, N, N, N, Y, N, N, N}, "", ""},
        {false, {}, {N, N, N, N, Y, N, N, N}, "", ""},
        {true, {"list1=0"}, {Y, Y, Y, Y, Y, N, N, N}, "0", ""},
        {true, {"list1=0", "list2=1"}, {Y, N, N, N, Y, Y, Y, Y}, "", "1"},
        {true, {"list2=0", "list1=1"}, {Y, Y, Y, Y, Y, N, N, N}, "1", ""},
        {true, {"!button1"}, {Y, Y, Y, Y, Y, N, N, N}, "0 1", ""},
        {true, {"!button5"}, {Y, N, N, N, Y, Y, Y, Y}, "", "0 1"},
        {true, {"!button1", "!button2"}, {Y, N, N, N, Y, N, N, N}, "", ""},
        {true, {"list2=0 1", "!button6"}, {Y, N, N, N, Y, N, N, N}, "", ""},
        {true, {"!button5", "!button1"}, {Y, Y, Y, Y, Y, N, N, N}, "0 1", ""},
    };
    for (const Case& c : cases) {
        // The record outlives each case, so styles left from the row before would turn button1 on
        // in the row that expects an empty list1.
        rec.styles.clear();
        if (c.styles) load({{"oak", "o"}, {"standard", "s"}});
        disk("oak", "o");
        disk("pine", "p");
        run_dialog(c.lines);
        const std::string trace = c.lines.empty() ? "(none)" : c.lines.back();
        EXPECT_THAT(enabled_buttons(), ElementsAreArray(c.enabled)) << trace;
        EXPECT_EQ(tile("list1"), c.list1) << trace;
        EXPECT_EQ(tile("list2"), c.list2) << trace;
    }
}

// The question box answers with button1 for Yes, which overwrites, button2 for No, which skips the
// styles that have a file, and cancel, which stops the export.
TEST_F(StyleDlg, ExportAsksBeforeOverwriting) {
    struct Case {
        bool pine_on_disk;
        std::vector<std::string> answer;
        const char* message;
        const char* oak_file;
        const char* pine_file;
    };
    // After Cancel even oak has no file, although it has no conflict and sorts before pine: the
    // question is settled before anything is written. No message appears then either, while No
    // still counts the two styles that were written.
    const Case cases[] = {
        {false, {}, "3 style(s) exported.", "drawing oak", "drawing pine"},
        {true, {"[px_yes_no_canceld]", "!button2"}, "2 style(s) exported.", "drawing oak", "disk pine"},
        {true, {"[px_yes_no_canceld]", "!button1"}, "3 style(s) exported.", "drawing oak", "drawing pine"},
        {true, {"[px_yes_no_canceld]", "!cancel"}, "", "(no file)", "disk pine"},
        {true, {"[px_yes_no_canceld]", ""}, "", "(no file)", "disk pine"},  // Cancel is the default
    };
    for (const Case& c : cases) {
        rec.styles.clear();
        // Files exported by the case before would raise the question again, so each case starts
        // with an empty folder.
        stdfs::remove_all(folder());
        stdfs::create_directories(folder());
        load({{"oak", "drawing oak"}, {"pine", "drawing pine"}, {"standard", "drawing standard"}});
        if (c.pine_on_disk) disk("pine", "disk pine");
        std::vector<std::string> lines = {"!button1", "!button3"};
        lines.insert(lines.end(), c.answer.begin(), c.answer.end());
        run_dialog(lines);
        EXPECT_EQ(tile("error"), c.message) << c.message;
        EXPECT_EQ(disk_description("oak"), c.oak_file) << c.message;
        EXPECT_EQ(disk_description("pine"), c.pine_file) << c.message;
        // An empty message marks the cancelled cases. In the others the disk list must have been
        // refreshed with the new files while the dialog was open.
        if (*c.message) {
            EXPECT_THAT(items("list2"), ElementsAre("oak", "pine", "standard"));
        }
        EXPECT_THAT(alerts(), IsEmpty());
    }
}

// With the double refusing files, each style fails on its own alert and the loop goes on to the
// next; the count is still posted, as 0.
TEST_F(StyleDlg, FailedExportIsReportedPerStyle) {
    load({{"oak", "o"}, {"pine", "p"}});
    refuse_files = 1;
    run_dialog({"!button1", "!button3"});
    EXPECT_THAT(alerts(), ElementsAre("Could not export Door style \"oak\".", "Could not export Door style \"pine\"."));
    EXPECT_EQ(tile("error"), "0 style(s) exported.");
    EXPECT_THAT(items("list2"), IsEmpty());
}

// A name that came with a drawing is written under its lower-case file name; one that would name
// a file outside the folder is refused.
TEST_F(StyleDlg, ExportTakesOnlyNamesOfTheRule) {
    load({{"Oak", "drawing oak"}, {"..\\evil", "e"}});
    run_dialog({"!button1", "!button3"});
    EXPECT_THAT(alerts(), ElementsAre("Could not export Door style \"..\\evil\"."));
    EXPECT_EQ(tile("error"), "1 style(s) exported.");
    EXPECT_EQ(disk_description("oak"), "drawing oak");
    // Had the name been joined to the folder as it stands, the file would have landed one level
    // up, so that is where the test looks.
    EXPECT_FALSE(stdfs::exists(folder().parent_path() / "evil.dor"));
    EXPECT_THAT(items("list2"), ElementsAre("oak"));
}

// Both files are selected, but only oak is loaded already. No imports birch alone, Yes imports
// both, and Cancel imports neither, not even birch, which has no conflict.
TEST_F(StyleDlg, ImportAsksBeforeReplacing) {
    struct Case {
        std::vector<std::string> answer;
        const char* message;
        std::vector<std::string> names;
        const char* oak;
        // Expected changed mark of oak: replacing a loaded style sets it, leaving the style alone
        // does not.
        int oak_changed;
    };
    const Case cases[] = {
        {{"[px_yes_no_canceld]", "!button2"}, "1 style(s) imported.", {"birch", "oak", "standard"}, "drawing oak", 0},
        {{"[px_yes_no_canceld]", "!button1"}, "2 style(s) imported.", {"birch", "oak", "standard"}, "disk oak", 1},
        {{"[px_yes_no_canceld]", "!cancel"}, "", {"oak", "standard"}, "drawing oak", 0},
    };
    for (const Case& c : cases) {
        rec.styles.clear();
        load({{"oak", "drawing oak"}, {"standard", "drawing standard"}});
        disk("oak", "disk oak");
        disk("birch", "disk birch");
        std::vector<std::string> lines = {"!button5", "!button7"};
        lines.insert(lines.end(), c.answer.begin(), c.answer.end());
        run_dialog(lines);
        EXPECT_EQ(tile("error"), c.message);
        EXPECT_EQ(loaded_names(rec), c.names) << c.message;
        EXPECT_EQ(items("list1"), c.names) << c.message;
        EXPECT_EQ(loaded_description(rec, "oak"), c.oak) << c.message;
        EXPECT_EQ(rec.styles.find("oak")->changed, c.oak_changed) << c.message;
        // birch is absent after Cancel. Where it was imported it is a new style, and that does not
        // count as a change.
        if (rec.styles.find("birch")) {
            EXPECT_EQ(loaded_description(rec, "birch"), "disk birch");
            EXPECT_EQ(rec.styles.find("birch")->changed, 0);
        }
    }
}

// bad.dor has no description, so the double refuses it. It sorts before birch, which shows that
// one failure does not end the import. No question comes up because no loaded style shares a name
// with a file.
TEST_F(StyleDlg, ImportWithoutQuestionAndAFileThatCannotBeRead) {
    disk("birch", "disk birch");
    write_file(folder() / "bad.dor", "SIZE=1\n");
    run_dialog({"!button5", "!button7"});
    EXPECT_THAT(alerts(), ElementsAre("Could not import Door style \"bad\"."));
    EXPECT_EQ(tile("error"), "1 style(s) imported.");
    EXPECT_THAT(loaded_names(rec), ElementsAre("birch"));
    // The loaded list was empty at the start, so this button can only be on because the import
    // updated the button states.
    EXPECT_TRUE(last().tile("button1")->enabled);
}

// Purging removes the unused styles from the loaded list only; the tool saves it afterwards.
TEST_F(StyleDlg, PurgeKeepsStylesStillInUse) {
    use(STYLE_WALL);
    // For walls the doubles answer from this list which styles are in use, so no entities have to
    // be drawn.
    styles_in_use() = {"brick"};
    struct Case {
        std::vector<std::string> answer;
        std::vector<std::string> names;
        std::vector<std::string> alerts;
    };
    const Case cases[] = {
        {{"[px_yes_nod]", "!button1"}, {"brick"}, {"Style \"brick\" is still referenced and cannot be purged."}},
        {{"[px_yes_nod]", "!button2"}, {"brick", "standard", "stud"}, {}},
        {{"[px_yes_nod]", ""}, {"brick", "standard", "stud"}, {}},  // No is the default
    };
    for (const Case& c : cases) {
        rec.styles.clear();
        // Each case compares the complete list of alerts, so those of the case before must not
        // remain.
        host::transcript().clear();
        load({{"brick", "b"}, {"stud", "s"}, {"standard", "x"}});
        std::vector<std::string> lines = {"!button1", "!button4"};
        lines.insert(lines.end(), c.answer.begin(), c.answer.end());
        run_dialog(lines);
        EXPECT_EQ(loaded_names(rec), c.names);
        EXPECT_EQ(items("list1"), c.names);
        EXPECT_EQ(alerts(), c.alerts);
        EXPECT_EQ(tile("error"), "");
    }
}

// A door style whose generated block is inserted stays; one without blocks goes, "standard" too.
TEST_F(StyleDlg, PurgeLooksForTheInsertsOfDoorBlocks) {
    // Builds the smallest drawing that has a door block in use: a definition of one line, then an
    // insert of it. The entries must be made in this order, since the insert needs the finished
    // definition.
    ads_point o = {0, 0, 0}, x = {1, 0, 0};
    const rb_ptr parts[] = {
        rb_ptr(ads_buildlist(RTDXF0, "BLOCK", 2, "DOORBLK", 70, 0, 10, o, 0)),
        rb_ptr(ads_buildlist(RTDXF0, "LINE", 10, o, 11, x, 0)),
        rb_ptr(ads_buildlist(RTDXF0, "ENDBLK", 0)),
        rb_ptr(ads_buildlist(RTDXF0, "INSERT", 2, "DOORBLK", 10, o, -3, 1001, xtag_default_app, 1070, 12000, 1000, "DOOR", 0)),
    };
    for (const rb_ptr& rb : parts) {
        const int rc = ads_entmake(rb.get());
        // Closing a block definition with ENDBLK reports success as RTKWORD, the other entities as
        // RTNORM.
        EXPECT_TRUE(rc == RTNORM || rc == RTKWORD);
    }
    load({{"oak", "o"}, {"pine", "p"}, {"standard", "s"}});
    // Links the style to the inserted block. pine and standard list no blocks, so nothing holds
    // them and the purge takes both.
    rec.styles.find("oak")->blocks.push_back(style_block{.name = "DOORBLK"});
    run_dialog({"!button1", "!button4", "[px_yes_nod]", "!button1"});
    EXPECT_THAT(loaded_names(rec), ElementsAre("oak"));
    EXPECT_THAT(alerts(), ElementsAre("Style \"oak\" is still referenced and cannot be purged."));
}

// The files sort as oak, pine, so "list2=1" picks pine. Afterwards the selection is gone and
// buttons 6 to 8 are off, while the loaded oak is untouched. The second run answers No and keeps
// the file.
TEST_F(StyleDlg, DeleteRemovesTheSelectedFiles) {
    disk("oak", "o");
    disk("pine", "p");
    load({{"oak", "o"}});
    run_dialog({"list2=1", "!button8", "[px_yes_nod]", "!button1"});
    EXPECT_FALSE(stdfs::exists(folder() / "pine.dor"));
    EXPECT_TRUE(stdfs::exists(folder() / "oak.dor"));
    EXPECT_THAT(items("list2"), ElementsAre("oak"));
    EXPECT_THAT(enabled_buttons(), ElementsAre(true, false, false, false, true, false, false, false));
    EXPECT_THAT(loaded_names(rec), ElementsAre("oak"));

    run_dialog({"!button5", "!button8", "[px_yes_nod]", "!button2"});
    EXPECT_TRUE(stdfs::exists(folder() / "oak.dor"));
}

// The "!accept" added by run_dialog still closes the dialog, so asking for help leaves it open.
TEST_F(StyleDlg, HelpOpensTheTopic) {
    run_dialog({"!help"});
    ASSERT_FALSE(host::screen().help_calls.empty());
    EXPECT_EQ(host::screen().help_calls.back().topic, "STYLESImportExport");
}

TEST_F(StyleDlg, MissingFolderOpensNoDialog) {
    // run_dialog cannot be used here, because it asserts that a dialog was closed, and this test
    // expects that none ever opened.
    stdfs::remove_all(folder());
    actions({"!accept"});
    style_imp_exp(rec);
    EXPECT_EQ(host::dcl::dcl_last_closed(), nullptr);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_THAT(alerts()[0], HasSubstr("\"STYLES\\DOOR\" was not found"));
}

TEST_F(StyleDlg, NewStyleNames) {
    struct Case {
        std::vector<std::string> lines;
        int result;
        const char* name;
        std::vector<std::string> alerts;
    };
    // Names are lower-cased before they are checked and returned, so "Oak" gives "oak", and
    // "Birch" is refused as "birch" against the loaded "Birch". "toolong12" has 9 characters, one
    // over the limit, and "a-b" has a character outside the rule. A refusal leaves the dialog
    // open, which is why those scripts need another entry or "^C".
    const Case cases[] = {
        {{"edit1=Oak", "!accept"}, 1, "oak", {}},
        {{"edit1=pine", ""}, 1, "pine", {}},
        {{"edit1=Birch", "!accept", "^C"}, 0, "keep", {"The name \"birch\" is already in use."}},
        {{"edit1=", "!accept", "^C"}, 0, "keep", {"No name has been specified."}},
        {{"edit1=toolong12", "!accept", "edit1=a-b", "!accept", "edit1=ab", "!accept"},
         1,
         "ab",
         {"Style names cannot exceed 8 characters and can\nconsist only of letters, numbers, and '_'.",
          "Style names cannot exceed 8 characters and can\nconsist only of letters, numbers, and '_'."}},
        {{"edit1=cedar", "!cancel"}, 0, "keep", {}},
    };
    load({{"Birch", "b"}});
    for (const Case& c : cases) {
        host::transcript().clear();
        std::vector<std::string> lines = c.lines;
        lines.insert(lines.begin(), "[style_new]");
        actions(lines);
        // The start value shows that name is written only when the result is 1.
        std::string name = "keep";
        EXPECT_EQ(style_new(rec.styles, name), c.result) << c.lines[0];
        EXPECT_EQ(name, c.name) << c.lines[0];
        EXPECT_EQ(alerts(), c.alerts) << c.lines[0];
        EXPECT_EQ(last().focus, "edit1") << c.lines[0];
    }
}

// Without its dialog file the function gives one alert, returns 0 like a cancelled dialog and
// leaves the name alone.
TEST_F(StyleDlg, NewStyleWithoutItsDialogFile) {
    stdfs::remove(install / "DclsWin" / "styles.dcl");
    std::string name = "keep";
    EXPECT_EQ(style_new(rec.styles, name), 0);
    EXPECT_EQ(name, "keep");
    EXPECT_EQ(alerts().size(), 1u);
}

}  // namespace
