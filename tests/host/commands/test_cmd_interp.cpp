// The interpreter: names and prefixes, answers over several calls, pauses, cancel, errors and
// the journal.
#include "cmd_fixture.h"
#include "host/lisp/lisp_eval.h"
#include "support/case_names.h"

namespace planx::host::cmd::testing {
namespace {

using End = JournalEntry::End;

// Each parameter is one spelling of the same command name.
class Names : public CmdTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(Names, PrefixesNameTheSameCommand) {
    ASSERT_EQ(send({S(GetParam()), P(0, 0), P(1, 0), kEnter}), RTNORM);
    ASSERT_NE(last(), nullptr);
    EXPECT_EQ(last()->type, "LINE");
    // The journal keeps both forms: the bare name in capitals, and the text just as it was sent.
    EXPECT_EQ(journal_last().name, "LINE");
    EXPECT_EQ(journal_last().sent, GetParam());
    EXPECT_EQ(journal_last().end, End::Done);
}

INSTANTIATE_TEST_SUITE_P(All, Names,
                         ::testing::Values("LINE", "line", "_LINE", "_.LINE", ".LINE", "'_.LINE", "._line"),
                         planx::test::PrintedName());

TEST_F(CmdTest, UnknownCommandFailsWithALine) {
    EXPECT_EQ(send({S("_.FROBNICATE"), P(0, 0)}), RTERROR);
    EXPECT_TRUE(said("Unknown command \"FROBNICATE\""));
    EXPECT_FALSE(cmd_active());
    // No command began, so there is nothing to record. A command that starts and then fails, as in
    // the next test, does get an entry.
    EXPECT_TRUE(cmd_journal().empty());
}

TEST_F(CmdTest, UnknownOptionFailsAndCancels) {
    EXPECT_EQ(send({S("_.UNDO"), S("_Frob")}), RTERROR);
    EXPECT_TRUE(said("Unknown option \"_Frob\" for UNDO."));
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(journal_last().end, End::Failed);
    // The refused answer is recorded too.
    EXPECT_EQ(journal_last().answers, (std::vector<std::string>{"_Frob"}));
}

TEST_F(CmdTest, AnswerOfTheWrongKindIsRefused) {
    // A string that is no point is tried as an option, so the message speaks of an option; the
    // number sent to POINT below is refused as a point instead.
    EXPECT_EQ(send({S("_.CIRCLE"), S("nowhere")}), RTERROR);
    EXPECT_TRUE(said("Unknown option \"nowhere\" for CIRCLE."));
    EXPECT_EQ(send({S("_.POINT"), R(2)}), RTERROR);
    EXPECT_TRUE(said("Invalid point. (\"2\" for POINT)"));
    EXPECT_EQ(live_count(), 0u);
}

TEST_F(CmdTest, CommandWaitsBetweenCallsWithCmdactive) {
    ASSERT_EQ(send({S("_.LINE"), P(0, 0)}), RTNORM);
    EXPECT_TRUE(cmd_active());
    // Bit 1 of cmdactive says that an ordinary command is running.
    EXPECT_EQ(sv_get_int("cmdactive") & 1, 1);
    ASSERT_EQ(send({P(2, 0)}), RTNORM);
    ASSERT_EQ(send({P(2, 2)}), RTNORM);
    // Each point after the first draws its segment at once, before the command ends.
    EXPECT_EQ(live_count(), 2u);
    ASSERT_EQ(send({kEnter}), RTNORM);
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(sv_get_int("cmdactive"), 0);
    // Three points and the Enter, gathered over four calls; the command name is not an answer.
    EXPECT_EQ(journal_last().answers.size(), 4u);
}

TEST_F(CmdTest, EmptyCallCancelsTheRunningCommand) {
    ASSERT_EQ(send({S("_.LINE"), P(0, 0), P(1, 0)}), RTNORM);
    ASSERT_TRUE(cmd_active());
    // A list holding nothing but its end is the empty call, which cancels.
    EXPECT_EQ(ads_command(RTNONE), RTNORM);
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(journal_last().end, End::Cancelled);
    EXPECT_EQ(live_count(), 1u);  // the segment drawn stays, as the host keeps it
    EXPECT_TRUE(said("*Cancel*"));
}

// A command the program runs with cmdecho off shows nothing, its cancel included.
TEST_F(CmdTest, EmptyCallCancelsQuietlyWhatRanWithoutEcho) {
    for (int echo : {1, 0}) {
        sv_set_int("cmdecho", echo);
        // said() looks through the text gathered so far, so the first round's "*Cancel*" would
        // otherwise be found in the second.
        transcript().clear();
        ASSERT_EQ(send({S("_.LINE"), P(0, 0)}), RTNORM);
        EXPECT_EQ(ads_command(RTNONE), RTNORM);
        EXPECT_FALSE(cmd_active());
        EXPECT_EQ(journal_last().end, End::Cancelled);
        EXPECT_EQ(said("*Cancel*"), echo == 1) << echo;
    }
}

TEST_F(CmdTest, EmptyCallWithoutCommandDoesNothing) {
    // A plain 0 ends the list as RTNONE does.
    EXPECT_EQ(ads_command(0), RTNORM);
    EXPECT_TRUE(cmd_journal().empty());
}

TEST_F(CmdTest, PauseReadsOneAnswerFromTheScript) {
    script({"3,4", "ignored"});
    ASSERT_EQ(send({S("_.LINE"), P(0, 0), kPause}), RTNORM);
    EXPECT_TRUE(cmd_active());
    ASSERT_NE(last(), nullptr);
    expect_point(db::group_point(last()->groups(), 11), {3, 4, 0});
    // One pause takes one line and leaves the rest for whoever reads next.
    EXPECT_EQ(input::source().peek().value_or(""), "ignored");
    EXPECT_EQ(journal_last().answers[1], "3,4");
    EXPECT_TRUE(said("To point: 3,4\n"));
}

TEST_F(CmdTest, PauseCancelledFromTheScriptAnswersRtcan) {
    script({"^C"});
    // RTCAN sets a cancel by the user apart from a failed command, which answers RTERROR.
    EXPECT_EQ(send({S("_.LINE"), P(0, 0), kPause}), RTCAN);
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(journal_last().end, End::Cancelled);
}

TEST_F(CmdTest, PauseAtTheEndOfTheInputCancels) {
    // There is no script here, and running out of input counts as a cancel rather than a wait.
    EXPECT_EQ(send({S("_.CIRCLE"), kPause}), RTCAN);
    EXPECT_FALSE(cmd_active());
}

TEST_F(CmdTest, PauseReAsksOnABadScriptAnswer) {
    // A bad line at a pause is asked for again, whereas the same kind of mistake passed in the
    // call itself fails the command.
    script({"here", "5,5"});
    ASSERT_EQ(send({S("_.POINT"), kPause}), RTNORM);
    EXPECT_TRUE(said("Invalid point."));
    expect_point(db::group_point(last()->groups(), 10), {5, 5, 0});
}

TEST_F(CmdTest, AnswersEchoAfterTheirPrompts) {
    ASSERT_EQ(send({S("_.POINT"), P(1, 2)}), RTNORM);
    EXPECT_TRUE(said("Command: _.POINT\nPoint: 1,2,0\n"));
}

TEST_F(CmdTest, WaitingCommandShowsItsPromptOnce) {
    ASSERT_EQ(send({S("_.LINE"), P(0, 0)}), RTNORM);
    EXPECT_TRUE(said("From point: 0,0,0\nTo point: "));
    ASSERT_EQ(send({P(1, 0)}), RTNORM);
    // The prompt shown while waiting is not printed again when the next call answers it, only when
    // a further point is wanted.
    EXPECT_TRUE(said("From point: 0,0,0\nTo point: 1,0,0\nTo point: "));
    EXPECT_FALSE(said("To point: To point:"));
    ads_command(RTNONE);
}

TEST_F(CmdTest, PausePromptsShowEvenWithCmdechoOff) {
    sv_set_int("cmdecho", 0);
    script({"4,4"});
    ASSERT_EQ(send({S("_.POINT"), kPause}), RTNORM);
    // Only the prompt the user has to answer appears; the command name stays hidden.
    EXPECT_EQ(transcript().text(), "Point: 4,4\n");
}

TEST_F(CmdTest, CmdechoZeroKeepsTheCommandLineQuiet) {
    sv_set_int("cmdecho", 0);
    ASSERT_EQ(send({S("_.POINT"), P(1, 2)}), RTNORM);
    EXPECT_EQ(transcript().text(), "");
}

TEST_F(CmdTest, OneCallMayRunSeveralCommands) {
    // Once POINT has its answer it is done, so the next string is read as a command name.
    ASSERT_EQ(send({S("_.POINT"), P(1, 2), S("_.CIRCLE"), P(0, 0), R(2)}), RTNORM);
    ASSERT_EQ(cmd_journal().size(), 2u);
    EXPECT_EQ(cmd_journal()[0].name, "POINT");
    EXPECT_EQ(cmd_journal()[1].name, "CIRCLE");
    EXPECT_EQ(live_count(), 2u);
}

TEST_F(CmdTest, AdsCommandTakesEveryValueType) {
    ads_point p1 = {0, 0, 0}, p2 = {4, 0, 0};
    // The arguments are pairs of a type code and a value, closed by RTNONE or 0.
    ASSERT_EQ(ads_command(RTSTR, "_.LINE", RTPOINT, p1, RT3DPOINT, p2, RTSTR, "", RTNONE), RTNORM);
    EXPECT_EQ(live_count(), 1u);
    ads_point c = {1, 1, 0};
    // A short is accepted where a real is wanted and is stored as 3.0.
    ASSERT_EQ(ads_command(RTSTR, "_.CIRCLE", RTPOINT, c, RTSHORT, 3, 0), RTNORM);
    EXPECT_DOUBLE_EQ(db::group_real(last()->groups(), 40), 3.0);
    ASSERT_EQ(ads_command(RTSTR, "_.CIRCLE", RTPOINT, c, RTREAL, 1.5, 0), RTNORM);
    EXPECT_DOUBLE_EQ(db::group_real(last()->groups(), 40), 1.5);
    // A code that is no known type fails the call, as its value could not be read.
    EXPECT_EQ(ads_command(RTSTR, "_.CIRCLE", 4711, 0), RTERROR);
}

TEST_F(CmdTest, TypedCommandTakesItsAnswersFromTheScript) {
    // The empty last line is the Enter that ends LINE.
    script({"0,0", "5,0", "5,5", ""});
    ASSERT_TRUE(cmd_run_line("LINE"));
    EXPECT_FALSE(cmd_active());
    // Three points make two segments.
    EXPECT_EQ(live_count(), 3u - 1u);
    EXPECT_EQ(journal_last().answers, (std::vector<std::string>{"0,0", "5,0", "5,5", ""}));
}

TEST_F(CmdTest, TypedCommandLineWordsAnswerFirst) {
    // Words after the name answer the prompts in turn: the centre, then the radius.
    ASSERT_TRUE(cmd_run_line("_.CIRCLE 1,1 2"));
    EXPECT_DOUBLE_EQ(db::group_real(last()->groups(), 40), 2.0);
}

TEST_F(CmdTest, HostCommandHookRunsTypedCommands) {
    script({"2,2"});
    ASSERT_TRUE(session_hooks().host_command);
    EXPECT_TRUE(session_hooks().host_command("POINT"));
    // False tells the session that the line was not a host command.
    EXPECT_FALSE(session_hooks().host_command("NOSUCH"));
    EXPECT_EQ(live_count(), 1u);
}

TEST_F(CmdTest, WaitingCommandTakesTheLinesTypedNext) {
    ASSERT_EQ(send({S("_.LINE"), P(0, 0)}), RTNORM);
    script({"3,0", ""});
    // The typed line answers the waiting LINE, which then reads on from the script until the empty
    // line: 0,0 to 1,0 to 3,0.
    ASSERT_TRUE(cmd_run_line("1,0"));
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(live_count(), 2u);
}

TEST_F(CmdTest, TransparentLayerRunsInsideAWaitingCommand) {
    ASSERT_EQ(send({S("_.LINE"), P(0, 0)}), RTNORM);
    // The apostrophe runs LAYER inside LINE instead of handing its name to LINE as an answer.
    ASSERT_EQ(send({S("'_.LAYER"), S("_Make"), S("WALLS"), kEnter}), RTNORM);
    EXPECT_EQ(sv_get_str("clayer"), "WALLS");
    ASSERT_TRUE(cmd_active());
    ASSERT_EQ(send({P(1, 0), kEnter}), RTNORM);
    // The segment takes the layer current when it is drawn, not the one current when LINE began.
    EXPECT_EQ(db::group_str(last()->groups(), 8), "WALLS");
}

TEST_F(CmdTest, LispCommandFeedsTheInterpreter) {
    lisp::Evaluator ev;
    cmd_install_lisp(ev);
    lisp::Result r = ev.eval_text("(command \"_.LINE\" '(0 0) '(3 0) \"\")");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.value.is_nil());
    EXPECT_EQ(live_count(), 1u);
    EXPECT_FALSE(ev.eval_text("(command \"NOSUCH\")").ok());
    ASSERT_TRUE(ev.eval_text("(command \"_.LINE\" '(0 0))").ok());
    EXPECT_TRUE(cmd_active());
    // Without arguments it is the empty call and cancels the waiting LINE.
    ASSERT_TRUE(ev.eval_text("(command)").ok());
    EXPECT_FALSE(cmd_active());
    // The text is a single backslash; the second one is C++ escaping.
    EXPECT_EQ(ev.variable("PAUSE").text(), "\\");
}

TEST_F(CmdTest, LispAnswerCannotStartAnotherCommand) {
    lisp::Evaluator ev;
    cmd_install_lisp(ev);
    // Lets a line typed at a prompt be evaluated as Lisp; an error is passed back so that the
    // prompt can report it.
    session_hooks().eval_lisp = [&ev](const std::string& text) {
        LispEval r;
        lisp::Result v = ev.eval_text(text);
        if (!v.ok()) {
            r.status = RTERROR;
            r.error = v.error;
        }
        return r;
    };
    // The first line tries to start a POINT from within a prompt. It fails, the prompt asks again
    // and the second line is taken, so only one point exists at the end.
    script({"(command \"_.POINT\" '(1 1))", "2,2"});
    ASSERT_EQ(send({S("_.POINT"), kPause}), RTNORM);
    EXPECT_TRUE(said("a host command cannot be started while one is taking an answer"));
    EXPECT_EQ(live_count(), 1u);
    expect_point(db::group_point(last()->groups(), 10), {2, 2, 0});
}

TEST_F(CmdTest, JournalKeepsEveryRun) {
    send({S("_.POINT"), P(1, 1)});
    send({S("_.NOSUCH")});
    send({S("_.LINE"), P(0, 0)});
    ads_command(RTNONE);
    // The unknown name in the middle leaves no entry, so the three commands sent give two.
    ASSERT_EQ(cmd_journal().size(), 2u);
    EXPECT_EQ(cmd_journal()[0].end, End::Done);
    EXPECT_EQ(cmd_journal()[1].end, End::Cancelled);
    cmd_journal_clear();
    EXPECT_TRUE(cmd_journal().empty());
}

}  // namespace
}  // namespace planx::host::cmd::testing
