// BLOCK: a block definition from selected entities, which leave the drawing.
#include "host/ads/ads_entity.h"
#include "host/commands/cmd_blocks.h"
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_tables.h"
#include "host/db/db_tables.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/sv_vars.h"

namespace planx::host::cmd {

Task cmd_block(Ctx& c) {
    Reply n = co_await c.ask("Block name (or ?): ", kText);
    std::string name = input::trim(n.text);
    if (name == "?") c.fail("Listing blocks is not available here.");
    if (!db::valid_symbol_name(name)) c.fail("Invalid block name \"" + name + "\".");
    // With expert at 2 or more an existing block is redefined without asking. Otherwise RETURN
    // counts as No and leaves everything as it was.
    if (find_entry("BLOCK", name) && sv_get_int("expert") < 2) {
        Reply y = co_await c.ask("Block " + db::upper(name) + " already exists.\nRedefine it? <N>: ", kEmpty, "Yes No");
        if (!y.is("Yes")) co_return;
    }
    Reply b = co_await c.ask("Insertion base point: ", kPoint);
    std::vector<db::ObjId> picked;
    co_await select_objects(c, picked);
    if (picked.empty()) c.fail("No objects selected.");
    db::Drawing& d = drawing();
    // The members are copied into lists while they still exist, since the loop at the end deletes
    // them.
    auto lists = entity_lists(d, picked);
    int flags = 0;
    // A single attribute definition is enough to set flag 2, which marks a block with attributes.
    for (auto& l : lists)
        if (l.front().str() && *l.front().str() == "ATTDEF") flags = 2;
    // This must come before the deletion: it fails the command when the block can't be made, and
    // the picked entities then stay in the drawing.
    define_block(c, db::upper(name), to_wcs(b.pt), flags, lists);
    for (db::ObjId id : picked) {
        ads_name en = {static_cast<std::int64_t>(id), d.tag};
        ads_entdel(en);
    }
}

}  // namespace planx::host::cmd
