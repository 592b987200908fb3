/*
 * Plays the part of a dragging screen from scripted input and records what would be drawn.
 * ads_draggen loops over a prompt, the cursor moves waiting in the input, and one answer, until
 * the answer is accepted or the input gives no text. The moves go to the application's callback
 * and into one log; ads_grdraw and ads_grvecs add to another. Both logs belong to the session and
 * grow until sel_clear_draw_logs empties them.
 */
#include "host/select/sel_drag.h"

#include "host/db/db_errno.h"
#include "host/select/sel_hooks.h"
#include "host/select/sel_input.h"
#include "host/select/sel_sets.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/in_keywords.h"
#include "host/session/in_parse.h"
#include "host/session/in_prompt.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/tr_transcript.h"

#include <cstring>
#include <string>

namespace planx::select {

namespace {

constexpr std::size_t kMaxAnswer = ADS_MAXANSWER;

struct DrawLogs {
    std::vector<DrawnVector> vectors;
    std::vector<DragStep> steps;
};

std::vector<DrawnVector>& vectors() { return host::session().part<DrawLogs>().vectors; }
std::vector<DragStep>& steps() { return host::session().part<DrawLogs>().steps; }

// Sets the error number and gives RTERROR, so a caller can refuse in a single return.
int refuse(int code) {
    host::set_errno(code);
    return RTERROR;
}

bool is_drag_line(const std::string& t) { return t.rfind("#drag", 0) == 0; }

// Runs the cursor moves waiting in the input through the callback.
void cursor_moves(int (*callback)(ads_point, ads_matrix)) {
    auto& src = host::input::source();
    for (;;) {
        // The line is only peeked at, so one that is not a move stays in the input for ads_draggen
        // to read as the answer.
        auto next = src.peek();
        if (!next) return;
        std::string t = host::input::trim(*next);
        if (!t.empty() && t[0] == ';') {
            src.next();
            continue;
        }
        if (!is_drag_line(t)) return;
        src.next();
        ads_point pt;
        // The line is already consumed, so a move without a readable point is skipped and the
        // callback does not see it.
        if (!sel_parse_point(t.substr(5), pt)) continue;
        DragStep step;
        step.cursor = {pt[0], pt[1], pt[2]};
        ads_matrix m;
        // The matrix starts as identity, so a callback that leaves it alone is logged with no
        // movement. Its return code is logged too but does not end the moves.
        Mat4::identity().to_ads(m);
        step.rc = callback != nullptr ? callback(pt, m) : RTNORM;
        step.matrix = Mat4::from_ads(m);
        steps().push_back(step);
    }
}

}  // namespace

const std::vector<DrawnVector>& sel_drawn_vectors() { return vectors(); }
const std::vector<DragStep>& sel_drag_steps() { return steps(); }
void sel_clear_draw_logs() {
    vectors().clear();
    steps().clear();
}

}  // namespace planx::select

using namespace planx;
using namespace planx::select;

extern "C" {

int ads_draggen(const ads_name ss, const char* pmt, int cursor, int (*scnf)(ads_point pt, ads_matrix mt),
                ads_point p) {
    (void)cursor;
    // Taken before the arguments are checked, so a refused call takes the prompt control as well.
    PromptControl ctl = sel_take_prompt_control();
    if (p == nullptr) return refuse(db::err::kNullPointer);
    if (sel_set_items(ss) == nullptr) return RTERROR;
    const auto& keywords = ctl.keywords;
    const std::string prompt = pmt ? pmt : "";
    // After a bad answer the prompt is shown again, and moves that follow it in the input are run
    // before the next answer.
    for (;;) {
        host::transcript().prompt(prompt);
        cursor_moves(scnf);
        host::input::Line line = host::input::read_answer("");
        if (line.kind != host::input::Line::Text) return RTCAN;
        std::string t = host::input::trim(line.text);
        ads_point pt;
        if (!t.empty() && t[0] == '(') {
            LispAnswer a = sel_eval_answer(t);
            // A failed evaluation asks again with no message from here.
            if (a.kind == LispAnswer::Failed) continue;
            if (a.kind == LispAnswer::Point) {
                std::memcpy(p, a.pt, sizeof a.pt);
                host::set_var_point("LASTPOINT", p);
                return RTNORM;
            }
            if (a.kind != LispAnswer::Nil) {
                sel_say(keywords.empty() ? "Invalid point." : "Point or option keyword required.");
                continue;
            }
            // A nil result counts as an empty answer, so the RSG_NONULL rule below decides on it.
            t.clear();
        }
        if (t.empty()) {
            if (ctl.bits & RSG_NONULL) {
                sel_say(keywords.empty() ? "Invalid point." : "Point or option keyword required.");
                continue;
            }
            // `p` is left as the caller had it.
            return RTNONE;
        }
        // Points are tried before keywords, so text that reads as a point is never matched as a
        // keyword.
        if (sel_parse_point(t, pt)) {
            std::memcpy(p, pt, sizeof pt);
            return RTNORM;
        }
        if (auto k = host::input::match_keyword(keywords, t)) {
            host::input::set_last_keyword(*k);
            return RTKWORD;
        }
        // Free text comes last, so a keyword still gives RTKWORD when RSG_OTHER is set. Longer
        // text is cut to kMaxAnswer characters.
        if (ctl.bits & RSG_OTHER) {
            host::input::set_last_keyword(t.substr(0, kMaxAnswer));
            return RTSTR;
        }
        sel_say(keywords.empty() ? "Invalid point." : "Point or option keyword required.");
    }
}

int ads_grdraw(const ads_point from, const ads_point to, int color, int hl) {
    if (from == nullptr || to == nullptr) return refuse(db::err::kNullPointer);
    vectors().push_back({{from[0], from[1], from[2]}, {to[0], to[1], to[2]}, color, hl != 0, false});
    return RTNORM;
}

// Vectors gather in a local list and reach the log only once the whole chain has been accepted, so
// a refused call leaves the log as it was. A null chain logs nothing and succeeds.
int ads_grvecs(const struct resbuf* vlist, ads_matrix mat) {
    // A colour (RTSHORT) applies to the vectors after it; the points come in pairs.
    std::vector<DrawnVector> out;
    int color = 7;
    bool have_from = false;
    Vec3 from{0, 0, 0};
    Mat4 m = mat != nullptr ? Mat4::from_ads(mat) : Mat4::identity();
    for (const resbuf* rb = vlist; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype == RTSHORT) {
            // A colour may not come between the two points of a pair.
            if (have_from) return refuse(db::err::kBadArgument);
            color = rb->resval.rint;
            continue;
        }
        if (rb->restype != RTPOINT && rb->restype != RT3DPOINT) return refuse(db::err::kBadArgument);
        Vec3 p{rb->resval.rpoint[0], rb->resval.rpoint[1], rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]};
        if (!have_from) {
            from = p;
            have_from = true;
            continue;
        }
        // A negative colour means highlighted: after -3, the points (0,0) and (1,0) give one
        // highlighted vector of colour 3. The matrix is applied to both ends.
        out.push_back({sel_apply_point(m, from), sel_apply_point(m, p), color < 0 ? -color : color, color < 0, true});
        have_from = false;
    }
    // A point is left without its partner, so the chain is refused.
    if (have_from) return refuse(db::err::kBadArgument);
    vectors().insert(vectors().end(), out.begin(), out.end());
    return RTNORM;
}

}  // extern "C"
