// UNDO: groups, marks, a number of steps, and the journal's control.
#include "host/commands/cmd_table.h"
#include "host/db/db_undo.h"
#include "host/session/sv_vars.h"

namespace planx::host::cmd {

namespace {

void report(Ctx& c, const std::vector<std::string>& labels, std::size_t wanted) {
    std::string line;
    for (auto& l : labels) line += (line.empty() ? "" : " ") + (l.empty() ? std::string("(application)") : l);
    if (!line.empty()) c.say(line);
    if (labels.size() < wanted) c.say("Everything has been undone");
}

}  // namespace

Task cmd_undo(Ctx& c) {
    Reply r = co_await c.ask("Auto/Back/Control/End/Group/Mark/<Number>: ", kEmpty | kNumber,
                             "Auto Back Control End Group Mark");
    if (!db::undo::enabled() && !r.is("Control")) c.fail("UNDO is turned off.");
    if (r.kind == Reply::Empty || r.kind == Reply::Number) {
        double n = r.kind == Reply::Empty ? 1 : r.number;
        if (n < 1 || n != static_cast<int>(n)) c.fail("Requires a positive whole number of steps.");
        report(c, db::undo::steps(static_cast<int>(n)), static_cast<std::size_t>(n));
    } else if (r.is("Group")) {
        db::undo::group_begin();
    } else if (r.is("End")) {
        db::undo::group_end();
    } else if (r.is("Mark")) {
        db::undo::mark();
    } else if (r.is("Back")) {
        report(c, db::undo::back(), 0);
    } else if (r.is("Auto")) {
        Reply a = co_await c.ask("ON/OFF <On>: ", kEmpty, "ON OFF");
        (void)a;  // each command is one step here anyway
    } else if (r.is("Control")) {
        Reply a = co_await c.ask("All/None/One <All>: ", kEmpty, "All None One");
        if (a.is("None")) {
            sv_set_int("undoctl", 0);
            db::undo::set_enabled(false);
        } else {
            // The variable first, while the journal would not note it.
            db::undo::set_enabled(false);
            sv_set_int("undoctl", a.is("One") ? 3 : 5);
            db::undo::set_enabled(true);
        }
    }
}

Task cmd_u(Ctx& c) {
    if (!db::undo::enabled()) c.fail("UNDO is turned off.");
    report(c, db::undo::steps(1), 1);
    co_return;
}

}  // namespace planx::host::cmd
