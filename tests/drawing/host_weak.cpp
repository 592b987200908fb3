// Weak stand-ins of the host calls that are not linked into this build yet (the session's
// output, alerts and command interpreter); the host's own take their place once they are.
#include "drawing_fixture.h"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>

// Collects what the tested code prints, alerts and sends as commands in one static record, which
// the dt functions read back, steer and clear. The ads_ functions fill that record or return a
// fixed answer. A test calls reset first, may set a result or hook, runs the code and then reads
// the record.
#define WEAK extern "C" __attribute__((weak))

namespace {

struct stand_in {
    std::string printed;
    std::vector<std::string> alerts;
    std::vector<std::string> commands;
    int command_result = RTNORM;
    std::function<int(const std::string&)> hook;
};

// The record is built on first use, so it does not depend on the order in which files initialise
// their statics.
stand_in& st() {
    static stand_in s;
    return s;
}

std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

namespace dt {

std::string printed() { return st().printed; }
std::vector<std::string> alerts() { return st().alerts; }
std::vector<std::string> commands() { return st().commands; }
void set_command_result(int rc) { st().command_result = rc; }
void set_command_hook(std::function<int(const std::string&)> hook) { st().hook = std::move(hook); }
// A fresh record also drops the hook and puts the command result back to RTNORM.
void reset() { st() = stand_in{}; }

}  // namespace dt

WEAK int ads_printf(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    va_list copy;
    // The measuring call uses up its argument list, so it works on a copy and leaves ap for the
    // real formatting.
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string buf(n > 0 ? n : 0, '\0');
    // The extra byte is the terminator, which falls on the string's own closing null.
    std::vsnprintf(buf.data(), buf.size() + 1, format, ap);
    va_end(ap);
    st().printed += buf;
    return n;
}

WEAK int ads_alert(const char* str) {
    st().alerts.emplace_back(str ? str : "");
    return RTNORM;
}

WEAK int ads_command(int rtype, ...) {
    va_list ap;
    va_start(ap, rtype);
    std::string line;
    // Arguments come as a type code followed by its value, until 0 or RTNONE. RTSTR "LINE" and
    // RTPOINT (1,2,0) give "LINE|1,2,0".
    for (int t = rtype; t != 0 && t != RTNONE; t = va_arg(ap, int)) {
        if (!line.empty()) line += "|";
        if (t == RTSTR) {
            line += va_arg(ap, const char*);
        } else if (t == RTPOINT || t == RT3DPOINT) {
            const double* p = va_arg(ap, const double*);
            line += num(p[0]) + "," + num(p[1]) + "," + num(p[2]);
        } else if (t == RTSHORT) {
            line += std::to_string(va_arg(ap, int));
        } else if (t == RTREAL) {
            line += num(va_arg(ap, double));
        } else {
            // The value of an unlisted type cannot be stepped over, so reading ends here and the
            // line so far is still recorded.
            break;
        }
    }
    va_end(ap);
    st().commands.push_back(line);
    // The call is already recorded when the hook runs, and the hook's answer wins over the set
    // result.
    return st().hook ? st().hook(line) : st().command_result;
}

// Throwing keeps control from returning to the caller, as a real exit would, without ending the
// test program.
WEAK void ads_exit(int status) { throw std::runtime_error("ads_exit " + std::to_string(status)); }

WEAK resbuf* ads_loaded(void) { return nullptr; }

// The LISP side of the settings functions is not exercised here.
WEAK resbuf* ads_getargs(void) { return nullptr; }
WEAK int ads_retnil(void) { return RTNORM; }
WEAK int ads_retvoid(void) { return RTNORM; }
WEAK int ads_retint(int) { return RTNORM; }
WEAK int ads_retreal(ads_real) { return RTNORM; }
WEAK int ads_retstr(const char*) { return RTNORM; }
WEAK int ads_retlist(const resbuf*) { return RTNORM; }
