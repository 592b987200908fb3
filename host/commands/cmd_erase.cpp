// ERASE: the selected entities leave the drawing (entities on locked layers stay).
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_table.h"
#include "host/session/host_state.h"

namespace planx::host::cmd {

Task cmd_erase(Ctx& c) {
    std::vector<db::ObjId> picked;
    co_await select_objects(c, picked);
    int locked = 0;
    for (db::ObjId id : picked) {
        if (!editable(id)) {
            ++locked;
            continue;
        }
        ads_name n = {static_cast<std::int64_t>(id), drawing().tag};
        ads_entdel(n);
    }
    if (locked) c.say(std::to_string(locked) + " were on a locked layer.");
}

}  // namespace planx::host::cmd
