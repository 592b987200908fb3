// HANDLES: handles are always kept; On only sets the variable.
#include "host/commands/cmd_table.h"
#include "host/session/sv_vars.h"

namespace planx::host::cmd {

Task cmd_handles(Ctx& c) {
    Reply r = co_await c.ask("ON/DESTROY: ", 0, "ON DESTROY");
    if (r.is("DESTROY")) c.fail("Handles are kept by every drawing and cannot be destroyed.");
    sv_set_int("handles", 1);
}

}  // namespace planx::host::cmd
