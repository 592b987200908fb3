// The command line's LISP functions over the selection-set calls: ssget with its modes, points
// and filter lists, ssadd, sslength, ssname, ssdel and ssmemb.
#include "host/ads/ads_lisp.h"

#include "ads.h"
#include "host/lisp/lisp_args.h"
#include "host/lisp/lisp_eval.h"
#include "host/lisp/lisp_resbuf.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace planx::host::ads {

namespace {

using lisp::Args;
using lisp::Result;
using lisp::Value;

Value set_value(const ads_name ss) { return Value::pickset({ss[0], ss[1]}); }

// A filter list is a list of groups; a point list (WP, CP, F) a list of points.
bool is_filter(const Value& v) { return v.is_list() && !v.is_point() && v.items().front().is_list() && !v.items().front().is_point(); }

// (ssget [mode] [point [point]] [points] [filter]): the modes of ads_ssget ("W", "C" with two
// corners; "WP", "CP", "F" with a list of points; "X", "P", "L", "I", "A", ":S" and the user's
// selection at "Select objects:" without a mode). nil when nothing is selected.
Result ssget(lisp::Evaluator&, const Args& a) {
    std::optional<std::string> mode;
    std::size_t i = 0;
    if (i < a.size() && a[i].type() == lisp::Type::Str) mode = a[i++].text();
    ads_point p1 = {0, 0, 0}, p2 = {0, 0, 0};
    bool has_p1 = false, has_p2 = false;
    lisp::Chain points;
    lisp::Chain filter;
    for (; i < a.size(); ++i) {
        const Value& v = a[i];
        if (v.is_point() && !has_p2 && !points) {
            std::array<double, 3> c = lisp::arg_coords(v);
            std::copy(c.begin(), c.end(), has_p1 ? p2 : p1);
            (has_p1 ? has_p2 : has_p1) = true;
        } else if (is_filter(v) && !filter) {
            lisp::ChainResult c = lisp::entity_chain(v);
            if (!c.ok()) throw lisp::Error{c.error};
            filter = std::move(c.chain);
        } else if (v.is_list() && !points && !has_p1) {
            for (const Value& p : lisp::arg_list(v)) lisp::arg_point(p);
            lisp::ChainResult c = lisp::to_chain(v.items());
            if (!c.ok()) throw lisp::Error{c.error};
            points = std::move(c.chain);
        } else if (!v.is_nil()) {
            throw lisp::Error{lisp::bad_argument("listp", v)};
        }
    }
    const void* pt1 = points ? static_cast<const void*>(points.get()) : has_p1 ? p1 : nullptr;
    ads_name ss;
    int rc = ads_ssget(mode ? mode->c_str() : nullptr, pt1, has_p2 ? p2 : nullptr, filter.get(), ss);
    if (rc == RTCAN) return lisp::cancelled();
    return Result::of(rc == RTNORM ? set_value(ss) : Value::nil());
}

// (ssadd) a new empty set; (ssadd ename) a new set of it; (ssadd ename ss) ss with it added.
Result ssadd(lisp::Evaluator&, const Args& a) {
    NameArg e, s;
    if (!a.empty()) e = NameArg::entity(a[0]);
    if (a.size() > 1) s = NameArg::set(a[1]);
    ads_name out;
    if (ads_ssadd(a.empty() ? nullptr : e.n, a.size() > 1 ? s.n : nullptr, out) != RTNORM) return Result::of(Value::nil());
    return Result::of(set_value(out));
}

Result sslength(lisp::Evaluator&, const Args& a) {
    std::int32_t n = 0;
    if (ads_sslength(NameArg::set(a[0]).n, &n) != RTNORM) return Result::of(Value::nil());
    return Result::of(Value::integer(n));
}

Result ssname(lisp::Evaluator&, const Args& a) {
    NameArg s = NameArg::set(a[0]);
    ads_name e;
    if (ads_ssname(s.n, lisp::arg_int(a[1]), e) != RTNORM) return Result::of(Value::nil());
    return Result::of(Value::ename({e[0], e[1]}));
}

Result ssdel(lisp::Evaluator&, const Args& a) {
    if (ads_ssdel(NameArg::entity(a[0]).n, NameArg::set(a[1]).n) != RTNORM) return Result::of(Value::nil());
    return Result::of(a[1]);
}

Result ssmemb(lisp::Evaluator&, const Args& a) {
    if (ads_ssmemb(NameArg::entity(a[0]).n, NameArg::set(a[1]).n) != RTNORM) return Result::of(Value::nil());
    return Result::of(a[0]);
}

constexpr std::array table{
    lisp::Builtin{"ssget", 0, 4, ssget},       lisp::Builtin{"ssadd", 0, 2, ssadd},
    lisp::Builtin{"sslength", 1, 1, sslength}, lisp::Builtin{"ssname", 2, 2, ssname},
    lisp::Builtin{"ssdel", 2, 2, ssdel},       lisp::Builtin{"ssmemb", 2, 2, ssmemb},
};

}  // namespace

void define_selection_lisp(lisp::Evaluator& ev) { ev.install(table); }

}  // namespace planx::host::ads
