// The command line's LISP functions over the interface's calls.
#pragma once

#include "ads.h"

namespace planx::lisp {
class Evaluator;
class Value;
}  // namespace planx::lisp

namespace planx::host::ads {

// Defines the entity, table, variable and conversion functions (ads_lisp.cpp) and the
// selection-set functions (define_selection_lisp) on the evaluator.
void define_lisp(lisp::Evaluator& ev);

// ssget, ssadd, sslength, ssname, ssdel and ssmemb.
void define_selection_lisp(lisp::Evaluator& ev);

// The name a LISP argument holds, as the interface takes it. Any other value throws the host's
// "bad argument type" error (lentityp, lselsetp).
struct NameArg {
    ads_name n = {0, 0};
    static NameArg entity(const lisp::Value& v);
    static NameArg set(const lisp::Value& v);
};

}  // namespace planx::host::ads
