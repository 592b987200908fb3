// The command context: one dummy command per flag bit showing what entry saves and prepares and
// what exit restores. The host's UNDO, UCS and HANDLES commands are not part of every build, so
// the tests check the host-command requests the context sends (recorded by the fixture) rather
// than the commands' effects.
#include "ctx_fixture.h"
#include "core/owned.h"
#include "drawing/tbl.h"

#include <gmock/gmock.h>

#include <functional>

using planx::settings;

using namespace ctx_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// Gives each test a known start: the multilevel message off, so that exact output can be compared,
// and the host's command echo and undo on, so that undo marks are sent.
class Context : public CtxTest {
protected:
    void SetUp() override {
        CtxTest::SetUp();
        settings().multilvl_msg = 0;
        host::sv_set_int("cmdecho", 1);
        host::sv_set_int("undoctl", 1);
    }
    // A dummy command: entry with the flags, the body, exit.
    void run(int flags, const std::function<void()>& body = {}) {
        // cmd_flags holds the flags while the context is open and -1 once it has closed; both are
        // checked around the body.
        cmd_entry(flags);
        EXPECT_EQ(cmd_flags, flags);
        if (body) body();
        cmd_exit();
        EXPECT_EQ(cmd_flags, -1);
    }
    // Members of a set as entity ids.
    std::vector<ObjId> members(const ads_name ss) {
        // Keeps the order of the set, so comparing with a vector checks the order as well as the
        // members. A length that cannot be read leaves n at 0 and the result empty.
        std::vector<ObjId> ids;
        int32_t n = 0;
        ads_sslength(ss, &n);
        for (int32_t i = 0; i < n; ++i) {
            ads_name e;
            ads_ssname(ss, i, e);
            ids.push_back(id_of(e));
        }
        return ids;
    }
};

// Each case names its flags, the requests expected at entry and at exit, a body to run in between
// and a check for afterwards. Handles start off so that the handles case has something to turn on.
TEST_F(Context, EveryFlagSavesAndRestoresItsOwnState) {
    host::sv_set_int("handles", 0);
    struct Case {
        const char* what;
        int flags;
        std::function<void()> body;
        std::vector<std::string> at_entry;  // requests sent by cmd_entry
        std::vector<std::string> at_exit;   // requests sent by cmd_exit
        std::function<void()> check;
    };
    // The first case alone leaves out CMD_NO_UNDO; the others set it so that undo requests do not
    // mix with those of the flag being tested.
    const Case cases[] = {
        {"an UNDO group without bit 0x02", 0, {}, {"_.UNDO|_Group"}, {"_.UNDO|_End"}, {}},
        {"no UNDO group with bit 0x02", CMD_NO_UNDO, {}, {}, {}, {}},
        {"the UCS saved under a temporary name and deleted after the restore", CMD_NO_UNDO | CMD_SAVE_UCS,
         [] {
             // The loop sets ucsfollow to 1 before each entry, so 0 here shows that entry switched
             // it off, and the 1 checked later shows that exit put it back.
             EXPECT_EQ(host::sv_get_int("ucsfollow"), 0);
             EXPECT_EQ(host::sv_get_int("expert"), 0);
         },
         {"_.UCS|_Save|_nrv_tmp_save"},
         {"_.UCS|_Restore|_nrv_tmp_save", "_.UCS|_Delete|_nrv_tmp_*"},
         [] {
             EXPECT_EQ(host::sv_get_int("ucsfollow"), 1);
             EXPECT_EQ(host::sv_get_int("expert"), 0);
         }},
        {"the application registered", CMD_NO_UNDO | CMD_XDATA, {}, {}, {},
         [] { EXPECT_EQ(tbl_exists("APPID", "_NRV_PLANX"), 1); }},
        {"handles turned on", CMD_NO_UNDO | CMD_HANDLES, {}, {"_.HANDLES|_On"}, {},
         [] { EXPECT_THAT(CtxTest::out(), HasSubstr("\nInitializing handles ...")); }},
        {"the current layer set back", CMD_NO_UNDO | CMD_SAVE_LAYER,
         [] {
             // Entry must have noted the layer before the body changes it, since exit goes back to
             // saved_clayer and not to a fixed layer.
             EXPECT_EQ(saved_clayer, "0");
             setvar_str("clayer", "WALLS");
         },
         {}, {}, [] { EXPECT_EQ(host::sv_get_str("clayer"), "0"); }},
    };
    for (const auto& c : cases) {
        clear_out();
        host::sv_set_int("ucsfollow", 1);
        std::vector<std::string> entry, exit;
        cmd_entry(c.flags);
        // The recorder keeps adding to one list, so it is copied and emptied after entry; what it
        // holds after cmd_exit then belongs to exit alone.
        entry = requests;
        requests.clear();
        if (c.body) c.body();
        cmd_exit();
        exit = requests;
        requests.clear();
        EXPECT_EQ(entry, c.at_entry) << c.what;
        EXPECT_EQ(exit, c.at_exit) << c.what;
        if (c.check) c.check();
        // An empty stack shows that exit took back every variable entry had pushed, leaving
        // nothing for the next case.
        EXPECT_EQ(var_stack.get(), nullptr) << c.what;
    }
}

