// DDLMODES: the layer dialog. The console host shows no dialog for it; the run is recorded.
#include "host/commands/cmd_table.h"

namespace planx::host::cmd {

Task cmd_ddlmodes(Ctx&) { co_return; }

}  // namespace planx::host::cmd
