// Applications that serve requests themselves: no registered handler (the program dispatches
// RQSUBR by its function code), and a handler that tries to serve the link from inside.
#include "test_link_fixture.h"

using namespace planx::host;
using namespace planx::host::testing;

namespace {

// Starts at a value other than RTERROR, so the check on it also proves that the handler ran.
int g_inner_link = 0;

// Calls ads_link while a dispatch is already in progress, then replies as usual, so the refused
// call does not upset the request being served.
int inner_link_handler() {
    g_inner_link = ads_link(RSRSLT);
    ads_retvoid();
    return RSRSLT;
}

int manual_main(int argc, char** argv) {
    ads_init(argc, argv);
    int result = RSRSLT;
    for (;;) {
        // Hands back the result of the last request and waits for the next one; a negative code is
        // an error, not a request.
        int rq = ads_link(result);
        if (rq < 0) ads_exit(1);
        result = RSRSLT;
        if (rq == RQXLOAD) {
            // Code 5 gets no handler and so comes back to this loop as RQSUBR. Code 6 is
            // registered below and is dispatched to its handler.
            ads_defun("C:MANUAL", 5);
            ads_defun("C:INNER", 6);
            ads_regfunc(inner_link_handler, 6);
        } else if (rq == RQSUBR) {
            // The owner frees the list at the end of this branch; the list may be null, hence the
            // fallback name.
            const planx::db::ResbufPtr loaded(ads_loaded());
            ads_printf("\nServing code %d for %s.", ads_getfuncode(), loaded ? loaded->resval.rstring : "?");
            ads_retvoid();
        }
    }
}

}  // namespace

TEST_F(SessionTest, WithoutAHandlerTheProgramServesTheCommand) {
    input::source().set_lines({"MANUAL"});
    run_application(manual_main, {"manual"});
    std::vector<int> codes;
    for (const auto& r : request_log()) codes.push_back(r.request);
    EXPECT_EQ(codes, (std::vector<int>{RQXLOAD, RQSUBR, RQEND}));
    EXPECT_NE(out().find("Serving code 5 for manual."), std::string::npos) << out();
    EXPECT_EQ(link::dispatch_depth(), 0);
}

TEST_F(SessionTest, AHandlerCannotServeTheLinkFromInside) {
    input::source().set_lines({"INNER"});
    RunResult r = run_application(manual_main, {"manual"});
    EXPECT_EQ(g_inner_link, RTERROR);
    // The run went on to the normal end of the script after the refused link call.
    EXPECT_EQ(r.how, RunEnd::EndOfInput);
}

TEST_F(SessionTest, EndingCommandsOutsideARunEndTheInput) {
    input::source().set_lines({});
    run_command_line("QUIT");
    run_command_line("END");
    EXPECT_NE(out().find("The drawing has no name and was not saved."), std::string::npos);
}

TEST_F(SessionTest, AnEntryThatReturnsEndsTheRun) {
    // The entry never calls ads_init or ads_link; its return value becomes the status of the run.
    RunResult r = run_application([](int, char**) { return 9; }, {});
    EXPECT_EQ(r.how, RunEnd::Returned);
    EXPECT_EQ(r.status, 9);
}