// The restores must be sent before the group's End, so that undoing the command takes them back
// along with the rest of its work.
TEST_F(Context, ExitRestoresBeforeTheUndoGroupEnds) {
    ads_regapp("_NRV_PLANX");
    host::sv_set_int("ucsfollow", 1);
    run(CMD_SAVE_UCS | CMD_SAVE_LAYER, [this] {
        setvar_str("clayer", "DOORS");
        // Drops the requests sent at entry, so the list compared below holds those of exit alone.
        requests.clear();
    });
    EXPECT_THAT(requests,
                ElementsAre("_.UCS|_Restore|_nrv_tmp_save", "_.UCS|_Delete|_nrv_tmp_*", "_.UNDO|_End"));
    EXPECT_EQ(host::sv_get_str("clayer"), "0");
}

// In undoctl bit 1 means undo is on and bit 2 that it is limited to one step. So 1 and 5 send a
// Group and an End, two requests, while 0 (off) and 3 (on but limited) send none.
TEST_F(Context, UndoMarksOnlyWhileUndoIsFullyOn) {
    struct Case {
        int undoctl;
        bool sent;
    } cases[] = {{0, false}, {1, true}, {3, false}, {5, true}};
    for (const auto& c : cases) {
        requests.clear();
        host::sv_set_int("undoctl", c.undoctl);
        run(0);
        EXPECT_EQ(requests.size(), c.sent ? 2u : 0u) << "undoctl " << c.undoctl;
    }
    // undoctl is still 5 from the last case, a setting that lets marks through, so the 0 comes
    // from the argument and not from undo being off.
    EXPECT_EQ(undo_mark(2), 0);
}

TEST_F(Context, RefusedHostCommandsReportThemselves) {
    // The prefix matches each named host command, so the recorder answers RTERROR to all of them.
    // Entry and exit must still run to their end and report the failures.
    refuse_prefix = "_.";
    host::sv_set_int("handles", 0);
    run(CMD_SAVE_UCS | CMD_HANDLES);
    EXPECT_THAT(out(), HasSubstr("\nCould not set UNDO/GROUP mark."));
    EXPECT_THAT(out(), HasSubstr("\nCould not set UNDO/END."));
    EXPECT_THAT(out(), HasSubstr("\nU_ERROR: "));
    EXPECT_THAT(host::transcript().alerts(), ::testing::Contains("ERROR: Could not enable handles"));
    // The UCS steps all ran although each failed.
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(), [](const std::string& r) { return r.rfind("_.UCS", 0) == 0; }),
              3);
    EXPECT_EQ(var_stack.get(), nullptr);
}

TEST_F(Context, CommandEchoDuringTheCommand) {
    // The program's setting and the host variable are given opposite values, first 0 against 1 and
    // then 1 against 0, so both the change at entry and the return at exit can be seen.
    settings().cmdecho = 0;
    run(CMD_NO_UNDO, [] { EXPECT_EQ(host::sv_get_int("cmdecho"), 0); });
    EXPECT_EQ(host::sv_get_int("cmdecho"), 1);
    settings().cmdecho = 1;
    host::sv_set_int("cmdecho", 0);
    run(CMD_NO_UNDO, [] { EXPECT_EQ(host::sv_get_int("cmdecho"), 1); });
    EXPECT_EQ(host::sv_get_int("cmdecho"), 0);
}

