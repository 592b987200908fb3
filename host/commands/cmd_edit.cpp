/*
 * Narrows a selection to the entities that may change, then transforms, copies or erases them in
 * the current drawing. editable_of leaves out locked layers and check_carried refuses kinds the
 * transform cannot handle; transform_all, copy_all and erase_all test neither, so a command makes
 * those checks first.
 */
#include "host/commands/cmd_edit.h"

#include "host/db/db_copy.h"
#include "host/db/db_erase.h"
#include "host/db/db_records.h"
#include "host/db/db_tables.h"
#include "host/db/db_undo.h"
#include "host/session/host_state.h"

namespace planx::host::cmd {

bool editable(db::ObjId id) {
    const db::Entity* e = drawing().entity(id);
    if (!e || e->erased || e->dead()) return false;
    return !db::layer_locked(drawing(), db::entity_layer(*e));
}

std::vector<db::ObjId> editable_of(Ctx& c, const std::vector<db::ObjId>& picked) {
    std::vector<db::ObjId> out;
    int locked = 0;
    for (db::ObjId id : picked) {
        if (editable(id)) out.push_back(id);
        else ++locked;
    }
    if (locked) c.say(std::to_string(locked) + " were on a locked layer.");
    return out;
}

void check_carried(Ctx& c, const std::vector<db::ObjId>& ids) {
    // An empty answer means that nothing is refused.
    std::string why = select::sel_xform_refused(drawing(), ids);
    if (!why.empty()) c.fail(why);
}

void transform_all(const std::vector<db::ObjId>& ids, const select::Mat4& m, const select::XformOptions& o) {
    for (db::ObjId id : ids) select::sel_xform_entity(drawing(), id, m, o);
}

void copy_all(const std::vector<db::ObjId>& ids, const select::Mat4& m, const select::XformOptions& o) {
    db::Drawing& d = drawing();
    // Copied together, so that links among them (a hatch and its boundary) name the copies.
    db::UndoCall step(d);
    // A 0 in the result stands for no copy and is passed over.
    for (db::ObjId copy : db::copy_entities(d, ids))
        if (copy != 0) select::sel_xform_entity(d, copy, m, o);
}

void erase_all(const std::vector<db::ObjId>& ids) {
    db::Drawing& d = drawing();
    db::UndoCall step(d);
    for (db::ObjId id : ids) {
        const db::Entity* e = d.entity(id);
        // Looked up afresh on each pass, so an id listed twice is skipped once its entity is
        // erased.
        if (e == nullptr || e->erased) continue;
        db::set_erased_whole(d, *e, true);
    }
}

}  // namespace planx::host::cmd
