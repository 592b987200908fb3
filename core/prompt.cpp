/*
 * Puts questions to the host and turns its result codes into 1 for an answer and 0 for none. The
 * number, point and angle prompts share one path: begin checks for a dialog and builds the keyword
 * list, ask repeats the host call while help is wanted, and ask_plain or ask_default stores the
 * result. Keyword and string prompts have loops of their own, because the host reports their
 * answers differently. The range prompts wrap the default prompts and ask again with a bound as
 * the new default. The listing and pause functions at the end follow the same dialog rule.
 */
#include "core/prompt.h"

#include "core/help.h"
#include "core/hostcall.h"
#include "core/mem.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"

#include <cstring>

using planx::settings;

namespace {

// The host writes at most 132 characters of an answer; room to spare for its terminator.
constexpr std::size_t answer_size = ADS_MAXANSWER + 1;
// A composed prompt is cut to the host's line of 255 characters.
constexpr std::size_t prompt_max = 255;

// The first steps of every prompt: refuse while a dialog is active, else clear errno.
bool start() {
    if (dialog_active(1)) return false;
    // Clearing errno here means that a value found there after the prompt comes from this prompt
    // and not from an earlier failure.
    setvar_int("errno", 0);
    return true;
}

std::string with_default(const char* prompt, const std::string& def) {
    std::string s = prompt ? prompt : "";
    s += "<" + def + ">: ";
    // "Width" with default "5" becomes "Width<5>: ". The cut takes the end of the line, so a very
    // long prompt loses sight of its default, but RETURN still gives it.
    if (s.size() > prompt_max) s.resize(prompt_max);
    return s;
}

std::string angle_text(double v, int units, int precision) {
    char buf[ADS_MAXFMT + 1] = {};
    ads_angtos(v, units, precision, buf);
    return buf;
}

void initget(int bits, const std::string& list) { ads_initget(bits, list.empty() ? nullptr : list.c_str()); }

std::string keyword_read() {
    // The zeroed buffer makes the keyword empty text if the host writes nothing.
    char buf[answer_size] = {};
    ads_getinput(buf);
    return buf;
}

void help(const char* topic) {
    std::string t = topic ? topic : "";
    // No topic is passed on as null rather than as an empty string, so show_help can tell the two
    // apart.
    show_help(nullptr, topic ? &t : nullptr);
}

// Asks until the answer is something other than "??" (which opens help); kw receives the keyword
// of an RTKWORD answer.
template <class Ask>
int ask(int bits, const std::string& list, const char* topic, std::string& kw, Ask&& call) {
    for (;;) {
        // The host forgets the bits and keywords after one input call, so they are set again on
        // every pass; set once before the loop, they would be gone after the first help request.
        initget(bits, list);
        int rc = call();
        if (rc != RTKWORD) return rc;
        kw = keyword_read();
        if (kw != "??") return rc;
        help(topic);
    }
}

int keyword_answer(const std::string& kw, std::string* kw_answer, int* none_flag) {
    // A keyword with nowhere to go would look to the caller like a typed value, so it is reported
    // and counts as no answer.
    if (!kw_answer) {
        report_u_error(msg_code::kword_null, nullptr, 0);
        return 0;
    }
    *kw_answer = kw;
    if (none_flag) *none_flag = 0;
    return 1;
}

// The start shared by the numeric and point prompts.
bool begin(const char* keywords, const char* topic, std::string& list, std::string* kw_answer) {
    if (!start()) return false;
    prompt_kwords_build(keywords, list, topic);
    // The text is emptied before asking, so a non-empty kw_answer afterwards means that a keyword
    // was given. ask_range depends on this to tell a keyword from a number.
    if (kw_answer) kw_answer->clear();
    return true;
}

// A value prompt without a default: RTNORM takes the value, RETURN sets none_flag.
template <class T, class Ask>
int ask_plain(int bits, const char* keywords, const char* topic, T* value, std::string* kw_answer, int* none_flag,
              Ask&& call) {
    std::string list, kw;
    if (!begin(keywords, topic, list, kw_answer)) return 0;
    // The host writes into a local, so a cancel, a RETURN or a keyword leaves the caller's value
    // untouched.
    T got{};
    int rc = ask(bits, list, topic, kw, [&] { return call(&got); });
    switch (rc) {
    case RTNORM:
        if (value) *value = got;
        if (none_flag) *none_flag = 0;
        return 1;
    case RTNONE:
        // RETURN also gives 1 although no value was stored; the caller tells it from an answer by
        // none_flag.
        if (none_flag) *none_flag = 1;
        return 1;
    case RTKWORD: return keyword_answer(kw, kw_answer, none_flag);
    default: return 0;
    }
}

// A value prompt with a default: RETURN gives the default.
template <class T, class Ask>
int ask_default(int bits, const char* keywords, const char* topic, T def, T* value, std::string* kw_answer,
                Ask&& call) {
    std::string list, kw;
    if (!begin(keywords, topic, list, kw_answer)) return 0;
    T got = def;
    int rc = ask(bits, list, topic, kw, [&] { return call(&got); });
    switch (rc) {
    case RTNORM:
        if (value) *value = got;
        return 1;
    case RTNONE:
        // The default is stored from def and not from got, so it does not matter what the host
        // left in got on RETURN.
        if (value) *value = def;
        return 1;
    case RTKWORD: return keyword_answer(kw, kw_answer, nullptr);
    default: return 0;
    }
}

// A keyword prompt; RTNORM hands back the keyword, "??" opens help. rc RTNONE for RETURN.
int ask_kword(int bits, const char* keywords, const char* prompt, const char* topic, std::string& answer) {
    std::string list;
    prompt_kwords_build(keywords, list, topic);
    for (;;) {
        initget(bits, list);
        char buf[answer_size] = {};
        int rc = ads_getkword(prompt, buf);
        // ads_getkword hands over the keyword with RTNORM, where the other prompts get RTKWORD and
        // must fetch the text separately. On RETURN or cancel the answer is empty.
        answer = rc == RTNORM ? buf : "";
        if (rc == RTNORM && answer == "??") {
            help(topic);
            continue;
        }
        return rc;
    }
}

// A string prompt: the answer cleared before each ask, "??" opens help. rc RTNORM or failure.
int ask_string(int allow_blanks, const char* prompt, const char* topic, std::string& answer, bool allow_empty,
               const char* def) {
    for (;;) {
        // The answer is emptied before def is read, so def must not point into the same string, or
        // the default would be lost.
        answer.clear();
        char buf[answer_size] = {};
        int rc = ads_getstring(allow_blanks, prompt, buf);
        if (rc != RTNORM) return rc;
        answer = buf;
        if (answer == "??") {
            help(topic);
            continue;
        }
        if (answer.empty()) {
            // A default comes before allow_empty: when def is given, even as empty text, a bare
            // RETURN is accepted and the question is not repeated.
            if (def) {
                answer = def;
                return rc;
            }
            if (!allow_empty) {
                ads_printf("%s", "\nNull string text not allowed for this prompt.");
                continue;
            }
        }
        return rc;
    }
}

// Asks through base until the value lies in range; a bound replaces the default when it is not.
// A range with its maximum below its minimum is refused with a message (0).
template <class Base>
int ask_range(double def, double minimum, double maximum, double* value, std::string* kw_answer, const char* what,
              std::string (*format)(double, int, int), int units, int precision, Base&& base) {
    // No answer could ever be taken: refused at once rather than asked for ever.
    if (minimum != 0.0 && maximum != 0.0 && maximum < minimum) {
        ads_printf("\nNo %s fits: the minimum %s is above the maximum %s.", what,
                   format(minimum, units, precision).c_str(), format(maximum, units, precision).c_str());
        return 0;
    }
    // The default is checked like a typed value. With default 10, minimum 2 and maximum 8, RETURN
    // gives 10, the maximum is announced and 8 is offered; a second RETURN then gives 8.
    double cur = def;
    for (;;) {
        double got = cur;
        if (!base(cur, &got)) return 0;
        // A keyword ends the loop before the range test, because got holds no typed number then;
        // the caller's value stays as it was.
        if (kw_answer && !kw_answer->empty()) return 1;
        if (minimum != 0.0 && got < minimum) {
            ads_printf("\nMinimum %s is %s.", what, format(minimum, units, precision).c_str());
            cur = minimum;
            continue;
        }
        if (maximum != 0.0 && got > maximum) {
            ads_printf("\nMaximum %s is %s.", what, format(maximum, units, precision).c_str());
            cur = maximum;
            continue;
        }
        if (value) *value = got;
        return 1;
    }
}

}  // namespace

