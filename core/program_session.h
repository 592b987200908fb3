// The program's state while it is loaded, as one session with one reset. Each module keeps its own
// part of it (the globals of its state module) and gives the session how that part goes back to a
// fresh start; the reset puts every part back, releasing what they hold, as a new process has them.
// The core's own parts are there from the start; the layers and tools above add theirs when they
// register.
#pragma once

#include "core/registry.h"

#include <string>

class program_session {
public:
    using part_reset = void (*)();

    program_session();
    program_session(const program_session&) = delete;
    program_session& operator=(const program_session&) = delete;

    // Refused: a name another part has (the same part given again changes nothing).
    reg_status add_part(const std::string& name, part_reset reset);
    // Every part back to its start, in the order the parts were added.
    void reset();

private:
    registry<std::string, part_reset> parts_;
};

// The one program session of the process.
program_session& planx_session();

// A part of the program session, for a register function's list.
inline reg_status program_session_part(const std::string& name, program_session::part_reset reset) {
    return planx_session().add_part(name, reset);
}
