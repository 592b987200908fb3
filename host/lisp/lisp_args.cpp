/*
 * Checks a value's type and hands back its content, or throws Error with the bad_argument text,
 * which Evaluator::call turns into a failed Result. The strings and spans returned are views, so
 * the value passed in must stay alive while they are used.
 */
#include "host/lisp/lisp_args.h"

namespace planx::lisp {

double arg_number(const Value& v) {
    if (!v.is_number()) throw Error{bad_argument("numberp", v)};
    return v.number();
}

std::int32_t arg_int(const Value& v) {
    if (v.type() != Type::Int) throw Error{bad_argument("fixnump", v)};
    return v.as_int();
}

const std::string& arg_string(const Value& v) {
    if (v.type() != Type::Str) throw Error{bad_argument("stringp", v)};
    return v.text();
}

const std::string& arg_symbol(const Value& v) {
    if (v.type() != Type::Sym) throw Error{bad_argument("symbolp", v)};
    return v.text();
}

std::span<const Value> arg_list(const Value& v) {
    if (!v.is_nil() && (!v.is_list() || v.is_dotted())) throw Error{bad_argument("listp", v)};
    return v.items();
}

std::span<const Value> arg_point(const Value& v) {
    if (!v.is_point()) throw Error{bad_argument("2D/3D point", v)};
    return v.items();
}

std::array<double, 3> arg_coords(const Value& v) {
    std::array<double, 3> out{0, 0, 0};
    const auto& p = arg_point(v);
    // The index stays within the three slots because arg_point has accepted the value. (1 2) gives
    // {1, 2, 0}.
    for (std::size_t i = 0; i < p.size(); ++i) out[i] = p[i].number();
    return out;
}

}  // namespace planx::lisp
