// Numbers: arithmetic with integers and reals kept apart (32-bit integers wrap around, as the
// host's do), comparison, the usual functions, and the point functions polar, distance and angle.
#include "host/lisp/lisp_args.h"
#include "host/lisp/lisp_eval.h"
#include "host/lisp/lisp_print.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <type_traits>

namespace planx::lisp {

namespace {

// Keeps the low 32 bits by going through the unsigned type: 2147483647 + 1 arrives as 2147483648
// and becomes -2147483648. Callers compute in 64 bits first, as overflow in signed 32-bit
// arithmetic is undefined.
std::int32_t wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// A real result beyond the range of reals is an error: an infinity would reach the drawing.
double finite(double r) {
    // NaN is refused here as well, under the same message.
    if (!std::isfinite(r)) throw Error{"floating-point overflow"};
    return r;
}

// Whether a real is among the numbers (so the result is one); anything else is refused.
bool any_real(const Args& a) {
    bool real = false;
    for (const Value& v : a) {
        // Called only for its type check. The loop does not stop at the first real, so a wrong
        // argument after it is still found before any arithmetic starts.
        arg_number(v);
        real = real || v.type() == Type::Real;
    }
    return real;
}

enum class Op { Add, Sub, Mul, Div, Rem };

// One step of a fold; integers come in 64 bits and the caller wraps each step to 32.
template <class T>
T step_of(Op op, T acc, T x) {
    // Tested before the switch for both number types: an integer division by zero is undefined,
    // and a real one would otherwise surface as an overflow.
    if ((op == Op::Div || op == Op::Rem) && x == 0) throw Error{"divide by zero"};
    switch (op) {
    case Op::Add: return acc + x;
    case Op::Sub: return acc - x;
    case Op::Mul: return acc * x;
    // Integers divide toward zero, so 7 by 2 is 3.
    case Op::Div: return acc / x;
    case Op::Rem:
        // The choice is made at compile time because % does not exist for reals. Both forms take
        // the sign of the dividend: -7 and 2 leave -1.
        if constexpr (std::is_floating_point_v<T>) return std::fmod(acc, x);
        else return acc % x;
    }
    return acc;
}

// Folds the arguments left to right: no argument gives 0, one gives itself (negated for -).
Result fold(Op op, const Args& a) {
    if (a.empty()) return Result::of(Value::integer(0));
    bool real = any_real(a);
    if (real) {
        // One real anywhere makes every step real, from the first on: (/ 7 2 2.0) is 3.5 / 2 =
        // 1.75, where an integer first step would have given 1.5.
        double acc = a[0].number();
        if (a.size() == 1 && op == Op::Sub) acc = -acc;
        // Each step is checked, so an overflow is reported even if a later argument would bring
        // the result back into range.
        for (std::size_t i = 1; i < a.size(); ++i) acc = finite(step_of(op, acc, a[i].number()));
        return Result::of(Value::real(acc));
    }
    std::int32_t acc = a[0].as_int();
    // Widened before the negation, since -(-2147483648) does not fit 32 bits; it wraps back to
    // -2147483648.
    if (a.size() == 1 && op == Op::Sub) acc = wrap(-static_cast<std::int64_t>(acc));
    // The step runs in 64 bits, which also covers -2147483648 / -1: the quotient 2147483648 is
    // exact there and wraps to -2147483648. Likewise 65536 * 65536 wraps to 0.
    for (std::size_t i = 1; i < a.size(); ++i) acc = wrap(step_of<std::int64_t>(op, acc, a[i].as_int()));
    return Result::of(Value::integer(acc));
}

Result add(Evaluator&, const Args& a) { return fold(Op::Add, a); }
Result sub(Evaluator&, const Args& a) { return fold(Op::Sub, a); }
Result mul(Evaluator&, const Args& a) { return fold(Op::Mul, a); }
Result div(Evaluator&, const Args& a) { return fold(Op::Div, a); }
Result rem(Evaluator&, const Args& a) { return fold(Op::Rem, a); }

// Shared by 1+ and 1-. The type is checked first, so past the test for a real the value can only
// be an integer.
Result step(const Value& v, int by) {
    arg_number(v);
    if (v.type() == Type::Real) return Result::of(Value::real(finite(v.as_real() + by)));
    return Result::of(Value::integer(wrap(static_cast<std::int64_t>(v.as_int()) + by)));
}

Result inc(Evaluator&, const Args& a) { return step(a[0], 1); }
Result dec(Evaluator&, const Args& a) { return step(a[0], -1); }

Result abs_fn(Evaluator&, const Args& a) {
    arg_number(a[0]);
    if (a[0].type() == Type::Real) return Result::of(Value::real(std::fabs(a[0].as_real())));
    std::int64_t i = a[0].as_int();
    // The negation is done in 64 bits; -2147483648 has no positive counterpart in 32 bits and
    // wraps back to itself.
    return Result::of(Value::integer(wrap(i < 0 ? -i : i)));
}

Result extreme(const Args& a, bool want_max) {
    if (a.empty()) return Result::of(Value::integer(0));
    // Also checks every argument's type, which the comparisons below rely on when they call
    // number().
    bool real = any_real(a);
    std::size_t best = 0;
    // The comparison is strict, so the first of several equal values is kept. A real among the
    // arguments makes the result real even if an integer wins: (max 3 2.0) is 3.0.
    for (std::size_t i = 1; i < a.size(); ++i)
        if (want_max ? a[i].number() > a[best].number() : a[i].number() < a[best].number()) best = i;
    return Result::of(real ? Value::real(a[best].number()) : a[best]);
}

Result max_fn(Evaluator&, const Args& a) { return extreme(a, true); }
Result min_fn(Evaluator&, const Args& a) { return extreme(a, false); }

// For functions with no usable result at some arguments: NaN and infinity become an error that
// shows the argument, where finite speaks only of overflow.
Value checked_real(double r, const Value& arg) {
    if (std::isnan(r) || std::isinf(r)) throw Error{"function undefined for argument: " + print(arg)};
    return Value::real(r);
}

Result sqrt_fn(Evaluator&, const Args& a) {
    double x = arg_number(a[0]);
    // Refused up front, as the square root of a negative number would be NaN.
    if (x < 0) throw Error{"function undefined for argument: " + print(a[0])};
    return Result::of(Value::real(std::sqrt(x)));
}

Result sin_fn(Evaluator&, const Args& a) { return Result::of(checked_real(std::sin(arg_number(a[0])), a[0])); }
Result cos_fn(Evaluator&, const Args& a) { return Result::of(checked_real(std::cos(arg_number(a[0])), a[0])); }

Result atan_fn(Evaluator&, const Args& a) {
    double y = arg_number(a[0]);
    // With one argument the result lies between -pi/2 and pi/2. With two, the signs of both select
    // the quadrant, and the second may be 0 because nothing is divided.
    return Result::of(Value::real(a.size() == 1 ? std::atan(y) : std::atan2(y, arg_number(a[1]))));
}

// A large argument such as 1000 overflows and is refused; a very negative one quietly approaches
// 0.
Result exp_fn(Evaluator&, const Args& a) { return Result::of(Value::real(finite(std::exp(arg_number(a[0]))))); }

Result log_fn(Evaluator&, const Args& a) {
    double x = arg_number(a[0]);
    // Zero is refused along with the negatives, since its logarithm is minus infinity.
    if (x <= 0) throw Error{"function undefined for argument: " + print(a[0])};
    return Result::of(Value::real(std::log(x)));
}

// Toward zero; a real beyond the integers stays a real, truncated, as the host gives it.
Result fix(Evaluator&, const Args& a) {
    arg_number(a[0]);
    if (a[0].type() == Type::Int) return Result::of(a[0]);
    double t = std::trunc(a[0].as_real());
    // The range is tested before the cast, which is undefined for a value that does not fit.
    // Truncating first lets 2147483647.9 through as 2147483647, while 2147483648.0 stays real.
    if (t < std::numeric_limits<std::int32_t>::min() || t > std::numeric_limits<std::int32_t>::max())
        return Result::of(Value::real(t));
    return Result::of(Value::integer(static_cast<std::int32_t>(t)));
}

Result float_fn(Evaluator&, const Args& a) { return Result::of(Value::real(arg_number(a[0]))); }

// Integers to an integer power stay integers (a negative power truncates to 0).
Result expt(Evaluator&, const Args& a) {
    double b = arg_number(a[0]);
    double p = arg_number(a[1]);
    // One real is enough to use pow. A zero base with a negative power gives infinity, and a
    // negative base with a fractional power gives NaN; checked_real refuses both.
    if (a[0].type() == Type::Real || a[1].type() == Type::Real) return Result::of(checked_real(std::pow(b, p), a[0]));
    std::int32_t base = a[0].as_int();
    std::int32_t power = a[1].as_int();
    if (power < 0) {
        if (base == 0) throw Error{"divide by zero"};
        // With a negative power the result is 1 divided by a whole number, so only the bases 1 and
        // -1 avoid 0. For -1 the parity decides: power -3 gives -1, power -2 gives 1.
        if (base == 1 || base == -1) return Result::of(Value::integer(base == 1 || power % 2 == 0 ? 1 : -1));
        return Result::of(Value::integer(0));
    }
    std::int32_t acc = 1;
    // Wrapping after each multiplication leaves the same low 32 bits as wrapping the full product.
    // Once the result is 0 it stays 0, so the loop ends early: 2 to the power 40 reaches 0 after
    // 32 steps. Power 0 gives 1 for every base.
    for (std::int32_t i = 0; i < power && acc != 0; ++i) acc = wrap(static_cast<std::int64_t>(acc) * base);
    return Result::of(Value::integer(acc));
}

Result bits(const Args& a, bool all) {
    // Starts from the value that changes nothing: all bits set for "and", none for "or". Without
    // arguments both give 0, so the empty case must return before the -1 is used.
    std::int32_t acc = all ? -1 : 0;
    if (a.empty()) return Result::of(Value::integer(0));
    for (const Value& v : a) acc = all ? (acc & arg_int(v)) : (acc | arg_int(v));
    return Result::of(Value::integer(acc));
}

Result logand(Evaluator&, const Args& a) { return bits(a, true); }
Result logior(Evaluator&, const Args& a) { return bits(a, false); }

Result zerop(Evaluator&, const Args& a) { return Result::of(truth(arg_number(a[0]) == 0)); }
Result minusp(Evaluator&, const Args& a) { return Result::of(truth(arg_number(a[0]) < 0)); }
Result numberp(Evaluator&, const Args& a) { return Result::of(truth(a[0].is_number())); }

// The order of two values that have one: numbers by value, strings by their bytes. For = and /=
// values of other kinds only compare equal or not.
std::optional<int> order(const Value& x, const Value& y, bool equality) {
    // Reduces any difference to -1, 0 or 1; a string comparison may return any integer of the
    // right sign.
    auto sign = [](auto d) { return d < 0 ? -1 : d > 0 ? 1 : 0; };
    // When ordering, everything but a string goes this way, so a list or a symbol is refused by
    // arg_number. For equality only numbers do, and other kinds fall through to the tests below.
    if (x.is_number() || (!equality && x.type() != Type::Str)) {
        double a = arg_number(x);
        if (!y.is_number()) {
            // Different kinds are simply unequal under = and /=, not an error; an empty result
            // stands for that.
            if (equality) return std::nullopt;
            // Called for the error it raises, as y is known not to be a number.
            arg_number(y);
        }
        // Two integers are subtracted in 64 bits, so that -2147483648 against 2147483647 cannot
        // overflow and turn the order round.
        if (x.type() == Type::Int && y.type() == Type::Int) return sign(static_cast<std::int64_t>(x.as_int()) - y.as_int());
        return sign(a - y.number());
    }
    if (x.type() == Type::Str) {
        if (y.type() != Type::Str) {
            if (equality) return std::nullopt;
            arg_string(y);
        }
        return sign(x.text().compare(y.text()));
    }
    return x == y ? std::optional<int>(0) : std::nullopt;
}

// Each pair of neighbours must hold: (< 1 2 3) is T, (/= 1 2 1) is T too.
template <class Holds>
Result compare(const Args& a, bool equality, Holds holds) {
    for (std::size_t i = 1; i < a.size(); ++i) {
        std::optional<int> o = order(a[i - 1], a[i], equality);
        // Stops at the first pair that fails, so later arguments are not even type-checked: (< 2 1
        // "a") is nil.
        if (!holds(o)) return Result::of(Value::nil());
    }
    if (a.size() == 1 && !equality) order(a[0], a[0], false);  // the one argument's type still counts
    return Result::of(Value::t());
}

Result eq_num(Evaluator&, const Args& a) {
    // An empty order, meaning different kinds, counts as unequal; /= below accepts it for the same
    // reason.
    return compare(a, true, [](std::optional<int> o) { return o && *o == 0; });
}
Result ne_num(Evaluator&, const Args& a) {
    return compare(a, true, [](std::optional<int> o) { return !o || *o != 0; });
}
Result lt(Evaluator&, const Args& a) {
    // The order can be read without a test: with equality off, order either returns a value or
    // raises an error. The same holds for the other three ordering functions.
    return compare(a, false, [](std::optional<int> o) { return *o < 0; });
}
Result gt(Evaluator&, const Args& a) {
    return compare(a, false, [](std::optional<int> o) { return *o > 0; });
}
Result le(Evaluator&, const Args& a) {
    return compare(a, false, [](std::optional<int> o) { return *o <= 0; });
}
Result ge(Evaluator&, const Args& a) {
    return compare(a, false, [](std::optional<int> o) { return *o >= 0; });
}

// The angle is in radians from the X axis. The move stays in the XY plane and a 3D point keeps its
// Z: from (1 1 5), angle 0 and distance 2 give (3 1 5).
Result polar(Evaluator&, const Args& a) {
    const auto& p = arg_point(a[0]);
    double ang = arg_number(a[1]);
    double dist = arg_number(a[2]);
    double x = finite(p[0].number() + dist * std::cos(ang));
    double y = finite(p[1].number() + dist * std::sin(ang));
    return Result::of(p.size() == 2 ? Value::point(x, y) : Value::point(x, y, p[2].number()));
}

// With a 2D point among them, the distance in the XY plane.
Result distance(Evaluator&, const Args& a) {
    const auto& p = arg_point(a[0]);
    const auto& q = arg_point(a[1]);
    double dx = q[0].number() - p[0].number();
    double dy = q[1].number() - p[1].number();
    double dz = p.size() == 3 && q.size() == 3 ? q[2].number() - p[2].number() : 0.0;
    // The check also catches squares that overflow, since the root of infinity is still infinite.
    // From (0 0) to (3 4) the result is 5.0.
    return Result::of(Value::real(finite(std::sqrt(dx * dx + dy * dy + dz * dz))));
}

// In the XY plane, from 0 up to 2 pi.
Result angle(Evaluator&, const Args& a) {
    const auto& p = arg_point(a[0]);
    const auto& q = arg_point(a[1]);
    // The Y difference comes first, as atan2 expects. Two equal points give 0 and no error.
    double r = std::atan2(q[1].number() - p[1].number(), q[0].number() - p[0].number());
    // Results of atan2 run from -pi to pi, so the lower half is moved up by a full turn: straight
    // down is -pi/2 and becomes 3 pi/2.
    if (r < 0) r += 2 * std::numbers::pi;
    return Result::of(Value::real(r));
}

// Rows follow the same layout as the list functions. Minimum counts matter here too: fold, extreme
// and bits handle an empty argument list, while the functions that read a[0] directly require at
// least one.
constexpr std::array table{
    Builtin{"+", 0, -1, add},        Builtin{"-", 0, -1, sub},        Builtin{"*", 0, -1, mul},
    Builtin{"/", 0, -1, div},        Builtin{"rem", 0, -1, rem},      Builtin{"1+", 1, 1, inc},
    Builtin{"1-", 1, 1, dec},        Builtin{"abs", 1, 1, abs_fn},    Builtin{"max", 0, -1, max_fn},
    Builtin{"min", 0, -1, min_fn},   Builtin{"sqrt", 1, 1, sqrt_fn},  Builtin{"sin", 1, 1, sin_fn},
    Builtin{"cos", 1, 1, cos_fn},    Builtin{"atan", 1, 2, atan_fn},  Builtin{"exp", 1, 1, exp_fn},
    Builtin{"log", 1, 1, log_fn},    Builtin{"fix", 1, 1, fix},       Builtin{"float", 1, 1, float_fn},
    Builtin{"expt", 2, 2, expt},     Builtin{"logand", 0, -1, logand}, Builtin{"logior", 0, -1, logior},
    Builtin{"zerop", 1, 1, zerop},   Builtin{"minusp", 1, 1, minusp}, Builtin{"numberp", 1, 1, numberp},
    Builtin{"=", 1, -1, eq_num},     Builtin{"/=", 1, -1, ne_num},    Builtin{"<", 1, -1, lt},
    Builtin{">", 1, -1, gt},         Builtin{"<=", 1, -1, le},        Builtin{">=", 1, -1, ge},
    Builtin{"polar", 3, 3, polar},   Builtin{"distance", 2, 2, distance}, Builtin{"angle", 2, 2, angle},
};

}  // namespace

std::span<const Builtin> number_builtins() { return table; }

}  // namespace planx::lisp
