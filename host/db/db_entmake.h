// ads_entmake: single entities, complex entities in steps, block definitions, DIMSTYLE entries.
#pragma once

#include "host/db/db_group.h"

#include <functional>
#include <string>

namespace planx::db {

// ads_entmake and ads_entmod for the host's own commands, on group lists (entity names as EntRef
// of the current drawing, -3 before the extended data). Same answers and errno.
int make_entity(const GroupList& list);
int modify_entity(const GroupList& list);

// The name of the block the last ENDBLK completed (the *U<n> given to an anonymous one); empty
// before any. ads_getinput answers with it after ENDBLK's RTKWORD.
const std::string& db_last_block_name();

// True while a complex entity or a block definition is under construction.
bool db_making_complex();
bool db_making_block();

// Abandons whatever is under construction (what ads_entmake(NULL) does).
void db_abandon_construction();

}  // namespace planx::db
