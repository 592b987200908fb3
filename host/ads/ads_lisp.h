// The command line's LISP functions over the entity and variable calls of the interface.
#pragma once

namespace planx::lisp {
class Evaluator;
}

namespace planx::host::ads {

// Defines handent, entlast, entget, getvar and setvar on the evaluator.
void define_lisp(lisp::Evaluator& ev);

}  // namespace planx::host::ads
