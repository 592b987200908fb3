// MSPACE and PSPACE: in a layout, a model viewport's view current (the one made last that is
// on), or the paper view (cvport 1).
#include "host/commands/cmd_table.h"
#include "host/db/db_records.h"
#include "host/session/host_state.h"
#include "host/session/sv_layout.h"
#include "host/session/sv_vars.h"

namespace planx::host::cmd {

namespace {

void need_layout(Ctx& c) {
    if (sv_get_int("tilemode") != 0) c.fail("** Command not allowed unless TILEMODE is set to 0 **");
    layout_ensure();
}

}  // namespace

Task cmd_mspace(Ctx& c) {
    need_layout(c);
    if (sv_get_int("cvport") != 1) co_return;
    int last = 0;
    for (db::ObjId id : layout_viewports()) {
        const db::Entity& e = *drawing().entity(id);
        int vid = db::record_int(e, 69, 0);
        if (vid > 1 && db::record_int(e, 68, 0) > 0) last = vid;
    }
    if (last == 0) c.fail("There are no active model space viewports.");
    sv_set_int("cvport", last);
}

Task cmd_pspace(Ctx& c) {
    need_layout(c);
    sv_set_int("cvport", 1);
    co_return;
}

}  // namespace planx::host::cmd
