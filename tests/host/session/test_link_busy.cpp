// While a function of the application waits for input, the user's LISP may not start another of
// its functions: the host refuses the call and asks again. The application's own calls through
// ads_invoke are nested as before, and at the command prompt every function can be called.
#include "host/session/link_lisp.h"
#include "test_link_fixture.h"

using namespace planx::host;
using namespace planx::host::testing;

namespace {

class BusyTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        session_hooks().eval_lisp = eval_lisp_line;  // the command line's own LISP
    }
};

struct BusyCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> expected;  // in this order in the transcript
};

const BusyCase busy_cases[] = {
    {"AtAnIntegerPrompt",
     {"TA_ASK", "(TA_ADD 2 3)", "4", "No", "", ""},
     {"Number of copies or [Auto]: (TA_ADD 2 3)\n; error: TA_ADD cannot be called while TA_ASK is active",
      "\nNumber of copies or [Auto]: 4", "\nCopies: 4"}},
    {"AtAPointPrompt",
     {"TA_ASK", "2", "No", "(TA_ECHO 1 2)", "1,2", ""},
     {"Base point: (TA_ECHO 1 2)\n; error: TA_ECHO cannot be called while TA_ASK is active",
      "\nBase point: 1,2", "\nPoint: 1.0000,2.0000,0.0000"}},
    {"InsideAnExpression",
     {"TA_ASK", "(+ 1 (TA_ADD 2 3))", "7", "No", "", ""},
     {"; error: TA_ADD cannot be called while TA_ASK is active", "\nCopies: 7"}},
    {"ACommandFunction",
     {"TA_ASK", "(C:TA_HELLO)", "5", "No", "", ""},
     {"; error: C:TA_HELLO cannot be called while TA_ASK is active", "\nCopies: 5"}},
};

class Busy : public BusyTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(Busy, TheCallIsRefusedAndThePromptAskedAgain) {
    const BusyCase& c = GetParam();
    run(c.lines);
    std::size_t at = 0;
    for (const std::string& want : c.expected) {
        std::size_t found = out().find(want, at);
        ASSERT_NE(found, std::string::npos) << "lacks, in order: " << want << "\n" << out();
        at = found + want.size();
    }
    EXPECT_EQ(link::dispatch_depth(), 0);
}

INSTANTIATE_TEST_SUITE_P(Host, Busy, ::testing::ValuesIn(busy_cases),
                         [](const ::testing::TestParamInfo<BusyCase>& i) { return std::string(i.param.name); });

TEST_F(BusyTest, AtTheCommandPromptFunctionsAreCalled) {
    run({"(TA_ADD 2 3)", "(+ 1 (TA_ADD 2 3))"});
    EXPECT_NE(out().find("(TA_ADD 2 3)\n5\n"), std::string::npos) << out();
    EXPECT_NE(out().find("(+ 1 (TA_ADD 2 3))\n6\n"), std::string::npos) << out();
}

TEST_F(BusyTest, TheApplicationsOwnNestedCallsAreKept) {
    run({"TA_NEST"});
    EXPECT_NE(out().find("Nested sum: 5"), std::string::npos) << out();
}

}  // namespace
