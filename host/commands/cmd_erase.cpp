// ERASE: the selected entities leave the drawing (entities on locked layers stay), kinds the
// drawing keeps as read included.
#include "host/commands/cmd_edit.h"
#include "host/commands/cmd_table.h"
#include "host/session/host_state.h"

namespace planx::host::cmd {

Task cmd_erase(Ctx& c) {
    std::vector<db::ObjId> picked;
    co_await select_objects(c, picked);
    erase_all(editable_of(c, picked));
}

}  // namespace planx::host::cmd
