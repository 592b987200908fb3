/*
 * Holds one application entry and its name for the whole process; registering again replaces both.
 */
#include "host/console/console_app.h"

namespace planx::console {

namespace {
planx::host::AppEntry g_entry;
std::string g_name;
}  // namespace

void register_application(const std::string& name, planx::host::AppEntry entry) {
    g_name = name;
    g_entry = std::move(entry);
}

// The console's main refuses to start while this tests false.
const planx::host::AppEntry& registered_application() { return g_entry; }
const std::string& registered_application_name() { return g_name; }

}  // namespace planx::console
