// Running defaults: the files in which seventeen dialog tools keep the values last entered.
// A tool reads the shipped file in "defaults" until its first write, which goes to a temporary
// copy; from then on it reads and writes the copy. SAVEDEFS copies chosen copies over the
// shipped files.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"

#include <string>

// The files by id (INDEX), STR3 the file name, STR2 the temporary copy once written.
extern nlist_ptr dfl_registry;

enum { DFL_FIRST_ID = 5000, DFL_LAST_ID = 5016 };

// Builds the registry into list (each node in front).
void dfl_registry_init(nlist_ptr& list);
// The path to read from: the copy when it exists, else the shipped file (found with
// re-creation asked). 1 when the file is there; 0 for an unknown id (path "nrv_xxxx.tmp") or a
// missing file (path where it is to be made).
int dfl_read_path(int id, std::string& path);
// The path to write to: the file's temporary copy, named on the first call. 0 for an unknown id
// or when no temporary name can be made.
int dfl_write_path(int id, std::string& path);
// Copies the file's temporary copy, when it exists, to its name in directory.
void dfl_save_copy(int id, const std::string& directory);
// The file id behind a SAVEDEFS toggle (1 to 16), 0 for any other.
int dfl_toggle_id(int toggle);

// C:NRV_PLANX_SAVEDEFS.
int cmd_savedefs();
