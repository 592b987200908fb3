// Nested calls through ads_invoke: each level sees its own arguments and function code, and an
// ads_exit deep inside leaves no frame behind.
#include "test_link_fixture.h"

using namespace planx::host;
using namespace planx::host::testing;

namespace {

// With -1 no level exits, because n counts down to 0 and stops there.
int g_exit_depth = -1;
// Lists of calls in progress: an ads_exit unwinds past their release, so the test frees them.
std::vector<planx::db::ResbufPtr> g_open_lists;

// (DEPTH n): n + the value of (DEPTH n-1), down to 0; checks its own arguments after the inner call.
int depth_handler() {
    resbuf* args = ads_getargs();
    if (!args || args->restype != RTSHORT) {
        ads_retnil();
        return RSRSLT;
    }
    int n = args->resval.rint;
    if (n == g_exit_depth) ads_exit(7);
    if (n == 0) {
        ads_retint(0);
        return RSRSLT;
    }
    // The call gets a pointer to the list itself, not to the vector's element, so inner levels may
    // grow the vector without disturbing it.
    g_open_lists.emplace_back(ads_buildlist(RTSTR, "DEPTH", RTSHORT, n - 1, 0));
    resbuf* result = nullptr;
    int rc = ads_invoke(g_open_lists.back().get(), &result);
    const planx::db::ResbufPtr result_owner(result);
    // Inner levels have removed their own lists by now, so the last element is this level's again.
    g_open_lists.pop_back();
    // A failed inner call counts as -1000, which pulls the sum far from the expected value.
    int inner = (rc == RTNORM && result && result->restype == RTSHORT) ? result->resval.rint : -1000;
    // Checked after the inner call returns, when a frame that was overwritten or not restored
    // would show.
    bool own_args = ads_getargs() == args && args->resval.rint == n && ads_getfuncode() == 40;
    ads_retint(own_args ? n + inner : -1);
    return RSRSLT;
}

int depth_main(int argc, char** argv) {
    ads_init(argc, argv);
    int result = RSRSLT;
    for (;;) {
        int rq = ads_link(result);
        if (rq < 0) ads_exit(1);
        if (rq == RQXLOAD) {
            ads_defun("DEPTH", 40);
            ads_regfunc(depth_handler, 40);
        }
    }
}

}  // namespace

TEST_F(SessionTest, NestedInvokesKeepTheirOwnFrames) {
    g_exit_depth = -1;
    input::source().set_lines({"(DEPTH 4)"});
    run_application(depth_main, {"depth"});
    // 4 + 3 + 2 + 1 + 0 = 10.
    EXPECT_NE(out().find("(DEPTH 4)\n10\n"), std::string::npos) << out();
    EXPECT_EQ(link::dispatch_depth(), 0);
}

TEST_F(SessionTest, ExitDeepInsideNestedCallsLeavesNoFrame) {
    // Levels 5, 4 and 3 are each waiting in ads_invoke when level 2 exits with status 7.
    g_exit_depth = 2;
    input::source().set_lines({"(DEPTH 5)", "(DEPTH 1)"});
    RunResult r = run_application(depth_main, {"depth"});
    EXPECT_EQ(r.how, RunEnd::Exit);
    EXPECT_EQ(r.status, 7);
    EXPECT_EQ(link::dispatch_depth(), 0);
    EXPECT_EQ(ads_getargs(), nullptr);
    // Frees the three lists those waiting levels left behind.
    g_open_lists.clear();
}

TEST_F(SessionTest, ArgumentsThatCannotBeCopiedFailTheCall) {
    g_exit_depth = -1;
    ads_defun("DEPTH", 40);
    ads_regfunc(depth_handler, 40);
    resbuf* args = link::rb_new(RTSHORT);
    args->resval.rint = 0;
    // Switched on only after the argument list is built, so the first allocation to fail is one
    // inside call_function. It is switched off again before the checks.
    planx::db::fail_allocations_after(0);
    link::CallResult r = link::call_function(40, args);
    planx::db::fail_allocations_after(-1);
    EXPECT_EQ(r.status, RTERROR);
    EXPECT_EQ(r.value, nullptr);
    EXPECT_EQ(link::dispatch_depth(), 0);
    link::rb_free(args);
}

TEST_F(SessionTest, ReturnCallsFailWhenMemoryRunsOut) {
    // Static, because a lambda that becomes a plain function pointer cannot capture a local.
    static int rc = 0;
    static int (*handler)() = [] {
        rc = ads_retstr("text");
        return RSRSLT;
    };
    ads_defun("OOM", 41);
    ads_regfunc(handler, 41);
    planx::db::fail_allocations_after(0);
    // Null arguments leave nothing to copy, so the call reaches the handler and the failure falls
    // on ads_retstr.
    link::CallResult r = link::call_function(41, nullptr);
    planx::db::fail_allocations_after(-1);
    EXPECT_EQ(rc, RTERROR);
    EXPECT_EQ(r.value, nullptr);
}
