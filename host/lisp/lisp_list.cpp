// Lists: taking them apart (car, cdr and their compositions up to four deep), building them,
// searching them, and comparing values.
#include "host/lisp/lisp_args.h"
#include "host/lisp/lisp_eval.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace planx::lisp {

namespace {

// A nil argument comes back as nil, so taking a list apart past its end is no error. Any other
// value that is not a list is refused with a consp error. A value of list type must hold at least
// one item here, since front() does not check.
Value car(const Value& v) {
    if (v.is_nil()) return v;
    if (!v.is_list()) throw Error{bad_argument("consp", v)};
    return v.items().front();
}

Value cdr(const Value& v) {
    if (v.is_nil()) return v;
    if (!v.is_list()) throw Error{bad_argument("consp", v)};
    return v.rest();
}

// Numbers compare by value across integers and reals, so 1 equals 1.0. The fuzz is an absolute,
// inclusive tolerance applied to each pair of numbers on its own, however deep in the lists: with
// fuzz 0.1, (1 2.05) equals (1 2).
bool equal(const Value& a, const Value& b, double fuzz) {
    if (a.is_number() && b.is_number()) return std::fabs(a.number() - b.number()) <= fuzz;
    if (a.type() != b.type()) return false;
    if (a.type() != Type::List) return a == b;
    // The flag has to be compared as well as the size: (1 2) and (1 . 2) hold the same two items
    // and differ only in being dotted.
    if (a.is_dotted() != b.is_dotted() || a.items().size() != b.items().size()) return false;
    for (std::size_t i = 0; i < a.items().size(); ++i)
        if (!equal(a.items()[i], b.items()[i], fuzz)) return false;
    return true;
}

// The name of a composition of car and cdr, held by the template that makes it.
template <std::size_t N>
struct Path {
    char name[N];
    // The terminating zero is copied too, so N is 4 for "car"; code that uses the letters has to
    // discount it.
    constexpr Path(const char (&s)[N]) { std::copy_n(s, N, name); }
};

// cadr and the like: the letters between "c" and "r", the rightmost applied first.
template <Path P>
Result cxr(Evaluator&, const Args& a) {
    Value v = a[0];
    // Starts at the last letter before "r" and stops at index 1, just after "c". For "cadr" the
    // array has 5 bytes, so i runs 2, 1: cdr first, then car.
    for (std::size_t i = sizeof P.name - 3; i >= 1; --i) v = P.name[i] == 'a' ? car(v) : cdr(v);
    return Result::of(std::move(v));
}

template <Path P>
constexpr Builtin cxr_row() {
    // The view leaves out the terminating zero. It stays valid because a template argument of
    // class type has static storage.
    return Builtin{std::string_view(P.name, sizeof P.name - 1), 1, 1, cxr<P>};
}

Result cons(Evaluator&, const Args& a) { return Result::of(Value::cons(a[0], a[1])); }

Result list(Evaluator&, const Args& a) { return Result::of(Value::list(a)); }

Result nth(Evaluator&, const Args& a) {
    std::int32_t n = arg_int(a[0]);
    const auto& items = arg_list(a[1]);
    // The sign is tested before the cast, as a negative index would become a huge unsigned one. An
    // index outside the list gives nil, not an error.
    if (n < 0 || static_cast<std::size_t>(n) >= items.size()) return Result::of(Value::nil());
    return Result::of(items[static_cast<std::size_t>(n)]);
}

Result length(Evaluator&, const Args& a) {
    return Result::of(Value::integer(static_cast<std::int32_t>(arg_list(a[0]).size())));
}

Result append(Evaluator&, const Args& a) {
    std::size_t n = 0;
    // The sizes are added up first, so a wrong argument or an overlong result is refused before
    // any element is copied.
    for (const Value& l : a) n += arg_list(l).size();
    if (n > max_list_items) throw Error{"list too long: more than " + std::to_string(max_list_items) + " elements"};
    std::vector<Value> out;
    out.reserve(n);
    for (const Value& l : a) {
        const auto& items = arg_list(l);
        out.insert(out.end(), items.begin(), items.end());
    }
    return Result::of(Value::list(std::move(out)));
}

Result reverse(Evaluator&, const Args& a) {
    const auto& items = arg_list(a[0]);
    return Result::of(Value::list(std::vector<Value>(items.rbegin(), items.rend())));
}

Result last(Evaluator&, const Args& a) {
    const auto& items = arg_list(a[0]);
    // Gives the last element itself, not a list holding it; an empty list gives nil.
    return Result::of(items.empty() ? Value::nil() : items.back());
}

// The first element (a list or a pair) whose car is the key.
Result assoc(Evaluator&, const Args& a) {
    // Elements that are not lists are skipped without an error. The match uses no fuzz but still
    // crosses number types, so the key 1 finds (1.0 . "a").
    for (const Value& item : arg_list(a[1]))
        if (item.is_list() && equal(item.items().front(), a[0], 0)) return Result::of(item);
    return Result::of(Value::nil());
}

// The rest of the list from the first element equal to the value.
Result member(Evaluator&, const Args& a) {
    // The match and all that follows it go into a new list: 2 in (1 2 3) gives (2 3).
    const auto& items = arg_list(a[1]);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (equal(items[i], a[0], 0)) return Result::of(Value::list(std::vector<Value>(items.begin() + i, items.end())));
    return Result::of(Value::nil());
}

// (subst new old list): every element equal to old replaced.
Result subst(Evaluator&, const Args& a) {
    std::span<const Value> items = arg_list(a[2]);
    // Works on a copy, so the argument is left as it was. Only the top level is compared; lists
    // inside an element are not searched.
    std::vector<Value> out(items.begin(), items.end());
    for (Value& item : out)
        if (equal(item, a[1], 0)) item = a[0];
    return Result::of(Value::list(std::move(out)));
}

Result equal_fn(Evaluator&, const Args& a) {
    // The sign of the fuzz is dropped, because no difference could be within a negative tolerance.
    double fuzz = a.size() > 2 ? std::fabs(arg_number(a[2])) : 0.0;
    return Result::of(truth(equal(a[0], a[1], fuzz)));
}

// Uses the value's own ==, without the fuzz and the item-by-item walk of equal.
Result eq(Evaluator&, const Args& a) { return Result::of(truth(a[0] == a[1])); }
Result atom(Evaluator&, const Args& a) { return Result::of(truth(!a[0].is_list())); }
// The nil value needs its own test, just as car and cdr treat it apart from lists.
Result listp(Evaluator&, const Args& a) { return Result::of(truth(a[0].is_nil() || a[0].is_list())); }

// Each row holds the name, the least and greatest argument counts (-1 for no upper limit) and the
// function. The functions index their arguments without looking at the size, so the counts must
// match what they read.
constexpr std::array table{
    cxr_row<"car">(),    cxr_row<"cdr">(),
    cxr_row<"caar">(),   cxr_row<"cadr">(),   cxr_row<"cdar">(),   cxr_row<"cddr">(),
    cxr_row<"caaar">(),  cxr_row<"caadr">(),  cxr_row<"cadar">(),  cxr_row<"caddr">(),
    cxr_row<"cdaar">(),  cxr_row<"cdadr">(),  cxr_row<"cddar">(),  cxr_row<"cdddr">(),
    cxr_row<"caaaar">(), cxr_row<"caaadr">(), cxr_row<"caadar">(), cxr_row<"caaddr">(),
    cxr_row<"cadaar">(), cxr_row<"cadadr">(), cxr_row<"caddar">(), cxr_row<"cadddr">(),
    cxr_row<"cdaaar">(), cxr_row<"cdaadr">(), cxr_row<"cdadar">(), cxr_row<"cdaddr">(),
    cxr_row<"cddaar">(), cxr_row<"cddadr">(), cxr_row<"cdddar">(), cxr_row<"cddddr">(),
    Builtin{"cons", 2, 2, cons},        Builtin{"list", 0, -1, list},
    Builtin{"nth", 2, 2, nth},          Builtin{"length", 1, 1, length},
    Builtin{"append", 0, -1, append},   Builtin{"reverse", 1, 1, reverse},
    Builtin{"last", 1, 1, last},        Builtin{"assoc", 2, 2, assoc},
    Builtin{"member", 2, 2, member},    Builtin{"subst", 3, 3, subst},
    Builtin{"equal", 2, 3, equal_fn},   Builtin{"eq", 2, 2, eq},
    Builtin{"atom", 1, 1, atom},        Builtin{"listp", 1, 1, listp},
};

}  // namespace

std::span<const Builtin> list_builtins() { return table; }

}  // namespace planx::lisp
