// What the session needs from the other host modules, as replaceable functions. The defaults are
// the host's own modules; tests replace single hooks.
#pragma once

#include "ads.h"
#include "host/db/db_drawing.h"

#include <functional>
#include <memory>
#include <string>

namespace planx::host {

// The value of a LISP expression: status RTNORM with `value` (owned by the receiver, released
// with ads_relrb; null for nil), or RTERROR with the one line to show in `error`.
struct LispEval {
    int status = RTNORM;
    resbuf* value = nullptr;
    bool printable = true;  // false when the value is "nothing" (a void return)
    std::string shown;      // the value as the command line prints it (when empty: from `value`)
    std::string error;
};

struct SessionHooks {
    // Text to number conversions, as ads_distof/ads_angtof (unit -1: the current units).
    std::function<int(const char* text, int unit, ads_real* value)> distof;
    std::function<int(const char* text, int unit, ads_real* value)> angtof;
    // System variables, as ads_getvar/ads_setvar. The defaults keep a small local table.
    std::function<int(const char* name, resbuf* value)> getvar;
    std::function<int(const char* name, const resbuf* value)> setvar;
    // Evaluates one LISP expression typed at a prompt or at the command line.
    std::function<LispEval(const std::string& text)> eval_lisp;
    // Prints a LISP value as the command line shows it.
    std::function<std::string(const resbuf* value)> print_lisp;
    // Runs a host command typed at the command line (the whole line); false when unknown.
    std::function<bool(const std::string& line)> host_command;
    // Reads a drawing; null with a one-line reason in `error` when it cannot.
    std::function<std::unique_ptr<db::Drawing>(const std::string& path, std::string& error)> open_drawing;
    // Whether the default open_drawing recovers what a damaged file holds (each fault a warning
    // on the command line) instead of refusing it. The console reads so; tests read strictly.
    bool recover_drawings = false;
    // Writes the drawing; false with a one-line reason in `error`.
    // (The writer completes what a valid file needs, such as the tables' standard entries, first.)
    std::function<bool(db::Drawing& drawing, const std::string& path, std::string& error)> save_drawing;
    // Whether a file exists (through the path layer).
    std::function<bool(const std::string& path)> file_exists;
};

// The hooks in force; assign members to replace them. The session's reset puts the defaults back.
SessionHooks& session_hooks();

// Convenience readers over the getvar hook.
bool var_point(const char* name, ads_point out);
double var_real(const char* name, double fallback);
int var_int(const char* name, int fallback);
void set_var_point(const char* name, const ads_point pt);
void set_var_string(const char* name, const std::string& value);
void set_var_int(const char* name, int value);
std::string var_string(const char* name);

}  // namespace planx::host
