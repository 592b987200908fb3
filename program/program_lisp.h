// A LISP command line for the console while the host wires none: the host's small evaluator,
// with every function the program has defined callable by name.
#pragma once

// Installs the evaluator as the session's LISP hook unless the host has set one.
void program_lisp_install();
