// Program functions called through ads_invoke while a program command runs: a test command opens
// its context with an UNDO group, the pick-first set and the layer saved, pushes variables and
// hangs its record, then calls the function it is given. The wall, door and window add functions
// (and one that returns without its exit) must leave the outer command all of that, and one U
// after it takes the whole command back.
#include "core/context.h"
#include "core/cmd_dispatch.h"
#include "core/owned.h"
#include "core/varstack.h"
#include "core/work_record.h"
#include "host/commands/cmd_interp.h"
#include "host/db/db_resbuf.h"
#include "host/select/sel_sets.h"
#include "host/session/host_state.h"
#include "host/session/in_source.h"
#include "host/session/sv_vars.h"
#include "support/program_run.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace host = planx::host;

struct outer_record : work_record {};
struct inner_record : work_record {};

// What the outer command saw around its nested call.
struct seen_state {
    int ran = 0;
    int invoke_rc = 0;
    std::size_t stack_before = 0, stack_after = 0;
    bool record_kept = false;
    int flags_after = 0;
    int pending_before = 0, pending_after = 0;
    bool set_kept = false;
    std::string clayer_saved;
    int nesting_inside = 0;  // contexts open while the nested one ran (the inner test function)
    int live_before = 0, live_after_call = 0;
    int stack_at_end = -1;
    int osmode_at_end = -1;
    int blipmode_at_end = -1;
    int blipmode_after_call = -1;
    int live_after_undo = -1;
    int undo_groups = 0, undo_ends = 0;  // UNDO commands sent while the outer command ran
};
seen_state seen;
// The call the outer command makes, as NESTARGS was given it.
rb_ptr nested_call;

int int_var(const char* name) {
    resbuf rb{};
    return ads_getvar(name, &rb) == RTNORM && rb.restype == RTSHORT ? rb.resval.rint : -1;
}

int live_entities() {
    ads_name all;
    if (ads_ssget("_X", nullptr, nullptr, nullptr, all) != RTNORM) return 0;
    int32_t n = 0;
    ads_sslength(all, &n);
    ads_ssfree(all);
    return n;
}

// Makes the drawing's LINEs the pick-first set, as a user's selection before the command.
void pick_first_lines() {
    rb_ptr lines(ads_buildlist(RTDXF0, "LINE", 0));
    ads_name ss;
    std::vector<planx::db::ObjId> ids;
    if (ads_ssget("_X", nullptr, nullptr, lines.get(), ss) == RTNORM) {
        int32_t n = 0;
        ads_sslength(ss, &n);
        for (int32_t i = 0; i < n; ++i) {
            ads_name e;
            ads_ssname(ss, i, e);
            ids.push_back(planx::db::name_id(host::drawing(), e));
        }
        ads_ssfree(ss);
    }
    planx::select::sel_set_pickfirst(ids);
}

// NESTOUTER: the test command around the call.
int outer_body() {
    seen = {};
    seen.ran = 1;
    const std::size_t journal_from = host::cmd::cmd_journal().size();
    seen.live_before = live_entities();
    pick_first_lines();
    cmd_entry(CMD_SAVE_LAYER | CMD_IMPLIED_SS | CMD_NO_MLSTATUS);
    outer_record rec;
    work_scope hang(rec);
    var_push_int("osmode", 0);
    var_push_int("blipmode", 0);
    seen.stack_before = var_stack_depth();
    seen.pending_before = implied_pending;
    ads_name set_before;
    ads_name_set(implied_ss, set_before);
    seen.clayer_saved = saved_clayer;
    rb_ptr result;
    seen.invoke_rc = ads_invoke(nested_call.get(), slot_of(result));
    seen.live_after_call = live_entities();
    seen.blipmode_after_call = int_var("blipmode");
    seen.stack_after = var_stack_depth();
    seen.record_kept = work_hung() == &rec;
    seen.flags_after = cmd_flags;
    seen.pending_after = implied_pending;
    seen.set_kept = ads_name_equal(implied_ss, set_before) && saved_clayer == seen.clayer_saved;
    cmd_exit();
    const auto& journal = host::cmd::cmd_journal();
    for (std::size_t i = journal_from; i < journal.size(); ++i) {
        if (journal[i].name != "UNDO" || journal[i].answers.empty()) continue;
        seen.undo_groups += journal[i].answers[0] == "_Group";
        seen.undo_ends += journal[i].answers[0] == "_End";
    }
    seen.stack_at_end = static_cast<int>(var_stack_depth());
    seen.osmode_at_end = int_var("osmode");
    seen.blipmode_at_end = int_var("blipmode");
    return RTNORM;
}

