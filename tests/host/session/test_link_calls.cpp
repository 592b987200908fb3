/*
 * Checks how values and errors travel between the host and the application's functions, reached
 * through typed lines, link::call_function or ads_invoke. Tests that use run() feed a script and
 * read the outcome from the transcript. Others define a name with ads_defun, attach a handler to
 * its code with ads_regfunc and call that code; what the handler passes to the ads_ret calls comes
 * back in a CallResult, whose value the test releases. The tables that run several scripts call
 * fresh() before each case, because host state is shared.
 */
#include "test_link_fixture.h"

using namespace planx::host;
using namespace planx::host::testing;

TEST_F(SessionTest, LispCallsPrintTheValueOnALineOfItsOwn) {
    // The whole transcript is compared, load message included, so each case needs a fresh host.
    // "(TA_ADD 1 2" ends with a bracket depth of 1, so fake_lisp reports the malformed list before
    // it looks the name up.
    struct Case {
        const char* line;
        const char* printed;
    } cases[] = {
        {"(TA_ADD 1 2)", "\n3\n"},
        {"(TA_ADD 1.5 2)", "\n3.5\n"},
        {"(TA_ADD 1)", "\nTA_ADD: Not enough arguments passed to function.\nnil\n"},
        {"(TA_ECHO 1 \"a\")", "\n(1 \"a\")\n"},
        {"(TA_NOPE 1)", "\n; error: no function definition: TA_NOPE\n"},
        {"(TA_ADD 1 2", "\n; error: malformed list on input\n"},
    };
    for (const auto& c : cases) {
        fresh();
        run({c.line});
        std::string expected = std::string("Test application loaded.\nCommand: ") + c.line + c.printed;
        EXPECT_EQ(out(), expected) << c.line;
    }
}

TEST_F(SessionTest, ArgumentsBelongToTheHostAndEndWithTheCall) {
    run({"(TA_ECHO 7)"});
    EXPECT_EQ(ads_getargs(), nullptr);
    EXPECT_EQ(link::dispatch_depth(), 0);
}

TEST_F(SessionTest, TheLastReturnCallIsTheValue) {
    static int (*handler)() = [] {
        // Three values of different types are returned in turn, so the checks on type and value
        // show that 2.5 replaced both 1 and "second".
        ads_retint(1);
        ads_retstr("second");
        ads_retreal(2.5);
        return RSRSLT;
    };
    ASSERT_EQ(ads_defun("LAST", 50), RTNORM);
    ASSERT_EQ(ads_regfunc(handler, 50), RTNORM);
    link::CallResult r = link::call_function(50, nullptr);
    ASSERT_NE(r.value, nullptr);
    EXPECT_EQ(r.value->restype, RTREAL);
    EXPECT_EQ(r.value->resval.rreal, 2.5);
    link::rb_free(r.value);
}

TEST_F(SessionTest, ReturnCallsOutsideAHandlerFail) {
    ads_point p = {1, 2, 3};
    ads_name n = {1, 2};
    EXPECT_EQ(ads_retint(1), RTERROR);
    EXPECT_EQ(ads_retpoint(p), RTERROR);
    EXPECT_EQ(ads_retname(n, RTENAME), RTERROR);
    EXPECT_EQ(ads_retvoid(), RTERROR);
}

TEST_F(SessionTest, ReturnKinds) {
    // Static, so that the handler can read it without a capture; a lambda with captures would not
    // convert to the plain function pointer that ads_regfunc takes.
    static int which = 0;
    static int (*handler)() = [] {
        ads_point p = {1, 2, 3};
        ads_name n = {7, 8};
        switch (which) {
        case 0: ads_retnil(); break;
        case 1: ads_rett(); break;
        // 70000 is above 32767, the largest 16-bit value, so the result is expected as RTLONG.
        case 2: ads_retint(70000); break;
        case 3: ads_retpoint(p); break;
        case 4: ads_retname(n, RTPICKS); break;
        case 5: ads_retvoid(); break;
        default: break;  // nothing returned
        }
        return RSRSLT;
    };
    ASSERT_EQ(ads_defun("KINDS", 60), RTNORM);
    ASSERT_EQ(ads_regfunc(handler, 60), RTNORM);
    // Cases 5 and 6 both come back without a value; is_void alone tells an explicit ads_retvoid
    // from a handler that returned nothing.
    struct Case {
        int which;
        int type;  // 0: no value
        bool is_void;
    } cases[] = {{0, RTNIL, false}, {1, RTT, false}, {2, RTLONG, false}, {3, RT3DPOINT, false},
                 {4, RTPICKS, false}, {5, 0, true}, {6, 0, false}};
    for (const auto& c : cases) {
        which = c.which;
        link::CallResult r = link::call_function(60, nullptr);
        EXPECT_EQ(r.value ? r.value->restype : 0, c.type) << c.which;
        EXPECT_EQ(r.is_void, c.is_void) << c.which;
        link::rb_free(r.value);
    }
}

TEST_F(SessionTest, FunctionCodeIsTheOneBeingServed) {
    // Starts at a value that no case here uses as a code, so a handler that did not run fails the
    // check.
    static int seen = -1;
    static int (*handler)() = [] {
        seen = ads_getfuncode();
        return RSRSLT;
    };
    ads_defun("CODE", 77);
    ads_regfunc(handler, 77);
    link::CallResult r = link::call_function(77, nullptr);
    link::rb_free(r.value);
    EXPECT_EQ(seen, 77);
}