std::string dist_text(double v, int units, int precision) {
    // Zeroed, so a conversion that writes nothing gives empty text.
    char buf[ADS_MAXFMT + 1] = {};
    ads_rtos(v, units, precision, buf);
    return buf;
}

void prompt_kwords_build(const char* keywords, std::string& list_out, const char* help_topic) {
    list_out.clear();
    if (keywords) list_out = keywords;
    if (help_topic) list_out = list_out.empty() ? std::string("??") : list_out + " ??";
    if (!settings().spy) return;
    if (list_out.empty()) ads_printf("%s", "\nSPY: No Keywords for this prompt.");
    else ads_printf("\nSPY: Keywords: \"%s\"", list_out.c_str());
}

int kword_default_expand(const char* keywords, const char* def, std::string& answer) {
    const std::string list = keywords ? keywords : "";
    const std::string want = def ? def : "";
    std::size_t at = 0;
    while (at < list.size()) {
        if (list[at] == ' ') {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < list.size() && list[end] != ' ') ++end;
        std::string word = list.substr(at, end - at);
        // With the list "Yes No", the default "N" passes over "Yes" and gives "No", while "n"
        // matches neither. An empty default matches the first keyword, here "Yes".
        if (word.compare(0, want.size(), want) == 0 && word.size() >= want.size()) {
            answer = word;
            return 1;
        }
        at = end;
    }
    show_error("\nU_ERROR-P: No keyword match found!");
    return 0;
}

