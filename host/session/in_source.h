// Where the session's input comes from: the lines of a script, or a stream read line by line
// (standard input). Once the input has run out it stays out.
#pragma once

#include <deque>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace planx::host::input {

class Source {
public:
    void set_lines(std::vector<std::string> lines);
    void set_text(const std::string& text);  // split at line feeds
    void set_stream(std::istream* in);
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

private:
    bool fill();

    std::deque<std::string> lines_;
    std::istream* in_ = nullptr;
    int line_no_ = 0;
};

Source& source();

}  // namespace planx::host::input
