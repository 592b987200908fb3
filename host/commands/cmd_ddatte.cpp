// DDATTE: edits the attribute values of an insert. The host's dialog is answered from the
// script: one line per attribute, in order (RETURN keeps a value).
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/db/db_entmake.h"
#include "host/db/db_records.h"
#include "host/session/host_state.h"
#include "host/db/db_kinds.h"

namespace planx::host::cmd {

Task cmd_ddatte(Ctx& c) {
    Reply r = co_await c.ask("Select block: ", kEname);
    db::Drawing& d = drawing();
    const db::Record* rec = db::resolve(d, r.name);
    auto* ins = db::as_entity(rec);
    if (!ins || ins->erased || ins->row().kind != db::Kind::Insert) c.fail("Entity is not a block.");
    std::vector<db::ObjId> attribs;
    for (db::ObjId s : ins->subs)
        if (const db::Entity* a = d.entity(s); a && !a->dead() && a->row().kind == db::Kind::Attrib) attribs.push_back(s);
    if (attribs.empty()) c.fail("Block has no attributes.");
    // A dialog takes its answers from the user, whatever the application sent.
    c.interactive_ = true;
    c.echo = true;
    for (db::ObjId id : attribs) {
        const db::Entity* a = d.entity(id);
        std::string tag = db::group_str(a->groups(), 2);
        std::string value = db::group_str(a->groups(), 1);
        Reply v = co_await c.ask(tag + " <" + value + ">: ", kText | kEmpty);
        if (v.kind != Reply::Text || v.text == value) continue;
        db::set_group(d.edit(id)->groups(), {1, v.text});
    }
}

}  // namespace planx::host::cmd
