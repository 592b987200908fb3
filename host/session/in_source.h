// Where the session's input comes from: the lines of a script, or a stream read line by line
// (standard input). Once the input has run out it stays out.
#pragma once

#include <deque>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace planx::host::input {

class Source {
public:
    void set_lines(std::vector<std::string> lines);
    void set_text(const std::string& text);  // split at line feeds
    // Lines of the stream pass through `decode` (the typed text into the drawing's code page).
    void set_stream(std::istream* in, std::function<std::string(const std::string&)> decode = {});
    // Adds lines after those still waiting (tests feed answers as they go).
    void append(const std::vector<std::string>& lines);
    // Puts lines in front of those waiting: they are read next, in order.
    void push_front(const std::vector<std::string>& lines);

    // The next line (without its line end), or none when the input has run out.
    std::optional<std::string> next();
    std::optional<std::string> peek();
    bool exhausted();
    // Lines read so far (for messages: "line N of the script").
    int line_number() const { return line_no_; }
    // Called after each line is taken (the host notes what the drawing holds at that moment).
    void set_on_take(std::function<void()> f) { on_take_ = std::move(f); }

private:
    bool fill();

    std::deque<std::string> lines_;
    std::istream* in_ = nullptr;
    std::function<std::string(const std::string&)> decode_;
    int line_no_ = 0;
    std::function<void()> on_take_;
};

Source& source();

// Ctrl-C: the console's signal handler calls this, and does nothing else. The next line read
// from the stream, or the read waiting for one, then answers "^C", which cancels the prompt,
// command or dialog that waits for it; the session goes on.
void interrupt() noexcept;
// Takes a Ctrl-C not yet answered (ads_usrbrk asks so on a terminal).
bool take_interrupt() noexcept;

}  // namespace planx::host::input
