#include "host/lisp/lisp_eval.h"

#include "host/db/db_drawing.h"

#include "host/lisp/lisp_print.h"
#include "host/lisp/lisp_read.h"

#include <exception>

namespace planx::lisp {

using db::upper;

std::string check_arity(const Args& args, int min, int max) {
    auto n = static_cast<long>(args.size());
    if (n < min) return "too few arguments";
    if (max >= 0 && n > max) return "too many arguments";
    return {};
}

std::string bad_argument(std::string_view what, const Value& v) {
    return "bad argument type: " + std::string(what) + ": " + print(v);
}

Evaluator::Evaluator() {
    define_special("QUOTE", [](const Args& args) {
        if (auto e = check_arity(args, 1, 1); !e.empty()) return Result::fail(e);
        return Result::of(args[0]);
    });
    define("LIST", [](const Args& args) { return Result::of(Value::list(args)); });
}

void Evaluator::define(std::string_view name, Function f) { functions_[upper(name)] = {std::move(f), false}; }

void Evaluator::define_special(std::string_view name, Function f) { functions_[upper(name)] = {std::move(f), true}; }

bool Evaluator::undefine(std::string_view name) { return functions_.erase(upper(name)) > 0; }

bool Evaluator::defined(std::string_view name) const { return functions_.count(upper(name)) > 0; }

void Evaluator::set_variable(std::string_view name, Value v) {
    if (v.is_nil())
        variables_.erase(upper(name));
    else
        variables_[upper(name)] = std::move(v);
}

Value Evaluator::variable(std::string_view name) const {
    auto it = variables_.find(upper(name));
    return it == variables_.end() ? Value::nil() : it->second;
}

Result Evaluator::eval(const Value& expr) {
    // A function that fails in the library (no memory, a value out of range) fails the expression.
    // Anything else passes through: an application's ads_exit unwinds the session from here too.
    try {
        return eval_at(expr, 0);
    } catch (const std::exception& e) {
        return Result::fail(std::string("internal error: ") + e.what());
    }
}

Result Evaluator::eval_at(const Value& expr, int depth) {
    if (expr.type() == Type::Sym) return Result::of(variable(expr.text()));
    if (expr.type() != Type::List) return Result::of(expr);
    if (depth > max_depth) return Result::fail("expressions nested too deeply");
    if (expr.is_dotted()) return Result::fail("bad function call: " + print(expr));
    const Value& head = expr.items().front();
    if (head.type() != Type::Sym) return Result::fail("bad function: " + print(head));
    auto it = functions_.find(head.text());
    if (it == functions_.end()) return Result::fail("no function definition: " + head.text());
    Args args(expr.items().begin() + 1, expr.items().end());
    if (!it->second.special) {
        for (auto& a : args) {
            Result r = eval_at(a, depth + 1);
            if (!r.ok()) return r;
            a = std::move(r.value);
        }
    }
    // Copied: the function may redefine itself while it runs.
    Function fn = it->second.fn;
    return fn(args);
}

Result Evaluator::eval_text(std::string_view text) {
    ReadResult r = read(text);
    if (!r.ok()) return Result::fail(r.error->text());
    return eval(r.value);
}

}  // namespace planx::lisp
