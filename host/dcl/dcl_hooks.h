// What the dialog engine needs from the rest of the host, as replaceable functions. The session wires
// them; until it does, the defaults keep the engine usable on its own (tests, the fuzzer).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace planx::host::dcl {

// Called with true when the first dialog starts running and false when the last one ends, so that the
// session can set and clear bit 8 of cmdactive. Default: nothing.
void dcl_set_active_hook(std::function<void(bool running)> f);

// The next input line while a dialog runs (a script line or a console line); nothing when the input has
// run out, which cancels the dialog. Default: no input.
void dcl_set_input_hook(std::function<std::optional<std::string>()> f);

// Failures of dialog calls and of script actions, one line each, for the transcript. The engine also
// keeps the recent lines itself (dcl_log_lines). Default: kept only.
void dcl_set_log_hook(std::function<void(const std::string& line)> f);

// Trace of dialogs opened, actions taken and dialogs closed; the session shows it on request.
// Default: nothing.
void dcl_set_trace_hook(std::function<void(const std::string& line)> f);

// Turns a file name the program gives (a dialog file, an included file, a slide or slide library) into
// the path to open. Default: the name unchanged.
void dcl_set_path_hook(std::function<std::string(const std::string& name)> f);

// The host's base definitions; default host/data/base.dcl of the source tree.
void dcl_set_base_file(const std::string& path);

// Used inside the engine.
void dcl_notify_active(bool running);
std::optional<std::string> dcl_next_line();
void dcl_log(const std::string& line);
// A notice shown where the log is shown, not kept among the errors.
void dcl_say(const std::string& line);
void dcl_trace(const std::string& line);
std::string dcl_resolve_path(const std::string& name);
const std::string& dcl_base_file();

// The failure lines logged since the last clear (at most the last 200).
std::vector<std::string> dcl_log_lines();
void dcl_clear_log();

}  // namespace planx::host::dcl
