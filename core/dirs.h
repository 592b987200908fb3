// The program's directories: the install directory, the user support and temporary
// directories, and the search lists for blocks, slides and dialog files, set at load from the
// program's own path and the environment.
#pragma once

#include "core/nlist.h"

#include <string>

extern std::string dir;        // the install directory, upper case, no trailing backslash
extern std::string user_dir;   // PLANXUSER when it names a directory, else dir
extern int user_dir_separate;  // 1 when user_dir came from PLANXUSER
extern std::string tmp_dir;    // PLANXTMP when it names a directory, else dir\TMP
extern nlist* blk_dirs;        // search lists, STR1 one directory each, in search order
extern nlist* sld_dirs;
extern nlist* dcl_dirs;

// Sets user_dir, user_dir_separate, the three search lists and tmp_dir from dir and the
// environment, reporting values that name no directory.
void init_dirs();
// Appends to list each existing directory named in the variable (entries separated by ";"),
// then def (when given and not already there). Missing entries are reported and skipped.
void env_dir_list(const char* var, nlist** list, const char* def);
// Releases the directory texts and lists.
void dirs_free();
