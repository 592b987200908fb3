// The command line's LISP: one evaluator with the host's built-ins and the application's
// functions, as the host's command line evaluates a typed expression.
#include "host/session/link_lisp.h"

#include "host/commands/cmd_interp.h"
#include "host/lisp/lisp_print.h"
#include "host/lisp/lisp_resbuf.h"
#include "host/session/host_session.h"
#include "host/session/link_registry.h"

#include <cstdlib>
#include <set>

namespace planx::host {

namespace {

using lisp::Args;
using lisp::Result;
using lisp::Value;

void set_last_call_void(bool is_void);

Result value_of_chain(const resbuf* rb) {
    std::string error;
    auto v = lisp::result_value(rb, &error);
    if (!v) return Result::fail(error.empty() ? "bad value" : error);
    return Result::of(*v);
}

Result call_application(int code, const Args& args) {
    lisp::ChainResult chain = lisp::to_chain(args);
    if (!chain.ok()) return Result::fail(chain.error);
    link::CallResult r = link::call_function(code, chain.chain.get());
    lisp::Chain value(r.value);
    set_last_call_void(r.is_void);
    if (r.status != RTNORM) return Result::fail("; error: function failed");
    if (r.is_list) {
        lisp::ValuesResult items = lisp::from_chain(value.get());
        if (!items.ok()) return Result::fail(items.error);
        return Result::of(Value::list(std::move(items.values)));
    }
    return value_of_chain(value.get());
}

Result string_arg(const Args& args, std::size_t i, std::string& out) {
    if (args[i].type() != lisp::Type::Str) return Result::fail(lisp::bad_argument("stringp", args[i]));
    out = args[i].text();
    return Result::of(Value::nil());
}

void define_builtins(lisp::Evaluator& ev) {
    ev.define("handent", [](const Args& args) {
        if (auto e = lisp::check_arity(args, 1, 1); !e.empty()) return Result::fail(e);
        std::string h;
        if (Result r = string_arg(args, 0, h); !r.ok()) return r;
        ads_name name;
        if (ads_handent(h.c_str(), name) != RTNORM) return Result::of(Value::nil());
        return Result::of(Value::ename({name[0], name[1]}));
    });
    ev.define("entlast", [](const Args& args) {
        if (auto e = lisp::check_arity(args, 0, 0); !e.empty()) return Result::fail(e);
        ads_name name;
        if (ads_entlast(name) != RTNORM) return Result::of(Value::nil());
        return Result::of(Value::ename({name[0], name[1]}));
    });
    ev.define("entget", [](const Args& args) {
        if (auto e = lisp::check_arity(args, 1, 2); !e.empty()) return Result::fail(e);
        if (args[0].type() != lisp::Type::Ename) return Result::fail(lisp::bad_argument("lentityp", args[0]));
        ads_name name = {args[0].name()[0], args[0].name()[1]};
        lisp::Chain apps;
        if (args.size() == 2 && !args[1].is_nil()) {
            lisp::ChainResult c = lisp::to_chain(args[1].items());
            if (!c.ok()) return Result::fail(c.error);
            apps = std::move(c.chain);
        }
        lisp::Chain list(apps ? ads_entgetx(name, apps.get()) : ads_entget(name));
        if (!list) return Result::of(Value::nil());
        std::string error;
        auto v = lisp::entity_list_value(list.get(), &error);
        if (!v) return Result::fail(error);
        return Result::of(*v);
    });
    ev.define("getvar", [](const Args& args) {
        if (auto e = lisp::check_arity(args, 1, 1); !e.empty()) return Result::fail(e);
        std::string n;
        if (Result r = string_arg(args, 0, n); !r.ok()) return r;
        resbuf rb{};
        if (ads_getvar(n.c_str(), &rb) != RTNORM) return Result::of(Value::nil());
        Result out = value_of_chain(&rb);
        if (rb.restype == RTSTR) std::free(rb.resval.rstring);
        return out;
    });
    ev.define("setvar", [](const Args& args) {
        if (auto e = lisp::check_arity(args, 2, 2); !e.empty()) return Result::fail(e);
        std::string n;
        if (Result r = string_arg(args, 0, n); !r.ok()) return r;
        lisp::ChainResult c = lisp::to_chain(args[1]);
        if (!c.ok() || !c.chain) return Result::fail(lisp::bad_argument("value", args[1]));
        if (ads_setvar(n.c_str(), c.chain.get()) != RTNORM) return Result::fail("; error: rejected: (setvar \"" + n + "\")");
        return Result::of(args[1]);
    });
}

// The application's names change with every load: keep the evaluator's copies in step.
void sync_application(lisp::Evaluator& ev, std::set<std::string>& defined) {
    std::set<std::string> now;
    for (const std::string& name : link::function_names()) {
        auto code = link::find_function(name);
        if (!code) continue;
        now.insert(name);
        int c = *code;
        ev.define(name, [c](const Args& args) { return call_application(c, args); });
    }
    for (const std::string& old : defined)
        if (!now.count(old)) ev.undefine(old);
    defined = std::move(now);
}

struct HostLisp {
    lisp::Evaluator ev;
    std::set<std::string> app_names;
    // Set by an application function that answered with ads_retvoid, so that nothing is printed.
    bool last_call_void = false;
    HostLisp() {
        define_builtins(ev);
        cmd::cmd_install_lisp(ev);
    }
};

HostLisp& host_lisp() { return session().part<HostLisp>(); }

void set_last_call_void(bool is_void) { host_lisp().last_call_void = is_void; }

}  // namespace

lisp::Evaluator& host_evaluator() { return host_lisp().ev; }

LispEval eval_lisp_line(const std::string& text) {
    HostLisp& h = host_lisp();
    sync_application(h.ev, h.app_names);
    h.last_call_void = false;
    Result r = h.ev.eval_text(text);
    LispEval out;
    if (!r.ok()) {
        out.status = RTERROR;
        out.error = r.error.rfind("; error", 0) == 0 ? r.error : "; error: " + r.error;
        return out;
    }
    out.printable = !(h.last_call_void && r.value.is_nil());
    lisp::ChainResult c = lisp::to_chain(r.value);
    if (!c.ok()) {
        // A symbol has no buffer form; the command line still shows it.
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

}  // namespace planx::host
