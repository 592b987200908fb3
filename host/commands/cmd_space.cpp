// MSPACE and PSPACE: switch between the paper-space viewport (cvport 1) and a model-space one.
#include "host/commands/cmd_table.h"
#include "host/session/sv_vars.h"

namespace planx::host::cmd {

namespace {

void need_layout(Ctx& c) {
    if (sv_get_int("tilemode") != 0) c.fail("** Command not allowed unless TILEMODE is set to 0 **");
}

}  // namespace

Task cmd_mspace(Ctx& c) {
    need_layout(c);
    if (sv_get_int("cvport") == 1) sv_set_int("cvport", 2);
    co_return;
}

Task cmd_pspace(Ctx& c) {
    need_layout(c);
    sv_set_int("cvport", 1);
    co_return;
}

}  // namespace planx::host::cmd
