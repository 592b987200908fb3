// The host's LISP at the command line and at prompts.
#pragma once

#include "host/lisp/lisp_eval.h"
#include "host/session/link_hooks.h"

#include <string>

namespace planx::host {

// The evaluator with the host's built-ins, the input functions, and those the modules above the
// session add (the entity and selection calls, `command`: ModuleLinks::extend_lisp). The
// application's functions are added as it defines them; a script's defun functions stay until
// the session's reset.
lisp::Evaluator& host_evaluator();

// Evaluates one typed expression; the value is a chain the caller releases.
LispEval eval_lisp_line(const std::string& text);

// A value as the command line prints it.
std::string print_lisp_chain(const resbuf* value);

// Whether a script defined C:NAME with defun, so that NAME is a command at the command prompt.
bool lisp_command_defined(const std::string& name);

}  // namespace planx::host
