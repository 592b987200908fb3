// The preference file planxprf.dfl and the base-unit file baseunit.dfl in the support
// directory "defaults", read at set-up and written with built-in contents when missing.
#pragma once

#include "core/nlist.h"

#include <string>

// Looks for a support file in a directory. Found: path receives it, 1. Missing: path receives
// where to create it, the user is told it will be recreated from defaults, 0.
int prefs_support_file(const std::string& dir, const char* name, std::string& path);

// Every setting to its built-in default, then the values of planxprf.dfl in defaults_dir
// (the file is created from the defaults when missing). Needs the base-unit table.
void prefs_load(const std::string& defaults_dir);
// Writes the current settings; 1, or 0 (with an alert) when the file cannot be written.
int prefs_write(const std::string& path);

// Fills list from baseunit.dfl in defaults_dir (written with the built-in table when missing);
// inches alone when the file gives no unit.
void baseunits_load(nlist** list, const std::string& defaults_dir);
// Writes baseunit.dfl with the built-in table; 1, or 0 when the file cannot be written.
int baseunits_write(const std::string& path);
