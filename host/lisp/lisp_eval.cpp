/*
 * Evaluates LISP expressions by walking them recursively. eval wraps eval_form, which looks up
 * symbols, returns other atoms as they are, and sends a list to a lambda or a registered function;
 * special forms call back into eval for the parts they want. Functions and variables live in two
 * separate maps keyed by upper-case name. Failures travel up as a Result, and the innermost call
 * that sees one puts its name on it. The depth and turn counters are shared by all nested
 * evaluations.
 */
#include "host/lisp/lisp_eval.h"

#include "host/db/db_drawing.h"

#include "host/lisp/lisp_print.h"
#include "host/lisp/lisp_read.h"

#include <exception>
#include <numbers>

namespace planx::lisp {

using db::upper;

// A parsed function: params take the arguments in order, locals start as nil, and body is run form
// by form. Entries hold it through a shared pointer to const, so a running function keeps its body
// even if its name is redefined.
struct Evaluator::Lambda {
    std::vector<std::string> params;
    std::vector<std::string> locals;
    std::vector<Value> body;
};

namespace {

constexpr std::string_view error_prefix = "; error: ";
// Evaluator::call recognises a cancel by comparing with this text, so cancelled() has to use the
// same constant.
constexpr std::string_view cancel_message = "Function cancelled";

// Drops one leading prefix, so that a message that already carries it isn't given a second one by
// Result::line.
std::string_view bare(std::string_view message) {
    if (message.substr(0, error_prefix.size()) == error_prefix) message.remove_prefix(error_prefix.size());
    return message;
}

// Entries the evaluator counts: one per list evaluated, released however the evaluation ends.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

// The order of the tests matters: front() is read only once the value is known to be a proper
// list.
bool is_lambda_form(const Value& v) {
    return v.is_list() && !v.is_dotted() && v.items().front().type() == Type::Sym &&
           v.items().front().text() == "LAMBDA";
}

// The parameter list of defun or lambda: names, then "/" and the local names.
bool parse_params(const Value& params, std::vector<std::string>& names, std::vector<std::string>& locals,
                  std::string& error) {
    if (params.is_nil()) return true;
    if (!params.is_list() || params.is_dotted()) {
        error = bad_argument("listp", params);
        return false;
    }
    bool after_slash = false;
    for (const Value& p : params.items()) {
        if (p.type() != Type::Sym) {
            error = bad_argument("symbolp", p);
            return false;
        }
        // Only the first slash separates. (a b / c) gives the names A and B and the local C.
        if (p.text() == "/" && !after_slash) {
            after_slash = true;
            continue;
        }
        (after_slash ? locals : names).push_back(p.text());
    }
    return true;
}

}  // namespace

std::string Result::line() const {
    std::string out = std::string(error_prefix) + std::string(bare(error));
    if (!function.empty()) out += " in (" + function + ")";
    return out;
}

Result cancelled() {
    Result r = Result::fail(std::string(cancel_message));
    // Marked as settled with no function, so the calls it passes through don't add their names.
    r.located = true;
    return r;
}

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
    install(control_builtins());
    install(number_builtins());
    install(list_builtins());
    install(string_builtins());
    // An ordinary variable, so a script can assign over it.
    set_variable("PI", Value::real(std::numbers::pi));
}

// Wraps a function that doesn't need the evaluator. The entry keeps the default bounds of 0 and
// none, so call accepts any number of arguments and f must check the count itself.
void Evaluator::define(std::string_view name, Function f) {
    Entry e;
    e.fn = [f = std::move(f)](Evaluator&, const Args& args) { return f(args); };
    functions_[upper(name)] = std::move(e);
}

void Evaluator::define_special(std::string_view name, Function f) {
    define(name, std::move(f));
    // Set after define, which replaces the whole entry and leaves the flag false.
    functions_[upper(name)].special = true;
}

void Evaluator::install(std::span<const Builtin> table) {
    for (const Builtin& b : table) {
        Entry e;
        e.fn = b.fn;
        e.special = b.special;
        e.min_args = b.min_args;
        e.max_args = b.max_args;
        functions_[upper(b.name)] = std::move(e);
    }
}

bool Evaluator::undefine(std::string_view name) { return functions_.erase(upper(name)) > 0; }

bool Evaluator::defined(std::string_view name) const { return functions_.count(upper(name)) > 0; }

