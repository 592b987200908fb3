/*
 * Runs the test application on scripted lines and checks the conversation between host and
 * program. A run starts with RQXLOAD, typed session commands add their own requests, and the end
 * of the input, a command or an exit finishes it; the outcome is read from request_log(), the
 * RunResult, the transcript and the drawing path. Hooks for saving and opening stand in for files
 * in many tests and must be set after the host is reset and before run(). The order of requests
 * matters most, since the program has to answer about the old drawing before it is written or
 * replaced.
 */
#include "test_link_fixture.h"

#include "host/session/link_lisp.h"

#include <cstdio>

using namespace planx::host;
using namespace planx::host::testing;

namespace {

// Reduces the log to its request codes, so that a test can compare a run's whole sequence at once
// and a surplus or misplaced request fails it.
std::vector<int> requests() {
    std::vector<int> codes;
    for (const auto& r : request_log()) codes.push_back(r.request);
    return codes;
}

}  // namespace

TEST_F(SessionTest, LoadsThenEndsWhenTheInputRunsOut) {
    RunResult r = run({"TA_HELLO"});
    EXPECT_EQ(r.how, RunEnd::EndOfInput);
    // Running TA_HELLO leaves no entry of its own: the log holds the host's requests about loading
    // and the drawing, not function calls.
    EXPECT_EQ(requests(), (std::vector<int>{RQXLOAD, RQEND}));
    EXPECT_EQ(request_log()[0].answer, RSRSLT);
    EXPECT_EQ(testapp_log().loads, 1);
    EXPECT_EQ(testapp_log().ends, 1);
    EXPECT_EQ(program_path(), "/opt/PLANX/PLANXWIN.EXE");
    EXPECT_EQ(out(), "Test application loaded.\nCommand: TA_HELLO\nHello from the test application.\n");
}

TEST_F(SessionTest, SessionCommandsSendTheHostsRequests) {
    // A "_." prefix and lower case make no difference to SAVE. NEW makes the program quit the old
    // drawing and load again for the new one. After UNLOAD there is no program left to receive
    // RQEND, so the list stops at RQXUNLD although the input still runs out.
    struct Case {
        std::vector<std::string> lines;
        std::vector<int> expected;
        RunEnd how;
    } cases[] = {
        {{"SAVE"}, {RQXLOAD, RQSAVE, RQEND}, RunEnd::EndOfInput},
        {{"_.save"}, {RQXLOAD, RQSAVE, RQEND}, RunEnd::EndOfInput},
        {{"SAVEAS b.dxf"}, {RQXLOAD, RQSAVE, RQEND}, RunEnd::EndOfInput},
        {{"END", "TA_HELLO"}, {RQXLOAD, RQEND}, RunEnd::End},
        {{"QUIT", "TA_HELLO"}, {RQXLOAD, RQQUIT}, RunEnd::Quit},
        {{"NEW"}, {RQXLOAD, RQQUIT, RQXLOAD, RQEND}, RunEnd::EndOfInput},
        {{"UNLOAD", "TA_HELLO"}, {RQXLOAD, RQXUNLD}, RunEnd::EndOfInput},
    };
    for (const auto& c : cases) {
        fresh();
        set_drawing_path("a.dxf");
        // Reports success without writing a file, so that SAVE, SAVEAS and END can run with a path
        // that does not exist.
        session_hooks().save_drawing = [](planx::db::Drawing&, const std::string&, std::string&) {
            return true;
        };
        RunResult r = run(c.lines);
        EXPECT_EQ(requests(), c.expected) << c.lines[0];
        EXPECT_EQ(r.how, c.how) << c.lines[0];
    }
}

TEST_F(SessionTest, SaveSetsTheNamesTheProgramReads) {
    std::vector<std::string> written;
    session_hooks().save_drawing = [&](planx::db::Drawing&, const std::string& path, std::string&) {
        written.push_back(path);
        return true;
    };
    set_drawing_path("old.dxf");
    run({"SAVEAS new.dxf"});
    // These variables still hold the names of the last save after the run: savename is the target,
    // savefile the file the drawing had before, while drawing_path() has already moved on to the
    // target.
    EXPECT_EQ(var_string("cmdnames"), "SAVEAS");
    EXPECT_EQ(var_string("savename"), "new.dxf");
    EXPECT_EQ(var_string("savefile"), "old.dxf");
    EXPECT_EQ(written, (std::vector<std::string>{"new.dxf"}));
    EXPECT_EQ(drawing_path(), "new.dxf");
    EXPECT_NE(out().find("Test application saving to new.dxf."), std::string::npos);
}

