// planx: the headless host. Opens or creates the drawing, starts the application, runs the script
// (or the command line on standard input) and saves where asked.
#include "host/console/console_app.h"
#include "host/console/console_options.h"
#include "host/dxf/dxf.h"
#include "host/files/fil_data.h"
#include "host/host_setup.h"
#include "host/session/host_memory.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/in_prompt.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/link_session.h"
#include "host/session/link_stand_ins.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_codepage.h"
#include "platform/fs/fs_save.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

using namespace planx;

namespace {

int fail(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "planx: %s\n", message.c_str());
    return 1;
}

// A folder the build put where it is relative to the executable (or names absolutely), so that a
// built tree can be moved.
std::string beside_executable(const std::filesystem::path& dir) {
    if (dir.is_absolute()) return dir.string();
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return dir.string();
    return (exe.parent_path() / dir).lexically_normal().string();
}

// The install tree: the one named, else the build's.
std::string support_folder(const console::Options& o) {
    return o.support.empty() ? beside_executable(PLANX_SUPPORT_DIR) : o.support;
}

// The host's data folder: the build's, found as the install tree is; a console built without one
// keeps the host's own default.
std::string data_folder() {
#ifdef PLANX_DATA_DIR
    return beside_executable(PLANX_DATA_DIR);
#else
    return files::data_folder();
#endif
}

extern "C" void on_interrupt(int) { host::input::interrupt(); }

// Ctrl-C cancels what waits for input, as a typed ^C does; a read it interrupts returns.
void catch_interrupts() {
    struct sigaction sa {};
    sa.sa_handler = on_interrupt;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;
    sigaction(SIGINT, &sa, nullptr);
}

// Typed text is UTF-8; the session's text is in the drawing's code page.
std::string from_terminal(const std::string& text) { return fs::ansi_code_page().from_utf8(text); }
std::string to_terminal(const std::string& text) { return fs::ansi_code_page().to_utf8(text); }

}  // namespace

int main(int argc, char** argv) {
    host::settle_process_memory();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = console::parse_options(args, error);
    if (!opts) {
        std::fprintf(stderr, "planx: %s\n%s", error.c_str(), console::usage());
        return 2;
    }
    if (opts->help) {
        std::fputs(console::usage(), stdout);
        std::fputs(console::help(), stdout);
        return 0;
    }
    if (opts->version) {
        std::fputs(console::version(), stdout);
        return 0;
    }

    // Everything that could stop the run is checked before it starts, so that no work is lost.
    std::string support = support_folder(*opts);
    if (!std::filesystem::is_directory(support)) return fail("support folder " + support + " not found");
    std::string data = data_folder();
    if (!std::filesystem::is_directory(data)) return fail("host data folder " + data + " not found");
    files::set_data_folder(data);
    std::ifstream script;
    if (!opts->script.empty()) {
        script.open(opts->script);
        if (!script) return fail("cannot read script " + opts->script);
    }
    if (!opts->output.empty())
        if (auto why = fs::save_problem(dxf::dxf_file_name(opts->output)))
            return fail("cannot write drawing " + opts->output + ": " + *why);

    console::install_application();
    if (!console::registered_application()) return fail("no application to start");
    host::reset_host();

    host::transcript().set_output(stdout, to_terminal);
    host::transcript().set_capture(false);
    host::transcript().set_tracing(opts->trace);

    auto& hooks = host::session_hooks();
    hooks.recover_drawings = true;
    if (!opts->drawing.empty()) {
        auto d = hooks.open_drawing(from_terminal(opts->drawing), error);
        if (!d) return fail("cannot read drawing " + opts->drawing + ": " + to_terminal(error));
        host::set_drawing(std::move(d));
        host::set_drawing_path(from_terminal(opts->drawing));
    } else {
        host::set_drawing(db::Drawing::new_drawing());
        host::set_drawing_path("");
    }
    host::set_output_path(from_terminal(opts->output));

    if (!opts->script.empty()) {
        host::input::source().set_stream(&script, from_terminal);
    } else {
        host::input::source().set_stream(&std::cin, from_terminal);
        bool interactive = opts->interactive || isatty(0) != 0;
        host::input::set_interactive(interactive);
        if (interactive) host::transcript().set_flush_each(true);
        if (interactive) catch_interrupts();
    }

    for (const std::string& app : opts->apps) host::load_named_stand_in(app);
    std::string program = (std::filesystem::path(support) / "planxwin").string();
    host::RunResult r = host::run_application(console::registered_application(), {program});

    int code = 0;
    switch (r.how) {
    case host::RunEnd::EndOfInput:
    case host::RunEnd::End:
        if (!r.save_error.empty())
            return fail("cannot write drawing " + opts->output + ": " + to_terminal(r.save_error));
        break;
    case host::RunEnd::Quit: break;
    case host::RunEnd::Exit:
    case host::RunEnd::Returned: code = r.status; break;
    }
    // Everything is written and closed: the process's memory goes back to the system whole, so
    // the drawing is not freed record by record on the way out.
    host::session().leave_drawing_at_exit();
    std::fflush(stdout);
    return code;
}
