/*
 * Runs the program on script lines fed through a stream buffer that hands them over one by one.
 * When the reader asks for more and a checkpoint line is next, the running dialog is copied into
 * the caller's map before any further input is given, so each copy shows the effect of exactly the
 * lines before it.
 */
#include "support/script_run.h"

#include "host/dcl/dcl_engine.h"
#include "host/dcl/dcl_hooks.h"
#include "host/session/in_source.h"
#include "host/session/link_session.h"
#include "program/planx_main.h"
#include "support/session.h"

#include <deque>
#include <functional>
#include <istream>
#include <streambuf>

namespace planx::test {

namespace {

// The script's lines as a stream, read one line at a time, so that a checkpoint line is met
// exactly when everything before it has been taken.
class checkpoint_lines : public std::streambuf {
public:
    checkpoint_lines(const std::vector<std::string>& lines, std::function<void(const std::string&)> check)
        : lines_(lines.begin(), lines.end()), check_(std::move(check)) {}

protected:
    // Called only when the current line is used up. With "A", "@x", "B" the first call gives
    // "A\n"; the second runs the check for "x" and then gives "B\n". The loop takes several
    // checkpoints in a row, and those after the last input line run before the end of input is
    // reported.
    int_type underflow() override {
        while (!lines_.empty() && !lines_.front().empty() && lines_.front()[0] == '@') {
            check_(lines_.front().substr(1));
            lines_.pop_front();
        }
        if (lines_.empty()) return traits_type::eof();
        // The read pointers point into this string, so it must be a member that outlives the call.
        // The added newline also means an empty line still has a first character to return.
        current_ = lines_.front() + "\n";
        lines_.pop_front();
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(current_[0]);
    }

private:
    std::deque<std::string> lines_;
    std::function<void(const std::string&)> check_;
    std::string current_;
};

dialog_state state_of(const host::dcl::Dialog& d) {
    dialog_state s;
    s.name = d.name;
    for (const auto& t : d.tiles) {
        // Tiles are filed by key, so one without a key has no place in the maps.
        if (t->key.empty()) continue;
        s.value[t->key] = host::dcl::dcl_tile_value(d, *t);
        s.enabled[t->key] = host::dcl::dcl_tile_enabled(d, *t);
        s.list[t->key] = t->list;
        for (const auto& op : t->image)
            if (op.kind == host::dcl::ImageOp::Slide && !op.drawn.empty()) s.slides[t->key].push_back(op.slide);
    }
    return s;
}

}  // namespace

std::string run_with_checkpoints(const std::string& program, const std::vector<std::string>& lines,
                                 std::map<std::string, dialog_state>& seen) {
    clear_transcript();
    checkpoint_lines buffer(lines, [&seen](const std::string& label) {
        const host::dcl::Dialog* d = host::dcl::dcl_running_dialog();
        // With no dialog running the label gets an empty state, and a label used twice keeps the
        // later one.
        seen[label] = d ? state_of(*d) : dialog_state{};
    });
    std::istream in(&buffer);
    host::input::source().set_stream(&in);
    host::run_application(planx_main, {program});
    // The stream and its buffer are local, so the input source is given other input before they go
    // out of scope.
    host::input::source().set_lines({});
    return transcript_text();
}

}  // namespace planx::test