int prompt_kword_default(int bits, const char* keywords, const char* prompt, const char* def, std::string& answer,
                         const char* help_topic) {
    if (!start()) return 0;
    std::string shown = with_default(prompt, def ? def : "");
    int rc = ask_kword(bits, keywords, shown.c_str(), help_topic, answer);
    if (rc == RTNORM) return 1;
    if (rc == RTNONE) return kword_default_expand(keywords, def, answer);
    return 0;
}

int prompt_kword(int bits, const char* keywords, const char* prompt, std::string& answer, int* none_flag,
                 const char* help_topic) {
    if (!start()) return 0;
    int rc = ask_kword(bits, keywords, prompt, help_topic, answer);
    if (rc == RTNORM || rc == RTNONE) {
        // RETURN counts as success with an empty answer; the flag is 1 for it and 0 for a keyword.
        if (none_flag) *none_flag = rc == RTNONE;
        return 1;
    }
    return 0;
}

int prompt_string(int allow_blanks, const char* prompt, std::string& answer, int allow_empty,
                  const char* help_topic) {
    if (!start()) return 0;
    return ask_string(allow_blanks, prompt, help_topic, answer, allow_empty != 0, nullptr) == RTNORM;
}

int prompt_string_default(int allow_blanks, const char* prompt, std::string& answer, const char* def,
                          const char* help_topic) {
    if (!start()) return 0;
    std::string shown = with_default(prompt, def ? def : "");
    // A null default is passed as empty text, so RETURN gives an empty answer instead of a
    // repeated question.
    return ask_string(allow_blanks, shown.c_str(), help_topic, answer, true, def ? def : "") == RTNORM;
}

int prompt_dist_default(int bits, const char* keywords, const ads_point base_point, const char* prompt, double def,
                        int units, int precision, double* value, std::string* kw_answer, const char* help_topic) {
    // The rounded text is for show only. A default of 2.0625 displayed as 2.06 still comes back as
    // 2.0625 on RETURN, since def itself is handed on.
    std::string shown = with_default(prompt, dist_text(def, units, precision));
    return ask_default<double>(bits, keywords, help_topic, def, value, kw_answer,
                               [&](double* v) { return ads_getdist(base_point, shown.c_str(), v); });
}

