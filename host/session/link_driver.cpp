#include "host/session/host_memory.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/in_output.h"
#include "host/session/in_prompt.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/link_rb.h"
#include "host/session/link_registry.h"
#include "host/session/link_state.h"
#include "host/session/tr_transcript.h"

#include <cstdlib>

namespace planx::host::link {


State& state() { return session().part<State>(); }

void send(int code, std::function<void(int)> on_answer) {
    if (state().app_present) {
        state().queue.push_back({code, std::move(on_answer)});
        return;
    }
    // No application: nothing is sent, the host just does its part.
    (void)code;
    if (!on_answer) return;
    if (state().running) {
        on_answer(RSRSLT);
        return;
    }
    // Outside a run there is nothing to unwind to: an ending command just ends the input.
    try {
        on_answer(RSRSLT);
    } catch (const Unwind&) {
        state().input_ended = true;
    }
}

void set_session_var(const char* name, const std::string& value) {
    db::Journal::Quiet quiet(drawing().journal());
    set_var_string(name, value);
}

}  // namespace planx::host::link

namespace planx::host {

using namespace link;

const std::string& program_path() { return state().program_path; }
int command_entries() { return state().command_entries; }
void set_drawing_path(const std::string& path) {
    state().drawing_path = path;
    // DWGNAME and DWGPREFIX name the file the drawing belongs to, as the host shows them.
    std::size_t cut = path.find_last_of("/\\");
    std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    set_session_var("DWGNAME", name.empty() ? "UNNAMED" : name);
    set_session_var("DWGPREFIX", cut == std::string::npos ? std::string() : path.substr(0, cut + 1));
}
const std::string& drawing_path() { return state().drawing_path; }
void set_output_path(const std::string& path) {
    state().output_path = path;
    state().output_pending = !path.empty();
}
const std::vector<RequestRecord>& request_log() { return state().log; }
void break_link(int status) { state().broken_status = status; }

RunResult run_application(const AppEntry& entry, const std::vector<std::string>& argv) {
    // The console's main does this before it reads its drawing; a program that starts the host
    // here (a bench, a test driver) gets it now.
    settle_process_memory();
    State& s = state();
    RunResult result;
    std::vector<std::string> args = argv.empty() ? std::vector<std::string>{"planx"} : argv;
    std::vector<char*> cargv;
    for (auto& a : args) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    s.running = true;
    s.app_present = true;
    s.input_ended = false;
    s.queue.clear();
    s.pending.reset();
    // Loading the application is the first thing the host asks of it.
    s.queue.push_back({RQXLOAD, nullptr});
    // Whatever way the entry leaves (an exception of its own included), the session is over.
    struct Over {
        State& s;
        ~Over() {
            s.running = false;
            s.app_present = false;
        }
    } over{s};
    bool unload = false;
    try {
        result.status = entry(static_cast<int>(args.size()), cargv.data());
        result.how = RunEnd::Returned;
    } catch (const Unwind& u) {
        result.how = u.how;
        result.status = u.status;
        unload = u.unload;
    }
    // Whatever the application left behind, it is gone now.
    s.app_present = false;
    s.queue.clear();
    s.pending.reset();
    while (dispatch_depth() > 0) rb_free(pop_frame().value);
    if (unload) {
        // The rest of the input goes to the host alone.
        result.unloaded = true;
        try {
            while (!s.input_ended) command_step();
            result.how = RunEnd::EndOfInput;
            result.status = 0;
        } catch (const Unwind& u) {
            result.how = u.how;
            result.status = u.status;
        }
    }
    if (!s.output_path.empty()) result.save_error = s.save_error;
    transcript().finish();
    return result;
}

}  // namespace planx::host

using namespace planx::host;
using namespace planx::host::link;

extern "C" {

int ads_init(int argc, char* argv[]) {
    State& s = state();
    s.initialized = true;
    if (argc > 0 && argv && argv[0]) s.program_path = argv[0];
    return RTNORM;
}

int ads_link(int cbc) {
    State& s = state();
    if (!s.running || !s.initialized || !s.app_present) return RTERROR;
    if (s.broken_status != 0) return s.broken_status;
    // A handler may not serve further requests from inside itself.
    if (dispatch_depth() > 0 && !s.pending) return RTERROR;
    if (s.pending) {
        Request done = std::move(*s.pending);
        s.pending.reset();
        s.log.push_back({done.code, cbc});
        if (done.on_answer) done.on_answer(cbc);
    }
    for (;;) {
        if (!s.queue.empty()) {
            s.pending = std::move(s.queue.front());
            s.queue.pop_front();
            return s.pending->code;
        }
        if (s.input_ended) {
            // The end request has been answered and the session is over.
            throw Unwind{RunEnd::EndOfInput, 0};
        }
        command_step();
    }
}

void ads_exit(int status) {
    if (state().running) throw Unwind{RunEnd::Exit, status};
    std::exit(status);
}

}  // extern "C"
