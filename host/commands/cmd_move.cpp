// MOVE and COPY: by a base point and a second point, or by a displacement given as the first
// point and RETURN. COPY Multiple makes a copy for each second point.
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_table.h"
#include "host/db/db_entmake.h"
#include "host/session/host_state.h"

namespace planx::host::cmd {

namespace {

void move_all(Ctx& c, const std::vector<db::ObjId>& ids, const geom::Vec3& d) {
    for (db::ObjId id : ids) {
        auto lists = lists_of(id);
        if (!displace(lists, d)) c.fail("This kind of entity cannot be moved here.");
        write_back(id, lists);
    }
}

void copy_all(Ctx& c, const std::vector<db::ObjId>& ids, const geom::Vec3& d) {
    for (db::ObjId id : ids) {
        auto lists = lists_of(id);
        if (!displace(lists, d)) c.fail("This kind of entity cannot be copied here.");
        for (auto& l : lists) make(c, l);
    }
}

std::vector<db::ObjId> usable(Ctx& c, const std::vector<db::ObjId>& picked) {
    std::vector<db::ObjId> out;
    int locked = 0;
    for (db::ObjId id : picked) {
        if (editable(id)) out.push_back(id);
        else ++locked;
    }
    if (locked) c.say(std::to_string(locked) + " were on a locked layer.");
    return out;
}

}  // namespace

Task cmd_move(Ctx& c) {
    std::vector<db::ObjId> picked;
    co_await select_objects(c, picked);
    auto ids = usable(c, picked);
    Reply b = co_await c.ask("Base point or displacement: ", kPoint);
    Reply s = co_await c.ask("Second point of displacement: ", kPoint | kEmpty);
    db::Point3 disp = s.kind == Reply::Point ? geom::geom_sub(s.pt, b.pt) : b.pt;
    move_all(c, ids, dir_to_wcs(disp));
}

Task cmd_copy(Ctx& c) {
    std::vector<db::ObjId> picked;
    co_await select_objects(c, picked);
    auto ids = usable(c, picked);
    Reply b = co_await c.ask("<Base point or displacement>/Multiple: ", kPoint, "Multiple");
    if (b.is("Multiple")) {
        Reply base = co_await c.ask("Base point: ", kPoint);
        for (;;) {
            Reply s = co_await c.ask("Second point of displacement: ", kPoint | kEmpty);
            if (s.kind == Reply::Empty) break;
            copy_all(c, ids, dir_to_wcs(geom::geom_sub(s.pt, base.pt)));
        }
        co_return;
    }
    Reply s = co_await c.ask("Second point of displacement: ", kPoint | kEmpty);
    db::Point3 disp = s.kind == Reply::Point ? geom::geom_sub(s.pt, b.pt) : b.pt;
    copy_all(c, ids, dir_to_wcs(disp));
}

}  // namespace planx::host::cmd
