// MIRROR: copies of the selection reflected about a line of the UCS plane; the originals go
// when asked. Text stays readable (only its place is mirrored).
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_table.h"
#include "host/session/host_state.h"

namespace planx::host::cmd {

Task cmd_mirror(Ctx& c) {
    std::vector<db::ObjId> picked;
    co_await select_objects(c, picked);
    std::vector<db::ObjId> ids;
    for (db::ObjId id : picked)
        if (editable(id)) ids.push_back(id);
    check_carried(c, ids);
    Reply a = co_await c.ask("First point of mirror line: ", kPoint);
    Reply b = co_await c.ask("Second point: ", kPoint);
    if (a.pt[0] == b.pt[0] && a.pt[1] == b.pt[1]) c.fail("The mirror line needs two different points.");
    Reply d = co_await c.ask("Delete old objects? <N>: ", kEmpty, "Yes No");
    select::Mat4 m = select::sel_reflection(to_wcs(a.pt), to_wcs(b.pt), ucs_normal());
    copy_all(ids, m, {.readable_text = true});
    if (d.is("Yes")) erase_all(ids);
}

}  // namespace planx::host::cmd
