// ads_entsel and ads_nentselp: the entity at a picked point. An answer is a typed point, a LISP
// expression giving a point or an entity name, a keyword of the pending ads_initget, or RETURN.
#include "host/db/db_errno.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/select/sel_drawn.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_hooks.h"
#include "host/select/sel_input.h"
#include "host/session/host_state.h"
#include "host/session/in_keywords.h"
#include "host/session/in_parse.h"
#include "host/session/in_prompt.h"
#include "host/session/tr_transcript.h"

#include <cstring>
#include <string>

namespace planx::select {

namespace {

constexpr int kPickFailed = 7;
constexpr int kNullResponse = 52;
constexpr std::size_t kMaxAnswer = ADS_MAXANSWER;

// When rc is RTNORM, `named` decides which field holds the answer: `name` if it is true, `pt` if
// not. With other codes neither is meant to be read. The default RTCAN is what a cancelled or
// ended input returns.
struct Answer {
    int rc = RTCAN;
    bool named = false;
    ads_name name = {0, 0};
    ads_point pt = {0, 0, 0};
};

// Asks until an answer can be used; a rejected one prompts again with the same text. The order of
// the tests matters: text that reads as a point is a point even if it would also match a keyword.
Answer ask_pick(const char* prompt, const PromptControl& ctl) {
    const auto& keywords = ctl.keywords;
    std::string text_prompt = prompt ? prompt : "\nSelect object: ";
    for (;;) {
        // Made anew each round, so nothing a rejected answer wrote is carried into the next.
        Answer a;
        host::input::Line line = host::input::read_answer(text_prompt);
        if (line.kind != host::input::Line::Text) return a;
        std::string t = host::input::trim(line.text);
        if (!t.empty() && t[0] == '(') {
            LispAnswer l = sel_eval_answer(t);
            if (l.kind == LispAnswer::Failed) continue;
            if (l.kind == LispAnswer::Name) {
                a.rc = RTNORM;
                a.named = true;
                ads_name_set(l.name, a.name);
                return a;
            }
            if (l.kind == LispAnswer::Point) {
                a.rc = RTNORM;
                std::memcpy(a.pt, l.pt, sizeof a.pt);
                return a;
            }
            if (l.kind != LispAnswer::Nil) {
                sel_say("*Invalid selection*");
                continue;
            }
            // A nil result is emptied so that it ends in the same RTNONE as a bare RETURN.
            t.clear();
        }
        if (t.empty()) {
            a.rc = RTNONE;
            return a;
        }
        if (sel_parse_point(t, a.pt)) {
            a.rc = RTNORM;
            return a;
        }
        if (auto k = host::input::match_keyword(keywords, t)) {
            host::input::set_last_keyword(*k);
            a.rc = RTKWORD;
            return a;
        }
        // With RSG_OTHER set, text that is neither point nor keyword is handed back through the
        // last keyword, cut to kMaxAnswer characters, instead of being refused.
        if (ctl.bits & RSG_OTHER) {
            host::input::set_last_keyword(t.substr(0, kMaxAnswer));
            a.rc = RTKWORD;
            return a;
        }
        sel_say("*Invalid selection*");
    }
}

int refuse(int code) {
    host::set_errno(code);
    return RTERROR;
}

// A point of a named entity's shape, for the point answer of a pick by name.
Vec3 point_on(const db::Drawing& d, const db::Entity& e) {
    // A sub-entity is located through its owner's shape, so the point may lie on another part of
    // the owner.
    const db::Entity* main = e.owner != 0 ? d.entity(e.owner) : &e;
    if (main == nullptr) return {0, 0, 0};
    Shape s = sel_entity_shape(d, *main);
    // The first piece that yields a point decides; an area without corners is passed over, and
    // with no usable piece the result is the origin.
    for (const auto& p : s.pieces) {
        if (const auto* seg = std::get_if<geom::HitSegment>(&p.piece)) return seg->a;
        if (const auto* pt = std::get_if<geom::HitPoint>(&p.piece)) return pt->p;
        if (const auto* arc = std::get_if<geom::HitArc>(&p.piece)) return geom::geom_arc_point(*arc, arc->start);
        if (const auto* ar = std::get_if<geom::HitArea>(&p.piece))
            if (!ar->corners.empty()) return ar->corners.front();
    }
    return {0, 0, 0};
}

// What a pick found: the main entity and the piece's source.
struct Found {
    int rc = RTERROR;
    db::ObjId main = 0;
    PieceSource source;
    ads_point pt = {0, 0, 0};
};

// Shared by both entry points. With `ask` false, `given` must be a valid point and no prompt
// appears; with `ask` true it is not read. `main`, `source` and `pt` count only when rc is RTNORM.
Found pick(const char* prompt, bool ask, const ads_point given) {
    Found f;
    db::Drawing& d = host::drawing();
    PromptControl ctl = sel_take_prompt_control();
    Answer a;
    if (ask) {
        // A console shows nothing of what the command drew for the user to pick from.
        if (host::transcript().tracing() || host::input::interactive()) {
            const std::vector<std::string> drawn = sel_drawn_listing();
            if (!drawn.empty()) host::transcript().print("\nDrawn to pick from (a point on each):");
            for (const std::string& line : drawn) host::transcript().print("\n" + line);
        }
        a = ask_pick(prompt, ctl);
    } else {
        a.rc = RTNORM;
        std::memcpy(a.pt, given, sizeof a.pt);
    }
    // Cancel and keyword go back as they are, without an error code; an empty answer becomes
    // RTERROR below.
    if (a.rc == RTCAN || a.rc == RTKWORD) {
        f.rc = a.rc;
        return f;
    }
    if (a.rc == RTNONE) {
        f.rc = refuse(kNullResponse);
        return f;
    }
    if (a.named) {
        const db::Record* r = db::resolve(d, a.name);
        // The kind must be checked before the cast to Entity that follows.
        if (r == nullptr || r->kind != db::RecordKind::Entity || r->erased) {
            f.rc = refuse(kPickFailed);
            return f;
        }
        const auto& e = static_cast<const db::Entity&>(*r);
        // Both levels are kept: for entity 12 owned by 10, `main` is 10, which ads_entsel returns,
        // and `source.picked` is 12, which ads_nentselp returns.
        f.main = e.owner != 0 ? e.owner : e.id;
        f.source.picked = e.id;
        Vec3 p = sel_wcs_to_ucs(point_on(d, e));
        for (int i = 0; i < 3; ++i) f.pt[i] = p[i];
        f.rc = RTNORM;
        return f;
    }
    // The program is handed only kinds of its model.
    auto hit = sel_pick(d, {a.pt[0], a.pt[1], a.pt[2]}, sel_pickbox_half(), [](const db::Entity& e) { return !e.foreign; });
    if (!hit) {
        f.rc = refuse(kPickFailed);
        return f;
    }
    f.main = hit->main;
    f.source = hit->source;
    // The point is returned as answered, not moved onto the entity that was hit.
    std::memcpy(f.pt, a.pt, sizeof f.pt);
    f.rc = RTNORM;
    return f;
}

}  // namespace

}  // namespace planx::select

