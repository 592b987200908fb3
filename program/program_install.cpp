// Makes planxwin the application the console starts.
#include "host/console/console_app.h"
#include "program/planx_main.h"

namespace planx::console {

void install_application() {
    register_application("planxwin", planx_main);
}

}  // namespace planx::console