bool Evaluator::user_function(std::string_view name) const {
    auto it = functions_.find(upper(name));
    return it != functions_.end() && it->second.user != nullptr;
}

// The function is fully parsed before it is registered, so a malformed parameter list leaves an
// earlier definition in place. A built-in of the same name is replaced.
Result Evaluator::defun(const Value& name, const Value& params, std::vector<Value> body) {
    if (name.type() != Type::Sym) return Result::fail(bad_argument("symbolp", name));
    auto l = std::make_shared<Lambda>();
    std::string error;
    if (!parse_params(params, l->params, l->locals, error)) return Result::fail(error);
    l->body = std::move(body);
    Entry e;
    e.user = std::move(l);
    // The symbol's text is the key as it stands, while defined and undefine upper-case theirs, so
    // symbol text must already be upper case for the two to meet.
    functions_[name.text()] = std::move(e);
    return Result::of(name);
}

// Nil is stored as no entry at all, so a variable set to nil and one never set look the same to
// variable() and boundp.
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

void Evaluator::set_output(std::function<void(const std::string&)> out) { output_ = std::move(out); }

void Evaluator::write(const std::string& text) const {
    if (output_) output_(text);
}

// With a limit of 1000000, turn 1000000 still passes and the next one fails. The count isn't reset
// on failure, so further loops in the same expression fail too.
bool Evaluator::turn(Result& out) {
    if (++turns_ <= turn_limit_) return true;
    out = Result::fail("loop limit reached: more than " + std::to_string(turn_limit_) + " turns");
    return false;
}

Evaluator::Scope::~Scope() {
    // Innermost first, so that a name bound twice gets its first old value back.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) ev_.set_variable(it->first, std::move(it->second));
}

void Evaluator::Scope::bind(const std::string& name, Value v) {
    // The old value must be read before it is overwritten. If X is 1 and is bound to 2 and then 3,
    // saved_ holds 1 and 2, and undoing from the back sets 2 and then 1.
    saved_.emplace_back(name, ev_.variable(name));
    ev_.set_variable(name, std::move(v));
}

Result Evaluator::eval(const Value& expr) {
    // A new expression from outside starts its loop count again; one read by a prompt inside a
    // loop (getpoint answered by a LISP line) shares the count of the loop.
    if (depth_ == 0) turns_ = 0;
    // A function that fails in the library (no memory, a value out of range) fails the expression.
    // Anything else passes through: an application's ads_exit unwinds the session from here too.
    try {
        return eval_form(expr);
    } catch (const std::exception& e) {
        // Caught by the innermost eval, so the forms around it see an ordinary failed result.
        return Result::fail(std::string("internal error: ") + e.what());
    }
}

Result Evaluator::eval_form(const Value& expr) {
    if (expr.type() == Type::Sym) return Result::of(variable(expr.text()));
    // T and nil have their own types rather than Sym, so they come through here and evaluate to
    // themselves, as numbers and strings do.
    if (expr.type() != Type::List) return Result::of(expr);
    DepthGuard guard(depth_);
    // The guard has already counted this list, so level 400 still runs and level 401 fails. Atoms
    // return earlier and cost no level.
    if (depth_ > max_eval_depth) return Result::fail("expressions nested too deeply");
    if (expr.is_dotted()) return Result::fail("bad function call: " + print(expr));
    const Value& head = expr.items().front();
    std::span<const Value> rest(expr.items().begin() + 1, expr.items().end());
    // Evaluates the arguments from left to right into args and stops at the first failure. The nil
    // it returns at the end only signals success.
    auto evaluated = [&](Args& args) {
        args.reserve(rest.size());
        for (const Value& a : rest) {
            Result r = eval(a);
            if (!r.ok()) return r;
            args.push_back(std::move(r.value));
        }
        return Result::of(Value::nil());
    };
    if (is_lambda_form(head)) {
        Args args;
        if (Result r = evaluated(args); !r.ok()) return r;
        return lambda_value(head, args);
    }
    if (head.type() != Type::Sym) return Result::fail("bad function: " + print(head));
    // Functions are looked up before variables, so a variable holding a lambda is called only when
    // no function has that name.
    auto it = functions_.find(head.text());
    if (it == functions_.end()) {
        // A variable holding a lambda is called as the function it holds.
        Value held = variable(head.text());
        if (!is_lambda_form(held)) return Result::fail("no function definition: " + head.text());
        Args args;
        if (Result r = evaluated(args); !r.ok()) return r;
        return lambda_value(held, args);
    }
    // Copied: the function may redefine itself while it runs.
    Entry entry = it->second;
    Args args;
    if (entry.special) {
        args.assign(rest.begin(), rest.end());
    } else if (Result r = evaluated(args); !r.ok()) {
        return r;
    }
    return call(head.text(), entry, args);
}