// (NESTARGS "FUNCTION" args...): the call NESTOUTER makes next.
int args_body() {
    nested_call.reset();
    resbuf* copy = nullptr;
    resbuf** tail = &copy;
    for (const resbuf* a = ads_getargs(); a; a = a->rbnext) {
        resbuf* rb = ads_newrb(a->restype);
        rb->resval = a->resval;
        if (a->restype == RTSTR) {
            rb->resval.rstring = static_cast<char*>(std::malloc(std::strlen(a->resval.rstring) + 1));
            std::strcpy(rb->resval.rstring, a->resval.rstring);
        }
        *tail = rb;
        tail = &rb->rbnext;
    }
    nested_call.reset(copy);
    ads_retnil();
    return RTNORM;
}

// (NESTCOUNT): the live entities now.
int count_body() {
    seen.live_after_undo = live_entities();
    ads_retnil();
    return RTNORM;
}

// (NESTLEFT): a nested function that fails half way: its context is never closed.
int left_open_body() {
    cmd_entry(CMD_NO_UNDO | CMD_IMPLIED_SS);
    static inner_record rec;
    static std::optional<work_scope> hang;
    hang.emplace(rec);
    hang->end();  // the record stays hung only through the frame
    work_restore(&rec);
    var_push_int("blipmode", 1);
    var_push_int("osmode", 7);
    seen.nesting_inside = cmd_nesting();
    ads_retnil();
    return RTNORM;
}

int outer_handler() { return cmd_dispatch(outer_body); }
int left_open_handler() { return cmd_dispatch(left_open_body); }
int count_handler() { return cmd_dispatch(count_body); }
int args_handler() { return cmd_dispatch(args_body); }

// Four walls drawn by the wall command, and a LINE for the pick-first set.
const std::vector<std::string> plan = {
    "(NRV_PLANX_SETVAR \"draw_3d\" 0)",
    "(entmake '((0 . \"LINE\") (10 500.0 0.0 0.0) (11 600.0 0.0 0.0)))",
    "NRV_PLANX_WALLS",
    "Add",
    "[wall_add]",
    "!accept",
    "",
    "0,0",
    "240,0",
    "240,180",
    "0,180",
    "C",
    "^C",
    "",
};

struct nested_case {
    const char* what;
    bool walls_first;
    std::vector<std::string> call;  // the outer command's line and the nested function's answers
    int made;                       // entities the nested call adds (at least)
};

class Nested : public ::testing::TestWithParam<nested_case> {
protected:
    void SetUp() override {
        planx::test::program_run_begin(tmp, "planx-nested", install,
                                       {"defaults", "dclswin", "slds", "menu", "autolayr", "styles", "blks"});
        ASSERT_EQ(ads_defun("C:NESTOUTER", 300), RTNORM);
        ASSERT_EQ(ads_regfunc(outer_handler, 300), RTNORM);
        ASSERT_EQ(ads_defun("NESTLEFT", 301), RTNORM);
        ASSERT_EQ(ads_regfunc(left_open_handler, 301), RTNORM);
        ASSERT_EQ(ads_defun("NESTCOUNT", 302), RTNORM);
        ASSERT_EQ(ads_regfunc(count_handler, 302), RTNORM);
        ASSERT_EQ(ads_defun("NESTARGS", 303), RTNORM);
        ASSERT_EQ(ads_regfunc(args_handler, 303), RTNORM);
        seen = {};
    }
    void TearDown() override {
        planx::test::program_run_end(tmp);
        nested_call.reset();
    }
    std::optional<planx::test::TempDir> tmp;
    std::filesystem::path install;
};