// DWGNAME and DWGPREFIX name the drawing's file; a save under a new name changes them only once
// the file is written, so that the program's save request still sees the old name.
TEST_F(SessionTest, DrawingNameFollowsTheDrawingsFile) {
    // For the first case DWGNAME is still "old.dxf" while the hook writes, then becomes "new.dxf"
    // with prefix "out/". The prefix keeps its closing separator, forward or backward slash, and
    // is empty when the path has no folder.
    struct Case {
        std::string start;
        std::string line;
        std::string name_while_saving;  // empty: nothing is written
        std::string name, prefix;
    };
    const Case cases[] = {
        {"plans/old.dxf", "SAVEAS out/new.dxf", "old.dxf", "new.dxf", "out/"},
        {"a.dxf", "SAVE", "a.dxf", "a.dxf", ""},
        {"a.dxf", "OPEN sub\\plan.dxf", "", "plan.dxf", "sub\\"},
        {"a.dxf", "NEW", "", "UNNAMED", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A full TearDown and SetUp also clears the test application's log, which fresh() alone
        // leaves as it was.
        TearDown();
        SetUp();
        std::string seen;
        session_hooks().save_drawing = [&](planx::db::Drawing&, const std::string&, std::string&) {
            // Read inside the write itself, the last moment at which the old name must still be in
            // place.
            if (seen.empty()) seen = var_string("dwgname");
            return true;
        };
        session_hooks().open_drawing = [](const std::string&, std::string&) {
            return planx::db::Drawing::new_drawing();
        };
        set_drawing_path(c.start);
        run({c.line});
        EXPECT_EQ(seen, c.name_while_saving);
        EXPECT_EQ(var_string("dwgname"), c.name);
        EXPECT_EQ(var_string("dwgprefix"), c.prefix);
    }
}

TEST_F(SessionTest, EndWritesTheDrawingAfterTheProgramAnswered) {
    std::vector<std::string> events;
    session_hooks().save_drawing = [&](planx::db::Drawing&, const std::string& path, std::string&) {
        // Puts the number of RQEND answers so far into the event. Writing before the program
        // answered would give "after 0 end" and fail the comparison.
        events.push_back("write " + path + " after " + std::to_string(testapp_log().ends) + " end");
        return true;
    };
    set_drawing_path("a.dxf");
    run({"END"});
    EXPECT_EQ(events, (std::vector<std::string>{"write a.dxf after 1 end"}));
}

TEST_F(SessionTest, AFailedSaveIsReported) {
    set_drawing_path("no-such-folder/a.dxf");
    run({"SAVE"});
    // The text after the colon, the reason for the failure, is left out of the comparison.
    EXPECT_NE(out().find("Cannot save the drawing to \"no-such-folder/a.dxf\": "), std::string::npos);
}

TEST_F(SessionTest, OpenOfAnUnreadableDrawingSendsNothing) {
    run({"OPEN missing.dxf"});
    // No RQQUIT appears, so the file has to be read successfully before the program is told to
    // leave the current drawing; otherwise a mistyped name would cost the user the open drawing.
    EXPECT_EQ(requests(), (std::vector<int>{RQXLOAD, RQEND}));
    EXPECT_NE(out().find("Cannot open drawing \"missing.dxf\""), std::string::npos);
}

TEST_F(SessionTest, OpenReplacesTheDrawingAndLoadsAgain) {
    session_hooks().open_drawing = [](const std::string&, std::string&) { return planx::db::Drawing::new_drawing(); };
    // Kept for its address alone. OPEN replaces the drawing, so this pointer must not be
    // dereferenced after the run.
    planx::db::Drawing* before = &drawing();
    run({"OPEN other.dxf"});
    EXPECT_EQ(requests(), (std::vector<int>{RQXLOAD, RQQUIT, RQXLOAD, RQEND}));
    EXPECT_NE(&drawing(), before);
    EXPECT_EQ(drawing_path(), "other.dxf");
    EXPECT_EQ(testapp_log().loads, 2);
}

TEST_F(SessionTest, AfterUnloadTheApplicationsCommandsAreUnknown) {
    RunResult r = run({"UNLOAD", "TA_HELLO"});
    EXPECT_TRUE(r.unloaded);
    // UNLOAD empties the registry, whereas a run that simply ends leaves its names there, as
    // RegistrationKnowsEveryNameByItsCode relies on.
    EXPECT_TRUE(link::function_names().empty());
    EXPECT_NE(out().find("Test application has been unloaded ... "), std::string::npos);
    EXPECT_NE(out().find("Unknown command \"TA_HELLO\".  Press F1 for help."), std::string::npos);
}

TEST_F(SessionTest, RegistrationKnowsEveryNameByItsCode) {
    run({});
    auto names = link::function_names();
    ASSERT_EQ(names.size(), 16u);
    EXPECT_EQ(names.front(), "C:TA_HELLO");
    // The lookup ignores case. A name that is not defined gives an empty result rather than a
    // special code, so callers must test it before using the code.
    EXPECT_EQ(link::find_function("ta_add"), 2);
    EXPECT_FALSE(link::find_function("TA_NOPE"));
}

TEST_F(SessionTest, RefusedDefinitionOrRegistrationFailsTheLoad) {
    struct Case {
        bool defun;
        const char* message;
    } cases[] = {{true, "U_ERROR: Could not define function \"TA_ECHO\" ..."},
                 {false, "U_ERROR: Could not register function \"TA_ECHO\" ..."}};
    for (const auto& c : cases) {
        fresh();
        // fresh() does not touch this log, so without the reset the second case would add to the
        // registered count of the first.
        testapp_log() = TestAppLog{};
        // The position counts from zero: entries 0 to 2 go through, which makes registered 3, and
        // the refusal hits the fourth entry, TA_ECHO.
        if (c.defun) link::refuse_defun_at(3);
        else link::refuse_regfunc_at(3);
        run({});
        EXPECT_EQ(request_log()[0].answer, RSERR);
        EXPECT_EQ(testapp_log().registered, 3) << "entries before the refusal stay";
        EXPECT_NE(out().find(c.message), std::string::npos) << out();
    }
}

TEST_F(SessionTest, ABrokenLinkEndsTheProgramWithItsStatus) {
    break_link(-1);
    ::testing::internal::CaptureStdout();
    // The program prints its complaint to standard output, not to the transcript, so the capture
    // must already be on when the run starts. It gives up before any request reaches it, hence the
    // empty log.
    RunResult r = run({"TA_HELLO"});
    std::string stdout_text = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.how, RunEnd::Exit);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(stdout_text, "\nTESTAPP: Bad status from ads_link() = -1\n");
    EXPECT_TRUE(request_log().empty());
}

