// The application the console starts. The library that provides it defines
// install_application(), which calls register_application; the console links exactly one such
// library (the test application until the program takes its place).
#pragma once

#include "host/session/link_session.h"

#include <string>

namespace planx::console {

void register_application(const std::string& name, planx::host::AppEntry entry);
const planx::host::AppEntry& registered_application();
const std::string& registered_application_name();

// Provided by the application's library.
void install_application();

}  // namespace planx::console
