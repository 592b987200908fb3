// The LISP functions over the host's prompts: getpoint, getdist, getangle, getint, getreal,
// getkword, getstring, initget, and findfile.
#pragma once

namespace planx::lisp {
class Evaluator;
}

namespace planx::host {

void define_input_lisp(lisp::Evaluator& ev);

}  // namespace planx::host
