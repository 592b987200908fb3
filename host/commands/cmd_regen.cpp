// REGEN: there is no display to regenerate; the run is kept in the journal, and what HIDE or
// SHADE left on the view is gone.
#include "host/commands/cmd_table.h"
#include "host/session/sv_hidden.h"

namespace planx::host::cmd {

Task cmd_regen(Ctx&) {
    if (sv_view_hidden()) sv_mark_view(ViewShading::None);
    co_return;
}

}  // namespace planx::host::cmd