int prompt_dist(int bits, const char* keywords, const ads_point base_point, const char* prompt, double* value,
                std::string* kw_answer, int* none_flag, const char* help_topic) {
    return ask_plain<double>(bits, keywords, help_topic, value, kw_answer, none_flag,
                             [&](double* v) { return ads_getdist(base_point, prompt, v); });
}

int prompt_int_default(int bits, const char* keywords, const char* prompt, int def, int* value,
                       std::string* kw_answer, const char* help_topic) {
    std::string shown = with_default(prompt, std::to_string(def));
    return ask_default<int>(bits, keywords, help_topic, def, value, kw_answer,
                            [&](int* v) { return ads_getint(shown.c_str(), v); });
}

int prompt_int(int bits, const char* keywords, const char* prompt, int* value, std::string* kw_answer,
               int* none_flag, const char* help_topic) {
    return ask_plain<int>(bits, keywords, help_topic, value, kw_answer, none_flag,
                          [&](int* v) { return ads_getint(prompt, v); });
}

namespace {

// ads_point is an array and cannot be assigned, but ask_plain copies its result with an
// assignment; the struct around it makes that possible.
struct point3 {
    ads_point p;
};

}  // namespace

int prompt_point(int bits, const char* keywords, const ads_point base_point, const char* prompt, ads_point point,
                 std::string* kw_answer, int* none_flag, const char* help_topic) {
    point3 got{};
    int picked = 0;
    int ok = ask_plain<point3>(bits, keywords, help_topic, &got, kw_answer, none_flag, [&](point3* v) {
        int rc = ads_getpoint(base_point, prompt, v->p);
        // ask_plain also gives 1 for RETURN and for a keyword, so its result cannot show that a
        // point was picked. The flag is set anew on each ask and so describes the last one.
        picked = rc == RTNORM;
        return rc;
    });
    // Only a picked point replaces the caller's, also when the caller asks no RETURN flag.
    if (ok && picked && point) ads_point_set(got.p, point);
    return ok;
}

int prompt_corner(int bits, const char* keywords, const ads_point base_point, const char* prompt, ads_point corner,
                  std::string* kw_answer, int* none_flag, const char* help_topic) {
    // The host draws the rectangle from the base point, so without one the prompt gives 0 before
    // anything is asked or cleared.
    if (!base_point) return 0;
    point3 got{};
    int picked = 0;
    int ok = ask_plain<point3>(bits, keywords, help_topic, &got, kw_answer, none_flag, [&](point3* v) {
        int rc = ads_getcorner(base_point, prompt, v->p);
        picked = rc == RTNORM;
        return rc;
    });
    if (ok && picked && corner) ads_point_set(got.p, corner);
    return ok;
}

int prompt_angle_default(int bits, const char* keywords, const ads_point base_point, const char* prompt, double def,
                         int units, int precision, double* value, std::string* kw_answer, const char* help_topic) {
    // The default and the answer are in radians; units and precision shape only the text in the
    // brackets.
    std::string shown = with_default(prompt, angle_text(def, units, precision));
    return ask_default<double>(bits, keywords, help_topic, def, value, kw_answer,
                               [&](double* v) { return ads_getangle(base_point, shown.c_str(), v); });
}

int prompt_angle(int bits, const char* keywords, const ads_point base_point, const char* prompt, double* value,
                 std::string* kw_answer, int* none_flag, const char* help_topic) {
    return ask_plain<double>(bits, keywords, help_topic, value, kw_answer, none_flag,
                             [&](double* v) { return ads_getangle(base_point, prompt, v); });
}

int prompt_dist_range(int bits, const char* keywords, const ads_point base_point, const char* prompt, double def,
                      double minimum, double maximum, int units, int precision, double* value,
                      std::string* kw_answer, const char* help_topic) {
    return ask_range(def, minimum, maximum, value, kw_answer, "distance", dist_text, units, precision,
                     [&](double cur, double* got) {
                         // cur, not def, goes to the prompt, so after a refused value the brackets
                         // show the bound that RETURN will now take.
                         return prompt_dist_default(bits, keywords, base_point, prompt, cur, units, precision, got,
                                                    kw_answer, help_topic);
                     });
}

