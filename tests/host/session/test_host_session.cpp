// The one reset: whatever each module was left holding, the host starts over as a new process
// would, with its modules wired.
#include "ads.h"
#include "adsdlg.h"
#include "host/commands/cmd_interp.h"
#include "host/db/db_resbuf.h"
#include "host/db/db_undo.h"
#include "host/host_setup.h"
#include "host/select/sel_sets.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/in_output.h"
#include "host/session/in_prompt.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/link_lisp.h"
#include "host/session/sv_vars.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_codepage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace planx::host;

namespace {

// One row of the table. change dirties a piece of state and at_start reports whether it is back at
// its starting condition. The test asks at_start twice, expecting false after the change and true
// after the reset, so it has to be able to give both answers.
struct Module {
    const char* what;
    std::function<void()> change;    // leaves something behind
    std::function<bool()> at_start;  // true when nothing of it is left
};

int loaded_dialog = -1;
// Noted by the drawing row before it draws. A reset that kept the same drawing and only emptied it
// would leave the tag as it was and fail the check.
std::int64_t first_tag = 0;

// The rows run in order and can lean on one another: the undo journal row changes nothing itself
// and counts on the line the drawing row has just drawn. The table is a function static, so it is
// built once and both passes read the same rows.
const std::vector<Module>& modules() {
    // errno first: the later checks fail calls on purpose.
    static const std::vector<Module> m = {
        {"errno", [] { set_errno(7); }, [] { return get_errno() == 0; }},
        {"drawing",
         [] {
             first_tag = drawing().tag;
             ads_point a{0, 0, 0}, b{1, 0, 0};
             ASSERT_EQ(ads_command(RTSTR, "_.LINE", RTPOINT, a, RTPOINT, b, RTSTR, "", RTNONE), RTNORM);
         },
         [] {
             ads_name n;
             // ads_entlast fails when there is no entity to give, so the two halves together ask
             // for a different drawing that is also empty.
             return drawing().tag != first_tag && ads_entlast(n) == RTERROR;
         }},
        {"undo journal", [] { EXPECT_GT(drawing().journal().size(), 0u); },
         [] { return drawing().journal().size() == 0; }},
        {"transcript", [] { transcript().print("left over"); }, [] { return transcript().text().empty(); }},
        {"input", [] { input::source().set_lines({"a", "b"}); }, [] { return !input::source().peek(); }},
        {"prompts", [] { input::set_last_keyword("Yes"); }, [] { return input::last_keyword().empty(); }},
        {"variables", [] { ASSERT_EQ(sv_set_int("cmdecho", 0), RTNORM); }, [] { return sv_get_int("cmdecho") == 1; }},
        {"hooks", [] { session_hooks().host_command = nullptr; },
         [] { return static_cast<bool>(session_hooks().host_command); }},
        {"selection sets",
         [] {
             ads_name ss;
             ASSERT_EQ(ads_ssadd(nullptr, nullptr, ss), RTNORM);
         },
         [] { return planx::select::sel_open_sets() == 0; }},
        {"dialogs",
         [] { ASSERT_EQ(ads_load_dialog(PLANX_HOST_DATA "/base.dcl", &loaded_dialog), RTNORM); },
         [] { return ads_unload_dialog(loaded_dialog) == RTERROR; }},
        {"commands",
         [] {
             // One left waiting for its answers.
             ASSERT_EQ(ads_command(RTSTR, "_.CIRCLE", RTNONE), RTNORM);
             EXPECT_TRUE(cmd::cmd_active());
         },
         [] { return cmd::cmd_journal().empty() && !cmd::cmd_active(); }},
        {"LISP", [] { host_evaluator().set_variable("LEFT", planx::lisp::Value::integer(1)); },
         [] { return host_evaluator().variable("LEFT").is_nil() && host_evaluator().defined("command"); }},
        {"LISP functions",
         [] { ASSERT_TRUE(host_evaluator().eval_text("(defun c:left () 1)").ok()); },
         [] { return !host_evaluator().defined("C:LEFT") && host_evaluator().defined("defun"); }},
        {"screen", [] { ASSERT_EQ(ads_grtext(-2, "status", 0), RTNORM); }, [] { return screen().boxes.empty(); }},
        {"allocations", [] { planx::db::fail_allocations_after(0); },
         [] {
             // A null buffer means the forced allocation failure is still on. When the allocation
             // does work, the smart pointer frees the buffer at the end of the check.
             const planx::db::ResbufPtr rb(ads_newrb(RTSHORT));
             return rb != nullptr;
         }},
        {"Ctrl-C", [] { input::interrupt(); },
         [] {
             // Reading the interrupt also clears it. Unless it is raised again below, the check in
             // the first pass would do the reset's work and the second pass would prove nothing.
             bool pending = input::take_interrupt();
             if (pending) input::interrupt();  // looked at, not answered
             return !pending;
         }},
        // Last: it makes another drawing the current one.
        {"code page",
         [] {
             auto d = planx::db::Drawing::new_drawing();
             d->edit_header_var("$DWGCODEPAGE").groups = {{3, std::string("ANSI_1251")}};
             // The header has to be edited before this line, because d gives up the drawing here.
             set_drawing(std::move(d));
         },
         [] { return planx::fs::ansi_code_page().name() == "ANSI_1252"; }},
    };
    return m;
}

// The first reset gives a known start whatever ran before. The changes are then piled up with no
// reset between them, so the second reset meets all of them at once.
TEST(HostSession, TheOneResetLeavesNothingOfAnyModule) {
    reset_host();
    for (const Module& m : modules()) {
        SCOPED_TRACE(m.what);
        m.change();
        // A check that was true all along would let the last loop pass without testing anything,
        // so each one must first be seen to fail.
        EXPECT_FALSE(m.at_start()) << "the change shows";
    }
    reset_host();
    for (const Module& m : modules()) EXPECT_TRUE(m.at_start()) << m.what;
}

TEST(HostSession, APartIsMadeOnFirstUseAndDroppedByTheReset) {
    struct Counter {
        int n = 0;
    };
    session().part<Counter>().n = 3;
    EXPECT_EQ(session().part<Counter>().n, 3) << "the same part each time";
    session().reset();
    // The part is asked for again instead of through a reference kept from before the reset. The 0
    // is the member's initial value, so nothing of the 3 has survived.
    EXPECT_EQ(session().part<Counter>().n, 0);
}

}  // namespace
