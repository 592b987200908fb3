// What a command drew since the last line of input, for the console to list at a pick prompt: a
// person at a console cannot see the trial entities a command offers to pick from (the four
// swings of a door), so each is named with a point that picks it.
#pragma once

#include <string>
#include <vector>

namespace planx::select {

// A line of input was taken: what is made from now on is drawn since it.
void sel_note_input();
// One line per live, selectable entity drawn since the last line of input, in the order drawn:
// its kind, block name (an INSERT), layer and a point (current UCS) whose pick finds it, or the
// LISP answer naming it when no point of its shape does. Empty when nothing was drawn.
std::vector<std::string> sel_drawn_listing();

}  // namespace planx::select
