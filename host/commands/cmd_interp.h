// The host's command interpreter: ads_command and ads_cmd, commands typed at the script's
// command prompt and the LISP `command` function all run the emulated host commands here.
//
// A call's answers go to the running command; when it ends, the next answer names the next
// command. A command that still wants answers stays active (cmdactive bit 1) until a later call
// gives them; a pause ("\\") reads that one answer from the script; an empty call cancels.
// Unknown commands and answers a prompt cannot take fail the call (RTERROR) with a line in the
// transcript. Every command run is kept in a journal.
#pragma once

#include "ads.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace planx::lisp {
class Evaluator;
}

namespace planx::host::cmd {

struct JournalEntry {
    enum class End { Active, Done, Cancelled, Failed };
    std::string name;                  // the command's own name ("LINE"), upper case
    std::string sent;                  // as it was named ("_.LINE", "'_.LAYER")
    std::vector<std::string> answers;  // every answer it took, as text (pauses: the line read)
    End end = End::Active;
};

// The commands run so far in this session, oldest first.
const std::vector<JournalEntry>& cmd_journal();
void cmd_journal_clear();

// ads_cmd: the answers of one call. RTNORM (also while the command waits for more), RTERROR
// for an unknown command or a refused answer (the command is then cancelled), RTCAN when a
// pause was cancelled from the script.
int cmd_feed(const resbuf* answers);
// Whether a host command waits for answers; cmdactive's bit 1.
bool cmd_active();
int cmd_active_bits();
// Cancels every running command (what an empty call does).
void cmd_cancel();
// A command typed at the command line (the whole line, words after the name answer its first
// prompts); its further answers come from the script. False when the name is no host command.
bool cmd_run_line(const std::string& line);
// Whether the name (prefixes allowed) is a host command.
bool cmd_known(const std::string& name);
// Whether a word given as an answer names a command: of the host, the session, the application
// or a script's LISP.
bool cmd_names_command(const std::string& word);

// Defines the LISP function `command` on an evaluator (arguments as ads_command takes them;
// the symbol PAUSE is defined as "\\").
void cmd_install_lisp(lisp::Evaluator& ev);
// Test hook: sees every ads_command/ads_cmd call first; an answer it gives is the call's result
// and the interpreter does not run (tests of callers that only check what they send).
void cmd_set_stand_in(std::function<std::optional<int>(const resbuf* answers)> f);

// A file along the host's search path ("" when none); a .DWG name denotes the .DXF beside it.
std::string cmd_find_file(const std::string& name);

}  // namespace planx::host::cmd
