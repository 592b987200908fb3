// Running the application inside the host: its entry is called in this process; its ads_link
// loop is served from the script or the command line until the session ends, and then it is
// unwound back here (as it is by ads_exit), so that the caller can look at the outcome.
#pragma once

#include "ads.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace planx::host {

using AppEntry = std::function<int(int argc, char** argv)>;

enum class RunEnd {
    EndOfInput,  // the input ran out (the application was sent RQEND)
    End,         // END
    Quit,        // QUIT
    Exit,        // the application called ads_exit
    Returned,    // the application's entry returned
};

struct RunResult {
    RunEnd how = RunEnd::Returned;
    int status = 0;             // the ads_exit status, or what the entry returned
    bool unloaded = false;      // UNLOAD took the application out during the run
    std::string save_error;     // why the drawing could not be written at the end (see set_output_path)
};

// One request as the program answered it.
struct RequestRecord {
    int request = 0;
    int answer = 0;
};

// Runs the application with the arguments (argv[0] is the program's own path) over the current
// input, drawing and hooks. The end of the session and ads_exit come back here as results; an
// exception of the application's own passes through (the session is over then too).
RunResult run_application(const AppEntry& entry, const std::vector<std::string>& argv);

// The file name SAVE and END write to; SAVEAS and OPEN change it. DWGNAME and DWGPREFIX follow it.
void set_drawing_path(const std::string& path);
const std::string& drawing_path();

// Where the run's drawing goes (the console's output): at the end of the input and at END it is
// saved there as SAVEAS saves, so the drawing keeps its own name until then; a SAVE before the
// drawing has been saved, opened or made anew goes there too. Empty: saves go to the drawing's file.
void set_output_path(const std::string& path);

// The requests sent so far with the answers given.
const std::vector<RequestRecord>& request_log();

// Runs one command-line entry as typed at "Command: " (an application command, a LISP
// expression, a session command or a host command).
void run_command_line(const std::string& line);

// An application command (C:NAME) or a LISP C:NAME function typed as 'NAME at a prompt of a
// waiting host command: run there and then, nested in whatever runs; false when NAME is neither.
bool run_transparent_application(const std::string& name);

// Whether a word typed at a prompt names a command of the session, of the application or of a
// script's LISP (C:NAME), rather than an answer. Host commands are the interpreter's to know.
bool names_command(const std::string& word);

// Test hook: from now on ads_link answers the status (negative: a broken link); 0 ends it.
void break_link(int status);

// Other applications that tests load: each function takes the arguments after the name and
// answers a status and a result chain (allocated with ads_newrb; the caller of ads_invoke
// releases it).
using StandInFunction = std::function<int(const resbuf* args, resbuf** result)>;
void load_stand_in(const std::string& app_path,
                   std::vector<std::pair<std::string, StandInFunction>> functions);

// How many entries were read at "Command: " so far: what runs between two of them is one command.
int command_entries();

// The path ads_init recorded for the program.
const std::string& program_path();

}  // namespace planx::host
