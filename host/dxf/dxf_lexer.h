// The tag scanner: a DXF text is pairs of lines, a group code and its value.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace planx::dxf {

// A fault in a file being read; caught at the reader's entry and turned into a DxfError.
struct ParseError : std::runtime_error {
    ParseError(std::size_t l, const std::string& m) : std::runtime_error(m), line(l) {}
    std::size_t line;
};

[[noreturn]] void fail(std::size_t line, const std::string& message);

struct Tag {
    int code = 0;
    std::string_view value;  // the value line without its line end (a 0 group's without trailing
                             // blanks); points into the buffer
    std::size_t line = 0;    // line number of the group code
};

class Lexer {
public:
    // When recovering, a line that is not a group code does not end the reading: it is noted as
    // a fault (see take_fault) and scanning goes on at the next line pair that starts a record.
    explicit Lexer(std::string_view text, bool recover = false);

    // The next tag without taking it; false at the end of the text. Comments (999) are skipped.
    bool peek(Tag& t);
    Tag next();  // fails at the end of the text
    bool at_end();
    std::size_t line() const { return line_; }  // the line after the last one taken

    // A place in the text to come back to: before the next tag not yet taken.
    struct Mark {
        const char* pos;
        std::size_t line;
    };
    Mark mark() const;
    void reset(const Mark& m);

    // The first fault skipped since the last call, if any.
    std::optional<ParseError> take_fault();

private:
    bool scan(Tag& t);
    std::string_view read_line();
    void resync();

    const char* pos_;
    const char* end_;
    std::size_t line_ = 1;
    Tag ahead_;
    bool has_ahead_ = false;
    Mark ahead_mark_{};  // where the tag ahead starts
    bool recover_;
    std::optional<ParseError> fault_;
};

// Short form of a value for messages.
std::string quote(std::string_view v);

}  // namespace planx::dxf
