#include "host/db/db_undo.h"

namespace planx::db {

// Until the journal lands nothing is recorded.
void undo_note(std::function<void()> /*restore*/) {}

}  // namespace planx::db
