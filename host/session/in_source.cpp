/*
 * Hands out input one line at a time from a queue, which a stream, when set, refills only once it
 * is empty. Reading, peeking and the end test all go through fill(), so they share one idea of
 * what comes next. A Ctrl-C reaches the reader as an ordinary "^C" line by way of an atomic flag.
 */
#include "host/session/in_source.h"

#include "host/session/host_session.h"
#include "host/session/tr_transcript.h"

#include <atomic>
#include <cstdio>
#include <iostream>

namespace planx::host::input {

namespace {
// Set from a signal handler: a lock-free flag of the process, not a part of the session (a part
// is made on first use, which a handler cannot do).
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
}  // namespace

void interrupt() noexcept { g_interrupted.store(true); }
// Reads and clears in one step, so a Ctrl-C arriving between the two cannot be lost.
bool take_interrupt() noexcept { return g_interrupted.exchange(false); }

Source& source() { return session().part<Source>(); }

namespace {
std::string strip_line_end(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    return s;
}
}  // namespace

void Source::set_lines(std::vector<std::string> lines) {
    lines_.clear();
    for (auto& l : lines) lines_.push_back(strip_line_end(std::move(l)));
    // Without this, a stream set earlier would be read on after the last line.
    in_ = nullptr;
    line_no_ = 0;
}

void Source::set_text(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\n\nb\n" gives "a", "" and "b": a final line feed adds no empty line.
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    set_lines(std::move(lines));
}

void Source::set_stream(std::istream* in, std::function<std::string(const std::string&)> decode) {
    lines_.clear();
    in_ = in;
    decode_ = std::move(decode);
    line_no_ = 0;
}

void Source::append(const std::vector<std::string>& lines) {
    for (const auto& l : lines) lines_.push_back(strip_line_end(l));
}

void Source::push_front(const std::vector<std::string>& lines) {
    // Goes backwards to keep the order: "a", "b" before a waiting "c" are read a, b, c.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) lines_.push_front(strip_line_end(*it));
}

// May block on the stream; queued lines are served before a pending Ctrl-C is looked at.
bool Source::fill() {
    if (!lines_.empty()) return true;
    if (!in_) return false;
    std::string line;
    for (;;) {
        if (take_interrupt()) {
            // The terminal's line is left open after the ^C it shows.
            transcript().print("*Cancel*\n");
            lines_.push_back("^C");
            return true;
        }
        if (std::getline(*in_, line)) break;
        // Only looks at the flag, leaving it set for take_interrupt() at the top of the loop to
        // turn into "^C".
        if (!g_interrupted.load()) {
            in_ = nullptr;
            return false;
        }
        // A read cut short by Ctrl-C: the stream goes on.
        in_->clear();
        if (in_ == &std::cin) std::clearerr(stdin);
    }
    line = strip_line_end(std::move(line));
    lines_.push_back(decode_ ? decode_(line) : std::move(line));
    return true;
}

std::optional<std::string> Source::next() {
    if (!fill()) return std::nullopt;
    std::string l = std::move(lines_.front());
    lines_.pop_front();
    ++line_no_;
    if (on_take_) on_take_();
    return l;
}

std::optional<std::string> Source::peek() {
    if (!fill()) return std::nullopt;
    return lines_.front();
}

bool Source::exhausted() { return !fill(); }

}  // namespace planx::host::input
