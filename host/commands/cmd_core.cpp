/*
 * Feeds answers to the command coroutines and gives them shared helpers for making entities and
 * selecting objects. Awaiting an Ask calls Ctx::next, which takes the front of the pending queue
 * or, for an interactive command or a pause, reads the script. Either way the answer is matched
 * against what the question accepts; a sent answer that does not fit fails the command, while a
 * script line that does not fit is reported and asked again. With nothing queued and no script to
 * read, the question is left in waiting and the command suspends until it is resumed.
 */
#include "host/commands/cmd_core.h"

#include "host/commands/cmd_interp.h"

#include "host/ads/ads_entity.h"
#include "host/select/sel_objects.h"

#include <algorithm>

#include "host/db/db_entmake.h"
#include "host/db/db_records.h"
#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/link_rb.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_vars.h"
#include "host/session/tr_transcript.h"

#include <cmath>
#include <numbers>
#include <sstream>

namespace planx::host::cmd {

namespace {

// Compares the whole string, so callers trim first; ^C in the middle of a longer line is not a
// cancel.
bool is_cancel(const std::string& t) { return t == "^C" || t == "^c" || t == "#break"; }

// The first matching kind decides the wording, so a prompt taking both a point and a number
// complains about the point.
std::string invalid_message(const Question& s) {
    if (s.accept & kPoint) return s.keywords.empty() ? "Invalid point." : "Point or option keyword required.";
    if (s.accept & (kNumber | kAngle)) return s.keywords.empty() ? "Requires numeric value." : "Requires numeric value or option keyword.";
    if (s.accept & (kEname | kPicks)) return "Invalid selection.";
    if (!s.keywords.empty()) return "Invalid option keyword.";
    return "Invalid input.";
}

// Built afresh for each parse, so a change to lastpoint, elevation or the angle settings between
// two prompts counts at the next one.
input::PointContext point_context() {
    input::PointContext c;
    db::Point3 last = sv_get_point("lastpoint");
    for (int i = 0; i < 3; ++i) c.last[i] = last[i];
    c.elevation = sv_get_real("elevation");
    c.angbase = sv_get_real("angbase");
    c.angdir = sv_get_int("angdir");
    c.distof = session_hooks().distof;
    c.angtof = session_hooks().angtof;
    return c;
}

// Turns typed text into a number, angles ending up in radians. The session's unit parser is tried
// first, with -1 for the current units, and plain decimal text is the fallback when the hook is
// unset or refuses.
bool text_number(const std::string& typed, bool angle, double& out) {
    auto& h = session_hooks();
    ads_real v = 0;
    std::string t = typed;
    if (angle && t.starts_with("<<")) {
        // Decimal degrees counter-clockwise from east, whatever the angle units say.
        double deg = 0;
        // "<<90" loses its two brackets and gives 90 * pi / 180, about 1.5708, without going
        // through angtof.
        if (!input::parse_real(t.substr(2), &deg)) return false;
        out = deg * std::numbers::pi / 180.0;
        return true;
    }
    if (angle && t.starts_with("<")) t = input::trim(t.substr(1));  // an angle in the current units
    if (angle) {
        // The hook's value is stored unconverted because it is already in radians; only the
        // parse_real fallback below scales from degrees.
        if (h.angtof && h.angtof(t.c_str(), -1, &v) == RTNORM) {
            out = v;
            return true;
        }
        double deg = 0;
        if (!input::parse_real(t, &deg)) return false;
        out = deg * std::numbers::pi / 180.0;
        return true;
    }
    if (h.distof && h.distof(t.c_str(), -1, &v) == RTNORM) {
        out = v;
        return true;
    }
    return input::parse_real(t, &out);
}

// The reply a typed or sent text gives at a prompt; none when the prompt cannot take it.
std::optional<Reply> resolve_text(const Question& s, const std::string& raw) {
    Reply r;
    std::string t = input::trim(raw);
    // Blank text counts as RETURN only where kEmpty is accepted; even a kText prompt refuses it
    // otherwise. The untouched Reply already has kind Empty.
    if (t.empty()) {
        if (s.accept & kEmpty) return r;
        return std::nullopt;
    }
    // Keywords are tried before anything else, then points, numbers and free text. The order
    // matters: kText takes whatever reaches it, so testing it earlier would hide the other kinds.
    if (!s.keywords.empty()) {
        if (auto k = input::match_keyword(input::parse_keywords_kept(s.keywords), t)) {
            r.kind = Reply::Keyword;
            r.text = *k;
            return r;
        }
    }
    if (s.accept & kPoint) {
        ads_point p;
        if (input::parse_point(t, point_context(), p)) {
            r.kind = Reply::Point;
            r.pt = {p[0], p[1], p[2]};
            return r;
        }
    }
    if (s.accept & (kNumber | kAngle)) {
        double v;
        if (text_number(t, (s.accept & kAngle) != 0, v)) {
            r.kind = Reply::Number;
            r.number = v;
            return r;
        }
    }
    if (s.accept & kText) {
        r.kind = Reply::Text;
        // Keeps the raw text with its surrounding blanks; a command that wants a name trims it
        // itself.
        r.text = raw;
        return r;
    }
    return std::nullopt;
}

// Matches a typed input to the question without converting between unrelated kinds: a point sent
// to a number prompt gives none. Numbers are the exception, as they may also serve as angles or as
// text.
std::optional<Reply> resolve(const Question& s, const Input& in) {
    Reply r;
    switch (in.kind) {
    case Input::Text: return resolve_text(s, in.text);
    case Input::Number:
        if (s.accept & kAngle) {
            // A sent angle is read in the current angle units, at full precision.
            std::ostringstream exact;
            // 17 significant digits are enough for a double to survive the trip through text. In
            // decimal degrees a sent 90 becomes "90" and comes back as about 1.5708.
            exact.precision(17);
            exact << in.number;
            if (!text_number(exact.str(), true, r.number)) return std::nullopt;
            r.kind = Reply::Number;
            return r;
        }
        if (s.accept & kNumber) {
            r.kind = Reply::Number;
            r.number = in.number;
            return r;
        }
        if (s.accept & kText) {
            r.kind = Reply::Text;
            // An integer is written without a decimal point or exponent, so a sent 1000000 stays
            // 1000000 when used as a name.
            r.text = in.integer ? std::to_string(static_cast<long>(in.number)) : number_text(in.number);
            return r;
        }
        return std::nullopt;
    case Input::Point:
        if (!(s.accept & kPoint)) return std::nullopt;
        r.kind = Reply::Point;
        r.pt = in.pt;
        return r;
    case Input::Ename:
        if (!(s.accept & kEname)) return std::nullopt;
        r.kind = Reply::Ename;
        ads_name_set(in.name, r.name);
        r.picked = in.picked;
        // The point means something only with picked set; otherwise the reply keeps its zero
        // point.
        if (in.picked) r.pt = in.pt;
        return r;
    case Input::Picks:
        if (!(s.accept & kPicks)) return std::nullopt;
        r.kind = Reply::Picks;
        ads_name_set(in.name, r.name);
        return r;
    case Input::Pause: break;
    }
    return std::nullopt;
}

// A LISP answer typed at a prompt: its value as an answer.
std::optional<Input> lisp_input(const std::string& text, std::string& error) {
    // Evaluates the text through the session's LISP hook and copies the result into an Input. The
    // result buffer is freed on each path after evaluation, so names and strings must be copied
    // out before that. On failure the error holds the line to show.
    auto& h = session_hooks();
    if (!h.eval_lisp) {
        error = "; error: LISP is not available";
        return std::nullopt;
    }
    LispEval e = h.eval_lisp(text);
    if (e.status != RTNORM) {
        link::rb_free(e.value);
        error = e.error.empty() ? "; error: bad LISP expression" : e.error;
        return std::nullopt;
    }
    Input in;
    const resbuf* v = e.value;
    // nil, or no value at all, becomes empty text and so acts as RETURN.
    if (!v || v->restype == RTNIL) {
        in.text.clear();
    } else if (v->restype == RTENAME || v->restype == RTPICKS) {
        in.kind = v->restype == RTENAME ? Input::Ename : Input::Picks;
        ads_name_set(v->resval.rlname, in.name);
    } else if (v->restype == RTPOINT || v->restype == RT3DPOINT) {
        in.kind = Input::Point;
        // A 2D point has no Z of its own and takes the current elevation; a 3D point keeps its Z.
        in.pt = {v->resval.rpoint[0], v->resval.rpoint[1],
                 v->restype == RTPOINT ? sv_get_real("elevation") : v->resval.rpoint[2]};
    } else if (v->restype == RTREAL || v->restype == RTSHORT || v->restype == RTLONG) {
        in.kind = Input::Number;
        in.integer = v->restype != RTREAL;
        in.number = v->restype == RTREAL ? v->resval.rreal : v->restype == RTSHORT ? v->resval.rint : v->resval.rlong;
    } else if (v->restype == RTSTR) {
        in.text = v->resval.rstring ? v->resval.rstring : "";
    } else {
        link::rb_free(e.value);
        error = "Invalid input.";
        return std::nullopt;
    }
    link::rb_free(e.value);
    return in;
}

// Gives the form of an answer shown in the transcript and stored in the journal. Names appear as
// the hexadecimal value of their first element only.
std::string input_text(const Input& in) {
    switch (in.kind) {
    case Input::Text: return in.text;
    case Input::Number: return in.integer ? std::to_string(static_cast<long>(in.number)) : number_text(in.number);
    case Input::Point: return point_text(in.pt);
    case Input::Ename:
    case Input::Picks: {
        std::ostringstream o;
        o << (in.kind == Input::Ename ? "<Entity name: " : "<Selection set: ") << std::hex << in.name[0] << ">";
        return o.str();
    }
    case Input::Pause: return "\\";
    }
    return {};
}

// Gives the hook a type of its own, since session parts are looked up by type.
struct SelectHook {
    SelectObjects hook;
};

SelectObjects& select_hook() { return session().part<SelectHook>().hook; }

}  // namespace

// Tries to answer without suspending. If no answer is there yet, the question is noted in waiting,
// which shows the interpreter what the suspended command needs.
bool Ask::await_ready() {
    if (auto r = ctx->next(q)) {
        got_ = std::move(*r);
        has_ = true;
        return true;
    }
    ctx->waiting = q;
    return false;
}

// After a suspension the answer has not been fetched yet, so next runs a second time here. Being
// resumed with still nothing to read means cancel. An answer found by await_ready is simply handed
// over.
Reply Ask::await_resume() {
    if (!has_) {
        ctx->waiting.reset();
        auto r = ctx->next(q);
        if (!r) throw CmdCancel{};
        return *r;
    }
    return got_;
}

void Ctx::say(const std::string& line) { transcript().print("\n" + line); }

void Ctx::fail(const std::string& message) { throw CmdError(message); }

// Reads script lines until one answers the question. The prompt is printed on entry, unless
// already shown, and again after a refused line; a line starting with ';' is skipped without
// repeating it. The end of the script cancels the command just as ^C does.
std::optional<Reply> Ctx::from_script(const Question& q, bool prompt_done) {
    bool shown = prompt_done;
    for (;;) {
        if (!shown) transcript().prompt("\n" + q.prompt);
        shown = true;
        auto raw = input::source().next();
        if (!raw) {
            transcript().answer("*Cancel*");
            throw CmdCancel{};
        }
        std::string t = input::trim(*raw);
        if (!t.empty() && t[0] == ';') continue;
        if (is_cancel(t)) {
            transcript().answer("*Cancel*");
            throw CmdCancel{};
        }
        if (q.yields_to_commands && cmd_names_command(t)) {
            // The untrimmed line goes back to the front of the source for the command prompt to
            // read. The question gets an Empty reply even if it does not accept kEmpty.
            input::source().push_front({*raw});
            transcript().answer("");
            return Reply{};
        }
        transcript().answer(*raw);
        // A lone apostrophe is not a transparent command and goes on as an ordinary answer.
        if (t.size() > 1 && t[0] == '\'') {
            if (auto r = after_transparent(q, t)) return r;
            shown = false;
            continue;
        }
        // Stored before the line is resolved, so a LISP expression is journaled as typed, not as
        // its value. Comments, cancels and transparent commands have left the loop body before
        // this point.
        if (journal) journal->push_back(*raw);
        std::optional<Reply> r;
        if (!t.empty() && t[0] == '(') {
            std::string error;
            auto in = lisp_input(t, error);
            if (!in) {
                say(error);
                shown = false;
                continue;
            }
            r = resolve(q, *in);
        } else {
            r = resolve_text(q, *raw);
        }
        if (r) return r;
        say(invalid_message(q));
        shown = false;
    }
}

// Clears the answer list and cancel flag first, so nothing from an earlier transparent command
// leaks in. None makes from_script show the prompt again: the command was refused, sent nothing,
// or sent an answer that does not fit.
std::optional<Reply> Ctx::after_transparent(const Question& q, const std::string& typed) {
    transparent_answers.clear();
    transparent_cancel = false;
    if (run_transparent(*this, typed) != Transparent::Ran) return std::nullopt;
    std::deque<Input> sent = std::move(transparent_answers);
    transparent_answers.clear();
    if (transparent_cancel) {
        transparent_cancel = false;
        say("*Cancel*");
        throw CmdCancel{};
    }
    say("Resuming " + name_ + " command.");
    if (sent.empty()) return std::nullopt;
    // The first answer is for this question. The rest go before whatever is already pending,
    // pushed in reverse to keep their order: sent A, B, C with D pending leaves B, C, D.
    Input in = std::move(sent.front());
    sent.pop_front();
    // Further answers it sent answer the prompts that follow.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) pending.push_front(std::move(*it));
    transcript().prompt("\n" + q.prompt);
    transcript().answer(input_text(in));
    if (journal) journal->push_back(input_text(in));
    if (auto r = resolve(q, in)) return r;
    say(invalid_message(q));
    return std::nullopt;
}

std::optional<Reply> Ctx::next(const Question& q) {
    if (pending.empty()) {
        // None tells Ask that the command has to wait.
        if (!interactive_) return std::nullopt;
        // The flag covers a single question, so it is cleared as soon as it is read; otherwise
        // later prompts would go unprinted.
        bool shown = prompt_shown;
        prompt_shown = false;
        return from_script(q, shown);
    }
    Input in = std::move(pending.front());
    pending.pop_front();
    bool shown = prompt_shown;
    prompt_shown = false;
    // A pause hands just this one question to the script, even in a command that is not
    // interactive; the next question returns to the queue.
    if (in.kind == Input::Pause) return from_script(q, shown);
    if (echo) {
        if (!shown) transcript().prompt("\n" + q.prompt);
        transcript().answer(input_text(in));
    }
    if (journal) journal->push_back(input_text(in));
    auto r = resolve(q, in);
    // There is no one to ask again when the answer was sent, so a misfit ends the command with the
    // offending text in the message.
    if (!r) {
        std::string what = input_text(in);
        if (!q.keywords.empty() && in.kind == Input::Text)
            fail("Unknown option \"" + what + "\" for " + name_ + ".");
        fail(invalid_message(q) + " (\"" + what + "\" for " + name_ + ")");
    }
    return r;
}

geom::Vec3 to_wcs(const db::Point3& ucs) { return host::sv_ucs_to_wcs(ucs, false); }
geom::Vec3 dir_to_wcs(const db::Point3& ucs) { return host::sv_ucs_to_wcs(ucs, true); }

geom::Vec3 ucs_normal() { return host::sv_ucs_frame().z; }

// Without a usable frame for the normal the point comes back unchanged.
geom::Vec3 wcs_to_ecs(const geom::Vec3& wcs, const geom::Vec3& normal) {
    geom::Frame f;
    if (!geom::geom_ecs_frame(normal, f)) return wcs;
    return geom::geom_from_wcs(f, wcs, false);
}

geom::Vec3 ucs_to_ecs(const db::Point3& ucs) { return wcs_to_ecs(to_wcs(ucs), ucs_normal()); }

// Turns the angle into a direction, carries it through the WCS as a vector so that no origin is
// added, and measures it again in the ECS. atan2 gives -pi to pi, so negative results gain a full
// turn: -pi/2 becomes 3pi/2.
double ucs_angle_to_ecs(double angle) {
    geom::Vec3 d = dir_to_wcs({std::cos(angle), std::sin(angle), 0});
    geom::Frame f;
    if (!geom::geom_ecs_frame(ucs_normal(), f)) return angle;
    geom::Vec3 e = geom::geom_from_wcs(f, d, true);
    double a = std::atan2(e[1], e[0]);
    if (a < 0) a += 2 * std::numbers::pi;
    return a;
}

// Leaves out groups that would only state the default: a BYLAYER linetype, colour 256 (BYLAYER),
// zero thickness. The layer is written each time.
db::GroupList current_props(bool with_thickness, bool with_extrusion) {
    db::GroupList g;
    g.push_back({8, sv_get_str("clayer")});
    std::string lt = sv_get_str("celtype");
    if (!lt.empty() && !db::same_name(lt, "BYLAYER")) g.push_back({6, lt});
    int color = 256;
    if (sv_color_from_text(sv_get_str("cecolor"), color) && color != 256)
        g.push_back({62, static_cast<std::int16_t>(color)});
    double th = sv_get_real("thickness");
    if (with_thickness && th != 0) g.push_back({39, th});
    if (with_extrusion) {
        geom::Vec3 n = ucs_normal();
        // A UCS merely turned about the world Z axis needs no extrusion. A tilted one does, and so
        // does one facing down, where X and Y are zero but Z is negative.
        if (std::abs(n[0]) > 1e-12 || std::abs(n[1]) > 1e-12 || n[2] < 0) g.push_back({210, n});
    }
    return g;
}

// Returns only on success, so callers may update session defaults right after it.
void make(Ctx& c, const db::GroupList& list) {
    if (ads::make_entity(list) != RTNORM) {
        std::string kind = list.empty() || !list.front().str() ? "entity" : *list.front().str();
        c.fail("The " + kind + " could not be made (error " + std::to_string(get_errno()) + ").");
    }
}

void set_lastpoint(const db::Point3& ucs) { sv_set_point("lastpoint", ucs); }

std::string number_text(double v) {
    std::ostringstream o;
    // Twelve significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
    o.precision(12);
    o << v;
    return o.str();
}

std::string point_text(const db::Point3& p) {
    return number_text(p[0]) + "," + number_text(p[1]) + "," + number_text(p[2]);
}

// An empty function brings back the built-in selection, because select_objects tests the hook
// before using it.
void set_select_objects(SelectObjects hook) { select_hook() = std::move(hook); }

// "Select objects:" as every selection of the host reads it (select/sel_objects.h), the answers
// coming from what the application sends and from the script.
Task select_objects(Ctx& c, std::vector<db::ObjId>& out, std::vector<SelectWindow>* windows) {
    // A replacement hook gets no windows argument, so that list stays as the caller passed it.
    if (select_hook()) {
        co_await select_hook()(c, out);
        co_return;
    }
    using Asking = select::SelectObjects::Asking;
    select::SelectObjects s(drawing(), nullptr, false, false);
    while (!s.done()) {
        // Names and sets are accepted only while objects are asked for; at a corner prompt only a
        // point, a keyword or RETURN fits.
        unsigned accept = s.asking() == Asking::Objects ? kEmpty | kEname | kPicks | kPoint : kEmpty | kPoint;
        Asking asked = s.asking();
        // The state and first corner are read before the answer is applied, since s.point moves
        // the selection on and the window could no longer be recorded.
        std::optional<select::Vec3> corner = s.base();
        Reply r = co_await c.ask(s.prompt(), accept, s.keywords());
        switch (r.kind) {
        case Reply::Empty: s.enter(); break;
        case Reply::Keyword: s.option(r.text); break;
        case Reply::Point:
            if (windows && asked == Asking::OtherCorner && corner) windows->push_back({*corner, r.pt});
            s.point({r.pt[0], r.pt[1], r.pt[2]});
            break;
        case Reply::Ename: s.name(r.name); break;
        case Reply::Picks: s.set(r.name); break;
        // Neither kind is in the accept mask, so this only guards the switch.
        case Reply::Number:
        case Reply::Text: c.fail("Invalid selection.");
        }
    }
    out = s.items();
}

}  // namespace planx::host::cmd

namespace planx::host::cmd {

CmdSession& cmd_session() { return session().part<CmdSession>(); }

// Refers to the session's own copy, so a command that changes it sets where the next one
// continues.
Continuation& continuation() { return cmd_session().continuation; }

}  // namespace planx::host::cmd
