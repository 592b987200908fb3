/*
 * Joins the modules above the session to it through callbacks, so that the session can reach
 * commands, selection and dialogs by way of the hooks set here. The lambdas capture nothing and
 * look up the drawing, input source and transcript when they run.
 */
#include "host/host_setup.h"

#include "host/ads/ads_lisp.h"
#include "host/commands/cmd_interp.h"
#include "host/dcl/dcl_engine.h"
#include "host/dcl/dcl_hooks.h"
#include "host/select/sel_drawn.h"
#include "host/select/sel_extents.h"
#include "host/select/sel_index.h"
#include "host/select/sel_kinds.h"
#include "host/select/sel_scan.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/in_findfile.h"
#include "host/session/in_prompt.h"
#include "host/session/in_source.h"
#include "host/session/sv_vars.h"
#include "host/session/tr_transcript.h"

namespace planx::host {

void wire_host_modules() {
    ModuleLinks& links = session().links();
    links.run_host_command = [](const std::string& line) { return cmd::cmd_run_line(line); };
    links.start_host_command = [](const std::string& name) {
        // An unknown name is turned down before anything reaches the interpreter.
        if (!cmd::cmd_known(name)) return false;
        resbuf rb{};
        rb.restype = RTSTR;
        // The buffer's string field takes a non-const pointer, so the name is copied into a local
        // that lives until cmd_feed returns.
        std::string text = name;
        rb.resval.rstring = text.data();
        return cmd::cmd_feed(&rb) == RTNORM;
    };
    links.extend_lisp = [](lisp::Evaluator& ev) {
        ads::define_lisp(ev);
        cmd::cmd_install_lisp(ev);
    };
    // Bit 8 is added while a dialog runs, so command bits of 1 then read as 9.
    sv_set_cmdactive_hook([] { return cmd::cmd_active_bits() | (dcl::dcl_running_count() > 0 ? 8 : 0); });
    sv_set_extents_hook([](const db::Drawing& d, bool paper, db::Point3& lo, db::Point3& hi) {
        select::sel_space_extents(d, paper, lo, hi);
    });
    links.command_ended = [] {
        select::sel_index_settle(drawing());
        select::sel_kinds_settle(drawing());
        select::sel_scans_settle(drawing());
    };
    dcl::dcl_set_input_hook([]() -> std::optional<std::string> {
        // The dialog's text is printed before the next input is taken, and only in an interactive
        // session.
        if (input::interactive())
            if (const dcl::Dialog* d = dcl::dcl_running_dialog()) transcript().print("\n" + dcl::dcl_text_form(*d));
        return input::source().next();
    });
    dcl::dcl_set_log_hook([](const std::string& line) { transcript().print("\n" + line); });
    dcl::dcl_set_trace_hook([](const std::string& line) { transcript().trace(line); });
    dcl::dcl_set_path_hook(resolve_for_reading);
    input::source().set_on_take([] {
        select::sel_note_input();
        dcl::dcl_note_input();
    });
}

void reset_host() {
    // Resetting puts hooks back to their defaults, so the wiring has to come after it.
    session().reset();
    wire_host_modules();
}

}  // namespace planx::host