TEST_F(SessionTest, AdsExitUnwindsWithItsStatus) {
    RunResult r = run({"TA_EXIT", "TA_HELLO"});
    EXPECT_EQ(r.how, RunEnd::Exit);
    EXPECT_EQ(r.status, 3);
    // TA_HELLO is still waiting in the script when the exit comes and must not be run.
    EXPECT_EQ(out().find("Hello"), std::string::npos);
    EXPECT_EQ(link::dispatch_depth(), 0);
}

TEST_F(SessionTest, AdsExitFromAFunctionLispCallsUnwindsToo) {
    // Replaces fake_lisp with the evaluator that really serves the command line. The exit has to
    // pass through it without being turned into a LISP error, which the check for "error" in the
    // transcript covers.
    session_hooks().eval_lisp = eval_lisp_line;  // the command line's own LISP
    RunResult r = run({"(c:ta_exit)", "TA_HELLO"});
    EXPECT_EQ(r.how, RunEnd::Exit);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(out().find("Hello"), std::string::npos) << out();
    EXPECT_EQ(out().find("error"), std::string::npos) << out();
    EXPECT_EQ(link::dispatch_depth(), 0);
}

TEST_F(SessionTest, LinkOutsideARunIsRefused) {
    EXPECT_LT(ads_link(RSRSLT), 0);
}

