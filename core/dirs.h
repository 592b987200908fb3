// The program's directories: the install directory, the user support and temporary
// directories, and the search lists for blocks, slides and dialog files, set at load from the
// program's own path and the environment.
#pragma once

#include "core/nlist.h"
#include "core/settings.h"

#include <string>

// The directories themselves are planx::dirs() (settings.h).

// Sets user_dir, user_dir_separate, the three search lists and tmp_dir from dir and the
// environment, reporting values that name no directory.
void init_dirs();
// Appends to list each existing directory named in the variable (entries separated by ";"),
// then def (when given and not already there). Missing entries are reported and skipped.
void env_dir_list(const char* var, nlist_ptr& list, const char* def);
// Releases the directory texts and lists.
void dirs_free();
