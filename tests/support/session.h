// The start every test of the program begins from: a fresh host session over an empty drawing,
// with the transcript captured, and the program's settings, command state and wiring as a new
// start of the program has them.
#pragma once

#include <string>

namespace planx::test {

// The host's session, hooks, variables, drawing, command interpreter, selections and transcript
// back to a fresh start (host::reset_host; the transcript captured, shown nowhere). The program's
// state stays: a test may reset the host between steps of one run (reset_program resets that).
void reset_session();

// The transcript drops a line feed at its very start, as the command line shows no empty first
// line: clear_transcript empties it and prints a mark, so that transcript_text gives everything
// printed since exactly as the program printed it.
void clear_transcript();
std::string transcript_text();
// The program wired as its start-up wires it: the host's own calls in the table of host calls,
// and every part registered.
void register_program();
// The program's session back to a new start (its settings, directories, command context,
// variable stack, working record and every layer's and tool's part), the settings at their
// built-in defaults, and the program wired (register_program).
void reset_program();

}  // namespace planx::test
