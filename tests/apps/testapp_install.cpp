// Makes the test application the one the console starts.
#include "host/console/console_app.h"
#include "testapp.h"

namespace planx::console {

void install_application() { register_application("testapp", testapp_main); }

}  // namespace planx::console
