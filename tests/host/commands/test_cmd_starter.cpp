// The commands that only start interactive work: each is accepted, journalled and waits with
// cmdactive set, takes every answer given, draws nothing, and ends at RETURN, at an empty call
// or at the next command. The boundary hatch starts through ads_invoke with the hatch variables.
#include "cmd_fixture.h"
#include "support/case_names.h"

namespace planx::host::cmd::testing {
namespace {

using End = JournalEntry::End;

// These are bare names, as the journal reports them and as a user types them. Each one runs
// through all four Starter tests.
const char* const starters[] = {"3DPOLY", "ATTDEF", "BHATCH", "ELLIPSE", "LEADER", "MLINE",     "MTEXT", "PFACE",
                                "RAY",    "REGION", "SHAPE",  "SOLID",   "SPLINE", "TOLERANCE", "TRACE", "XLINE"};

class Starter : public CmdTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::string sent() const { return std::string("_.") + GetParam(); }
    // Brings the command to the state three of the tests begin from: active, with a point and a
    // number already taken. The answers go in a second call, which shows that the command stays
    // open between calls. It returns void because the ASSERT macros need that.
    void start() {
        ASSERT_EQ(send({S(sent())}), RTNORM);
        ASSERT_TRUE(cmd_active());
        // Cmdactive is a set of bits, so only bit 1 is tested while the command runs; once it has
        // ended the whole value must be 0.
        EXPECT_EQ(sv_get_int("cmdactive") & 1, 1);
        ASSERT_EQ(send({P(1, 2), R(3)}), RTNORM);
        EXPECT_TRUE(cmd_active());
    }
};

// RETURN is journalled as a third, empty answer, and the entry ends as Done. The live count of 0
// shows that the answers drew nothing.
TEST_P(Starter, WaitsForAnswersAndEndsAtReturn) {
    start();
    ASSERT_EQ(send({kEnter}), RTNORM);
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(sv_get_int("cmdactive"), 0);
    EXPECT_EQ(journal_last().name, GetParam());
    EXPECT_EQ(journal_last().sent, sent());
    EXPECT_EQ(journal_last().answers, (std::vector<std::string>{"1,2,0", "3", ""}));
    EXPECT_EQ(journal_last().end, End::Done);
    EXPECT_EQ(live_count(), 0u);
}

// RTNONE alone is a call with no arguments. Unlike RETURN it ends the command as Cancelled.
TEST_P(Starter, AnEmptyCallEndsIt) {
    start();
    EXPECT_EQ(ads_command(RTNONE), RTNORM);
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(journal_last().end, End::Cancelled);
}

// The starter ends as Done although no RETURN was sent, so its answers lack the empty string. LINE
// then runs in full from the same call.
TEST_P(Starter, TheNextCommandEndsItAndRuns) {
    start();
    ASSERT_EQ(send({S("_.LINE"), P(0, 0), P(4, 0), kEnter}), RTNORM);
    EXPECT_FALSE(cmd_active());
    ASSERT_GE(cmd_journal().size(), 2u);
    // LINE is the last entry and the starter the one before it. The size check above keeps this
    // unsigned subtraction from wrapping round.
    const JournalEntry& starter = cmd_journal()[cmd_journal().size() - 2];
    EXPECT_EQ(starter.name, GetParam());
    EXPECT_EQ(starter.end, End::Done);
    EXPECT_EQ(starter.answers, (std::vector<std::string>{"1,2,0", "3"}));
    EXPECT_EQ(journal_last().name, "LINE");
    EXPECT_EQ(live("LINE").size(), 1u);
}

// Here the answers come from the script and are kept as typed, "0,0" and not "0,0,0". "CIRCLE"
// must be recognised as a command without being consumed, so next() still returns it.
TEST_P(Starter, TypedItTakesTheScriptsAnswersUpToTheNextCommand) {
    script({"0,0", "5,5", "CIRCLE", "2,2"});
    ASSERT_TRUE(cmd_run_line(GetParam()));
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(journal_last().name, GetParam());
    EXPECT_EQ(journal_last().answers, (std::vector<std::string>{"0,0", "5,5"}));
    EXPECT_EQ(journal_last().end, End::Done);
    // The command line reads the next command from where the starter left it.
    EXPECT_EQ(input::source().next(), std::optional<std::string>("CIRCLE"));
}

INSTANTIATE_TEST_SUITE_P(All, Starter, ::testing::ValuesIn(starters), planx::test::PrintedName());

TEST_F(CmdTest, BoundaryHatchThroughInvokeTakesTheHatchVariables) {
    sv_set_str("hpname", "_U");
    sv_set_real("hpscale", 2.5);
    // The variable holds radians: pi / 4 is the 45 degrees expected in the message below.
    sv_set_real("hpang", std::acos(-1.0) / 4);
    sv_set_int("hpdouble", 1);
    resbuf* args = link::rb_string("C:BHATCH");
    resbuf* result = nullptr;
    ASSERT_EQ(ads_invoke(args, &result), RTNORM);
    // The argument list stays the caller's, so it is freed here after the call.
    link::rb_free(args);
    EXPECT_EQ(result, nullptr);
    // Started as ads_command starts a command: it waits, and has read nothing of the script.
    EXPECT_TRUE(cmd_active());
    EXPECT_EQ(journal_last().name, "BHATCH");
    EXPECT_TRUE(said("Pattern _U, scale 2.5, angle 45, double 1")) << transcript().text();
    EXPECT_TRUE(said("Select internal point: "));
    ASSERT_EQ(send({P(1, 1), kEnter}), RTNORM);
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(journal_last().answers, (std::vector<std::string>{"1,1,0", ""}));
}

TEST_F(CmdTest, InvokeOfAnUnknownHostCommandFails) {
    resbuf* args = link::rb_string("C:FROBNICATE");
    resbuf* result = nullptr;
    EXPECT_EQ(ads_invoke(args, &result), RTERROR);
    link::rb_free(args);
    EXPECT_FALSE(cmd_active());
}

// The shape name held in shpname appears as the default between the angle brackets. The command is
// still waiting after that prompt, hence the cancel at the end.
TEST_F(CmdTest, ShapeOffersTheShapeLastUsed) {
    sv_set_str("shpname", "BOX");
    ASSERT_EQ(send({S("_.SHAPE")}), RTNORM);
    EXPECT_TRUE(said("Shape name (or ?) <BOX>: "));
    cmd_cancel();
}

TEST_F(CmdTest, PellipseIsAFlag) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = 1;
    EXPECT_EQ(ads_setvar("pellipse", &rb), RTNORM);
    EXPECT_EQ(sv_get_int("pellipse"), 1);
    // A flag takes 0 or 1, so 2 must be refused and the earlier 1 must survive the refusal.
    rb.resval.rint = 2;
    EXPECT_NE(ads_setvar("pellipse", &rb), RTNORM);
    EXPECT_EQ(sv_get_int("pellipse"), 1);
}

}  // namespace
}  // namespace planx::host::cmd::testing
