/*
 * Evaluates one line of LISP text for the console and hands the result back as a result-buffer
 * chain. An evaluator is built for each line from the functions then in the link registry, and a
 * call to one of them goes back through the registry by its code. A flag shared by both steps
 * carries whether the last such call was void to the end of the line.
 */
#include "program/program_lisp.h"

#include "host/lisp/lisp_eval.h"
#include "host/lisp/lisp_resbuf.h"
#include "host/session/link_hooks.h"
#include "host/session/link_registry.h"

#include <string>

namespace {

namespace lisp = planx::lisp;
namespace host = planx::host;

// Whether the last function called gave no value (ads_retvoid): a line ending in it prints
// nothing.
bool last_call_void = false;

// Calls the program's function of this code with the evaluated arguments.
lisp::Result call_program(int code, const lisp::Args& args) {
    lisp::ChainResult chain = lisp::to_chain(args);
    if (!chain.ok()) return lisp::Result::fail(chain.error);
    host::link::CallResult r = host::link::call_function(code, chain.chain.get());
    // Takes ownership of the returned chain at once, so that the early returns below free it too.
    lisp::Chain value(r.value);
    last_call_void = r.is_void;
    if (r.status != RTNORM) return lisp::Result::fail("; error: function failed");
    std::string error;
    if (r.is_list) {
        lisp::ValuesResult items = lisp::from_chain(value.get());
        if (!items.ok()) return lisp::Result::fail(items.error);
        return lisp::Result::of(lisp::Value::list(std::move(items.values)));
    }
    auto v = lisp::result_value(value.get(), &error);
    if (!v) return lisp::Result::fail(error);
    return lisp::Result::of(std::move(*v));
}

host::LispEval eval_line(const std::string& text) {
    lisp::Evaluator ev;
    for (const std::string& name : host::link::function_names()) {
        // Command names such as C:FOO are not defined as functions in the evaluator.
        if (name.rfind("C:", 0) == 0) continue;
        auto code = host::link::find_function(name);
        if (!code) continue;
        int c = *code;
        ev.define(name, [c](const lisp::Args& args) { return call_program(c, args); });
    }
    host::LispEval out;
    last_call_void = false;
    lisp::Result r = ev.eval_text(text);
    if (!r.ok()) {
        out.status = RTERROR;
        // A text that already starts with "; error" is kept, or a failed program call would show
        // the prefix twice.
        out.error = r.error.rfind("; error", 0) == 0 ? r.error : "; error: " + r.error;
        return out;
    }
    lisp::ChainResult chain = lisp::to_chain(r.value);
    if (!chain.ok()) {
        out.status = RTERROR;
        out.error = "; error: " + chain.error;
        return out;
    }
    out.value = chain.chain.release();
    // Both tests are needed: a void call inside a line that still yields a value must not hide
    // that value.
    out.printable = !(last_call_void && r.value.is_nil());
    return out;
}

}  // namespace

void program_lisp_install() {
    auto& hooks = host::session_hooks();
    if (!hooks.eval_lisp) hooks.eval_lisp = eval_line;
}
