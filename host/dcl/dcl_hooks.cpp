/*
 * Keeps the replaceable functions of the dialog engine in one record held by the session, and
 * gives the engine calls that work whether or not a function has been set. The setters overwrite
 * one field each; the calls test the field first and otherwise do nothing, report no input or hand
 * the name back unchanged. Failure lines take a second path: they are also stored in a bounded
 * list that can be read and cleared.
 */
#include "host/dcl/dcl_hooks.h"

#include "host/files/fil_data.h"
#include "host/session/host_session.h"

#include <deque>

namespace planx::host::dcl {

namespace {

struct Hooks {
    std::function<void(bool)> active;
    std::function<std::optional<std::string>()> input;
    std::function<void(const std::string&)> log;
    std::function<void(const std::string&)> trace;
    std::function<std::string(const std::string&)> path;
    std::string base = files::data_file("base.dcl");
    std::deque<std::string> kept;
};

Hooks& hooks() { return session().part<Hooks>(); }

constexpr size_t kKeptLines = 200;

}  // namespace

void dcl_set_active_hook(std::function<void(bool)> f) { hooks().active = std::move(f); }
void dcl_set_input_hook(std::function<std::optional<std::string>()> f) { hooks().input = std::move(f); }
void dcl_set_log_hook(std::function<void(const std::string&)> f) { hooks().log = std::move(f); }
void dcl_set_trace_hook(std::function<void(const std::string&)> f) { hooks().trace = std::move(f); }
void dcl_set_path_hook(std::function<std::string(const std::string&)> f) { hooks().path = std::move(f); }
void dcl_set_base_file(const std::string& path) { hooks().base = path; }

void dcl_notify_active(bool running) {
    if (hooks().active) hooks().active(running);
}

std::optional<std::string> dcl_next_line() {
    // A missing hook answers the same as input that has run out.
    if (!hooks().input) return std::nullopt;
    return hooks().input();
}

void dcl_log(const std::string& line) {
    auto& h = hooks();
    // The line is stored before the hook runs, so it is kept even without a hook, and a hook that
    // reads the kept lines already finds it there.
    h.kept.push_back(line);
    // One line enters per call, so dropping one is enough to hold the limit: the 201st line pushes
    // out the first.
    if (h.kept.size() > kKeptLines) h.kept.pop_front();
    if (h.log) h.log(line);
}

void dcl_say(const std::string& line) {
    if (hooks().log) hooks().log(line);
}

void dcl_trace(const std::string& line) {
    if (hooks().trace) hooks().trace(line);
}

std::string dcl_resolve_path(const std::string& name) { return hooks().path ? hooks().path(name) : name; }

const std::string& dcl_base_file() { return hooks().base; }

// Returns a copy, which stays valid when the log is cleared or grows afterwards.
std::vector<std::string> dcl_log_lines() { return {hooks().kept.begin(), hooks().kept.end()}; }
void dcl_clear_log() { hooks().kept.clear(); }

}  // namespace planx::host::dcl
