// The command line's LISP: one evaluator with the host's built-ins and the application's
// functions, as the host's command line evaluates a typed expression.
#include "host/session/link_lisp.h"

#include "host/lisp/lisp_print.h"
#include "host/lisp/lisp_resbuf.h"
#include "host/session/host_session.h"
#include "host/session/link_lisp_input.h"
#include "host/session/link_registry.h"
#include "host/session/tr_transcript.h"

#include <cstdint>
#include <optional>
#include <set>

namespace planx::host {

namespace {

using lisp::Args;
using lisp::Result;
using lisp::Value;

void set_last_call_void(bool is_void);

// A function of the application typed while the application waits for input inside another
// call is refused, as a host whose application is busy does (the application's own calls go
// through ads_invoke and are nested).
Result call_application(const std::string& name, int code, const Args& args) {
    if (auto busy = link::outermost_call()) {
        std::string active = link::function_name(*busy);
        if (active.rfind("C:", 0) == 0) active.erase(0, 2);
        return Result::fail(name + " cannot be called while " + active + " is active");
    }
    lisp::ChainResult chain = lisp::to_chain(args);
    if (!chain.ok()) return Result::fail(chain.error);
    link::CallResult r = link::call_function(code, chain.chain.get());
    lisp::Chain value(r.value);
    set_last_call_void(r.is_void);
    if (r.status != RTNORM) return Result::fail("function failed");
    if (r.is_list) {
        lisp::ValuesResult items = lisp::from_chain(value.get());
        if (!items.ok()) return Result::fail(items.error);
        return Result::of(Value::list(std::move(items.values)));
    }
    return lisp::result_of_chain(value.get());
}

// The application's names change with every load: keep the evaluator's copies in step. They are
// renewed only when the names moved since the last time: most lines typed change none.
void sync_application(lisp::Evaluator& ev, std::set<std::string>& defined, std::optional<std::uint64_t>& seen) {
    std::uint64_t version = link::function_names_version();
    if (seen == version) return;
    seen = version;
    std::set<std::string> now;
    for (const std::string& name : link::function_names()) {
        auto code = link::find_function(name);
        if (!code) continue;
        now.insert(name);
        int c = *code;
        ev.define(name, [c, name](const Args& args) { return call_application(name, c, args); });
    }
    for (const std::string& old : defined)
        if (!now.count(old)) ev.undefine(old);
    defined = std::move(now);
}

// Symbols have no result-buffer form: as an answer to a prompt a symbol stands for its name.
Value symbols_as_names(const Value& v) {
    if (v.type() == lisp::Type::Sym) return Value::string(v.text());
    if (!v.is_list()) return v;
    std::vector<Value> items;
    for (const Value& x : v.items()) items.push_back(symbols_as_names(x));
    if (!v.is_dotted()) return Value::list(std::move(items));
    Value tail = std::move(items.back());
    items.pop_back();
    return Value::dotted(std::move(items), std::move(tail));
}

struct HostLisp {
    lisp::Evaluator ev;
    std::set<std::string> app_names;
    std::optional<std::uint64_t> names_seen;  // the registry's names version app_names follow
    // Set by an application function that answered with ads_retvoid, so that nothing is printed.
    bool last_call_void = false;
    HostLisp() {
        ev.set_output([](const std::string& text) { transcript().print(text); });
        define_input_lisp(ev);
        if (const auto& extend = session().links().extend_lisp) extend(ev);
    }
};

HostLisp& host_lisp() { return session().part<HostLisp>(); }

void set_last_call_void(bool is_void) { host_lisp().last_call_void = is_void; }

}  // namespace

lisp::Evaluator& host_evaluator() { return host_lisp().ev; }

LispEval eval_lisp_line(const std::string& text) {
    HostLisp& h = host_lisp();
    sync_application(h.ev, h.app_names, h.names_seen);
    h.last_call_void = false;
    Result r = h.ev.eval_text(text);
    LispEval out;
    if (!r.ok()) {
        out.status = RTERROR;
        out.error = r.line();
        return out;
    }
    out.printable = !(h.last_call_void && r.value.is_nil()) && !lisp::is_null_symbol(r.value);
    out.shown = lisp::print(r.value);
    lisp::ChainResult c = lisp::to_chain(symbols_as_names(r.value));
    if (!c.ok()) {
        out.status = RTERROR;
        out.error = "; error: " + c.error;
        return out;
    }
    out.value = c.chain.release();
    return out;
}

std::string print_lisp_chain(const resbuf* value) {
    std::string error;
    auto v = lisp::result_value(value, &error);
    return v ? lisp::print(*v) : "nil";
}

bool lisp_command_defined(const std::string& name) {
    HostLisp& h = host_lisp();
    sync_application(h.ev, h.app_names, h.names_seen);
    return h.ev.user_function("C:" + name);
}

}  // namespace planx::host
