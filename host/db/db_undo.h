// The undo journal: every change to the drawing or the session's variables is noted here first,
// with what puts it back, so that U and UNDO restore the drawing exactly.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace planx::db {

// Notes a change about to be made; `restore` undoes it. Ignored while undo is off or replaying.
// Notes made while no step is open form a step of their own.
void undo_note(std::function<void()> restore);

namespace undo {

// A step: everything noted between begin_step and the matching end_step is undone at once.
// Steps nest (a host command run by an application call belongs to that call's step); the label
// of the outermost one is kept ("LINE", or empty for a call of the program).
void begin_step(const std::string& label = {});
void end_step();

// UNDO Group and End: the steps between them are undone as one. A Group while one is open closes
// the open one first; End without an open group does nothing.
void group_begin();
void group_end();
bool group_open();

// UNDO Mark, and UNDO Back: undoes everything back to the last mark (which goes too), or the whole
// journal when there is none. Returns the labels of the steps undone, newest first ("GROUP" for a group).
void mark();
std::vector<std::string> back();

// UNDO n and U (n = 1): undoes the last n steps; a group counts as one step, marks are passed over.
// An open group is closed first. Returns the labels of the steps undone, newest first.
std::vector<std::string> steps(int n);

// UNDO Control: off forgets the journal and notes nothing until it is on again.
void set_enabled(bool on);
bool enabled();

// Forgets the journal (a drawing opened or started). Open steps stay open.
void clear();

// Steps that can still be undone (a group counts as one).
std::size_t size();

// True while a step is being undone.
bool replaying();

}  // namespace undo
}  // namespace planx::db
