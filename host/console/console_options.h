// The console's command line:
// planx [DRAWING.dxf] [-s SCRIPT] [-o OUT.dxf] [--support DIR] [--app NAME]... [--trace] [--interactive]
// planx --help | --version
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace planx::console {

struct Options {
    std::string drawing;  // empty: a new drawing
    std::string script;   // empty: standard input
    std::string output;   // empty: not saved at the end
    std::string support;  // the install tree; empty: the one beside the executable
    std::vector<std::string> apps;  // stand-in applications loaded beside the program (--app)
    bool trace = false;
    // Standard input read as a terminal session even when piped: prompts before the answers,
    // answers not echoed, open dialogs shown as text forms.
    bool interactive = false;
    bool help = false;     // print the usage and stop
    bool version = false;  // print the version and stop
};

// The options, or none with the reason in `error`.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error);

const char* usage();
// What --help prints after the usage: what each option does.
const char* help();
// What --version prints.
const char* version();

}  // namespace planx::console
