// The start every test of the program begins from: a fresh host session over an empty drawing,
// with the transcript captured, and the program's settings, command state and wiring as a new
// start of the program has them.
#pragma once

namespace planx::test {

// The host's session, hooks, variables, drawing, command interpreter, selections and transcript
// back to a fresh start (the transcript captured, not echoed).
void reset_session();
// Every part of the program registered as the program's start-up registers it.
void register_program();
// The program's settings at their built-in defaults, no command context or variable-stack
// entries, no host-command recorder, and every part registered (register_program).
void reset_program();

}  // namespace planx::test
