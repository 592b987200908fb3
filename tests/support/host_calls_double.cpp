/*
 * Diverts the host's two command entry points to functions that write each request as one line,
 * append it to the installed recorder and return its answer. The table holds plain functions, so
 * they find the recorder through one file-level pointer, which installing sets and uninstalling
 * clears.
 */
#include "support/host_calls_double.h"

#include "core/hostcall.h"

#include <cstdarg>
#include <cstdio>

namespace planx::test {

namespace {

HostCallsRecorder* active = nullptr;

std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The line is logged before the answer is asked for, so an answer function already finds its own
// request at the end of requests.
int record(const std::string& line) {
    if (!active) return RTERROR;
    active->requests.push_back(line);
    return active->answer ? active->answer(line) : RTNORM;
}

int cmd(const resbuf* list) { return record(request_text(list)); }

// Only the texts of an ads_command call are logged; the program sends no other kind that way.
int command(int rtype, ...) {
    va_list ap;
    va_start(ap, rtype);
    std::string line;
    for (int t = rtype; t != 0 && t != RTNONE; t = va_arg(ap, int)) {
        if (t != RTSTR) break;
        if (!line.empty()) line += "|";
        line += va_arg(ap, const char*);
    }
    va_end(ap);
    return record(line);
}

}  // namespace

std::string request_text(const resbuf* list) {
    std::string line;
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
        // The separator goes by position, not by text, so an empty first item still counts: "" and
        // then "A" give "|A".
        if (rb != list) line += "|";
        switch (rb->restype) {
        case RTSTR: line += rb->resval.rstring ? rb->resval.rstring : ""; break;
        case RTSHORT: line += std::to_string(rb->resval.rint); break;
        case RTLONG: line += std::to_string(rb->resval.rlong); break;
        case RTREAL: line += num(rb->resval.rreal); break;
        case RTPOINT:
        case RT3DPOINT:
            line += num(rb->resval.rpoint[0]) + "," + num(rb->resval.rpoint[1]) + "," + num(rb->resval.rpoint[2]);
            break;
        default: line += "?"; break;
        }
    }
    return line;
}

void HostCallsRecorder::install() {
    active = this;
    host_calls calls = host_calls_ads();
    calls.cmd = planx::test::cmd;
    calls.command = planx::test::command;
    host_calls_set(calls);
}

void HostCallsRecorder::uninstall() {
    // A recorder that a later install has replaced leaves the table alone, so its end does not cut
    // off the newer one.
    if (active != this) return;
    active = nullptr;
    host_calls_set(host_calls_ads());
}

HostCallsRecorder::~HostCallsRecorder() { uninstall(); }

}  // namespace planx::test
