// The command line's LISP functions over the interface's calls.
#pragma once

namespace planx::lisp {
class Evaluator;
}

namespace planx::host::ads {

// Defines the entity, table, variable and conversion functions (ads_lisp.cpp) and the
// selection-set functions (define_selection_lisp) on the evaluator.
void define_lisp(lisp::Evaluator& ev);

// ssget, ssadd, sslength, ssname, ssdel and ssmemb.
void define_selection_lisp(lisp::Evaluator& ev);

}  // namespace planx::host::ads