TEST_F(Context, ARunningHostCommandIsCancelledUnlessTransparent) {
    // Reports an ordinary command as active. A plain entry then sends one request to cancel it,
    // while a transparent one must leave it running and sends nothing.
    host::sv_set_cmdactive_hook([] { return 1; });
    run(CMD_NO_UNDO);
    EXPECT_THAT(requests, ElementsAre(""));
    requests.clear();
    run(CMD_NO_UNDO | CMD_TRANSPARENT);
    EXPECT_THAT(requests, IsEmpty());
}

// Each push saves the value it finds and sets the new one, so push i saves i - 1. Exit undoes
// pushes 55 down to 6; the last of these had saved 5, which is what osmode ends on, and pushes 1
// to 5 stay on the stack.
TEST_F(Context, MoreThanFiftyPushedVariables) {
    host::sv_set_int("osmode", 0);
    cmd_entry(CMD_NO_UNDO);
    for (int i = 1; i <= 55; ++i) var_push_int("osmode", i);
    // All 55 are held, so the limit of 50 applies when restoring and not when pushing.
    EXPECT_EQ(nlist_count(var_stack.get()), 55);
    cmd_exit();
    // The 50 newest are restored, newest first: osmode is back to what the sixth push found.
    EXPECT_EQ(host::sv_get_int("osmode"), 5);
    EXPECT_EQ(nlist_count(var_stack.get()), 5);
    // The next command discards what is left without restoring it.
    cmd_entry(CMD_NO_UNDO);
    EXPECT_EQ(var_stack.get(), nullptr);
    EXPECT_EQ(host::sv_get_int("osmode"), 5);
    cmd_exit();
}

// The push saved 3 and set 0. The second entry throws the saved 3 away without using it, so osmode
// stays at 0: restoring values from an abandoned command could overwrite what was set since.
TEST_F(Context, EntriesOfACommandThatNeverExitedAreDiscarded) {
    host::sv_set_int("osmode", 3);
    cmd_entry(CMD_NO_UNDO);
    var_push_int("osmode", 0);
    // No cmd_exit: the next command starts over it.
    cmd_entry(CMD_NO_UNDO);
    EXPECT_EQ(var_stack.get(), nullptr);
    EXPECT_EQ(host::sv_get_int("osmode"), 0);
    cmd_exit();
}

TEST_F(Context, ExitWithoutAContextOnlyTraces) {
    settings().spy = 1;
    cmd_exit();
    // The whole output is compared, so any restore trace after the exit line would fail the test.
    EXPECT_EQ(out(), "\nSPY: <-- Exit");
    EXPECT_THAT(requests, IsEmpty());
    // A complete command closes its context, so the exit that follows must behave just like one
    // that never had an entry.
    run(CMD_NO_UNDO);
    clear_out();
    cmd_exit();  // a second exit
    EXPECT_EQ(out(), "\nSPY: <-- Exit");
}

TEST_F(Context, SpyTraces) {
    settings().spy = 1;
    // Handles are already on and the application is already registered, so neither step adds a
    // message of its own to the exact line expected from entry.
    host::sv_set_int("handles", 1);
    ads_regapp("_NRV_PLANX");
    cmd_entry(CMD_TRANSPARENT | CMD_SAVE_UCS | CMD_XDATA | CMD_HANDLES | CMD_SAVE_LAYER | CMD_NO_MLSTATUS);
    EXPECT_EQ(out(), "\nSPY: Entry --> TRANSPARENT UNDO-GROUP UCS-SAVED XDATA HANDLES LAYER-SAVE:0\n");
    clear_out();
    cmd_exit();
    // The trace shows the order of exit: the UCS, then the layer, then the end of the undo group.
    EXPECT_EQ(out(), "\nSPY: <-- Exit\nSPY: UCS-RESTORE\nSPY: LAYER-RESET: \"0\"\nSPY: UNDO-END");
}

