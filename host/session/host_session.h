// The host's state in one object with one reset, as an embeddable interpreter keeps one state:
// the drawing the session works on, errno, and a part for each host module that keeps state
// between calls (input, prompts, transcript, variables, link, LISP, selection sets, dialogs, the
// command interpreter). A module owns the type of its part; the part is made on first use and
// dropped by the reset, so no module keeps state of its own.
#pragma once

#include "host/db/db_drawing.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace planx::lisp {
class Evaluator;
}

namespace planx::host {

// How the session reaches the host modules above it: set when the host is put together
// (host/host_setup.h); the reset keeps them.
struct ModuleLinks {
    // Runs a host command typed at the command line (the whole line); false when there is none.
    std::function<bool(const std::string& line)> run_host_command;
    // Starts a host command called as a function (ads_invoke "C:NAME"), as ads_command starts it:
    // it waits for its answers. False when there is no such command.
    std::function<bool(const std::string& name)> start_host_command;
    // Adds the functions of the modules above (entity calls, `command`) to the command line's LISP.
    std::function<void(lisp::Evaluator& ev)> extend_lisp;
    // Called when a line typed at the command line has run: what the modules keep over the
    // drawing is brought up to date there, as a display is redrawn after a command.
    std::function<void()> command_ended;
};

class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The drawing the session works on; a new empty drawing until one is opened. The program's
    // text follows its code page ($DWGCODEPAGE).
    db::Drawing& drawing() { return *drawing_; }
    void set_drawing(std::unique_ptr<db::Drawing> d);

    // The system variable errno: every failing host call sets it to the host's number.
    int error() const { return error_; }
    void set_error(int code) { error_ = code; }

    // The part of type T, made (default-constructed) on first use.
    template <class T>
    T& part();

    // Everything back to the start: every part dropped, errno 0, a new empty drawing (and its
    // code page), no Ctrl-C pending, the allocation test hook off. The module links stay.
    void reset();

    ModuleLinks& links() { return links_; }

    // For the end of the process: the drawing the session holds then is not freed with it, record
    // by record, but left to the system, which takes the process's memory back whole. It stays
    // reachable, so that a leak check finds nothing. A reset frees the drawing as before.
    void leave_drawing_at_exit() { leave_drawing_ = true; }

private:
    struct PartBase {
        virtual ~PartBase() = default;
    };
    template <class T>
    struct Part final : PartBase {
        T value;
    };
    static std::size_t next_slot();
    void reset_parts();

    std::unique_ptr<db::Drawing> drawing_;
    int error_ = 0;
    bool leave_drawing_ = false;
    ModuleLinks links_;
    std::vector<std::unique_ptr<PartBase>> parts_;  // by slot; a slot per part type
};

// The one session of the process.
Session& session();

template <class T>
T& Session::part() {
    static const std::size_t slot = next_slot();
    if (slot >= parts_.size() || !parts_[slot]) {
        // Made before it is stored: its constructor may reach other parts.
        auto made = std::make_unique<Part<T>>();
        if (slot >= parts_.size()) parts_.resize(slot + 1);
        if (!parts_[slot]) parts_[slot] = std::move(made);
    }
    return static_cast<Part<T>&>(*parts_[slot]).value;
}

}  // namespace planx::host
