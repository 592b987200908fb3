// The command line's LISP functions over the entity and variable calls: handent, entlast,
// entget, getvar and setvar.
#include "host/ads/ads_lisp.h"

#include "ads.h"
#include "host/lisp/lisp_eval.h"
#include "host/lisp/lisp_resbuf.h"

#include <cstdlib>
#include <string>

namespace planx::host::ads {

namespace {

using lisp::Args;
using lisp::Result;
using lisp::Value;

Result string_arg(const Args& args, std::size_t i, std::string& out) {
    if (args[i].type() != lisp::Type::Str) return Result::fail(lisp::bad_argument("stringp", args[i]));
    out = args[i].text();
    return Result::of(Value::nil());
}

}  // namespace

void define_lisp(lisp::Evaluator& ev) {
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
        Result out = lisp::result_of_chain(&rb);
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

}  // namespace planx::host::ads