TEST_F(Context, MultilevelStatus) {
    // With 26 boxes the last five are 21 to 25, the ones checked below. A different count would
    // move them.
    host::sv_set_int("screenboxes", 26);
    // The level's format is shown with an asterisk in place of %s, so "L1-%s" reads L1-* and
    // "%s-L2" reads *-L2. Being off comes before a missing template, and a missing template before
    // a missing level.
    struct Case {
        const char* what;
        int on;
        const char* tmpl;
        const char* format;
        const char* line;
        const char* box21;  // n-5 .. n-1 are boxes 21 to 25
        const char* box23;
        const char* box24;
        const char* status;
    } cases[] = {
        {"off", 0, "", "", "OFF", "--------", "  OFF   ", "        ", "LEVEL: --OFF--"},
        {"no template", 1, "", "", "ON -- No template active.", "--------", "        ", "--NONE--", "LEVEL: --NONE--"},
        {"no level", 1, "house", "", "ON -- No level active.", "--------", "        ", "--NONE--", "LEVEL: --NONE--"},
        {"a level", 1, "house", "L1-%s", "ON -- L1-*", "--------", "        ", "L1-*", "LEVEL: L1-*"},
        {"a suffix level", 1, "house", "%s-L2", "ON -- *-L2", "--------", "        ", "*-L2", "LEVEL: *-L2"},
        // A format that names no valid identifier is never applied as a format.
        {"not a level format", 1, "house", "100%%-%s", "ON -- *", "--------", "        ", "*", "LEVEL: *"},
    };
    for (const auto& c : cases) {
        clear_out();
        // Clears the boxes of the previous case, so that a box left unwritten cannot pass on an
        // old value.
        host::reset_screen();
        settings().multilvl = c.on;
        multilvl_template_name = c.tmpl;
        multilvl_level_format = c.format;
        multilevel_status(0);
        EXPECT_EQ(out(), std::string("\nMultilevel status: ") + c.line) << c.what;
        auto& boxes = host::screen().boxes;
        EXPECT_EQ(boxes[21], c.box21) << c.what;
        EXPECT_EQ(boxes[22], "MULTILVL") << c.what;
        EXPECT_EQ(boxes[23], c.box23) << c.what;
        EXPECT_EQ(boxes[24], c.box24) << c.what;
        EXPECT_EQ(boxes[25], "--------") << c.what;
        EXPECT_EQ(boxes[-2], c.status) << c.what;
        // Quiet: the command line only.
        host::reset_screen();
        // Called with 1, the function leaves the screen boxes alone; the map was just emptied and
        // must stay so.
        multilevel_status(1);
        EXPECT_TRUE(host::screen().boxes.empty()) << c.what;
    }
}

TEST_F(Context, EntryShowsTheMultilevelStatusUnlessSuppressed) {
    settings().multilvl = 1;
    multilvl_template_name = "house";
    settings().multilvl_msg = 1;
    run(CMD_NO_UNDO);
    EXPECT_EQ(out(), "\nMultilevel status: ON -- No level active.");
    EXPECT_EQ(host::screen().boxes[-2], "LEVEL: --NONE--");
    clear_out();
    // Tracing is on while the message setting is off, so this shows that CMD_NO_MLSTATUS holds
    // back the status even under spy.
    settings().spy = 1;
    settings().multilvl_msg = 0;
    cmd_entry(CMD_NO_UNDO | CMD_NO_MLSTATUS);
    EXPECT_THAT(out(), ::testing::Not(HasSubstr("Multilevel")));
    cmd_exit();
    settings().spy = 0;
    clear_out();
    run(CMD_NO_UNDO);  // multilvl_msg and spy off
    EXPECT_EQ(out(), "");
}

// Registering a name that is already there counts as success. The list holds one alert, from the
// third call, so the first two raised none.
TEST_F(Context, RegisteringTheApplication) {
    EXPECT_EQ(reg_app("_NRV_TEST"), 1);
    EXPECT_EQ(reg_app("_NRV_TEST"), 1);
    EXPECT_EQ(reg_app(""), 0);
    EXPECT_THAT(host::transcript().alerts(),
                ElementsAre("ERROR: Could not register application name\n\"\" for XDATA usage."));
}

