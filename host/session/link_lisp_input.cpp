// The LISP input functions over the host's prompts (getpoint, getstring, getreal and the rest,
// answered from the script as typed) and findfile along the host's search path.
#include "host/session/link_lisp_input.h"

#include "ads.h"
#include "host/lisp/lisp_args.h"
#include "host/lisp/lisp_eval.h"
#include "host/session/in_prompt.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace planx::host {

namespace {

using lisp::Args;
using lisp::Result;
using lisp::Value;

// Room for any answer of a prompt and any path ads_findfile gives.
constexpr std::size_t kAnswerRoom = 1024;

// The optional base point and prompt of getpoint, getdist and getangle, in either order.
struct Asked {
    bool has_base = false;
    ads_point base = {0, 0, 0};
    std::optional<std::string> prompt;
    const char* text() const { return prompt ? prompt->c_str() : nullptr; }
};

Asked asked(const Args& a, bool with_base) {
    Asked out;
    for (const Value& v : a) {
        if (v.type() == lisp::Type::Str && !out.prompt) {
            out.prompt = v.text();
        } else if (with_base && v.is_point() && !out.has_base && !out.prompt) {
            out.has_base = true;
            std::array<double, 3> c = lisp::arg_coords(v);
            std::copy(c.begin(), c.end(), out.base);
        } else if (!v.is_nil()) {
            throw lisp::Error{lisp::bad_argument(with_base && !out.has_base ? "2D/3D point" : "stringp", v)};
        }
    }
    return out;
}

// A prompt's answer as LISP gives it: RETURN is nil, a keyword is its name, a cancel ends the
// expression.
Result answer(int rc, Value v) {
    switch (rc) {
    case RTNORM: return Result::of(std::move(v));
    case RTKWORD: return Result::of(Value::string(input_last_keyword()));
    case RTCAN: return lisp::cancelled();
    default: return Result::of(Value::nil());
    }
}

Result getpoint(lisp::Evaluator&, const Args& a) {
    Asked q = asked(a, true);
    ads_point p;
    int rc = ads_getpoint(q.has_base ? q.base : nullptr, q.text(), p);
    return answer(rc, Value::point(p[0], p[1], p[2]));
}

Result getdist(lisp::Evaluator&, const Args& a) {
    Asked q = asked(a, true);
    ads_real d = 0;
    int rc = ads_getdist(q.has_base ? q.base : nullptr, q.text(), &d);
    return answer(rc, Value::real(d));
}

Result getangle(lisp::Evaluator&, const Args& a) {
    Asked q = asked(a, true);
    ads_real r = 0;
    int rc = ads_getangle(q.has_base ? q.base : nullptr, q.text(), &r);
    return answer(rc, Value::real(r));
}

Result getint(lisp::Evaluator&, const Args& a) {
    Asked q = asked(a, false);
    int i = 0;
    int rc = ads_getint(q.text(), &i);
    return answer(rc, Value::integer(i));
}

Result getreal(lisp::Evaluator&, const Args& a) {
    Asked q = asked(a, false);
    ads_real r = 0;
    int rc = ads_getreal(q.text(), &r);
    return answer(rc, Value::real(r));
}

Result getkword(lisp::Evaluator&, const Args& a) {
    Asked q = asked(a, false);
    std::array<char, kAnswerRoom> text{};
    int rc = ads_getkword(q.text(), text.data());
    // Without keywords set by initget the host has no answer to give.
    if (rc == RTERROR) return Result::of(Value::nil());
    return answer(rc, Value::string(text.data()));
}

// (getstring [blanks] [prompt]): RETURN answers "".
Result getstring(lisp::Evaluator&, const Args& a) {
    bool blanks = false;
    Args rest = a;
    if (!a.empty() && a[0].type() != lisp::Type::Str) {
        blanks = !a[0].is_nil();
        rest.erase(rest.begin());
    }
    Asked q = asked(rest, false);
    std::array<char, kAnswerRoom> text{};
    int rc = ads_getstring(blanks ? 1 : 0, q.text(), text.data());
    return answer(rc, Value::string(text.data()));
}

// (initget [bits] [keywords]), in either order.
Result initget(lisp::Evaluator&, const Args& a) {
    int bits = 0;
    std::optional<std::string> keywords;
    for (const Value& v : a) {
        if (v.type() == lisp::Type::Int) bits = v.as_int();
        else keywords = lisp::arg_string(v);
    }
    ads_initget(bits, keywords ? keywords->c_str() : nullptr);
    return Result::of(Value::nil());
}

Result findfile(lisp::Evaluator&, const Args& a) {
    std::array<char, kAnswerRoom> path{};
    if (ads_findfile(lisp::arg_string(a[0]).c_str(), path.data()) != RTNORM) return Result::of(Value::nil());
    return Result::of(Value::string(path.data()));
}

constexpr std::array table{
    lisp::Builtin{"getpoint", 0, 2, getpoint},   lisp::Builtin{"getdist", 0, 2, getdist},
    lisp::Builtin{"getangle", 0, 2, getangle},   lisp::Builtin{"getint", 0, 1, getint},
    lisp::Builtin{"getreal", 0, 1, getreal},     lisp::Builtin{"getkword", 0, 1, getkword},
    lisp::Builtin{"getstring", 0, 2, getstring}, lisp::Builtin{"initget", 0, 2, initget},
    lisp::Builtin{"findfile", 1, 1, findfile},
};

}  // namespace

void define_input_lisp(lisp::Evaluator& ev) { ev.install(table); }

}  // namespace planx::host