// Runs one registered function with arguments that are ready for it, then settles which function
// an error is reported against. Built-ins have their count checked here; a defun function has it
// checked in call_lambda.
Result Evaluator::call(const std::string& name, const Entry& entry, const Args& args) {
    Result r;
    if (entry.user) {
        r = call_lambda(*entry.user, args);
    } else if (auto e = check_arity(args, entry.min_args, entry.max_args); !e.empty()) {
        r = Result::fail(e);
    } else {
        try {
            r = entry.fn(*this, args);
        } catch (const Error& e) {
            // Error isn't a standard exception, so eval's handler wouldn't catch it. Turning it
            // into a result here also lets the code below name the function that threw.
            r = Result::fail(e.message);
        }
    }
    if (r.ok() && r.value.depth() > max_depth) r = Result::fail("lists nested too deeply");
    // The first call to see an error names it, and the flag makes the outer calls leave it alone.
    // If F calls CAR and CAR fails, the line ends in (CAR), not (F).
    if (!r.ok() && !r.located) {
        // A cancel is the user's doing, not the function's.
        if (bare(r.error) != cancel_message) r.function = name;
        r.located = true;
    }
    return r;
}

// The count must match the parameters exactly. Locals are bound after the parameters, and the
// result is computed before the scope puts the old values back, so it keeps what the body
// produced.
Result Evaluator::call_lambda(const Lambda& l, const Args& args) {
    if (args.size() < l.params.size()) return Result::fail("too few arguments");
    if (args.size() > l.params.size()) return Result::fail("too many arguments");
    Scope scope(*this);
    for (std::size_t i = 0; i < args.size(); ++i) scope.bind(l.params[i], args[i]);
    for (const std::string& local : l.locals) scope.bind(local, Value::nil());
    return eval_body(l.body);
}

// Calls a lambda still in list form, parsing it afresh each time. It needs at least a parameter
// list: (LAMBDA) alone fails, while (LAMBDA ()) has an empty body and gives nil.
Result Evaluator::lambda_value(const Value& form, const Args& args) {
    const auto& items = form.items();
    Lambda l;
    std::string error;
    Result r;
    if (items.size() < 2) {
        r = Result::fail("too few arguments");
    } else if (!parse_params(items[1], l.params, l.locals, error)) {
        r = Result::fail(error);
    } else {
        l.body.assign(items.begin() + 2, items.end());
        r = call_lambda(l, args);
    }
    // A lambda has no registered name and doesn't go through call, so its own errors are labelled
    // here.
    if (!r.ok() && !r.located) {
        r.function = "LAMBDA";
        r.located = true;
    }
    return r;
}

Result Evaluator::eval_body(std::span<const Value> forms) {
    Result last = Result::of(Value::nil());
    for (const Value& f : forms) {
        last = eval(f);
        if (!last.ok()) return last;
    }
    return last;
}

Result Evaluator::apply(const Value& fn, const Args& args) {
    if (is_lambda_form(fn)) return lambda_value(fn, args);
    if (fn.type() == Type::Sym) {
        auto it = functions_.find(fn.text());
        if (it == functions_.end()) return Result::fail("no function definition: " + fn.text());
        // Special forms expect their arguments as written, but here they are already evaluated, so
        // they are refused.
        if (it->second.special) return Result::fail("bad function: " + fn.text());
        Entry entry = it->second;
        return call(fn.text(), entry, args);
    }
    return Result::fail("bad function: " + print(fn));
}

Result Evaluator::eval_text(std::string_view text) {
    ReadResult r = read(text);
    // The text couldn't be read, so nothing is evaluated and the error names no function.
    if (!r.ok()) return Result::fail(r.error->text());
    return eval(r.value);
}

}  // namespace planx::lisp
