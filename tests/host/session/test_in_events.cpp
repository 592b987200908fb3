/*
 * Feeds scripted lines to the host's event, break, screen, help and output calls and checks what
 * they return and leave behind. Lines are queued with answers() or run(), printed text is read
 * back through out(), and text boxes, screen mode, help calls and menu commands are read from the
 * record that screen() keeps. The order of the script matters, since a call may take a line, pass
 * over it or leave it for the next call.
 */
#include "host/session/in_output.h"
#include "test_link_fixture.h"

using namespace planx::host;
using namespace planx::host::testing;

TEST_F(SessionTest, GrreadTakesScriptedEvents) {
    // A key can be given as a character or as its decimal code: "#key a" yields 'a' and "#key 13"
    // yields 13. A bare "#key" and an empty line both count as Enter, 13. A line that is no usable
    // event, such as "#pick nowhere", is passed over and the same call reads on; a script with no
    // lines ends in RTCAN.
    struct Case {
        int track;
        std::vector<std::string> lines;
        int rc;
        int type;
        int key;    // for type 2
        double x;   // for points
    } cases[] = {
        {0, {"#key a"}, RTNORM, 2, 'a', 0},
        {0, {"#key 13"}, RTNORM, 2, 13, 0},
        {0, {"#key"}, RTNORM, 2, 13, 0},
        {0, {""}, RTNORM, 2, 13, 0},
        {0, {"q"}, RTNORM, 2, 'q', 0},
        {0, {"#pick 3,4"}, RTNORM, 3, 0, 3},
        {0, {"5,6"}, RTNORM, 3, 0, 5},
        {1, {"#drag 7,8"}, RTNORM, 5, 0, 7},
        {0, {"#drag 7,8", "#key x"}, RTNORM, 2, 'x', 0},  // motion unseen without tracking
        {0, {"; note", "#key y"}, RTNORM, 2, 'y', 0},
        {0, {"#pick nowhere", "#key z"}, RTNORM, 2, 'z', 0},
        {0, {"^C"}, RTCAN, 0, 0, 0},
        {0, {"#break"}, RTCAN, 0, 0, 0},
        {0, {}, RTCAN, 0, 0, 0},
    };
    for (const auto& c : cases) {
        answers(c.lines);
        int type = 0;
        resbuf rb{};
        int rc = ads_grread(c.track, &type, &rb);
        std::string what = c.lines.empty() ? "(end)" : c.lines[0];
        EXPECT_EQ(rc, c.rc) << what;
        // After a cancel neither the type nor the buffer is looked at, so the zeros in those rows
        // are only fillers.
        if (rc != RTNORM) continue;
        EXPECT_EQ(type, c.type) << what;
        if (type == 2) {
            EXPECT_EQ(rb.restype, RTSHORT);
            EXPECT_EQ(rb.resval.rint, c.key) << what;
        } else {
            EXPECT_EQ(rb.restype, RT3DPOINT);
            EXPECT_EQ(rb.resval.rpoint[0], c.x) << what;
        }
    }
}

TEST_F(SessionTest, PagerWaitsForAKey) {
    // The pick arrives as an event of type 3, which the command reports and ignores. It goes on
    // reading until the key with code 32 comes.
    run({"TA_GRREAD", "#pick 1,1", "#key 32"});
    EXPECT_NE(out().find("Event 3 ignored.\nKey 32."), std::string::npos) << out();
}

TEST_F(SessionTest, UserBreakComesFromTheScript) {
    answers({"#break", "1"});
    EXPECT_EQ(ads_usrbrk(), 1);
    // The second call must look at the 1 without using it up, or ads_getint below would find no
    // answer.
    EXPECT_EQ(ads_usrbrk(), 0);  // the next line is an answer, not a break
    int v = 0;
    EXPECT_EQ(ads_getint("N: ", &v), RTNORM);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(ads_usrbrk(), 0);  // nothing left
    fresh();
    run({"TA_BREAK", "#break"});
    // The break is already waiting when the command starts, so it stops before a step is counted.
    EXPECT_NE(out().find("Stopped after 0 steps."), std::string::npos) << out();
}

TEST_F(SessionTest, ScreenCallsAreRecorded) {
    EXPECT_EQ(ads_grtext(-2, "X: 1.0 Y: 2.0", 0), RTNORM);
    EXPECT_EQ(ads_grtext(3, "WALLS", 1), RTNORM);
    EXPECT_EQ(ads_grtext(-5, "bad", 0), RTERROR);
    EXPECT_EQ(ads_grtext(0, nullptr, 0), RTERROR);
    EXPECT_EQ(screen().boxes.at(-2), "X: 1.0 Y: 2.0");
    EXPECT_EQ(screen().boxes.at(3), "WALLS");
    // Null text was an error for box 0 just above, but box -3 accepts it and empties the whole
    // record, the -2 and the 3 entry alike.
    EXPECT_EQ(ads_grtext(-3, nullptr, 0), RTNORM);
    EXPECT_TRUE(screen().boxes.empty());

    ads_textpage();
    EXPECT_EQ(screen().mode, ScreenState::Text);
    EXPECT_EQ(screen().text_pages, 1);
    ads_graphscr();
    EXPECT_EQ(screen().mode, ScreenState::Graphics);
    ads_textscr();
    EXPECT_EQ(screen().mode, ScreenState::Text);

    // The hook takes the place of a look at the disk and knows one path, which alone decides the
    // two return codes. The refused call is recorded too, hence the two entries.
    session_hooks().file_exists = [](const std::string& path) { return path == "C:\\PLANX\\PLANXWIN.HLP"; };
    EXPECT_EQ(ads_help("C:\\PLANX\\PLANXWIN.HLP", "Walls", 0), RTNORM);
    EXPECT_EQ(ads_help("C:\\OTHER\\NONE.HLP", "", 3), RTERROR);
    ASSERT_EQ(screen().help_calls.size(), 2u);
    EXPECT_EQ(screen().help_calls[0].topic, "Walls");
    EXPECT_EQ(screen().help_calls[1].command, 3);
    ads_menucmd("P11=PLANX");
    EXPECT_EQ(screen().menu_commands, (std::vector<std::string>{"P11=PLANX"}));
}

TEST_F(SessionTest, PrintfAlertAndPrompt) {
    ads_printf("\n%s has %d walls, %.2f m", "Plan", 3, 2.5);
    ads_prompt("\nNext: ");
    ads_alert("P-ERROR:\nA Dialog is active and is preventing the use of a function!");
    // The newline that opens the very first output does not show. The alert starts on a line of
    // its own and repeats its prefix for each of its two lines, yet it counts as one alert below.
    EXPECT_EQ(out(),
              "Plan has 3 walls, 2.50 m\nNext: \n** ALERT: P-ERROR:\n** ALERT: A Dialog is active and is "
              "preventing the use of a function!");
    ASSERT_EQ(transcript().alerts().size(), 1u);
    EXPECT_EQ(ads_printf(nullptr), RTERROR);
    // Long output is not cut.
    std::string big(5000, 'w');
    ads_printf("%s", big.c_str());
    EXPECT_NE(out().find(big), std::string::npos);
}

TEST_F(SessionTest, TracingShowsHostCallsOnlyWhenAsked) {
    ads_menucmd("P11=X");
    EXPECT_EQ(out().find(">> "), std::string::npos);
    transcript().set_tracing(true);
    ads_menucmd("P11=Y");
    EXPECT_NE(out().find(">> menucmd P11=Y"), std::string::npos);
    // The test does not own the transcript but reaches it through a global call, so the switch is
    // put back for whatever runs next.
    transcript().set_tracing(false);
}
