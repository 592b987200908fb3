// The host-variable wrappers and the variable stack over the session's system variables, and
// where the program's errors go.
#include "core/report.h"
#include "core_session.h"
#include "host/session/sv_vars.h"

#include <gmock/gmock.h>

using planx::settings;

using namespace core_test;
using ::testing::HasSubstr;

namespace {

// The push and pop trace is off by default here, so tests can demand an empty output; those that
// want the trace switch it on themselves.
struct VarStack : CoreSession {
    void SetUp() override {
        CoreSession::SetUp();
        settings_defaults();
        settings().pushpop = 0;
        clear_output();
    }
    void TearDown() override {
        // An ASSERT leaves a test at once, possibly before it resets its hook, so the hook is
        // cleared here to keep a faked dialog from reaching later tests.
        host::sv_set_cmdactive_hook(nullptr);
        settings_free();
        CoreSession::TearDown();
    }
    static int osmode() { return host::sv_get_int("osmode"); }
};

TEST_F(VarStack, PopByNameInAnyCase) {
    host::sv_set_int("osmode", 5);
    var_push_int("osmode", 0);
    EXPECT_EQ(osmode(), 0);
    var_pop("OSMODE");
    EXPECT_EQ(osmode(), 5);
    EXPECT_EQ(var_stack.get(), nullptr);
    EXPECT_EQ(out(), "");
}

TEST_F(VarStack, SameVariableTwiceComesBackInStackOrder) {
    host::sv_set_str("textstyle", "STANDARD");
    host::sv_set_int("osmode", 1);
    var_push_int("osmode", 2);  // was 1
    var_push_int("osmode", 3);  // was 2
    var_push_real("textsize", 1.5);
    // The newest entry is textsize, so the pop has to search for the name instead of taking the
    // top. The two osmode entries come back newest first, 2 and then 1, and textsize below them in
    // the calls is untouched until its own pop.
    var_pop("osmode");
    EXPECT_EQ(osmode(), 2);
    var_pop("osmode");
    EXPECT_EQ(osmode(), 1);
    var_pop("textsize");
    EXPECT_DOUBLE_EQ(host::sv_get_real("textsize"), 0.2);
}

TEST_F(VarStack, EntriesKeptByADiscardStillPop) {
    host::sv_set_int("osmode", 1);
    var_push_int("osmode", 2);  // was 1
    var_push_int("osmode", 3);  // was 2
    var_push_int("osmode", 4);  // was 3
    // The argument is the number of entries to keep, counted from the oldest. The three pushes
    // saved 1, 2 and 3; the entry that saved 1 stays, so one pop takes osmode from 4 straight back
    // to 1.
    var_stack_discard_to(1);
    ASSERT_EQ(nlist_count(var_stack.get()), 1);
    var_pop("osmode");
    EXPECT_EQ(osmode(), 1);
    EXPECT_EQ(var_stack.get(), nullptr);
}

TEST_F(VarStack, NeverPushedChangesNothing) {
    host::sv_set_int("osmode", 7);
    var_pop("osmode");
    EXPECT_EQ(osmode(), 7);
    EXPECT_EQ(out(), "");
    // Popping a name that is not stacked is no error; it is mentioned only while tracing.
    settings().pushpop = 1;
    var_pop("osmode");
    EXPECT_EQ(out(), "\nPOP_VAR: \"osmode\" was not on the stack!");
}

TEST_F(VarStack, TracesWithPushpop) {
    settings().pushpop = 1;
    host::sv_set_int("osmode", 4);
    ads_point p = {2.5, 3, 0};
    var_push_int("osmode", 0);
    var_push_real("textsize", 0.5);
    var_push_point2d("snapunit", p);
    var_push_str("clayer", "0");
    // Entries come off newest first, so the trace lists the restores in the reverse order of the
    // pushes. Points pushed as 2D print two coordinates, and strings are quoted while numbers are
    // not.
    var_pop_all();
    EXPECT_EQ(out(),
              "\nPUSH_VAR: \"osmode\" was 4, setting to 0 ..."
              "\nPUSH_VAR: \"textsize\" was 0.2, setting to 0.5 ..."
              "\nPUSH_VAR: \"snapunit\" was (1, 1), setting to (2.5, 3) ..."
              "\nPUSH_VAR: \"clayer\" was \"0\", setting to \"0\" ..."
              "\nPOP_VAR: \"clayer\" setting back to \"0\" ..."
              "\nPOP_VAR: \"snapunit\" setting back to (1, 1) ..."
              "\nPOP_VAR: \"textsize\" setting back to 0.2 ..."
              "\nPOP_VAR: \"osmode\" setting back to 4 ...");
    EXPECT_EQ(osmode(), 4);
}

TEST_F(VarStack, PopAllRestoresFiftyNewest) {
    host::sv_set_int("osmode", 0);
    // Push i saves i - 1, so the 60 entries hold 0 to 59. Fifty pops restore 59 down to 10, which
    // is why osmode ends at 10 and not at its first value 0.
    for (int i = 1; i <= 60; ++i) var_push_int("osmode", i);
    EXPECT_EQ(nlist_count(var_stack.get()), 60);
    var_pop_all();
    // The 50 newest are restored; the oldest ten stay, the newest of them saved value 9.
    EXPECT_EQ(nlist_count(var_stack.get()), 10);
    EXPECT_EQ(osmode(), 10);
    var_stack_discard();
    EXPECT_EQ(var_stack.get(), nullptr);
    EXPECT_EQ(osmode(), 10) << "discarded entries are not restored";
}

TEST_F(VarStack, IntegerPushOfARealRestoresTheReal) {
    host::sv_set_real("textsize", 2.25);
    var_push_int("textsize", 3);
    ASSERT_NE(var_stack.get(), nullptr);
    // The saved value keeps the variable's own type, not that of the pushed value. Saved as an
    // integer, 2.25 would come back as 2.
    EXPECT_EQ(var_stack->RB->restype, RTREAL);
    var_pop("textsize");
    EXPECT_DOUBLE_EQ(host::sv_get_real("textsize"), 2.25);
}

TEST_F(VarStack, FailuresAreReported) {
    // A failed save does not stop the attempt to set the variable, so one push gives two messages,
    // and nothing is stacked because there is no old value to restore.
    var_push_int("nosuchvar", 1);
    EXPECT_EQ(var_stack.get(), nullptr);
    EXPECT_THAT(out(), HasSubstr("\nU_ERROR: Could not save value of AutoCAD variable \"nosuchvar\"."));
    EXPECT_THAT(out(), HasSubstr("\nU_ERROR: Could not set value of AutoCAD variable \"nosuchvar\"."));
    clear_output();
    var_push_int("cmdactive", 3);  // read-only: saved, not set
    EXPECT_THAT(out(), HasSubstr("Could not set value of AutoCAD variable \"cmdactive\"."));
    clear_output();
    // The entry was stacked although the set failed. Its restore fails as well, but the entry is
    // removed, so a variable that cannot be written does not stay on the stack.
    var_pop("cmdactive");
    EXPECT_THAT(out(), HasSubstr("\nU_ERROR: Could not restore value of AutoCAD variable \"cmdactive\"."));
    EXPECT_EQ(var_stack.get(), nullptr) << "the entry goes anyway";
}

TEST_F(VarStack, TypedReadersAndWriters) {
    int i = -1;
    host::sv_set_int("osmode", 33);
    EXPECT_EQ(getvar_int("osmode", &i), 33);
    double r = -1;
    getvar_real("textsize", &r);
    EXPECT_DOUBLE_EQ(r, 0.2);
    std::string s;
    getvar_str("clayer", s);
    EXPECT_EQ(s, "0");
    // The starting values -1 and 9 differ from the expected ones, so a reader that wrote nothing
    // would be noticed.
    ads_point p = {9, 9, 9};
    getvar_point("viewctr", p);
    EXPECT_DOUBLE_EQ(p[0], 6.5);
    getvar_point2d("snapunit", p);
    EXPECT_DOUBLE_EQ(p[1], 1.0);
    EXPECT_EQ(out(), "");
    // The wrong type leaves the output as it was.
    i = 77;
    getvar_int("textsize", &i);
    EXPECT_EQ(i, 77);
    EXPECT_THAT(out(), HasSubstr("\nU_ERROR: Could not get value of AutoCAD variable \"textsize\"."));
    EXPECT_EQ(setvar_int("osmode", 12), RTNORM);
    EXPECT_EQ(osmode(), 12);
    setvar_real("textsize", 4.0);
    setvar_str("textstyle", "STANDARD");
    ads_point q = {2, 2, 0};
    setvar_point2d("snapunit", q);
    EXPECT_DOUBLE_EQ(host::sv_get_real("textsize"), 4.0);
    clear_output();
    // The host refuses -1 for osmode. The writer passes a failure code back and also reports it,
    // so callers need not print a message of their own.
    EXPECT_NE(setvar_int("osmode", -1), RTNORM);
    EXPECT_THAT(out(), HasSubstr("Could not set value of AutoCAD variable \"osmode\"."));
}

TEST_F(VarStack, ErrorsGoToAnAlertWhileADialogIsUp) {
    host::sv_set_cmdactive_hook([] { return 8; });
    // The error number picks the text: -2002 is a file that cannot be read, -2003 one that cannot
    // be written. CMDACTIVE 8 sends the message to an alert, while 1, an ordinary command, leaves
    // it on the command line. The warning lacks the U_ERROR prefix.
    report_u_error(-2002, "c:\\none\\y.dfl", 0);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0], "\nU_ERROR: Could not open file \"c:\\none\\y.dfl\" (read).");
    host::sv_set_cmdactive_hook([] { return 1; });
    report_warning(-2003, "c:\\none\\out.txt", 0);
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_THAT(out(), HasSubstr("\nCould not open file \"c:\\none\\out.txt\" (write)."));
}

TEST_F(VarStack, HostErrorNumberComesFirst) {
    // A pending host error is printed ahead of the program's own message and then reset to 0, so
    // the next report does not repeat it.
    host::set_errno(35);
    report_u_error(-2010, "osmode", 0);
    EXPECT_EQ(out(), "\nADS ERROR: Entity on locked layer.\nU_ERROR: Could not get value of AutoCAD variable \"osmode\".");
    EXPECT_EQ(host::get_errno(), 0);
}

}  // namespace
