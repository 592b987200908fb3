// The control forms: quoting, variables, functions, conditions and loops, and evaluation.
#include "host/lisp/lisp_args.h"
#include "host/lisp/lisp_eval.h"

#include <array>

namespace planx::lisp {

namespace {

// The table marks this as special, so the argument arrives as written and needs only to be handed
// back.
Result quote(Evaluator&, const Args& a) { return Result::of(a[0]); }

// A lambda evaluates to itself. The head is missing from the arguments, so it is put back: (lambda
// (x) (f x)) gives a list starting with LAMBDA, the mark by which the evaluator later knows it can
// be called. No variable values are stored with it; free names are looked up when it runs.
Result lambda(Evaluator&, const Args& a) {
    std::vector<Value> form{Value::symbol("LAMBDA")};
    form.insert(form.end(), a.begin(), a.end());
    return Result::of(Value::list(std::move(form)));
}

// Works through the pairs from left to right, so a later expression sees the names set before it:
// (setq a 1 b a) sets B to 1. An odd count is refused before anything is set, but a failure in a
// later pair leaves the earlier ones assigned.
Result setq(Evaluator& ev, const Args& a) {
    if (a.size() % 2 != 0) return Result::fail("too few arguments");
    Value last;
    for (std::size_t i = 0; i < a.size(); i += 2) {
        const std::string& name = arg_symbol(a[i]);
        Result r = ev.eval(a[i + 1]);
        if (!r.ok()) return r;
        ev.set_variable(name, r.value);
        last = std::move(r.value);
    }
    return Result::of(last);
}

// Unlike setq this is an ordinary function, so the name has already been evaluated: (set 'x 5)
// sets X, while (set x 5) sets the symbol that X holds.
Result set(Evaluator& ev, const Args& a) {
    ev.set_variable(arg_symbol(a[0]), a[1]);
    return Result::of(a[1]);
}

// The table's minimum of two arguments is what makes a[1] and begin() + 2 valid here.
Result defun(Evaluator& ev, const Args& a) { return ev.defun(a[0], a[1], std::vector<Value>(a.begin() + 2, a.end())); }

Result if_form(Evaluator& ev, const Args& a) {
    Result test = ev.eval(a[0]);
    if (!test.ok()) return test;
    if (!test.value.is_nil()) return ev.eval(a[1]);
    return a.size() > 2 ? ev.eval(a[2]) : Result::of(Value::nil());
}

// Takes the first clause whose test is not nil and evaluates no later one. An empty clause is
// skipped, and a clause that is only a test gives the test's own value: (cond (nil 1) (5)) gives
// 5.
Result cond(Evaluator& ev, const Args& a) {
    for (const Value& clause : a) {
        const auto& parts = arg_list(clause);
        if (parts.empty()) continue;
        Result test = ev.eval(parts.front());
        if (!test.ok() || test.value.is_nil()) {
            if (!test.ok()) return test;
            continue;
        }
        if (parts.size() == 1) return test;
        return ev.eval_body(std::span<const Value>(parts).subspan(1));
    }
    return Result::of(Value::nil());
}

Result while_form(Evaluator& ev, const Args& a) {
    Result last = Result::of(Value::nil());
    std::span<const Value> body = std::span<const Value>(a).subspan(1);
    for (;;) {
        Result test = ev.eval(a[0]);
        if (!test.ok()) return test;
        if (test.value.is_nil()) return last;
        // Counted after the test, so the final test that ends the loop costs no turn. An empty
        // body is counted too, which is how a loop such as (while T) comes to a stop.
        if (Result stop; !ev.turn(stop)) return stop;
        last = ev.eval_body(body);
        if (!last.ok()) return last;
    }
}

// The count is evaluated once, before the first turn, so the body can't change it. Zero or a
// negative count runs nothing and gives nil.
Result repeat(Evaluator& ev, const Args& a) {
    Result count = ev.eval(a[0]);
    if (!count.ok()) return count;
    std::int32_t n = arg_int(count.value);
    Result last = Result::of(Value::nil());
    std::span<const Value> body = std::span<const Value>(a).subspan(1);
    for (std::int32_t i = 0; i < n; ++i) {
        if (Result stop; !ev.turn(stop)) return stop;
        last = ev.eval_body(body);
        if (!last.ok()) return last;
    }
    return last;
}

// Evaluates the list before binding the name, so (foreach x x ...) walks the outer X. The scope
// saves the old value once; each turn then overwrites the variable, and the old value comes back
// on return, on an error as well.
Result foreach(Evaluator& ev, const Args& a) {
    const std::string& name = arg_symbol(a[0]);
    Result list = ev.eval(a[1]);
    if (!list.ok()) return list;
    // A view into list.value, so that result has to live until the loop ends. Assigning to the
    // loop variable in the body doesn't disturb the walk.
    const auto& items = arg_list(list.value);
    std::span<const Value> body = std::span<const Value>(a).subspan(2);
    Evaluator::Scope scope(ev);
    scope.bind(name, Value::nil());
    Result last = Result::of(Value::nil());
    for (const Value& item : items) {
        if (Result stop; !ev.turn(stop)) return stop;
        ev.set_variable(name, item);
        last = ev.eval_body(body);
        if (!last.ok()) return last;
    }
    return last;
}

Result progn(Evaluator& ev, const Args& a) { return ev.eval_body(a); }

// and, or: T or nil, as the host answers, stopping at the first value that decides.
Result and_form(Evaluator& ev, const Args& a) {
    for (const Value& x : a) {
        Result r = ev.eval(x);
        if (!r.ok()) return r;
        if (r.value.is_nil()) return Result::of(Value::nil());
    }
    return Result::of(Value::t());
}

Result or_form(Evaluator& ev, const Args& a) {
    for (const Value& x : a) {
        Result r = ev.eval(x);
        if (!r.ok()) return r;
        if (!r.value.is_nil()) return Result::of(Value::t());
    }
    return Result::of(Value::nil());
}

Result not_fn(Evaluator&, const Args& a) { return Result::of(truth(a[0].is_nil())); }

// The argument has been evaluated once before the call, so this is the second evaluation: (eval
// '(f 1)) receives the list (f 1) and then calls F.
Result eval_fn(Evaluator& ev, const Args& a) { return ev.eval(a[0]); }

// Spreads the list into separate arguments, so (apply 'f '(1 2)) calls F with 1 and 2.
// Evaluator::apply doesn't evaluate them again.
Result apply(Evaluator& ev, const Args& a) {
    const auto& items = arg_list(a[1]);
    return ev.apply(a[0], Args(items.begin(), items.end()));
}

// (mapcar f l1 l2 ...): f on the first elements, then on the second ones, up to the shortest list.
Result mapcar(Evaluator& ev, const Args& a) {
    std::vector<std::span<const Value>> lists;
    // Starts at the largest size so that the first list always lowers it. The table asks for at
    // least one list, so the loop below never sees this starting value. Lists of 3 and 2 elements
    // give n = 2, and the third element is left out.
    std::size_t n = static_cast<std::size_t>(-1);
    for (std::size_t i = 1; i < a.size(); ++i) {
        lists.push_back(arg_list(a[i]));
        n = std::min(n, lists.back().size());
    }
    std::vector<Value> out;
    for (std::size_t k = 0; k < n; ++k) {
        if (Result stop; !ev.turn(stop)) return stop;
        Args args;
        for (const auto& l : lists) args.push_back(l[k]);
        Result r = ev.apply(a[0], args);
        if (!r.ok()) return r;
        out.push_back(std::move(r.value));
    }
    return Result::of(Value::list(std::move(out)));
}

// Ends the expression by failing: the forms and functions it is nested in pass the failed result
// up instead of carrying on.
Result exit_fn(Evaluator&, const Args&) {
    Result r = Result::fail("quit / exit abort");
    r.located = true;  // the host's own words for it; no function to name
    return r;
}

// T has a type of its own in Value but answers SYM like any other symbol; nil answers nil, not a
// type name.
Result type(Evaluator&, const Args& a) {
    switch (a[0].type()) {
    case Type::Nil: return Result::of(Value::nil());
    case Type::T:
    case Type::Sym: return Result::of(Value::symbol("SYM"));
    case Type::Int: return Result::of(Value::symbol("INT"));
    case Type::Real: return Result::of(Value::symbol("REAL"));
    case Type::Str: return Result::of(Value::symbol("STR"));
    case Type::List: return Result::of(Value::symbol("LIST"));
    case Type::Ename: return Result::of(Value::symbol("ENAME"));
    case Type::Pickset: return Result::of(Value::symbol("PICKSET"));
    }
    return Result::of(Value::nil());
}

Result boundp(Evaluator& ev, const Args& a) {
    // T isn't of type Sym, so arg_symbol would reject it; it is answered before that check.
    if (a[0].type() == Type::T) return Result::of(Value::t());
    // A variable set to nil counts as unbound, because set_variable drops the entry.
    return Result::of(truth(!ev.variable(arg_symbol(a[0])).is_nil()));
}

// Each row gives name, least and greatest argument count, function, and whether it is special. The
// functions above index their arguments without checking, so the least count must cover what they
// read. A form that decides for itself what to evaluate must have the last field true, or its
// arguments would be evaluated before it is called.
constexpr std::array table{
    Builtin{"quote", 1, 1, quote, true},
    Builtin{"function", 1, 1, quote, true},
    Builtin{"lambda", 1, -1, lambda, true},
    Builtin{"setq", 2, -1, setq, true},
    Builtin{"set", 2, 2, set},
    Builtin{"defun", 2, -1, defun, true},
    Builtin{"if", 2, 3, if_form, true},
    Builtin{"cond", 0, -1, cond, true},
    Builtin{"while", 1, -1, while_form, true},
    Builtin{"repeat", 1, -1, repeat, true},
    Builtin{"foreach", 2, -1, foreach, true},
    Builtin{"progn", 0, -1, progn, true},
    Builtin{"and", 0, -1, and_form, true},
    Builtin{"or", 0, -1, or_form, true},
    Builtin{"not", 1, 1, not_fn},
    Builtin{"null", 1, 1, not_fn},
    Builtin{"eval", 1, 1, eval_fn},
    Builtin{"apply", 2, 2, apply},
    Builtin{"mapcar", 2, -1, mapcar},
    Builtin{"exit", 0, 0, exit_fn},
    Builtin{"quit", 0, 0, exit_fn},
    Builtin{"type", 1, 1, type},
    Builtin{"boundp", 1, 1, boundp},
};

}  // namespace

std::span<const Builtin> control_builtins() { return table; }

}  // namespace planx::lisp
