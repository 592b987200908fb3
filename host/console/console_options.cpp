#include "host/console/console_options.h"

#include "host/session/link_stand_ins.h"

#include <cctype>

namespace planx::console {

namespace {

// Compares byte by byte without regard to case. The casts matter because tolower is undefined for
// a negative char.
bool same_name(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

}  // namespace

const char* usage() {
    return "usage: planx [DRAWING.dxf] [-s SCRIPT] [-o OUT.dxf] [--support DIR] [--app NAME]... [--trace]\n"
           "             [--interactive]\n"
           "       planx --help | --version\n";
}

// The program's version, as its banner shows it.
const char* version() { return "planx 13.0b\n"; }

// The leading newline leaves a blank line after the usage text, which ends its own last line.
const char* help() {
    return "\nOpens the drawing (a new one when none is named), starts the application, runs the script\n"
           "or the command line, and saves the drawing to OUT.dxf at the end.\n"
           "\n"
           "  DRAWING.dxf     the drawing to open; it must exist\n"
           "  -s SCRIPT       the lines to run, one answer a line (default: standard input)\n"
           "  -o OUT.dxf      where the drawing is saved when the input runs out or at END\n"
           "  --support DIR   the install tree (default: the one beside the executable)\n"
           "  --app NAME      load the stand-in of another application beside the program (it shows\n"
           "                  in ads_loaded and answers its functions); may be given more than once.\n"
           "                  rdx90: the rendering add-on (GET_MATFILE, GET_PMESH, SET_PMESH)\n"
           "  --trace         show dialogs and host commands in the transcript\n"
           "  --interactive   read standard input as a terminal session even when it is piped\n"
           "  --help          show this text\n"
           "  --version       show the version\n";
}

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            // An empty word counts as missing, since an empty field in Options already means that
            // the option was not given.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "option " + a + " needs a value";
                return false;
            }
            // Stepping `i` here keeps the loop from reading the value as a word of its own. The
            // value may start with a dash, and a repeated -s, -o or --support replaces the earlier
            // one.
            into = args[++i];
            return true;
        };
        if (a == "-s") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "-o") {
            if (!value(o.output)) return std::nullopt;
        } else if (a == "--support") {
            if (!value(o.support)) return std::nullopt;
        } else if (a == "--app") {
            std::string name;
            if (!value(name)) return std::nullopt;
            bool known = false;
            for (const std::string& n : host::stand_in_names()) known = known || same_name(n, name);
            if (!known) {
                error = "unknown application " + name;
                return std::nullopt;
            }
            bool twice = false;
            // The name is kept as typed, so repeats are matched without case: for a known name,
            // --app RDX90 --app rdx90 leaves one entry, RDX90.
            for (const std::string& n : o.apps) twice = twice || same_name(n, name);
            if (!twice) o.apps.push_back(name);
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--interactive") {
            o.interactive = true;
        } else if (a == "--help") {
            // Parsing goes on after this flag, so a bad word later still fails the whole line.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (!a.empty() && a[0] == '-') {
            // A lone "-" ends up here too.
            error = "unknown option " + a;
            return std::nullopt;
        } else if (o.drawing.empty()) {
            // With a.dxf b.dxf the first fills the field and the second is refused below.
            o.drawing = a;
        } else {
            error = "more than one drawing given";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace planx::console
