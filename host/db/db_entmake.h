// ads_entmake: single entities, complex entities in steps, block definitions, DIMSTYLE entries.
#pragma once

#include <string>

namespace planx::db {

// The name of the block the last ENDBLK completed (the *U<n> given to an anonymous one); empty
// before any. The session's ads_getinput answers with it after ENDBLK's RTKWORD.
const std::string& db_last_block_name();

// True while a complex entity or a block definition is under construction.
bool db_making_complex();
bool db_making_block();

// Abandons whatever is under construction (what ads_entmake(NULL) does).
void db_abandon_construction();

}  // namespace planx::db