int prompt_angle_range(int bits, const char* keywords, const ads_point base_point, const char* prompt, double def,
                       double minimum, double maximum, int units, int precision, double* value,
                       std::string* kw_answer, const char* help_topic) {
    return ask_range(def, minimum, maximum, value, kw_answer, "angle", angle_text, units, precision,
                     [&](double cur, double* got) {
                         // The bounds are compared as plain numbers in radians, with no wrapping
                         // round the full circle; the messages show them through angle_text.
                         return prompt_angle_default(bits, keywords, base_point, prompt, cur, units, precision, got,
                                                     kw_answer, help_topic);
                     });
}

int file_dialog(const char* title, const char* def, const char* extension, std::string& path_out, int new_file,
                int any_extension, int third_switch) {
    rb_ptr rb{safe_newrb(RTSTR)};
    // Each switch adds its own bit to the constant 2: new_file and any_extension together give 2 +
    // 1 + 4 = 7.
    int flags = 2 | (new_file ? 1 : 0) | (any_extension ? 4 : 0) | (third_switch ? 16 : 0);
    // The host can succeed with a result that is not a string, so type and pointer are tested
    // before use. On cancel or such a result path_out keeps its old text.
    if (ads_getfiled(title, def, extension, flags, rb.get()) != RTNORM || rb->restype != RTSTR || !rb->resval.rstring)
        return 0;
    path_out = rb->resval.rstring;
    return 1;
}

int find_acad_file(const char* name, std::string& path_out, int alert) {
    if (host_findfile(name, path_out)) return 1;
    if (alert) {
        std::string text = "Could not find the file \"";
        // A null name is shown as empty quotes, since appending a null pointer to a string is not
        // allowed.
        text += name ? name : "";
        text += "\" in the directories\nspecified by the \"ACAD\" environment variable.";
        show_alert(text.c_str());
    }
    return 0;
}

int pause_msg(const char* text) {
    std::string line = settings().spy ? "\nSPY PAUSE:  " : "\nPAUSE:  ";
    line += text ? text : "";
    // The dialog case must come first: prompt_string refuses to ask while a dialog is active, and
    // the text would go by without a stop.
    if (dialog_active(0)) {
        show_alert(line.c_str());
        return 1;
    }
    ads_printf("%s", line.c_str());
    std::string discard;
    // The line is already printed, so the prompt itself is empty. Empty input is allowed, which
    // lets a bare RETURN end the pause; typed text is dropped, and a cancel gives 0.
    return prompt_string(0, "", discard, 1, nullptr);
}

int rb_print(const resbuf* chain) {
    if (dialog_active(1)) return 0;
    int count = 0;
    for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
        ads_printf("\n%s", rb_to_text(rb, 0).c_str());
        // A cancel at the pager ends the listing early, but the result is still 1. A null chain
        // prints just the closing line break.
        if (!more_pager(&count)) break;
    }
    ads_printf("%s", "\n");
    return 1;
}

int more_pager(int* count) {
    if (dialog_active(1)) return 0;
    if (settings().tssize == 0) return 1;
    int local = 0;
    int& n = count ? *count : local;
    if (++n < settings().tssize) return 1;
    ads_printf("%s", " -- more --");
    for (;;) {
        int type = 0;
        resbuf rb{};
        if (ads_grread(8, &type, &rb) != RTNORM) return 0;
        // Only a key press, type 2, ends the wait; pointer events are read and ignored.
        if (type == 2) break;
    }
    // Eleven is the length of " -- more --". Stepping back, writing blanks and stepping back again
    // wipes it and leaves the cursor where it began, so a change to that text needs the same
    // change here.
    const std::string back(11, '\b'), blank(11, ' ');
    ads_printf("%s", (back + blank + back).c_str());
    // The next page is counted from zero; after a cancel the count is left as it stands.
    n = 0;
    return 1;
}