TEST_F(Context, TemporaryUcsModes) {
    // 300 is not a mode tmp_ucs takes; it must be turned down before anything is sent to the host.
    EXPECT_EQ(tmp_ucs(300), 0);
    EXPECT_THAT(requests, IsEmpty());
}

// Nothing is printed until spy is on. The dump then shows each argument as its type code and
// value: 5005 for the RTSTR and 5003 for the RTSHORT.
TEST_F(Context, ApiArgumentTrace) {
    rb_ptr args(ads_buildlist(RTSTR, "wall", RTSHORT, 3, 0));
    spy_api_args(args.get());
    EXPECT_EQ(out(), "");
    settings().spy = 1;
    spy_api_args(args.get());
    EXPECT_EQ(out(), "\nSPY: API argument dump -->\n(5005 . \"wall\")\n(5003 . 3)\n");
}

// The pick-first set.

class Implied : public Context {
protected:
    // The line runs from x 0 to 10 and the circle of radius 2 sits at x 50, far enough apart for a
    // scripted pick to hit one alone. The output is cleared last, so setup text does not count.
    void SetUp() override {
        Context::SetUp();
        a = line({0, 0, 0}, {10, 0, 0});
        b = circle({50, 0, 0}, 2);
        planx::select::sel_set_pickfirst({a, b});
        clear_out();
    }
    // Counts how often the message appears. Each search resumes one character past the last hit,
    // so the same one is not found twice.
    static std::size_t uses(const std::string& t) {
        std::size_t n = 0;
        for (auto at = t.find("\nUsing implied selection set ... "); at != std::string::npos;
             at = t.find("\nUsing implied selection set ... ", at + 1))
            ++n;
        return n;
    }
    ObjId a = 0, b = 0;
};

TEST_F(Implied, FirstSelectionTakesItOnceTheNextAsks) {
    cmd_entry(CMD_NO_UNDO | CMD_IMPLIED_SS);
    // Entry has already fetched the set, so it is open and counted before any selection asks for
    // it. Handing it over clears implied_pending but leaves SS_count at 1, as the caller now owns
    // that same set.
    EXPECT_EQ(implied_pending, 1);
    EXPECT_EQ(SS_count, 1);
    ads_name ss, ss2;
    int none = -1;
    ASSERT_EQ(ss_get(nullptr, nullptr, nullptr, nullptr, ss, 0, &none), 1);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(members(ss), (std::vector<ObjId>{a, b}));
    EXPECT_EQ(implied_pending, 0);
    EXPECT_EQ(SS_count, 1);
    // The point (50,2) lies on the circle, so the second selection returns b alone, which shows
    // that it came from the prompt and not from the implied set of two.
    answers({"50,2", ""});
    ASSERT_EQ(ss_get(nullptr, nullptr, nullptr, nullptr, ss2, 0, &none), 1);
    EXPECT_EQ(members(ss2), (std::vector<ObjId>{b}));
    EXPECT_EQ(uses(out()), 1u);
    ss_free(ss);
    ss_free(ss2);
    cmd_exit();
    EXPECT_EQ(SS_count, 0);
}

TEST_F(Implied, InternalSearchesLeaveItForTheUser) {
    // Before the fix an internal "_X" search or a "P" fetch took the user's selection.
    cmd_entry(CMD_NO_UNDO | CMD_IMPLIED_SS);
    ads_name all, mine;
    rb_ptr circles(ads_buildlist(RTDXF0, "CIRCLE", 0));
    ASSERT_EQ(ss_get("_X", nullptr, nullptr, circles.get(), all, 0, nullptr), 1);
    EXPECT_EQ(members(all), (std::vector<ObjId>{b}));
    // The search has returned its own set, yet the user's is still waiting and no message was
    // printed. The ":S" call after it is a selection by the user and gets both entities.
    EXPECT_EQ(implied_pending, 1);
    EXPECT_EQ(uses(out()), 0u);
    ASSERT_EQ(ss_get(":S", nullptr, nullptr, nullptr, mine, 0, nullptr), 1);
    EXPECT_EQ(members(mine), (std::vector<ObjId>{a, b}));
    EXPECT_EQ(uses(out()), 1u);
    ss_free(all);
    ss_free(mine);
    cmd_exit();
    EXPECT_EQ(SS_count, 0);
}

