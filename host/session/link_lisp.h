// The host's LISP at the command line and at prompts.
#pragma once

#include "host/lisp/lisp_eval.h"
#include "host/session/link_hooks.h"

#include <string>

namespace planx::host {

// The evaluator with the functions the modules above the session add (the entity calls,
// `command`: ModuleLinks::extend_lisp). The application's functions are added as it defines them.
lisp::Evaluator& host_evaluator();

// Evaluates one typed expression; the value is a chain the caller releases.
LispEval eval_lisp_line(const std::string& text);

// A value as the command line prints it.
std::string print_lisp_chain(const resbuf* value);

}  // namespace planx::host
