// The preference file planxprf.dfl and the base-unit file baseunit.dfl in the support
// sub-directory "defaults", read at set-up and written with built-in contents when missing.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"

#include <string>

// Every setting to its built-in default, then the values of the support file
// defaults\planxprf.dfl (created from the defaults when missing). Needs the base-unit table.
void prefs_load();
// Applies the values of a preference file over the current settings; 1, or 0 (warning -2002)
// when the file cannot be opened.
int prefs_read(const std::string& path);
// Writes the current settings; 1, or 0 (with an alert) when the file cannot be written.
int prefs_write(const std::string& path);

// Fills list from the support file defaults\baseunit.dfl (written with the built-in table when
// missing); inches alone when the file gives no unit.
void baseunits_load(nlist_ptr& list);
// Writes baseunit.dfl with the built-in table; 1, or 0 when the file cannot be written.
int baseunits_write(const std::string& path);