TEST_F(SessionTest, FailingAllocationsMakeTheReturnCallsFail) {
    run({});
    // The argument is the number of allocations that still succeed: with 0 the first one fails,
    // with 1 the second.
    planx::db::fail_allocations_after(0);
    EXPECT_EQ(link::rb_new(RTSHORT), nullptr);
    EXPECT_EQ(link::rb_string("x"), nullptr);
    planx::db::fail_allocations_after(1);
    resbuf* one = link::rb_new(RTSHORT);
    EXPECT_NE(one, nullptr);
    EXPECT_EQ(link::rb_new(RTSHORT), nullptr);
    link::rb_free(one);
    // Ends the failing mode, so that teardown and the tests that follow can allocate again.
    planx::db::fail_allocations_after(-1);
}

TEST_F(SessionTest, EveryPromptCancelsOnceTheInputHasRunOut) {
    // The loop command asks for points until it gets no point: the end of input stops it.
    RunResult r = run({"TA_LOOP", "1,1", "2,2"});
    EXPECT_EQ(r.how, RunEnd::EndOfInput);
    // Two answers give two points; the third prompt finds no input and cancels, which ends the
    // loop. If it returned anything else, the loop would not stop.
    EXPECT_NE(out().find("Next point: *Cancel*\n2 points."), std::string::npos) << out();
}

TEST_F(SessionTest, SessionCommandsAskForAMissingPath) {
    // SAVE asks for a path when the drawing has none, SAVEAS when the line gives none. ^C at that
    // prompt writes nothing and keeps the old path. NEW with a name takes it over without writing,
    // and NEW alone leaves the path empty.
    struct Case {
        std::string start_path;
        std::vector<std::string> lines;
        std::vector<std::string> written;
        std::string path_after;
    } cases[] = {
        {"", {"SAVE", "first.dxf"}, {"first.dxf"}, "first.dxf"},
        {"a.dxf", {"SAVE"}, {"a.dxf"}, "a.dxf"},
        {"a.dxf", {"SAVEAS", "b.dxf"}, {"b.dxf"}, "b.dxf"},
        {"a.dxf", {"SAVEAS", "^C"}, {}, "a.dxf"},
        {"a.dxf", {"NEW c.dxf"}, {}, "c.dxf"},
        {"a.dxf", {"NEW"}, {}, ""},
    };
    for (const auto& c : cases) {
        fresh();
        std::vector<std::string> written;
        session_hooks().save_drawing = [&](planx::db::Drawing&, const std::string& path, std::string&) {
            written.push_back(path);
            return true;
        };
        set_drawing_path(c.start_path);
        run(c.lines);
        EXPECT_EQ(written, c.written) << c.lines[0];
        EXPECT_EQ(drawing_path(), c.path_after) << c.lines[0];
    }
}

TEST_F(SessionTest, WordsAfterACommandAnswerItsFirstPrompts) {
    // The two words after the command answer the first two prompts, the next line answers the
    // third, and the empty line ends the loop, so the count is 3.
    run({"TA_LOOP 1,1 2,2", "3,3", ""});
    EXPECT_NE(out().find("Next point: 1,1\nNext point: 2,2\nNext point: 3,3\nNext point: \n3 points."),
              std::string::npos)
        << out();
}

