/*
 * Turns text typed at a selection prompt into a point or a LISP answer, and prints the host's own
 * lines. Points are read against the session's variables and its distance and angle hooks. LISP
 * text goes to the session's evaluator, whose result chain is sorted by type, copied into a plain
 * struct and freed here.
 */
#include "host/select/sel_input.h"

#include "host/session/in_parse.h"
#include "host/session/link_hooks.h"
#include "host/session/link_rb.h"
#include "host/session/tr_transcript.h"

namespace planx::select {

bool sel_parse_point(const std::string& text, ads_point out) {
    host::input::PointContext c;
    if (!host::var_point("LASTPOINT", c.last)) c.last[0] = c.last[1] = c.last[2] = 0;
    c.elevation = host::var_real("ELEVATION", 0);
    c.angbase = host::var_real("ANGBASE", 0);
    c.angdir = host::var_int("ANGDIR", 0);
    c.distof = host::session_hooks().distof;
    c.angtof = host::session_hooks().angtof;
    if (!host::input::parse_point(host::input::trim(text), c, out)) return false;
    // Stored only after a successful parse, since the relative forms start from the value read
    // above: with LASTPOINT at 2,3 the answer @1,0 gives 3,3, which is then the next base.
    host::set_var_point("LASTPOINT", out);
    return true;
}

void sel_say(const std::string& text) { host::transcript().print("\n" + text); }

LispAnswer sel_eval_answer(const std::string& text) {
    LispAnswer a;
    auto& h = host::session_hooks();
    if (!h.eval_lisp) {
        sel_say("; error: LISP is not available");
        return a;
    }
    host::LispEval r = h.eval_lisp(text);
    if (r.status != RTNORM) {
        host::link::rb_free(r.value);
        sel_say(r.error.empty() ? "; error: bad LISP expression" : r.error);
        return a;
    }
    // v only borrows the chain: what the answer needs is copied into a before rb_free releases it.
    const resbuf* v = r.value;
    if (v == nullptr || v->restype == RTNIL) {
        a.kind = LispAnswer::Nil;
    } else if (!v->rbnext && (v->restype == RTENAME || v->restype == RTPICKS)) {
        a.kind = v->restype == RTENAME ? LispAnswer::Name : LispAnswer::Set;
        a.name[0] = v->resval.rlname[0];
        a.name[1] = v->resval.rlname[1];
    } else if (!v->rbnext && (v->restype == RTPOINT || v->restype == RT3DPOINT)) {
        a.kind = LispAnswer::Point;
        for (int i = 0; i < 3; ++i) a.pt[i] = v->resval.rpoint[i];
        if (v->restype == RTPOINT) a.pt[2] = host::var_real("ELEVATION", 0);
    } else {
        // A list of two or three numbers is a point.
        const resbuf* p = v->restype == RTLB ? v->rbnext : v;
        int n = 0;
        ads_point pt = {0, 0, host::var_real("ELEVATION", 0)};
        bool ok = true;
        for (; p && p->restype != RTLE; p = p->rbnext) {
            if (n >= 3) ok = false;
            else if (p->restype == RTREAL) pt[n++] = p->resval.rreal;
            else if (p->restype == RTSHORT) pt[n++] = p->resval.rint;
            else if (p->restype == RTLONG) pt[n++] = p->resval.rlong;
            else ok = false;
        }
        // (1 2) fills two places and keeps the current elevation as its Z. A fourth number, a
        // string or a nested list clears ok, and a lone number leaves n at 1, so these become
        // Other.
        if (ok && n >= 2) {
            a.kind = LispAnswer::Point;
            for (int i = 0; i < 3; ++i) a.pt[i] = pt[i];
        } else {
            a.kind = LispAnswer::Other;
        }
    }
    host::link::rb_free(r.value);
    return a;
}

}  // namespace planx::select
