#include "host/console/console_wiring.h"

#include "host/session/link_hooks.h"

namespace planx::console {

void wire_host() {
    // The session's own defaults serve until the other host modules are linked in; each of
    // them replaces its hook here (session_hooks().open_drawing = ..., and so on).
    (void)planx::host::session_hooks();
}

}  // namespace planx::console
