// The evaluator of the host's LISP: a registry of functions by name (the host's built-ins, the
// functions the application and the other host modules add, and those a script defines with
// `defun`), the variables, and the evaluation of expressions with the host's dynamic scope.
#pragma once

#include "host/lisp/lisp_value.h"

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace planx::lisp {

struct Result {
    Value value;
    std::string error;     // the host's message, one line; empty on success
    std::string function;  // the function the error came from, when one is named
    bool located = false;  // the evaluator has settled `function` (it may stay empty)
    bool ok() const { return error.empty(); }
    static Result of(Value v) { return {std::move(v), {}, {}, false}; }
    static Result fail(std::string message) { return {Value::nil(), std::move(message), {}, false}; }
    // The error as the command line shows it: "; error: MESSAGE", then " in (NAME)" when a
    // function is named.
    std::string line() const;
};

// The user's cancel (a prompt answered ^C, or the input run out): the host's "Function
// cancelled", which names no function.
Result cancelled();

using Args = std::vector<Value>;
using Function = std::function<Result(const Args& args)>;

class Evaluator;

// What a built-in throws for a bad argument deep in its work; the call fails with the message.
struct Error {
    std::string message;
};

// "too few arguments" / "too many arguments", or empty when the count is within [min, max]
// (max < 0: no upper bound).
std::string check_arity(const Args& args, int min, int max);
// "bad argument type: <what>: <value as printed>"
std::string bad_argument(std::string_view what, const Value& v);

// One row of a table of built-ins. The evaluator checks the argument count before the call.
// A special form gets its arguments as written, a function gets them evaluated.
struct Builtin {
    std::string_view name;
    int min_args = 0;
    int max_args = -1;  // -1: no upper bound
    Result (*fn)(Evaluator& ev, const Args& args) = nullptr;
    bool special = false;
};

// Evaluations nest at most this deep (recursion of defun functions included), so that a runaway
// recursion fails the expression instead of the process.
inline constexpr int max_eval_depth = 400;
// The longest list append and the longest string strcat make, so that a script doubling a value
// in a loop fails the expression long before the memory runs out.
inline constexpr std::size_t max_list_items = 1000000;
inline constexpr std::size_t max_string_bytes = 16u << 20;
// Loop turns (while, repeat, foreach, mapcar) one expression typed or read from a script may
// take, so that a loop without end stops: the input running out does not end a loop that reads none.
inline constexpr long default_turn_limit = 1000000;

class Evaluator {
public:
    // With the host's built-ins (control forms, numbers, lists, strings, output).
    Evaluator();

    // Names are case-insensitive. Defining a name again replaces it.
    void define(std::string_view name, Function f);
    void define_special(std::string_view name, Function f);
    void install(std::span<const Builtin> table);
    bool undefine(std::string_view name);
    bool defined(std::string_view name) const;
    // A function defined by `defun` (a script's own, such as C:NAME commands).
    bool user_function(std::string_view name) const;
    // (defun NAME (ARGS / LOCALS) BODY...) given as its parts; an error when they are malformed.
    Result defun(const Value& name, const Value& params, std::vector<Value> body);

    // Symbols evaluate to their value, nil when they have none.
    void set_variable(std::string_view name, Value v);
    Value variable(std::string_view name) const;

    // Errors of the functions called come back as results, standard exceptions too. Any other
    // exception a function throws (the session's unwind after ads_exit) passes through.
    Result eval(const Value& expr);
    // Reads one expression from the text and evaluates it; a read error is "line L, column C: ...".
    Result eval_text(std::string_view text);
    // Evaluates the forms one after the other: the last one's value, nil for none.
    Result eval_body(std::span<const Value> forms);
    // Calls a function given as a value: a name ('NAME) or a (LAMBDA (ARGS) BODY...) list, with
    // arguments already evaluated.
    Result apply(const Value& fn, const Args& args);

    // Where princ, prin1, print and terpri write; nowhere until set.
    void set_output(std::function<void(const std::string&)> out);
    void write(const std::string& text) const;

    // Counts one loop turn of the expression being evaluated; false (and the error in `out`)
    // once it has taken more than the limit.
    bool turn(Result& out);
    void set_turn_limit(long turns) { turn_limit_ = turns; }
    long turn_limit() const { return turn_limit_; }

    // Binds names for the length of a call, as the host's dynamic scope does: the old values
    // come back when the scope ends, however it ends.
    class Scope {
    public:
        explicit Scope(Evaluator& ev) : ev_(ev) {}
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        void bind(const std::string& name, Value v);

    private:
        Evaluator& ev_;
        std::vector<std::pair<std::string, Value>> saved_;
    };

private:
    struct Lambda;
    struct Entry {
        std::function<Result(Evaluator&, const Args&)> fn;
        std::shared_ptr<const Lambda> user;
        bool special = false;
        int min_args = 0;
        int max_args = -1;
    };
    Result eval_form(const Value& expr);
    Result call(const std::string& name, const Entry& entry, const Args& args);
    Result call_lambda(const Lambda& l, const Args& args);
    Result lambda_value(const Value& form, const Args& args);

    std::map<std::string, Entry, std::less<>> functions_;
    std::map<std::string, Value, std::less<>> variables_;
    std::function<void(const std::string&)> output_;
    int depth_ = 0;
    long turns_ = 0;
    long turn_limit_ = default_turn_limit;
};

// The tables of built-ins the evaluator starts with, by area.
std::span<const Builtin> control_builtins();
std::span<const Builtin> number_builtins();
std::span<const Builtin> list_builtins();
std::span<const Builtin> string_builtins();

}  // namespace planx::lisp
