#include "host/console/console_options.h"

namespace planx::console {

const char* usage() {
    return "usage: planx [DRAWING.dxf] [-s SCRIPT] [-o OUT.dxf] [--support DIR] [--trace] [--interactive]\n";
}

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "option " + a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "-s") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "-o") {
            if (!value(o.output)) return std::nullopt;
        } else if (a == "--support") {
            if (!value(o.support)) return std::nullopt;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--interactive") {
            o.interactive = true;
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a;
            return std::nullopt;
        } else if (o.drawing.empty()) {
            o.drawing = a;
        } else {
            error = "more than one drawing given";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace planx::console
