// The small evaluator of the host's command line: a registry of functions by name (the host's
// built-ins and the functions the application defines) and the evaluation of expressions.
#pragma once

#include "host/lisp/lisp_value.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace planx::lisp {

struct Result {
    Value value;
    std::string error;  // one line; empty on success
    bool ok() const { return error.empty(); }
    static Result of(Value v) { return {std::move(v), {}}; }
    static Result fail(std::string message) { return {Value::nil(), std::move(message)}; }
};

using Args = std::vector<Value>;
using Function = std::function<Result(const Args& args)>;

// "too few arguments" / "too many arguments", or empty when the count is within [min, max]
// (max < 0: no upper bound).
std::string check_arity(const Args& args, int min, int max);
// "bad argument type: <what>: <value as printed>"
std::string bad_argument(std::string_view what, const Value& v);

class Evaluator {
public:
    // With the built-ins `quote` and `list`.
    Evaluator();

    // Names are case-insensitive. A function gets its arguments evaluated; a special form gets
    // them as written. Defining a name again replaces it.
    void define(std::string_view name, Function f);
    void define_special(std::string_view name, Function f);
    bool undefine(std::string_view name);
    bool defined(std::string_view name) const;

    // Symbols evaluate to their value, nil when they have none.
    void set_variable(std::string_view name, Value v);
    Value variable(std::string_view name) const;

    // Errors of the functions called come back as results, standard exceptions too. Any other
    // exception a function throws (the session's unwind after ads_exit) passes through.
    Result eval(const Value& expr);
    // Reads one expression from the text and evaluates it; a read error is "line L, column C: ...".
    Result eval_text(std::string_view text);

private:
    struct Entry {
        Function fn;
        bool special = false;
    };
    Result eval_at(const Value& expr, int depth);

    std::map<std::string, Entry, std::less<>> functions_;
    std::map<std::string, Value, std::less<>> variables_;
};

}  // namespace planx::lisp
