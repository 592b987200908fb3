// What the drawing tests read of the host: the transcript's text and alerts, and the host
// commands the code sends, which a stand-in answers without running them.
#include "drawing_fixture.h"

#include "host/commands/cmd_interp.h"
#include "host/session/tr_transcript.h"
#include "support/session.h"

#include <cstdio>

namespace {

struct Capture {
    std::vector<std::string> commands;
    int command_result = RTNORM;
    std::function<int(const std::string&)> hook;
};

Capture& cap() {
    static Capture c;
    return c;
}

std::string num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// One call's answers joined with "|": texts as sent, points as x,y,z.
std::string line_of(const resbuf* rb) {
    std::string line;
    for (bool first = true; rb != nullptr && rb->restype != RTNONE; rb = rb->rbnext, first = false) {
        if (!first) line += "|";
        switch (rb->restype) {
        case RTSTR: line += rb->resval.rstring ? rb->resval.rstring : ""; break;
        case RTPOINT:
        case RT3DPOINT:
            line += num(rb->resval.rpoint[0]) + "," + num(rb->resval.rpoint[1]) + "," + num(rb->resval.rpoint[2]);
            break;
        case RTSHORT: line += std::to_string(rb->resval.rint); break;
        case RTREAL: line += num(rb->resval.rreal); break;
        default: break;
        }
    }
    return line;
}

}  // namespace

namespace dt {

std::string printed() { return planx::test::transcript_text(); }
std::vector<std::string> alerts() { return planx::host::transcript().alerts(); }
std::vector<std::string> commands() { return cap().commands; }
void set_command_result(int rc) { cap().command_result = rc; }
void set_command_hook(std::function<int(const std::string&)> hook) { cap().hook = std::move(hook); }

void reset() {
    cap() = Capture{};
    planx::test::clear_transcript();
    planx::host::cmd::cmd_set_stand_in([](const resbuf* answers) -> std::optional<int> {
        std::string line = line_of(answers);
        cap().commands.push_back(line);
        return cap().hook ? cap().hook(line) : cap().command_result;
    });
}

}  // namespace dt
