// Arguments of the built-ins taken by type: each gives the value, or throws the host's
// "bad argument type" error naming the type it wanted.
#pragma once

#include "host/lisp/lisp_eval.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace planx::lisp {

double arg_number(const Value& v);                 // numberp
std::int32_t arg_int(const Value& v);              // fixnump
const std::string& arg_string(const Value& v);     // stringp
const std::string& arg_symbol(const Value& v);     // symbolp
// A proper list; nil is the empty one.
std::span<const Value> arg_list(const Value& v);  // listp
// Two or three numbers.
std::span<const Value> arg_point(const Value& v);  // 2D/3D point
// The same as x, y, z (z 0 for a 2D point), as the interface takes a point.
std::array<double, 3> arg_coords(const Value& v);

// Truth as the host's LISP sees it: anything but nil.
inline Value truth(bool b) { return b ? Value::t() : Value::nil(); }

}  // namespace planx::lisp
