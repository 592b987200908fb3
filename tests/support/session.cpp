#include "support/session.h"

#include "core/context.h"
#include "core/hostcall.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "host/commands/cmd_interp.h"
#include "host/db/db_drawing.h"
#include "host/db/db_entmake.h"
#include "host/session/host_state.h"
#include "host/session/link_hooks.h"
#include "host/session/link_session.h"
#include "host/session/sv_vars.h"
#include "host/session/tr_transcript.h"
#include "program/planx_register.h"

namespace planx::test {

void reset_session() {
    host::reset_session();
    host::reset_session_hooks();
    host::sv_reset_session();
    host::sv_set_cmdactive_hook(nullptr);
    host::set_drawing(db::Drawing::new_drawing());
    host::set_errno(0);
    host::cmd::cmd_reset();
    host::cmd::cmd_set_stand_in(nullptr);
    db::db_abandon_construction();
    host::transcript().set_output(nullptr);
    host::transcript().set_capture(true);
    host::transcript().clear();
}

namespace {

constexpr char mark = '#';

}  // namespace

void clear_transcript() {
    host::transcript().clear();
    host::transcript().print(std::string(1, mark));
}

std::string transcript_text() {
    const std::string& t = host::transcript().text();
    return t.empty() || t[0] != mark ? t : t.substr(1);
}

void register_program() {
    host_calls_set(host_calls_ads());
    planx_register();
}

void reset_program() {
    reset_settings();
    settings_defaults();
    var_stack_discard();
    cmd_context_reset();
    cur_tool = nullptr;
    register_program();
}

}  // namespace planx::test
