/*
 * Carries out the application's output calls and its raw input events. Printed text, alerts and
 * help go to the transcript, while the screen mode, boxes, help calls and menu commands are
 * recorded in the session's ScreenState. ads_grread and ads_usrbrk work the other way: they take
 * lines from the same input source as the prompts and turn them into key, point or break events. A
 * line that ads_grread reads is used up, whether it makes an event or is skipped.
 */
#include "host/session/in_output.h"

#include "ads.h"
#include "host/session/host_session.h"
#include "host/session/in_help.h"
#include "host/session/in_parse.h"
#include "host/session/in_prompt.h"
#include "host/session/in_source.h"
#include "host/session/link_hooks.h"
#include "host/session/tr_transcript.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace planx::host {

ScreenState& screen() { return session().part<ScreenState>(); }

void reset_screen() { screen() = ScreenState{}; }

}  // namespace planx::host

using namespace planx::host;

namespace {

std::string vformat(const char* format, va_list args) {
    // The measuring pass uses up its argument list, so it runs on a copy and leaves args for the
    // real one.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Covers a format error as well as an empty text.
    if (n <= 0) return {};
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

// Reads the point as a prompt would, with "@" counted from LASTPOINT, but does not store it there.
bool parse_event_point(const std::string& text, ads_point out) {
    input::PointContext ctx;
    var_point("LASTPOINT", ctx.last);
    ctx.elevation = var_real("ELEVATION", 0);
    ctx.angbase = var_real("ANGBASE", 0);
    ctx.angdir = var_int("ANGDIR", 0);
    ctx.distof = session_hooks().distof;
    ctx.angtof = session_hooks().angtof;
    return input::parse_point(text, ctx, out);
}

}  // namespace

extern "C" {

int ads_printf(const char* format, ...) {
    if (!format) return RTERROR;
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    transcript().print(text);
    return RTNORM;
}

int ads_prompt(const char* str) {
    if (!str) return RTERROR;
    transcript().print(str);
    return RTNORM;
}

int ads_alert(const char* str) {
    if (!str) return RTERROR;
    transcript().alert(str);
    return RTNORM;
}

int ads_textpage(void) {
    screen().mode = ScreenState::Text;
    ++screen().text_pages;
    return RTNORM;
}

int ads_textscr(void) {
    screen().mode = ScreenState::Text;
    return RTNORM;
}

int ads_graphscr(void) {
    screen().mode = ScreenState::Graphics;
    return RTNORM;
}

int ads_grtext(int box, const char* text, int hl) {
    (void)hl;
    // Box -3 clears all boxes and needs no text, so it is tested before the null check.
    if (box == -3) {
        screen().boxes.clear();
        return RTNORM;
    }
    if (!text || box < -2) return RTERROR;
    screen().boxes[box] = text;
    return RTNORM;
}

int ads_help(const char* szFilename, const char* szTopic, int iCmd) {
    std::string file = szFilename ? szFilename : "";
    // Recorded and traced before the file is checked, so calls that fail show up too.
    screen().help_calls.push_back({file, szTopic ? szTopic : "", iCmd});
    transcript().trace("help " + file + " " + (szTopic ? szTopic : ""));
    // The viewer cannot open a file that is not there.
    auto& exists = session_hooks().file_exists;
    if (file.empty() || (exists && !exists(file))) return RTERROR;
    // The console has no help window: the topic's text is printed where the user reads.
    const std::string shown = help_shown(file, iCmd == 3 || !szTopic ? "" : szTopic);
    // An unreadable file gives an empty text: nothing is printed, yet the call still succeeds.
    if (!shown.empty()) transcript().print(shown);
    return RTNORM;
}

int ads_menucmd(const char* str) {
    if (!str) return RTERROR;
    screen().menu_commands.push_back(str);
    transcript().trace(std::string("menucmd ") + str);
    return RTNORM;
}

int ads_grread(int track, int* type, struct resbuf* result) {
    if (!type || !result) return RTERROR;
    for (;;) {
        auto raw = input::source().next();
        if (!raw) return RTCAN;
        std::string t = input::trim(*raw);
        if (!t.empty() && t[0] == ';') continue;
        if (t == "^C" || t == "^c" || t == "#break") return RTCAN;
        auto key = [&](int code) {
            *type = 2;
            result->restype = RTSHORT;
            result->resval.rint = static_cast<short>(code);
            return RTNORM;
        };
        auto point = [&](int kind, const std::string& text) {
            ads_point pt;
            // type and result are written only once the text has read as a point, so a failed try
            // leaves them as they were.
            if (!parse_event_point(text, pt)) return false;
            *type = kind;
            result->restype = RT3DPOINT;
            std::memcpy(result->resval.rpoint, pt, sizeof pt);
            return true;
        };
        if (t.rfind("#key", 0) == 0) {
            std::string arg = input::trim(t.substr(4));
            long code;
            if (arg.empty()) return key(13);
            // One character is the key itself, a longer number its code: "#key 7" gives 55, the
            // code of '7', while "#key 32" gives 32.
            if (arg.size() > 1 && input::parse_int(arg, &code) && code >= 0 && code < 65536)
                return key(static_cast<int>(code));
            return key(static_cast<unsigned char>(arg[0]));
        }
        if (t.rfind("#pick", 0) == 0) {
            if (point(3, t.substr(5))) return RTNORM;
            continue;
        }
        if (t.rfind("#drag", 0) == 0) {
            // Cursor motion is reported only to a caller that tracks it.
            if ((track & 1) && point(5, t.substr(5))) return RTNORM;
            continue;
        }
        if (t.empty()) return key(13);
        // "5,5" is a pick; "line" is no point and gives 108, the code of its first letter.
        if (point(3, t)) return RTNORM;
        return key(static_cast<unsigned char>(t[0]));
    }
}

int ads_usrbrk(void) {
    if (input::take_interrupt()) return 1;
    // On a terminal only Ctrl-C breaks: looking ahead would wait for the user's next line.
    if (input::interactive()) return 0;
    // Only peeks: a line other than #break stays in the source for the next read.
    auto next = input::source().peek();
    if (next && input::trim(*next) == "#break") {
        input::source().next();
        return 1;
    }
    return 0;
}

}  // extern "C"
