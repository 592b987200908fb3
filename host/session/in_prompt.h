// Answers read at the host's prompts. The ads_get* calls are built on these; host code that asks
// its own questions (entity picks, host commands) uses them too.
#pragma once

#include "host/session/in_keywords.h"

#include "ads.h"

#include <string>

namespace planx::host::input {

struct Line {
    enum Kind { Text, Cancel, End } kind = End;
    std::string text;
};

// Shows the prompt and reads one answer: comment lines (";") are skipped, "^C" and the scripted
// break "#break" cancel, and once the input has run out every read ends (shown as "*Cancel*").
Line read_answer(const std::string& prompt);

// The answer to an entity pick: a point, or an entity name from a LISP answer such as
// (handent "2A"). RETURN answers RTNONE and sets errno 52 (null response), as the host does;
// anything else is refused and asked again.
struct Pick {
    int rc = RTCAN;
    ads_point pt = {0, 0, 0};
    bool named = false;
    ads_name name = {0, 0};
};
Pick read_pick(const std::string& prompt);

// The keyword (global name) of the last RTKWORD answer, or the text typed under bit 128.
const std::string& last_keyword();
// Other RTKWORD answers that ads_getinput reads (the name of a block just defined) set it here.
void set_last_keyword(const std::string& text);

// Whether the session reads from a terminal: prompts come first, answers are not echoed.
void set_interactive(bool on);
bool interactive();

// Takes (and clears) the ads_initget waiting for the next prompt, for prompts that other host
// modules ask themselves (entity picks, drags).
struct PendingInitget {
    int bits = 0;
    std::vector<Keyword> keywords;
};
PendingInitget take_pending_initget();

}  // namespace planx::host::input

namespace planx::host {
// What ads_getinput answers after RTKWORD.
inline const std::string& input_last_keyword() { return input::last_keyword(); }
}  // namespace planx::host
