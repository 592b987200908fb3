// MOVE and COPY: by a base point and a second point, or by a displacement given as the first
// point and RETURN. COPY Multiple makes a copy for each second point. The whole selection goes,
// or nothing: a kind the drawing keeps only as read refuses the command before anything changes.
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_table.h"
#include "host/session/host_state.h"

namespace planx::host::cmd {

Task cmd_move(Ctx& c) {
    std::vector<db::ObjId> picked;
    co_await select_objects(c, picked);
    auto ids = editable_of(c, picked);
    check_carried(c, ids);
    Reply b = co_await c.ask("Base point or displacement: ", kPoint);
    Reply s = co_await c.ask("Second point of displacement: ", kPoint | kEmpty);
    db::Point3 disp = s.kind == Reply::Point ? geom::geom_sub(s.pt, b.pt) : b.pt;
    transform_all(ids, select::Mat4::translation(dir_to_wcs(disp)));
}

Task cmd_copy(Ctx& c) {
    std::vector<db::ObjId> picked;
    co_await select_objects(c, picked);
    auto ids = editable_of(c, picked);
    check_carried(c, ids);
    Reply b = co_await c.ask("<Base point or displacement>/Multiple: ", kPoint, "Multiple");
    if (b.is("Multiple")) {
        Reply base = co_await c.ask("Base point: ", kPoint);
        for (;;) {
            Reply s = co_await c.ask("Second point of displacement: ", kPoint | kEmpty);
            if (s.kind == Reply::Empty) break;
            copy_all(ids, select::Mat4::translation(dir_to_wcs(geom::geom_sub(s.pt, base.pt))));
        }
        co_return;
    }
    Reply s = co_await c.ask("Second point of displacement: ", kPoint | kEmpty);
    db::Point3 disp = s.kind == Reply::Point ? geom::geom_sub(s.pt, b.pt) : b.pt;
    copy_all(ids, select::Mat4::translation(dir_to_wcs(disp)));
}

}  // namespace planx::host::cmd