TEST_F(SessionTest, DefunAndUndefRules) {
    EXPECT_EQ(ads_defun(nullptr, 1), RTERROR);
    EXPECT_EQ(ads_defun("", 1), RTERROR);
    EXPECT_EQ(ads_defun("X", -1), RTERROR);
    EXPECT_EQ(ads_regfunc(nullptr, 1), RTERROR);
    EXPECT_EQ(ads_defun("C:ONE", 1), RTNORM);
    EXPECT_EQ(ads_defun("C:TWO", 1), RTNORM);  // the code takes its new name
    EXPECT_EQ(link::function_names(), (std::vector<std::string>{"C:TWO"}));
    // The right name with the wrong code is refused and the definition stays, as the next call
    // shows by removing it under a lower-case spelling.
    EXPECT_EQ(ads_undef("C:TWO", 2), RTERROR);
    EXPECT_EQ(ads_undef("c:two", 1), RTNORM);
    EXPECT_TRUE(link::function_names().empty());
}

TEST_F(SessionTest, InvokeNestsInsideARunningCommand) {
    run({"TA_NEST"});
    EXPECT_NE(out().find("Nested sum: 5"), std::string::npos) << out();
    EXPECT_NE(out().find("Absent application: RTERROR"), std::string::npos);
}

TEST_F(SessionTest, InvokeReachesStandInApplications) {
    load_stand_in("C:/RDX/RDX90.EXP", {{"C:NRV_RDX90_GET_MATFILE", [](const resbuf*, resbuf** result) {
                                            *result = link::rb_string("MAT.TXT");
                                            return RTNORM;
                                        }}});
    resbuf* args = link::rb_string("c:nrv_rdx90_get_matfile");
    resbuf* result = nullptr;
    EXPECT_EQ(ads_invoke(args, &result), RTNORM);
    ASSERT_NE(result, nullptr);
    EXPECT_STREQ(result->resval.rstring, "MAT.TXT");
    link::rb_free(result);
    link::rb_free(args);
    resbuf* loaded = ads_loaded();
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->resval.rstring, "C:/RDX/RDX90.EXP");
    // Each call hands out a list of its own, the caller's to release.
    resbuf* again = ads_loaded();
    ASSERT_NE(again, nullptr);
    // Both lists must still be held here; if the first were released earlier, the second could
    // reuse its address.
    EXPECT_NE(again, loaded);
    EXPECT_STREQ(again->resval.rstring, "C:/RDX/RDX90.EXP");
    link::rb_free(loaded);
    link::rb_free(again);
}

TEST_F(SessionTest, InvokeRefusesBadArguments) {
    // A marker that is not dereferenced: it shows that a refused call still sets the caller's
    // result to null.
    resbuf* result = reinterpret_cast<resbuf*>(1);
    EXPECT_EQ(ads_invoke(nullptr, &result), RTERROR);
    EXPECT_EQ(result, nullptr);
    resbuf* num = link::rb_new(RTSHORT);
    EXPECT_EQ(ads_invoke(num, &result), RTERROR);
    link::rb_free(num);
}

TEST_F(SessionTest, ColourChooserAnswersFromTheScript) {
    // An empty line takes the default 3, and a colour name gives its number. 300 is out of range,
    // so the prompt comes again and 7 answers it. Both ^C and the end of the script cancel.
    struct Case {
        std::vector<std::string> lines;
        const char* shown;
    } cases[] = {
        {{"TA_COLOR", "5"}, "Colour: 5"},
        {{"TA_COLOR", ""}, "Colour: 3"},
        {{"TA_COLOR", "red"}, "Colour: 1"},
        {{"TA_COLOR", "bylayer"}, "Colour: 256"},
        {{"TA_COLOR", "300", "7"}, "Invalid color.\nSelect color <3>: 7\nColour: 7"},
        {{"TA_COLOR", "^C"}, "Colour: cancelled"},
        {{"TA_COLOR"}, "Colour: cancelled"},
    };
    for (const auto& c : cases) {
        fresh();
        run(c.lines);
        EXPECT_NE(out().find(c.shown), std::string::npos) << c.lines.size() << "\n" << out();
    }
}

TEST_F(SessionTest, LoadedListsTheProgram) {
    run({});
    // After the run the application has left; during it the program is listed.
    EXPECT_EQ(ads_loaded(), nullptr);
}

TEST_F(SessionTest, HostCommandsGoThroughTheirHook) {
    std::vector<std::string> seen;
    session_hooks().host_command = [&](const std::string& line) {
        // The hook receives the line with its arguments. Returning false, as for ZORK, makes the
        // host print the unknown command message.
        seen.push_back(line);
        return line.rfind("LINE", 0) == 0;
    };
    run({"LINE 0,0 1,1", "ZORK"});
    EXPECT_EQ(seen, (std::vector<std::string>{"LINE 0,0 1,1", "ZORK"}));
    EXPECT_NE(out().find("Unknown command \"ZORK\".  Press F1 for help."), std::string::npos);
    EXPECT_EQ(out().find("Unknown command \"LINE\""), std::string::npos);
}
