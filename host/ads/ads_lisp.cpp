// The command line's LISP functions over the entity, table, variable and conversion calls:
// handent, entlast, entnext, entget, entmod, entmake, entdel, tblsearch, tblnext, getvar, setvar,
// rtos and angtos.
#include "host/ads/ads_lisp.h"

#include "ads.h"
#include "host/lisp/lisp_args.h"
#include "host/lisp/lisp_eval.h"
#include "host/lisp/lisp_print.h"
#include "host/lisp/lisp_resbuf.h"
#include "host/session/in_prompt.h"

#include <array>
#include <cstdlib>
#include <string>

namespace planx::host::ads {

namespace {

using lisp::Args;
using lisp::Result;
using lisp::Value;

// Turns the return code and the name the call filled in into one LISP value. The name is read only
// after RTNORM, so callers may pass an uninitialised ads_name. It is an array passed by address,
// so the call written as the first argument has filled it before this body reads it.
Result name_value(int rc, const ads_name name) {
    if (rc != RTNORM) return Result::of(Value::nil());
    return Result::of(Value::ename({name[0], name[1]}));
}

// An entity or table list from the interface (released here) as an association list; nil for none.
Result list_value(resbuf* rb) {
    // The chain takes ownership before any test, so the list is released on every way out, a
    // failed conversion included.
    lisp::Chain list(rb);
    if (!list) return Result::of(Value::nil());
    std::string error;
    auto v = lisp::entity_list_value(list.get(), &error);
    if (!v) return Result::fail(error);
    return Result::of(*v);
}

// Throws on a list that does not convert, so entmod and entmake never reach the interface with a
// partly built chain. The caller owns the chain returned and must keep it alive through the call.
lisp::Chain group_chain(const Value& alist) {
    lisp::ChainResult c = lisp::entity_chain(alist);
    if (!c.ok()) throw lisp::Error{c.error};
    return std::move(c.chain);
}

Result handent(lisp::Evaluator&, const Args& a) {
    ads_name name;
    return name_value(ads_handent(lisp::arg_string(a[0]).c_str(), name), name);
}

Result entlast(lisp::Evaluator&, const Args&) {
    ads_name name;
    return name_value(ads_entlast(name), name);
}

// (entnext) is the drawing's first entity.
Result entnext(lisp::Evaluator&, const Args& a) {
    ads_name next;
    // An explicit nil counts as no argument, so a loop that passes on the nil ending its walk
    // starts again at the first entity.
    if (a.empty() || a[0].is_nil()) return name_value(ads_entnext(nullptr, next), next);
    return name_value(ads_entnext(NameArg::entity(a[0]).n, next), next);
}

// (entget ename [apps]): with apps, the extended data of those applications too.
Result entget(lisp::Evaluator&, const Args& a) {
    NameArg n = NameArg::entity(a[0]);
    lisp::Chain apps;
    // A nil application list is the same as none and leads to plain ads_entget. The test for
    // exactly two arguments is enough because the table below allows no more.
    if (a.size() == 2 && !a[1].is_nil()) {
        lisp::ChainResult c = lisp::to_chain(lisp::arg_list(a[1]));
        if (!c.ok()) return Result::fail(c.error);
        apps = std::move(c.chain);
    }
    return list_value(apps ? ads_entgetx(n.n, apps.get()) : ads_entget(n.n));
}

Result entmod(lisp::Evaluator&, const Args& a) {
    lisp::Chain groups = group_chain(a[0]);
    // The result is the caller's own list, not the entity read back, so whatever the drawing
    // stored differently shows only in a new entget.
    return Result::of(ads_entmod(groups.get()) == RTNORM ? a[0] : Value::nil());
}

// (entmake) abandons what is under construction; making ENDBLK gives the block's name.
Result entmake(lisp::Evaluator&, const Args& a) {
    if (a.empty() || a[0].is_nil()) {
        (void)ads_entmake(nullptr);  // abandoning always succeeds
        return Result::of(Value::nil());
    }
    lisp::Chain groups = group_chain(a[0]);
    int rc = ads_entmake(groups.get());
    // RTKWORD is a success too and must be tested before RTNORM, or a finished block would give
    // nil. The name is fetched at once, while it is still the last keyword.
    if (rc == RTKWORD) return Result::of(Value::string(input_last_keyword()));
    return Result::of(rc == RTNORM ? a[0] : Value::nil());
}

// Erases a live entity, brings back an erased one.
Result entdel(lisp::Evaluator&, const Args& a) {
    // The name comes back for an erasure and a restoration alike, so the result does not tell
    // which happened.
    return Result::of(ads_entdel(NameArg::entity(a[0]).n) == RTNORM ? a[0] : Value::nil());
}

Result tblsearch(lisp::Evaluator&, const Args& a) {
    // With a third argument that is not nil, a successful search also moves tblnext's place, and
    // the next tblnext gives the entry after the one found.
    bool setnext = a.size() > 2 && !a[2].is_nil();
    return list_value(ads_tblsearch(lisp::arg_string(a[0]).c_str(), lisp::arg_string(a[1]).c_str(), setnext ? 1 : 0));
}

Result tblnext(lisp::Evaluator&, const Args& a) {
    bool rewind = a.size() > 1 && !a[1].is_nil();
    return list_value(ads_tblnext(lisp::arg_string(a[0]).c_str(), rewind ? 1 : 0));
}

Result getvar(lisp::Evaluator&, const Args& a) {
    resbuf rb{};
    if (ads_getvar(lisp::arg_string(a[0]).c_str(), &rb) != RTNORM) return Result::of(Value::nil());
    Result out = lisp::result_of_chain(&rb);
    // The value must be converted before the string is freed. Only the string is on the heap; the
    // resbuf itself is a local and must not be released as a chain.
    if (rb.restype == RTSTR) std::free(rb.resval.rstring);
    return out;
}

Result setvar(lisp::Evaluator&, const Args& a) {
    const std::string& n = lisp::arg_string(a[0]);
    lisp::ChainResult c = lisp::to_chain(a[1]);
    // A value that converts to an empty chain is refused as well, since ads_setvar needs a resbuf
    // to read.
    if (!c.ok() || !c.chain) return Result::fail(lisp::bad_argument("value", a[1]));
    if (ads_setvar(n.c_str(), c.chain.get()) != RTNORM)
        return Result::fail("variable setting rejected: " + lisp::print(a[0]) + " " + lisp::print(a[1]));
    return Result::of(a[1]);
}

// (rtos number [mode [precision]]) and (angtos angle [mode [precision]]): the current units
// where a mode or precision is left out.
Result format(int (*fmt)(ads_real, int, int, char*), const Args& a) {
    double v = lisp::arg_number(a[0]);
    // -1 makes the formatting call read the session's setting: (rtos 2.5) takes both lunits and
    // luprec, while (rtos 2.5 2) fixes the mode and takes only the precision from luprec.
    int mode = a.size() > 1 ? lisp::arg_int(a[1]) : -1;
    int prec = a.size() > 2 ? lisp::arg_int(a[2]) : -1;
    // One character more than ADS_MAXFMT, for the terminator written after a text of full length.
    std::array<char, ADS_MAXFMT + 1> text{};
    if (fmt(v, mode, prec, text.data()) != RTNORM)
        return Result::fail("bad argument value: " + lisp::print(a.size() > 1 ? Value::list(Args(a.begin() + 1, a.end())) : a[0]));
    return Result::of(Value::string(text.data()));
}

Result rtos(lisp::Evaluator&, const Args& a) { return format(ads_rtos, a); }
Result angtos(lisp::Evaluator&, const Args& a) { return format(ads_angtos, a); }

// The two numbers are the fewest and the most arguments. The functions index arguments up to the
// minimum without checking the size, so lowering a minimum needs a new test in the function.
constexpr std::array table{
    lisp::Builtin{"handent", 1, 1, handent},     lisp::Builtin{"entlast", 0, 0, entlast},
    lisp::Builtin{"entnext", 0, 1, entnext},     lisp::Builtin{"entget", 1, 2, entget},
    lisp::Builtin{"entmod", 1, 1, entmod},       lisp::Builtin{"entmake", 0, 1, entmake},
    lisp::Builtin{"entdel", 1, 1, entdel},       lisp::Builtin{"tblsearch", 2, 3, tblsearch},
    lisp::Builtin{"tblnext", 1, 2, tblnext},     lisp::Builtin{"getvar", 1, 1, getvar},
    lisp::Builtin{"setvar", 2, 2, setvar},       lisp::Builtin{"rtos", 1, 3, rtos},
    lisp::Builtin{"angtos", 1, 3, angtos},
};

// Entity names and selection sets both hold two numbers, so only this type check keeps one from
// being passed as the other.
NameArg name_arg(const Value& v, lisp::Type type, const char* what) {
    if (v.type() != type) throw lisp::Error{lisp::bad_argument(what, v)};
    NameArg out;
    out.n[0] = v.name()[0];
    out.n[1] = v.name()[1];
    return out;
}

}  // namespace

NameArg NameArg::entity(const Value& v) { return name_arg(v, lisp::Type::Ename, "lentityp"); }
NameArg NameArg::set(const Value& v) { return name_arg(v, lisp::Type::Pickset, "lselsetp"); }

void define_lisp(lisp::Evaluator& ev) {
    ev.install(table);
    define_selection_lisp(ev);
}

}  // namespace planx::host::ads
