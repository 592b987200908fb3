// The drawing commands that only start interactive work here (3DPOLY, ATTDEF, ELLIPSE ... and
// the boundary hatch BHATCH): each is accepted and journalled, waits with cmdactive set and takes
// whatever answers come (sent, typed, or read at a pause), and draws nothing. It ends at RETURN,
// at an empty call, or at the next command: a command name given as an answer ends it and then
// runs as a command.
#include "host/commands/cmd_interp.h"
#include "host/commands/cmd_table.h"
#include "host/session/sv_vars.h"

#include <string>

namespace planx::host::cmd {

namespace {

struct Starter {
    const char* first;  // the first prompt
    const char* next;   // the prompt for every further answer
};

constexpr unsigned kAnything = kEmpty | kPoint | kNumber | kText | kEname | kPicks;

Task wait_for_answers(Ctx& c, Starter s, std::string first_prompt = {}) {
    Question q{first_prompt.empty() ? s.first : first_prompt, kAnything, {}, true};
    for (;;) {
        Reply r = co_await c.ask(q);
        if (r.kind == Reply::Empty) co_return;
        if (r.kind == Reply::Text && cmd_names_command(r.text)) {
            // The next command, sent or typed on the same line: it is no answer of this one, and
            // runs once this one has ended.
            if (c.journal && !c.journal->empty()) c.journal->pop_back();
            c.pending.push_front(Input{Input::Text, r.text});
            co_return;
        }
        q.prompt = s.next;
    }
}

}  // namespace

Task cmd_3dpoly(Ctx& c) { co_await wait_for_answers(c, {"From point: ", "Close/Undo/<Endpoint of line>: "}); }
Task cmd_attdef(Ctx& c) {
    co_await wait_for_answers(c, {"Attribute modes -- Invisible:N Constant:N Verify:N Preset:N  "
                                  "Enter (ICVP) to change, RETURN when done: ",
                                  "Attribute tag: "});
}
Task cmd_ellipse(Ctx& c) { co_await wait_for_answers(c, {"Arc/Center/<Axis endpoint 1>: ", "Axis endpoint 2: "}); }
Task cmd_leader(Ctx& c) { co_await wait_for_answers(c, {"From point: ", "To point: "}); }
Task cmd_mline(Ctx& c) { co_await wait_for_answers(c, {"Justification/Scale/STyle/<From point>: ", "<To point>: "}); }
Task cmd_mtext(Ctx& c) {
    co_await wait_for_answers(c, {"Attach/Rotation/Style/Height/Direction/<Insertion point>: ", "Other corner: "});
}
Task cmd_pface(Ctx& c) { co_await wait_for_answers(c, {"Vertex 1: ", "Vertex: "}); }
Task cmd_ray(Ctx& c) { co_await wait_for_answers(c, {"From point: ", "Through point: "}); }
Task cmd_region(Ctx& c) { co_await wait_for_answers(c, {"Select objects: ", "Select objects: "}); }
Task cmd_shape(Ctx& c) {
    // The shape last used (shpname) is the default offered.
    std::string name = sv_get_str("shpname");
    co_await wait_for_answers(c, {"", "Starting point: "}, "Shape name (or ?) <" + name + ">: ");
}
Task cmd_solid(Ctx& c) { co_await wait_for_answers(c, {"First point: ", "Next point: "}); }
Task cmd_spline(Ctx& c) { co_await wait_for_answers(c, {"Object/<Enter first point>: ", "Enter point: "}); }
Task cmd_tolerance(Ctx& c) {
    co_await wait_for_answers(c, {"Enter tolerance location: ", "Enter tolerance location: "});
}
Task cmd_trace(Ctx& c) { co_await wait_for_answers(c, {"From point: ", "To point: "}); }
Task cmd_xline(Ctx& c) { co_await wait_for_answers(c, {"Hor/Ver/Ang/Bisect/Offset/<From point>: ", "Through point: "}); }

Task cmd_bhatch(Ctx& c) {
    // The boundary hatch takes its pattern from the hatch variables.
    std::string pattern = sv_get_str("hpname");
    std::string line = "Pattern " + pattern + ", scale " + number_text(sv_get_real("hpscale")) + ", angle " +
                       number_text(sv_get_real("hpang") * 180.0 / 3.14159265358979323846);
    if (pattern.rfind("_U", 0) == 0 || pattern == "U") line += ", double " + std::to_string(sv_get_int("hpdouble"));
    c.say(line);
    co_await wait_for_answers(c, {"Select internal point: ", "Select internal point: "});
}

}  // namespace planx::host::cmd
