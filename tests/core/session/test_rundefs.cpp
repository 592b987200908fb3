// Running-defaults files: the registry, the read and write paths with their temporary copies,
// and SAVEDEFS copying chosen copies over the shipped files.
#include "core/rundefs.h"
#include "core/context.h"
#include "core/settings.h"
#include "core/paths.h"
#include "core/dialogs/dlg_session.h"

#include <gmock/gmock.h>

using namespace core_test;
using ::testing::HasSubstr;

namespace {

// The registry is a global shared by the read, write and save calls, so each test fills it afresh
// and releases it before the session goes down. A test usually puts a shipped file in place, lets
// the door tool write its copy, and then checks which of the two files was read or changed.
struct RunDefs : DlgSession {
    void SetUp() override {
        DlgSession::SetUp();
        dfl_registry_init(dfl_registry);
    }
    void TearDown() override {
        dfl_registry.reset();
        DlgSession::TearDown();
    }
    // The door tool's first save of its values.
    std::string door_tool_writes(const std::string& text) {
        std::string path;
        // The function returns a string, so a failure here can only be an EXPECT; ASSERT needs a
        // void function.
        EXPECT_EQ(dfl_write_path(5003, path), 1);
        // The stream closes when the function returns, so the text is on disk before the caller
        // reads the file.
        std::ofstream out = planx::fs::open_out(path, true);
        out << text;
        return path;
    }
    stdfs::path shipped(const char* name) const { return install / "Defaults" / name; }
};

TEST_F(RunDefs, Registry) {
    EXPECT_EQ(nlist_count(dfl_registry.get()), 17);
    EXPECT_EQ(dfl_registry->INDEX, 5016) << "each node in front";
    nlist* door = nlist_find_index(dfl_registry.get(), 5003);
    ASSERT_NE(door, nullptr);
    EXPECT_STREQ(door->STR3, "dooradd.dfl");
    EXPECT_EQ(door->STR2, nullptr);
    struct Case {
        int toggle, id;
    };
    // Toggle numbers do not follow the order of the ids: toggle 2 is 5003, but toggle 11 is 5000.
    // Numbers outside the dialog's range, here 0 and 17, give 0.
    for (Case c : {Case{1, 5007}, Case{2, 5003}, Case{11, 5000}, Case{16, 5010}, Case{17, 0}, Case{0, 0}})
        EXPECT_EQ(dfl_toggle_id(c.toggle), c.id) << c.toggle;
}

TEST_F(RunDefs, UnknownIds) {
    std::string path;
    // The ids 4999 and 5017 lie just outside those registered. Even on failure the read call
    // leaves a usable text in path.
    EXPECT_EQ(dfl_read_path(4999, path), 0);
    EXPECT_EQ(path, "nrv_xxxx.tmp");
    EXPECT_EQ(dfl_write_path(5017, path), 0);
}

TEST_F(RunDefs, ShippedFileUntilTheFirstWriteThenTheCopy) {
    std::string path;
    // With neither a copy nor a shipped file the result is 0 and the user is alerted, but path
    // still names the place in the defaults directory where the file belongs.
    EXPECT_EQ(dfl_read_path(5003, path), 0) << "missing in defaults";
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_THAT(alerts()[0], HasSubstr("\nIt will be recreated from defaults."));
    EXPECT_EQ(path, dos(install / "Defaults") + "\\DOORADD.DFL");

    write_file(shipped("dooradd.dfl"), "shipped\n");
    EXPECT_EQ(dfl_read_path(5003, path), 1);
    // The comparison ignores case here, because the path of a file that was found may be spelled
    // differently from the upper-case form.
    EXPECT_EQ(upper(path), dos(install / "Defaults") + "\\DOORADD.DFL");

    std::string copy = door_tool_writes("first use\n");
    // Searching backwards from position 0 can match only at the start, so this tests that the
    // copy's path begins with the temporary directory and the "_NRV" prefix.
    EXPECT_EQ(copy.rfind(dos(install / "Tmp") + "\\_NRV", 0), 0u) << copy;
    std::string again;
    dfl_write_path(5003, again);
    EXPECT_EQ(again, copy) << "one copy for the whole load";
    EXPECT_EQ(dfl_read_path(5003, path), 1);
    EXPECT_EQ(path, copy);
    EXPECT_EQ(read_file(shipped("dooradd.dfl")), "shipped\n") << "the shipped file is never written";

    // The file is removed without telling the registry, which still knows the copy's path. Reading
    // has to check that the file exists before choosing it.
    planx::fs::remove_file(copy);
    EXPECT_EQ(dfl_read_path(5003, path), 1) << "a deleted copy falls back to defaults";
    EXPECT_EQ(upper(path), dos(install / "Defaults") + "\\DOORADD.DFL");
}

TEST_F(RunDefs, SaveCopy) {
    stdfs::create_directories(root / "Out");
    // Without a copy there is nothing to save, and the shipped file must not be used in its place.
    dfl_save_copy(5003, dos(root / "Out"));
    EXPECT_FALSE(stdfs::exists(root / "Out" / "dooradd.dfl")) << "no copy yet";
    door_tool_writes("values\n");
    dfl_save_copy(5003, dos(root / "Out"));
    // The saved file takes the registered name "dooradd.dfl", not the name of the temporary copy.
    EXPECT_EQ(read_file(root / "Out" / "dooradd.dfl"), "values\n");
}

TEST_F(RunDefs, SaveDefsCopiesTheChosenCopies) {
    write_file(shipped("dooradd.dfl"), "shipped door\n");
    write_file(shipped("walladd.dfl"), "shipped wall\n");
    door_tool_writes("door values\n");
    // The answers are queued before the command runs. Toggle 2 stands for id 5003, the door file;
    // button1 in the question box is the yes that lets the copying start.
    actions({"[running_defs]", "toggle2=1", "toggle4=1", "!accept", "[px_yesd_no]", "!button1"});
    cmd_savedefs();
    EXPECT_EQ(last().name, "running_defs");
    EXPECT_EQ(last().status, 1);
    EXPECT_EQ(read_file(shipped("dooradd.dfl")), "door values\n");
    EXPECT_EQ(read_file(shipped("walladd.dfl")), "shipped wall\n") << "the wall tool wrote no copy";
}

TEST_F(RunDefs, SaveDefsNeedsAToggleAndAYes) {
    write_file(shipped("dooradd.dfl"), "shipped door\n");
    door_tool_writes("door values\n");
    // No keeps the dialog open; the toggle starts off when it opens again.
    actions({"toggle2=1", "!accept", "[px_yesd_no]", "!button2", "[running_defs]", "^C"});
    cmd_savedefs();
    EXPECT_EQ(last().name, "running_defs");
    EXPECT_EQ(last().status, 0);
    EXPECT_EQ(read_file(shipped("dooradd.dfl")), "shipped door\n");

    // The second run accepts and confirms without setting a toggle. The choice from the first run
    // must not carry over, so the shipped file stays as it is although a copy exists.
    actions({"!accept", "!button1"});
    cmd_savedefs();
    EXPECT_EQ(last().status, 1);
    EXPECT_EQ(read_file(shipped("dooradd.dfl")), "shipped door\n") << "toggle2 was off";
}

TEST_F(RunDefs, AQuestionBoxThatCannotBeShownCopiesNothing) {
    write_file(shipped("dooradd.dfl"), "shipped door\n");
    door_tool_writes("door values\n");
    // Without its dialog file the question cannot be asked, and that must not count as a yes. The
    // dialog is still there afterwards, so the cancel ends it with status 0.
    stdfs::remove(install / "DclsWin" / "alert.dcl");
    actions({"toggle2=1", "!accept", "^C"});
    cmd_savedefs();
    EXPECT_EQ(last().status, 0);
    EXPECT_EQ(read_file(shipped("dooradd.dfl")), "shipped door\n");
}

TEST_F(RunDefs, SaveDefsHelp) {
    // Help does not end the dialog, so a cancel has to follow.
    actions({"!help", "^C"});
    cmd_savedefs();
    EXPECT_EQ(last().name, "running_defs");
}

// The command's context: no UNDO group and no multilevel status, closed on every way out.
TEST_F(RunDefs, SaveDefsOpensAndClosesTheCommandContext) {
    struct Case {
        const char* what;
        bool dialog_file;
        std::vector<std::string> actions;
    } cases[] = {
        {"OK", true, {"[running_defs]", "!accept", "!button1"}},
        {"cancel", true, {"[running_defs]", "^C"}},
        {"no dialog file", false, {}},
    };
    // The last case deletes the dialog file and nothing puts it back, so it must stay behind the
    // two that need it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.dialog_file) stdfs::remove(install / "DclsWin" / "vars.dcl");
        // Both settings are switched on before the command starts; with them off, the missing
        // messages below would prove nothing.
        planx::settings().spy = 1;
        planx::settings().multilvl_msg = 1;
        clear_output();
        actions(c.actions);
        cmd_savedefs();
        EXPECT_THAT(out(), ::testing::StartsWith("\nSPY: Entry -->"));
        EXPECT_THAT(out(), ::testing::Not(HasSubstr("UNDO-GROUP")));
        EXPECT_THAT(out(), ::testing::Not(HasSubstr("Multilevel status")));
        EXPECT_THAT(out(), ::testing::EndsWith("\nSPY: <-- Exit"));
        // Whatever way the command ends, cmd_flags must be back at -1, or the next command would
        // start with this one's state.
        EXPECT_EQ(cmd_flags, -1);
    }
}

TEST_F(RunDefs, TheCommandRunsInTheProgram) {
    // The command is started by its name, not by a direct call, so this also covers its
    // registration. The remaining entries answer the dialogs.
    run({"NRV_PLANX_SAVEDEFS", "[running_defs]", "!accept", "!button1"});
    EXPECT_THAT(out(), ::testing::Not(HasSubstr("not available")));
    EXPECT_EQ(last().name, "running_defs");
    EXPECT_EQ(last().status, 1);
}

}  // namespace
