// The undo journal: every change to the drawing or the session's variables is noted here first,
// with what puts it back, so that U and UNDO restore the drawing exactly.
#pragma once

#include <functional>

namespace planx::db {

// Notes a change about to be made; `restore` undoes it. Ignored while undo is off or replaying.
void undo_note(std::function<void()> restore);

}  // namespace planx::db
