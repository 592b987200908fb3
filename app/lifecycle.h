// The program's life in the host: the set-up for each load and the release of the
// program-wide state (the request loop that calls them is program/planx_main).
#pragma once

#include "core/registry.h"

#include <string>

// The set-up for a load request.
void on_load();
// Releases the program-wide state; nothing when it is already released.
void shutdown();

// The start of the request loop: the program's own path as the link gave it; the shut-down flag
// is cleared, so the next load sets up the program-wide state.
void lifecycle_start(const std::string& path);
// 1 while the program-wide state is set up.
int program_state_ready();
// Id of the loaded navigator dialog file, 0 when the navigator is disabled.
int nav_dcl_id();

// Program-wide set-up that another part of the program does on the first load (and after a
// shutdown), after the menus, in the order of registration; one per name (a null set-up removes
// it). Refused: a name another set-up has.
reg_status lifecycle_register_setup(const char* name, void (*setup)());

// The product's version text shown in the banner.
inline constexpr const char* planx_version = "13.0b";
// The release the version belongs to, shown by the configuration listing and the about slides.
inline constexpr const char* planx_release_date = "March 6, 1996";