// OPEN and NEW ask what becomes of unsaved changes before the drawing is replaced; the drawing
// goes only when it was saved or its changes were dropped.
TEST_F(SessionTest, UnsavedChangesAreAskedAboutBeforeTheDrawingIsReplaced) {
    const std::vector<int> replaced = {RQXLOAD, RQQUIT, RQXLOAD, RQEND};
    // RQSAVE comes before RQQUIT: the old drawing must be saved while the program still has it.
    const std::vector<int> saved_then_replaced = {RQXLOAD, RQSAVE, RQQUIT, RQXLOAD, RQEND};
    const std::vector<int> kept = {RQXLOAD, RQEND};
    // With write_works false the path is still recorded and RQSAVE still sent, but no RQQUIT
    // follows, so the drawing stays. The unnamed case ends with an empty path because NEW replaces
    // the drawing that was just saved as first.dxf.
    struct Case {
        const char* what;
        std::string start_path;
        bool changed;
        std::vector<std::string> lines;
        bool write_works;
        std::vector<std::string> written;
        std::vector<int> requests;
        std::string path_after;
        int questions;
    } cases[] = {
        {"no changes, no question", "a.dxf", false, {"OPEN b.dxf"}, true, {}, replaced, "b.dxf", 0},
        {"No drops them", "a.dxf", true, {"OPEN b.dxf", "No"}, true, {}, replaced, "b.dxf", 1},
        {"RETURN saves them", "a.dxf", true, {"OPEN b.dxf", ""}, true, {"a.dxf"}, saved_then_replaced, "b.dxf", 1},
        {"a save that fails keeps the drawing", "a.dxf", true, {"NEW", "y"}, false, {"a.dxf"}, {RQXLOAD, RQSAVE, RQEND},
         "a.dxf", 1},
        {"Cancel keeps it", "a.dxf", true, {"NEW", "Cancel"}, true, {}, kept, "a.dxf", 1},
        {"^C keeps it", "a.dxf", true, {"OPEN b.dxf", "^C"}, true, {}, kept, "a.dxf", 1},
        {"the end of the input keeps it", "a.dxf", true, {"NEW"}, true, {}, kept, "a.dxf", 1},
        {"a wrong answer is asked again", "a.dxf", true, {"NEW c.dxf", "maybe", "n"}, true, {}, replaced, "c.dxf", 2},
        {"an unnamed drawing is saved under a name asked for", "", true, {"NEW", "Yes", "first.dxf"}, true,
         {"first.dxf"}, saved_then_replaced, "", 1},
        {"a saved drawing asks nothing", "a.dxf", true, {"SAVE", "OPEN b.dxf"}, true, {"a.dxf"},
         {RQXLOAD, RQSAVE, RQQUIT, RQXLOAD, RQEND}, "b.dxf", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        std::vector<std::string> written;
        session_hooks().save_drawing = [&](planx::db::Drawing&, const std::string& path, std::string& error) {
            written.push_back(path);
            if (!c.write_works) error = "refused";
            return c.write_works;
        };
        session_hooks().open_drawing = [](const std::string&, std::string&) {
            return planx::db::Drawing::new_drawing();
        };
        set_drawing_path(c.start_path);
        // Any edit marks the drawing as changed; which variable it is does not matter. It comes
        // after fresh(), which would otherwise discard it.
        if (c.changed) drawing().edit_header_var("$USERI1");
        run(c.lines);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(requests(), c.requests);
        EXPECT_EQ(drawing_path(), c.path_after);
        std::string name = c.start_path.empty() ? "UNNAMED" : c.start_path;
        std::string question = "Save changes to " + name + "? [Yes/No/Cancel] <Yes>: ";
        std::size_t asked = 0;
        // Counts how often the question was printed. The answer "maybe" brings it up a second
        // time, so that case expects 2.
        for (std::size_t at = out().find(question); at != std::string::npos; at = out().find(question, at + 1)) ++asked;
        EXPECT_EQ(asked, static_cast<std::size_t>(c.questions)) << out();
    }
}

// A drawing is unchanged as it is made or read; a change, and an undo, change it.
TEST_F(SessionTest, ADrawingKnowsWhetherItChanged) {
    auto d = planx::db::Drawing::new_drawing();
    EXPECT_FALSE(d->modified());
    {
        // Edits made while this object lives do not mark the drawing as changed; the surrounding
        // block ends its effect before the next edit.
        planx::db::Journal::Quiet quiet(d->journal());
        d->edit_header_var("$USERI1");
    }
    EXPECT_FALSE(d->modified()) << "the drawing's own bookkeeping";
    d->edit_header_var("$USERI2");
    EXPECT_TRUE(d->modified());
    // Clears the mark, so that the check after the undo cannot pass on the earlier edit.
    d->set_modified(false);
    d->journal().steps(1);
    EXPECT_TRUE(d->modified()) << "undo changes the drawing too";
}