TEST_P(Nested, KeepsTheOuterCommandsFrameAndUndoStep) {
    const nested_case& c = GetParam();
    std::vector<std::string> lines;
    if (c.walls_first) lines = plan;
    else lines = {"(entmake '((0 . \"LINE\") (10 500.0 0.0 0.0) (11 600.0 0.0 0.0)))"};
    lines.insert(lines.end(), c.call.begin(), c.call.end());
    lines.push_back("U");
    lines.push_back("(nestcount)");
    host::sv_set_int("osmode", 1);
    host::sv_set_int("blipmode", 1);
    host::input::source().set_lines(lines);
    planx::test::program_run(install);
    const std::string out = planx::test::transcript_text();
    ASSERT_EQ(seen.ran, 1) << out;
    EXPECT_EQ(seen.invoke_rc, RTNORM) << out;
    EXPECT_GE(seen.live_after_call - seen.live_before, c.made) << out;
    // The outer command's own frame is there again after the call: its two variables, its
    // record, its flags, its pick-first set still waiting and its saved layer.
    EXPECT_EQ(seen.stack_before, 2u);
    EXPECT_EQ(seen.stack_after, seen.stack_before) << out;
    EXPECT_TRUE(seen.record_kept);
    EXPECT_EQ(seen.flags_after, CMD_SAVE_LAYER | CMD_IMPLIED_SS | CMD_NO_MLSTATUS);
    EXPECT_EQ(seen.pending_before, 1);
    EXPECT_EQ(seen.pending_after, 1);
    EXPECT_TRUE(seen.set_kept);
    // What the nested function pushed is gone again: the outer command's value holds.
    EXPECT_EQ(seen.blipmode_after_call, 0);
    // A nested function that never exited had a frame of its own over the outer one.
    if (std::string(c.what) == "left_open") {
        EXPECT_EQ(seen.nesting_inside, 2);
    }
    // And its exit restores what it pushed, what the nested one pushed included.
    EXPECT_EQ(seen.stack_at_end, 0);
    EXPECT_EQ(seen.osmode_at_end, 1);
    EXPECT_EQ(seen.blipmode_at_end, 1);
    EXPECT_EQ(cmd_flags, -1);
    // One UNDO group for the whole outer command, none of the nested one's own: U takes back
    // all the nested call made.
    EXPECT_EQ(seen.undo_groups, 1);
    EXPECT_EQ(seen.undo_ends, 1);
    EXPECT_EQ(seen.live_after_undo, seen.live_before) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Calls, Nested,
    ::testing::Values(
        nested_case{"walladd", false, {"(nestargs \"NRV_PLANX_WALLADD\" \"standard\" 96.0 96.0)", "NESTOUTER", "", "0,0", "240,0", ""}, 1},
        nested_case{"dooradd", true,
                    {"(nestargs \"NRV_PLANX_DOORADD\" \"standard\" 80.0 36.0 nil nil 1 80.0 0 nil 0.0 2 50 "
                     "(ssname (ssget \"C\" '(119 179) '(121 181)) 0) '(100.0 180.0 0.0) '(130.0 180.0 0.0) 20.0)",
                     "NESTOUTER", "127.455844122716,154.544155877284"},
                    1},
        nested_case{"winadd", true,
                    {"(nestargs \"NRV_PLANX_WINADD\" \"standard\" 48.0 36.0 nil 1 84.0 0 nil 0.0 2 "
                     "(ssname (ssget \"C\" '(-1.0 89.0) '(1.0 91.0)) 0) '(0.0 0.0 0.0) '(0.0 90.0 0.0) 60.0)", "NESTOUTER"},
                    1},
        nested_case{"left_open", false, {"(nestargs \"NESTLEFT\")", "NESTOUTER"}, 0}),
    [](const ::testing::TestParamInfo<nested_case>& info) { return std::string(info.param.what); });

}  // namespace
