/*
 * Asks the user for values on behalf of the ads_get calls and checks the answers. ads_initget
 * stores options and keywords in the session; the prompt that takes them also clears them, so they
 * serve one prompt. The value calls run ask, which reads lines through read_answer, evaluates
 * those starting with "(" as LISP, and repeats the prompt until a value, a keyword, a null answer
 * or a cancel comes. A keyword answer is kept as the last keyword, which ads_getinput reads.
 * Accepted points become LASTPOINT, the base of the next relative one.
 */
#include "host/session/in_prompt.h"

#include "host/session/host_session.h"
#include "host/session/host_state.h"
#include "host/session/in_keywords.h"
#include "host/session/in_parse.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/link_rb.h"
#include "host/session/tr_transcript.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>

namespace planx::host::input {

namespace {

// Longest answer handed back; a caller's buffer needs one byte more for the ending zero.
constexpr std::size_t kMaxAnswer = ADS_MAXANSWER;

struct Control {
    int bits = 0;
    bool has_list = false;
    std::vector<Keyword> keywords;
};

struct PromptState {
    Control pending;           // the ads_initget for the next prompt
    std::string last_keyword;  // what ads_getinput answers
    bool interactive = false;
};

PromptState& prompts() { return session().part<PromptState>(); }

// Resets the pending options after the move, so the bits and keywords of one ads_initget cannot
// reach a second prompt.
Control take_control() {
    Control c = std::move(prompts().pending);
    prompts().pending = Control{};
    return c;
}

bool is_cancel(const std::string& t) { return t == "^C" || t == "^c" || t == "#break"; }

enum class Kind { Point, Corner, Dist, Angle, Orient, Int, Real, Kword };

std::string invalid_message(Kind kind, bool keywords) {
    switch (kind) {
    case Kind::Point:
    case Kind::Corner: return keywords ? "Point or option keyword required." : "Invalid point.";
    case Kind::Dist:
        return keywords ? "Requires numeric distance, two points, or option keyword."
                        : "Requires numeric distance or two points.";
    case Kind::Angle:
    case Kind::Orient:
        return keywords ? "Requires valid numeric angle, two points, or option keyword."
                        : "Requires valid numeric angle or two points.";
    case Kind::Int: return keywords ? "Requires an integer value or option keyword." : "Requires an integer value.";
    case Kind::Real: return keywords ? "Requires numeric value or option keyword." : "Requires numeric value.";
    case Kind::Kword: return "Invalid option keyword.";
    }
    return "Invalid input.";
}

void say(const std::string& message) { transcript().print("\n" + message); }

// Built anew for each typed answer, since a LISP answer or an earlier point may have changed the
// variables it reads.
PointContext point_context() {
    PointContext c;
    if (!var_point("LASTPOINT", c.last)) c.last[0] = c.last[1] = c.last[2] = 0;
    c.elevation = var_real("ELEVATION", 0);
    c.angbase = var_real("ANGBASE", 0);
    c.angdir = var_int("ANGDIR", 0);
    c.distof = session_hooks().distof;
    c.angtof = session_hooks().angtof;
    return c;
}

ads_real normalize(ads_real a) {
    const ads_real two_pi = 2 * std::numbers::pi;
    // fmod keeps the sign, so -pi/2 is still negative here and becomes 3*pi/2 on the next line.
    a = std::fmod(a, two_pi);
    if (a < 0) a += two_pi;
    // A tiny negative angle plus two_pi can round to two_pi itself; 0 keeps the result below a
    // full turn.
    if (a >= two_pi) a = 0;
    return a;
}

// A LISP answer's value: a number, a point or a text; nil (or no value) is a null response.
struct LispValue {
    // Other stands for whatever fits none of these, such as a list of four numbers or an entity
    // name.
    enum Kind { Nil, Number, Point, Text, Other } kind = Nil;
    ads_real number = 0;
    ads_point pt = {0, 0, 0};
    std::string text;
};

// Copies what it needs, text included, so the caller may free the list afterwards. A single value
// must have no successor; otherwise the chain is tried as a list of numbers.
LispValue to_lisp_value(const resbuf* v) {
    LispValue out;
    if (!v || v->restype == RTNIL) return out;
    auto number_of = [](const resbuf* p, ads_real* n) {
        switch (p->restype) {
        case RTREAL:
        case RTANG:
        case RTORINT: *n = p->resval.rreal; return true;
        case RTSHORT: *n = p->resval.rint; return true;
        case RTLONG: *n = p->resval.rlong; return true;
        default: return false;
        }
    };
    if (number_of(v, &out.number) && !v->rbnext) {
        out.kind = LispValue::Number;
        return out;
    }
    if ((v->restype == RTPOINT || v->restype == RT3DPOINT) && !v->rbnext) {
        out.kind = LispValue::Point;
        for (int i = 0; i < 3; ++i) out.pt[i] = v->resval.rpoint[i];
        // A 2D point takes the current elevation as its Z.
        if (v->restype == RTPOINT) out.pt[2] = var_real("ELEVATION", 0);
        return out;
    }
    if (v->restype == RTSTR && !v->rbnext) {
        out.kind = LispValue::Text;
        out.text = v->resval.rstring ? v->resval.rstring : "";
        return out;
    }
    // A list of two or three numbers is a point.
    const resbuf* p = v->restype == RTLB ? v->rbnext : v;
    int n = 0;
    // Z starts at the elevation: (3 4) gives 3,4 at that height, while (3 4 5) replaces it with 5.
    ads_point pt = {0, 0, var_real("ELEVATION", 0)};
    for (; p && p->restype != RTLE; p = p->rbnext) {
        ads_real x;
        // A fourth number, or an item that is no number, means this is not a point.
        if (n >= 3 || !number_of(p, &x)) {
            out.kind = LispValue::Other;
            return out;
        }
        pt[n++] = x;
    }
    if (n >= 2) {
        out.kind = LispValue::Point;
        for (int i = 0; i < 3; ++i) out.pt[i] = pt[i];
    } else {
        out.kind = LispValue::Other;
    }
    return out;
}

// Evaluates a LISP answer; none when it failed (the error line has been shown).
std::optional<LispValue> eval_answer(const std::string& text) {
    auto& h = session_hooks();
    if (!h.eval_lisp) {
        say("; error: LISP is not available");
        return std::nullopt;
    }
    LispEval r = h.eval_lisp(text);
    if (r.status != RTNORM) {
        // The result list is freed on failure as well as on success; the caller gets only the
        // copied LispValue.
        link::rb_free(r.value);
        say(r.error.empty() ? "; error: bad LISP expression" : r.error);
        return std::nullopt;
    }
    LispValue v = to_lisp_value(r.value);
    link::rb_free(r.value);
    return v;
}

// Reads the second point of a distance or angle given by two points.
bool second_point(const ads_point first, ads_point out) {
    for (;;) {
        Line l = read_answer("Second point: ");
        if (l.kind != Line::Text) return false;
        std::string t = trim(l.text);
        PointContext ctx = point_context();
        // The first point is the base here: after 1,1 the answer "@3,4" gives 4,5.
        for (int i = 0; i < 3; ++i) ctx.last[i] = first[i];
        if (!t.empty() && t[0] == '(') {
            auto v = eval_answer(t);
            if (v && v->kind == LispValue::Point) {
                for (int i = 0; i < 3; ++i) out[i] = v->pt[i];
                set_var_point("LASTPOINT", out);
                return true;
            }
            // No value means the error was already shown, so only a wrong kind of value gets this
            // message.
            if (v) say("Invalid point.");
            continue;
        }
        if (parse_point(t, ctx, out)) {
            set_var_point("LASTPOINT", out);
            return true;
        }
        say("Invalid point.");
    }
}

struct Answer {
    ads_real number = 0;
    ads_point pt = {0, 0, 0};
    std::string text;
};

// The shared loop of the value prompts: reads until it has a value, a keyword, RETURN or a
// cancel, re-asking (with the host's message) on anything else.
int ask(Kind kind, const ads_real* base, const char* prompt, Answer& out) {
    // Taken once, before the loop, so the same options hold for each repeat of the prompt and end
    // with it.
    Control ctl = take_control();
    const bool keywords = !ctl.keywords.empty();
    const std::string text_prompt = prompt ? prompt : "";
    for (;;) {
        Line l = read_answer(text_prompt);
        if (l.kind != Line::Text) return RTCAN;
        std::string t = trim(l.text);

        std::optional<LispValue> lisp;
        if (!t.empty() && t[0] == '(') {
            lisp = eval_answer(t);
            if (!lisp) continue;
            // nil counts as RETURN, so RSG_NONULL applies to it as well.
            if (lisp->kind == LispValue::Nil) t.clear();
        }
        if (t.empty()) {
            if (ctl.bits & RSG_NONULL) {
                say(invalid_message(kind, keywords));
                continue;
            }
            return RTNONE;
        }

        bool have_number = false, have_point = false;
        bool direction = false;  // an angle answer given as a direction (typed or by points)
        ads_real number = 0;
        ads_point pt = {0, 0, 0};
        // The text tried as a keyword if no value comes of the answer.
        std::string word = t;
        if (lisp) {
            switch (lisp->kind) {
            case LispValue::Number:
                have_number = true;
                number = lisp->number;
                break;
            case LispValue::Point:
                have_point = true;
                std::memcpy(pt, lisp->pt, sizeof pt);
                break;
            // A string from LISP is only matched as a keyword and is not read as a number or
            // point.
            case LispValue::Text: word = lisp->text; break;
            default: word.clear(); break;
            }
        } else {
            PointContext ctx = point_context();
            switch (kind) {
            case Kind::Point:
            case Kind::Corner: have_point = parse_point(t, ctx, pt); break;
            case Kind::Dist: {
                ads_real v;
                // A number is tried first; what the conversion refuses is then tried as a point.
                if (ctx.distof && ctx.distof(t.c_str(), -1, &v) == RTNORM && std::isfinite(v)) {
                    have_number = true;
                    number = v;
                } else {
                    have_point = parse_point(t, ctx, pt);
                }
                break;
            }
            case Kind::Angle:
            case Kind::Orient: {
                ads_real v;
                if (ctx.angtof && ctx.angtof(t.c_str(), -1, &v) == RTNORM && std::isfinite(v)) {
                    // The typed angle is in the user's system; turn it into a direction.
                    have_number = direction = true;
                    number = user_angle_to_absolute(v, ctx);
                } else {
                    have_point = parse_point(t, ctx, pt);
                }
                break;
            }
            case Kind::Int: {
                long v;
                if (parse_int(t, &v)) {
                    have_number = true;
                    number = static_cast<ads_real>(v);
                }
                break;
            }
            case Kind::Real: have_number = parse_real(t, &number); break;
            case Kind::Kword: break;
            }
        }

        // A LISP answer can bring a kind of value the prompt did not ask for. These lines drop it,
        // so a list (1 2) at an integer prompt goes on to the keyword test and not to the range
        // check.
        if (kind == Kind::Kword) have_number = have_point = false;
        if (have_point && (kind == Kind::Int || kind == Kind::Real)) have_point = false;
        if (have_number && (kind == Kind::Point || kind == Kind::Corner)) have_number = false;

        if (have_point) {
            // Set before any second point is asked for, so the first point already counts as the
            // last one by then.
            set_var_point("LASTPOINT", pt);
            if (kind == Kind::Point || kind == Kind::Corner) {
                std::memcpy(out.pt, pt, sizeof pt);
                return RTNORM;
            }
            ads_point from = {0, 0, 0}, to = {0, 0, 0};
            // With a base point one answer is enough; without it, the answer is the first point
            // and a second is asked for.
            if (base) {
                std::memcpy(from, base, sizeof from);
                std::memcpy(to, pt, sizeof to);
            } else {
                std::memcpy(from, pt, sizeof from);
                if (!second_point(from, to)) return RTCAN;
            }
            ads_real dx = to[0] - from[0], dy = to[1] - from[1], dz = to[2] - from[2];
            if (kind == Kind::Dist) {
                // From 0,0,0 to 3,4,12 the distance is 5 with RSG_2D and 13 without.
                number = (ctl.bits & RSG_2D) ? std::hypot(dx, dy) : std::sqrt(dx * dx + dy * dy + dz * dz);
            } else {
                // Only X and Y count, even when the points differ in height.
                number = std::atan2(dy, dx);
                direction = true;
            }
            have_number = true;
        }

        if (have_number) {
            // parse_int lets through 32 bits, but this prompt accepts only 16: 40000 passes there
            // and is refused here.
            if (kind == Kind::Int && (number < -32768 || number > 32767)) {
                say("Requires an integer between -32768 and 32767.");
                continue;
            }
            if (kind == Kind::Angle || kind == Kind::Orient) {
                // ads_getangle measures from ANGBASE, ads_getorient from east. With ANGBASE at
                // pi/2, two points straight north give 0 for the first and pi/2 for the second. A
                // number from LISP is no direction and is not shifted.
                if (kind == Kind::Angle && direction) number -= var_real("ANGBASE", 0);
                number = normalize(number);
            }
            // Tested after normalizing, so an angle of exactly 2*pi counts as zero. Angles need no
            // test for negatives, as normalize leaves none below 0.
            bool zero_bad = (ctl.bits & RSG_NOZERO) && number == 0;
            bool neg_bad = (ctl.bits & RSG_NONEG) && number < 0 && kind != Kind::Angle && kind != Kind::Orient;
            if (zero_bad || neg_bad) {
                // With both bits set one message names both rules, whichever was broken.
                bool both = (ctl.bits & RSG_NOZERO) && (ctl.bits & RSG_NONEG) && kind != Kind::Angle &&
                            kind != Kind::Orient;
                say(both ? "Value must be positive and nonzero."
                         : zero_bad ? "Value must be nonzero." : "Value must be positive.");
                continue;
            }
            out.number = number;
            return RTNORM;
        }

        if (!word.empty()) {
            // Reached only when no value was read, so a value wins over a keyword spelled the
            // same.
            if (auto k = match_keyword(ctl.keywords, word)) {
                prompts().last_keyword = *k;
                return RTKWORD;
            }
            if (ctl.bits & RSG_OTHER) {
                // RSG_OTHER takes the text without a match, cut to the longest answer; the return
                // code is the same as for a listed keyword.
                prompts().last_keyword = word.substr(0, kMaxAnswer);
                return RTKWORD;
            }
        }
        say(invalid_message(kind, keywords));
    }
}

void copy_answer(const std::string& text, char* result) {
    std::size_t n = std::min(text.size(), kMaxAnswer);
    std::memcpy(result, text.data(), n);
    result[n] = '\0';
}

}  // namespace

Line read_answer(const std::string& prompt) {
    // The prompt is shown once; comment lines are skipped without showing it again.
    transcript().prompt(prompt);
    for (;;) {
        auto raw = source().next();
        if (!raw) {
            transcript().answer("*Cancel*");
            return {Line::End, {}};
        }
        std::string t = trim(*raw);
        if (!t.empty() && t[0] == ';') continue;
        if (is_cancel(t)) {
            transcript().answer("*Cancel*");
            return {Line::Cancel, {}};
        }
        transcript().answer(*raw);
        // Returned with its blanks, which ads_getstring may need; readers that don't want them
        // trim the text themselves.
        return {Line::Text, *raw};
    }
}

// Reads an entity pick: a point, or an entity name from a LISP answer. A cancel or the end of
// input returns pick with the rc it starts with.
Pick read_pick(const std::string& prompt) {
    Pick pick;
    for (;;) {
        Line l = read_answer(prompt);
        if (l.kind != Line::Text) return pick;
        std::string t = trim(l.text);
        if (!t.empty() && t[0] == '(') {
            auto& h = session_hooks();
            if (!h.eval_lisp) {
                say("; error: LISP is not available");
                continue;
            }
            // Evaluated here and not through eval_answer, whose LispValue has no place for an
            // entity name.
            LispEval r = h.eval_lisp(t);
            if (r.status != RTNORM) {
                say(r.error.empty() ? "; error: bad LISP expression" : r.error);
                link::rb_free(r.value);
                continue;
            }
            resbuf* v = r.value;
            if (v && !v->rbnext && v->restype == RTENAME) {
                pick.rc = RTNORM;
                pick.named = true;
                // Copied before the list that holds the name is freed.
                pick.name[0] = v->resval.rlname[0];
                pick.name[1] = v->resval.rlname[1];
                link::rb_free(r.value);
                return pick;
            }
            LispValue lv = to_lisp_value(v);
            link::rb_free(r.value);
            if (lv.kind == LispValue::Point) {
                pick.rc = RTNORM;
                std::memcpy(pick.pt, lv.pt, sizeof lv.pt);
                return pick;
            }
            if (lv.kind != LispValue::Nil) {
                say("*Invalid selection*");
                continue;
            }
            t.clear();
        }
        if (t.empty()) {
            set_errno(52);
            pick.rc = RTNONE;
            return pick;
        }
        if (parse_point(t, point_context(), pick.pt)) {
            set_var_point("LASTPOINT", pick.pt);
            pick.rc = RTNORM;
            return pick;
        }
        say("*Invalid selection*");
    }
}

// For prompts that do not go through ask; the options are used up here too.
PendingInitget take_pending_initget() {
    Control c = take_control();
    return {c.bits, std::move(c.keywords)};
}

const std::string& last_keyword() { return prompts().last_keyword; }
void set_last_keyword(const std::string& text) { prompts().last_keyword = text.substr(0, kMaxAnswer); }
void set_interactive(bool on) {
    prompts().interactive = on;
    transcript().set_echo(!on);
}
bool interactive() { return prompts().interactive; }


}  // namespace planx::host::input

