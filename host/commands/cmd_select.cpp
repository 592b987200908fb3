// SELECT: a selection for later commands; the run is kept in the journal with its answers.
#include "host/commands/cmd_table.h"
#include "host/select/sel_sets.h"

namespace planx::host::cmd {

Task cmd_select(Ctx& c) {
    std::vector<db::ObjId> picked;
    co_await select_objects(c, picked);
    select::sel_set_previous(picked);
}

}  // namespace planx::host::cmd
