// planx: the headless host. Opens or creates the drawing, starts the application, runs the script
// (or the command line on standard input) and saves where asked.
#include "host/console/console_app.h"
#include "host/console/console_options.h"
#include "host/host_setup.h"
#include "host/session/host_state.h"
#include "host/session/in_prompt.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/link_session.h"
#include "host/session/tr_transcript.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

using namespace planx;

namespace {

int fail(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "planx: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = console::parse_options(args, error);
    if (!opts) {
        std::fprintf(stderr, "planx: %s\n%s", error.c_str(), console::usage());
        return 2;
    }

    console::install_application();
    if (!console::registered_application()) return fail("no application to start");
    host::reset_host();

    auto& hooks = host::session_hooks();
    std::string drawing_name = opts->drawing;
    if (!opts->drawing.empty() && hooks.file_exists(opts->drawing)) {
        auto d = hooks.open_drawing(opts->drawing, error);
        if (!d) return fail("cannot read drawing " + opts->drawing + ": " + error);
        host::set_drawing(std::move(d));
    } else {
        host::set_drawing(db::Drawing::new_drawing());
    }
    host::set_drawing_path(opts->output.empty() ? drawing_name : opts->output);

    std::ifstream script;
    if (!opts->script.empty()) {
        script.open(opts->script);
        if (!script) return fail("cannot read script " + opts->script);
        host::input::source().set_stream(&script);
    } else {
        host::input::source().set_stream(&std::cin);
        host::input::set_interactive(opts->interactive || isatty(0) != 0);
    }

    host::transcript().set_output(stdout);
    host::transcript().set_capture(false);
    host::transcript().set_tracing(opts->trace);

    std::string support = opts->support.empty() ? std::string(PLANX_SUPPORT_DIR) : opts->support;
    std::string program = (std::filesystem::path(support) / "planxwin").string();
    host::RunResult r = host::run_application(console::registered_application(), {program});

    int code = 0;
    switch (r.how) {
    case host::RunEnd::EndOfInput:
        if (!opts->output.empty()) {
            if (!hooks.save_drawing(host::drawing(), opts->output, error))
                return fail("cannot write drawing " + opts->output + ": " + error);
        }
        break;
    case host::RunEnd::End:
    case host::RunEnd::Quit: break;
    case host::RunEnd::Exit:
    case host::RunEnd::Returned: code = r.status; break;
    }
    std::fflush(stdout);
    return code;
}
