// UNDO, U and REDO: groups, marks, a number of steps, the journal's control, and taking the last
// undo back. Each works on the current drawing's own journal.
#include "host/commands/cmd_table.h"
#include "host/db/db_undo.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"

#include <string>
#include <string_view>

namespace planx::host::cmd {

namespace {

// Each command turns an answer into a call on the journal and prints the labels that come back, so
// undoing and redoing themselves happen in the journal. The journal's enabled state is shared by
// them all: UNDO and U fail while it is off, and UNDO Control switches it.
db::Journal& journal() { return drawing().journal(); }

// The first pass adds up the length so that the line is allocated once. An empty label stands for
// "(application)": "LINE" and "" reserve 19 characters and print "LINE (application)". An empty
// list prints nothing.
void say_labels(Ctx& c, const std::vector<std::string>& labels) {
    static constexpr std::string_view application = "(application)";
    std::size_t size = 0;
    for (auto& l : labels) size += 1 + (l.empty() ? application.size() : l.size());
    std::string line;
    line.reserve(size);
    for (auto& l : labels) {
        if (!line.empty()) line += ' ';
        if (l.empty()) line += application;
        else line += l;
    }
    if (!line.empty()) c.say(line);
}

// Fewer labels than steps wanted means the journal ran out: 5 wanted and 3 returned adds the
// message.
void report(Ctx& c, const std::vector<std::string>& labels, std::size_t wanted) {
    say_labels(c, labels);
    if (labels.size() < wanted) c.say("Everything has been undone");
}

}  // namespace

Task cmd_undo(Ctx& c) {
    Reply r = co_await c.ask("Auto/Back/Control/End/Group/Mark/<Number>: ", kEmpty | kNumber,
                             "Auto Back Control End Group Mark");
    db::Journal& j = journal();
    // Control must pass while the journal is off, since it is the answer that turns it on again.
    if (!j.enabled() && !r.is("Control")) c.fail("UNDO is turned off.");
    if (r.kind == Reply::Empty || r.kind == Reply::Number) {
        double n = r.kind == Reply::Empty ? 1 : r.number;
        // The cast drops any fraction, so 2.5 compares unequal to 2 and is refused, as is 0.
        if (n < 1 || n != static_cast<int>(n)) c.fail("Requires a positive whole number of steps.");
        report(c, j.steps(static_cast<int>(n)), static_cast<std::size_t>(n));
    } else if (r.is("Group")) {
        j.group_begin();
    } else if (r.is("End")) {
        j.group_end();
    } else if (r.is("Mark")) {
        j.mark();
    } else if (r.is("Back")) {
        // With 0 wanted, the message about everything being undone cannot appear.
        report(c, j.back(), 0);
    } else if (r.is("Auto")) {
        Reply a = co_await c.ask("ON/OFF <On>: ", kEmpty, "ON OFF");
        (void)a;  // each command is one step here anyway
    } else if (r.is("Control")) {
        Reply a = co_await c.ask("All/None/One <All>: ", kEmpty, "All None One");
        db::Journal& now = journal();
        if (a.is("None")) {
            sv_set_int("undoctl", 0);
            now.set_enabled(false);
        } else {
            // The variable first, while the journal would not note it.
            now.set_enabled(false);
            // RETURN counts as All and stores 5.
            sv_set_int("undoctl", a.is("One") ? 3 : 5);
            now.set_enabled(true);
        }
    }
}

Task cmd_u(Ctx& c) {
    if (!journal().enabled()) c.fail("UNDO is turned off.");
    report(c, journal().steps(1), 1);
    co_return;
}

Task cmd_redo(Ctx& c) {
    if (!journal().can_redo()) {
        c.say("Previous command did not undo things.");
        co_return;
    }
    say_labels(c, journal().redo());
}

}  // namespace planx::host::cmd
