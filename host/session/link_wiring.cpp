// Ties the dialog engine and the variable table to the session: dialog actions come from the
// session's input, its messages go to the transcript, and cmdactive follows what is running.
#include "host/session/link_session.h"

#include "host/dcl/dcl_engine.h"
#include "host/dcl/dcl_hooks.h"
#include "host/session/in_prompt.h"
#include "host/session/in_source.h"
#include "host/session/sv_vars.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_path.h"

namespace planx::host {

namespace {

// Bits of cmdactive that host modules other than the dialog engine hold (1: a host command waits).
int g_command_bits = 0;

}  // namespace

void set_command_active(bool active) { g_command_bits = active ? (g_command_bits | 1) : (g_command_bits & ~1); }

void wire_host_modules() {
    sv_set_cmdactive_hook([] { return g_command_bits | (dcl::dcl_running_count() > 0 ? 8 : 0); });
    dcl::dcl_set_input_hook([]() -> std::optional<std::string> {
        if (input::interactive())
            if (const dcl::Dialog* d = dcl::dcl_running_dialog()) transcript().print(dcl::dcl_text_form(*d));
        return input::source().next();
    });
    dcl::dcl_set_log_hook([](const std::string& line) { transcript().print("\n" + line); });
    dcl::dcl_set_trace_hook([](const std::string& line) { transcript().trace(line); });
    dcl::dcl_set_path_hook([](const std::string& name) {
        auto p = fs::resolve(name);
        return p ? *p : name;
    });
}

}  // namespace planx::host