using namespace planx::host::input;
using planx::host::input::Answer;

extern "C" {

int ads_initget(int val, const char* kwl) {
    // A second call replaces the first entirely; nothing of its bits or keywords stays.
    prompts().pending = Control{};
    prompts().pending.bits = val;
    if (kwl) {
        prompts().pending.has_list = true;
        prompts().pending.keywords = parse_keywords(kwl);
    }
    return RTNORM;
}

// pt may be null: ask uses a base only for distances and angles. result is written only for RTNORM
// and keeps its value on a keyword, RETURN or cancel.
int ads_getpoint(const ads_point pt, const char* prompt, ads_point result) {
    if (!result) return RTERROR;
    Answer a;
    int rc = ask(Kind::Point, pt, prompt, a);
    if (rc == RTNORM) std::memcpy(result, a.pt, sizeof a.pt);
    return rc;
}

int ads_getcorner(const ads_point pt, const char* prompt, ads_point result) {
    if (!pt || !result) {
        // The failed call still uses up the options, so they don't reach the next prompt.
        take_control();
        return RTERROR;
    }
    Answer a;
    int rc = ask(Kind::Corner, pt, prompt, a);
    if (rc == RTNORM) std::memcpy(result, a.pt, sizeof a.pt);
    return rc;
}

int ads_getdist(const ads_point pt, const char* prompt, ads_real* result) {
    if (!result) return RTERROR;
    Answer a;
    int rc = ask(Kind::Dist, pt, prompt, a);
    if (rc == RTNORM) *result = a.number;
    return rc;
}

int ads_getangle(const ads_point pt, const char* prompt, ads_real* result) {
    if (!result) return RTERROR;
    Answer a;
    int rc = ask(Kind::Angle, pt, prompt, a);
    if (rc == RTNORM) *result = a.number;
    return rc;
}

int ads_getorient(const ads_point pt, const char* prompt, ads_real* result) {
    if (!result) return RTERROR;
    Answer a;
    int rc = ask(Kind::Orient, pt, prompt, a);
    if (rc == RTNORM) *result = a.number;
    return rc;
}

int ads_getint(const char* prompt, int* result) {
    if (!result) return RTERROR;
    Answer a;
    int rc = ask(Kind::Int, nullptr, prompt, a);
    if (rc == RTNORM) *result = static_cast<int>(a.number);
    return rc;
}

int ads_getreal(const char* prompt, ads_real* result) {
    if (!result) return RTERROR;
    Answer a;
    int rc = ask(Kind::Real, nullptr, prompt, a);
    if (rc == RTNORM) *result = a.number;
    return rc;
}

int ads_getkword(const char* prompt, char* result) {
    if (!result) return RTERROR;
    result[0] = '\0';
    // Looked at before ask takes the options: with no keywords and no RSG_OTHER, no answer could
    // ever match.
    bool any = !prompts().pending.keywords.empty() || (prompts().pending.bits & RSG_OTHER);
    if (!any) {
        take_control();
        return RTERROR;
    }
    Answer a;
    int rc = ask(Kind::Kword, nullptr, prompt, a);
    // ask never gives RTNORM for a keyword prompt; its RTKWORD is this call's success.
    if (rc == RTKWORD) {
        copy_answer(prompts().last_keyword, result);
        return RTNORM;
    }
    return rc;
}

int ads_getstring(int cronly, const char* prompt, char* result) {
    if (!result) return RTERROR;
    // The options have no effect on strings, but are still used up.
    take_control();
    result[0] = '\0';
    Line l = read_answer(prompt ? prompt : "");
    if (l.kind != Line::Text) return RTCAN;
    std::string t = l.text;
    if (!cronly) {
        // Without blanks allowed, a blank ends the answer as RETURN would.
        std::size_t b = t.find_first_not_of(" \t");
        // Leading blanks go first, or "  red line" would end at once; this way it gives "red".
        t = b == std::string::npos ? std::string() : t.substr(b);
        std::size_t e = t.find_first_of(" \t");
        if (e != std::string::npos) t.resize(e);
    }
    copy_answer(t, result);
    return RTNORM;
}

}  // extern "C"
