// The link's internal state, shared by its driver, command line and invoke files.
#pragma once

#include "host/session/link_session.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace planx::host::link {

// Thrown to take control back from the application (session over, ads_exit). Not a
// std::exception, so that the application's own handlers leave it alone.
struct Unwind {
    RunEnd how;
    int status;
    bool unload = false;  // UNLOAD: the application leaves, the session goes on
};

struct Request {
    int code = 0;
    std::function<void(int answer)> on_answer;  // runs when the program answers; may throw Unwind
};

struct State {
    bool running = false;        // inside run_application
    bool app_present = false;    // the application is loaded and serving requests
    bool initialized = false;    // ads_init was called
    std::string program_path;
    std::deque<Request> queue;   // requests still to hand out
    std::optional<Request> pending;  // handed out, waiting for its answer
    int broken_status = 0;
    bool input_ended = false;
    std::string drawing_path;
    std::string output_path;      // see set_output_path
    bool output_pending = false;  // SAVE goes to output_path: the first drawing, not yet saved
    std::string save_error;       // the last write's failure; empty after a write that worked
    std::vector<RequestRecord> log;
    int command_entries = 0;  // lines read at "Command: "
};

State& state();

// Sends a request: queued for the application when it is there; otherwise its answer step runs
// at once as if the application had said RSRSLT.
void send(int code, std::function<void(int)> on_answer);

// Reads and runs one entry at the command prompt; at the end of input sends the end request.
void command_step();

// A variable the session keeps current (DWGNAME, CMDNAMES, SAVENAME ...): its own bookkeeping,
// no change of the user's for U to take back.
void set_session_var(const char* name, const std::string& value);

}  // namespace planx::host::link
