// HIDE and SHADE: the console has no screen to draw on; what they leave is the mark on the
// current view that the next slide or plot of it honours (faces hide what lies behind them).
// REGEN clears it; each is an undo step of its own.
#include "host/commands/cmd_table.h"
#include "host/session/sv_hidden.h"

namespace planx::host::cmd {

Task cmd_hide(Ctx& c) {
    sv_mark_view(ViewShading::Hidden);
    c.say("Hiding lines: done 100%");
    co_return;
}

Task cmd_shade(Ctx& c) {
    sv_mark_view(ViewShading::Shaded);
    c.say("Shading complete.");
    co_return;
}

}  // namespace planx::host::cmd
