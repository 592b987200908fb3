// The host put together: the modules above the session wired to it, and the one reset that
// tests and the console start from.
#pragma once

namespace planx::host {

// Connects the modules above the session to it: host commands typed at the command line go to the
// interpreter, the command line's LISP gets the entity calls and `command`, dialog actions come
// from the session's input and their messages go to the transcript, cmdactive follows the host
// commands and the dialogs. Doing it again puts back a hook a test replaced.
void wire_host_modules();

// Everything back to the start, as a new process would have it: every module's state dropped
// (transcript, input, prompts, variables, link, LISP, selection sets, dialogs, commands), every
// hook back to its default, a new empty drawing, errno 0; then the modules wired.
void reset_host();

}  // namespace planx::host
