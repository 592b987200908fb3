// MIRROR: copies of the selection reflected about a line of the UCS plane; the originals go
// when asked. Text stays readable (only its place is mirrored).
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_xform.h"
#include "host/session/host_state.h"

namespace planx::host::cmd {

Task cmd_mirror(Ctx& c) {
    std::vector<db::ObjId> picked;
    co_await select_objects(c, picked);
    Reply a = co_await c.ask("First point of mirror line: ", kPoint);
    Reply b = co_await c.ask("Second point: ", kPoint);
    if (a.pt[0] == b.pt[0] && a.pt[1] == b.pt[1]) c.fail("The mirror line needs two different points.");
    Reply d = co_await c.ask("Delete old objects? <N>: ", kEmpty, "Yes No");
    Xform m = xf_mirror(to_wcs(a.pt), to_wcs(b.pt), ucs_normal());
    for (db::ObjId id : picked) {
        if (!editable(id)) continue;
        auto lists = lists_of(id);
        if (!transform(lists, m)) c.fail("This kind of entity cannot be mirrored here.");
        for (auto& l : lists) make(c, l);
        if (d.is("Yes")) {
            ads_name n = {static_cast<std::int64_t>(id), drawing().tag};
            ads_entdel(n);
        }
    }
}

}  // namespace planx::host::cmd
