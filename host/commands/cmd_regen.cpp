// REGEN: there is no display to regenerate; the run is kept in the journal.
#include "host/commands/cmd_table.h"

namespace planx::host::cmd {

Task cmd_regen(Ctx&) { co_return; }

}  // namespace planx::host::cmd
