// DVIEW: the objects to show while the view is set (RETURN: the host's own preview), then view
// options until eXit. Off turns the perspective off (viewmode bit 1).
#include "host/commands/cmd_table.h"
#include "host/session/sv_vars.h"

namespace planx::host::cmd {

Task cmd_dview(Ctx& c) {
    std::vector<db::ObjId> shown;
    co_await select_objects(c, shown);
    for (;;) {
        Reply r = co_await c.ask("CAmera/TArget/Distance/POints/PAn/Zoom/TWist/CLip/Hide/Off/Undo/<eXit>: ", kEmpty,
                                 "CAmera TArget Distance POints PAn Zoom TWist CLip Hide Off Undo eXit");
        if (r.kind == Reply::Empty || r.is("eXit")) co_return;
        if (r.is("Off")) {
            sv_set_int("viewmode", sv_get_int("viewmode") & ~1);
            continue;
        }
        c.fail("DVIEW option " + r.text + " is not available here.");
    }
}

}  // namespace planx::host::cmd