using namespace planx;
using namespace planx::select;

extern "C" {

int ads_entsel(const char* str, ads_name entres, ads_point ptres) {
    if (entres == nullptr || ptres == nullptr) return refuse(db::err::kNullPointer);
    Found f = pick(str, true, nullptr);
    if (f.rc != RTNORM) return f.rc;
    db::make_name(host::drawing(), f.main, entres);
    std::memcpy(ptres, f.pt, sizeof f.pt);
    return RTNORM;
}

// A zero `pickflag` prompts; otherwise `ptres` is also an input and must hold the pick point on
// entry.
int ads_nentselp(const char* str, ads_name entres, ads_point ptres, int pickflag, ads_matrix xformres,
                 struct resbuf** refstkres) {
    if (entres == nullptr || ptres == nullptr) return refuse(db::err::kNullPointer);
    // Cleared before the pick, so a failed or cancelled call leaves the caller no stale list.
    if (refstkres != nullptr) *refstkres = nullptr;
    Found f = pick(str, pickflag == 0, ptres);
    if (f.rc != RTNORM) return f.rc;
    db::Drawing& d = host::drawing();
    db::make_name(d, f.source.picked, entres);
    std::memcpy(ptres, f.pt, sizeof f.pt);
    if (xformres != nullptr) f.source.xform.to_ads(xformres);
    if (refstkres != nullptr) {
        // `tail` addresses the link to fill next, which keeps the chain's order without a special
        // case for the first node. An empty chain leaves the list null. The caller owns the nodes.
        resbuf** tail = refstkres;
        for (db::ObjId c : f.source.chain) {
            resbuf* rb = ads_newrb(RTENAME);
            if (rb == nullptr) break;
            db::make_name(d, c, rb->resval.rlname);
            *tail = rb;
            tail = &rb->rbnext;
        }
    }
    return RTNORM;
}

}  // extern "C"