TEST_F(Implied, HandedOverThroughTheSelectionsFilter) {
    cmd_entry(CMD_NO_UNDO | CMD_IMPLIED_SS);
    ads_name ss;
    rb_ptr lines(ads_buildlist(RTDXF0, "LINE", 0));
    // The filter of the selection narrows the waiting set from the line and the circle to the
    // line. The zero count after exit shows that the unfiltered set was not left open.
    ASSERT_EQ(ss_get(nullptr, nullptr, nullptr, lines.get(), ss, 0, nullptr), 1);
    EXPECT_EQ(members(ss), (std::vector<ObjId>{a}));
    ss_free(ss);
    cmd_exit();
    EXPECT_EQ(SS_count, 0);
    // A filter that passes nothing of it: the set is dropped and the user is asked.
    cmd_entry(CMD_NO_UNDO | CMD_IMPLIED_SS);
    rb_ptr texts(ads_buildlist(RTDXF0, "TEXT", 0));
    // The prompt appears once the filter has rejected both entities, and the cancel makes ss_get
    // return 0.
    answers({"^C"});
    clear_out();
    EXPECT_EQ(ss_get(nullptr, nullptr, nullptr, texts.get(), ss, 0, nullptr), 0);
    EXPECT_EQ(uses(out()), 0u);
    EXPECT_EQ(implied_pending, 0);
    cmd_exit();
    EXPECT_EQ(SS_count, 0);
}

TEST_F(Implied, CommandFilterAtEntry) {
    // The filter has to be in place before cmd_entry, which applies it to the pick-first set. The
    // selection below passes no filter, yet it gets the circle alone.
    implied_filter.reset(ads_buildlist(RTDXF0, "CIRCLE", 0));
    cmd_entry(CMD_NO_UNDO | CMD_IMPLIED_SS);
    ads_name ss;
    ASSERT_EQ(ss_get(nullptr, nullptr, nullptr, nullptr, ss, 0, nullptr), 1);
    EXPECT_EQ(members(ss), (std::vector<ObjId>{b}));
    // A filter serves one command: it must be gone by now, or it would narrow the set of the next
    // one.
    EXPECT_EQ(implied_filter.get(), nullptr);
    ss_free(ss);
    cmd_exit();
}

// No selection claims the set here, so exit has to free it and clear both the pending mark and the
// filter.
TEST_F(Implied, ASetStillWaitingIsFreedAtExit) {
    implied_filter.reset(ads_buildlist(RTDXF0, "LINE", 0));
    cmd_entry(CMD_NO_UNDO | CMD_IMPLIED_SS);
    EXPECT_EQ(SS_count, 1);
    cmd_exit();
    EXPECT_EQ(SS_count, 0);
    EXPECT_EQ(implied_pending, 0);
    EXPECT_EQ(implied_filter.get(), nullptr);
}

TEST_F(Implied, ASetLeftByACommandThatNeverExitedIsFreed) {
    cmd_entry(CMD_NO_UNDO | CMD_IMPLIED_SS);
    EXPECT_EQ(SS_count, 1);
    // No cmd_exit: the next command's entry gives the host its set back.
    cmd_entry(CMD_NO_UNDO);
    EXPECT_EQ(SS_count, 0);
    EXPECT_EQ(planx::select::sel_open_sets(), 0u);
    cmd_exit();
}

TEST_F(Implied, NoPickFirstSetLeavesTheCommandsOwnPrompt) {
    // With nothing picked first, entry opens no set and prints nothing, and the first selection
    // goes straight to its prompt, where (5,0) hits the line.
    planx::select::sel_set_pickfirst({});
    cmd_entry(CMD_NO_UNDO | CMD_IMPLIED_SS);
    EXPECT_EQ(out(), "");
    EXPECT_EQ(implied_pending, 0);
    EXPECT_EQ(SS_count, 0);
    answers({"5,0", ""});
    ads_name ss;
    ASSERT_EQ(ss_get(nullptr, nullptr, nullptr, nullptr, ss, 0, nullptr), 1);
    EXPECT_EQ(members(ss), (std::vector<ObjId>{a}));
    EXPECT_EQ(uses(out()), 0u);
    ss_free(ss);
    cmd_exit();
}

}  // namespace
