// The reader: LISP values from text, as typed at the host's command line or in a script.
#pragma once

#include "host/lisp/lisp_value.h"

#include <optional>
#include <string>
#include <string_view>

namespace planx::lisp {

struct ReadError {
    int line = 1;    // from 1
    int column = 1;  // from 1, in bytes
    std::string message;
    // "line L, column C: message"
    std::string text() const;
};

// The error at a byte offset of a text.
ReadError error_at(std::string_view text, std::size_t at, std::string message);

// Lists nest at most this deep; deeper input is an error rather than a crash.
inline constexpr int max_depth = 1000;

// Reads the values of a text one after the other. Blanks and comments (";" to the end of the
// line, ";|" to "|;") separate them; 'x reads as (QUOTE X).
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // The next value; nullopt at the end of the text or on an error (then error() tells, and the
    // reader reads no further).
    std::optional<Value> next();
    const std::optional<ReadError>& error() const { return error_; }
    // True when only blanks and comments are left.
    bool at_end();
    // Where the next value would start (a byte offset into the text).
    std::size_t offset() const { return pos_; }

private:
    std::optional<Value> value(int depth);
    std::optional<Value> list(int depth);
    std::optional<Value> string();
    std::optional<Value> atom();
    void skip_blanks();
    bool fail(std::size_t at, std::string message);

    std::string_view text_;
    std::size_t pos_ = 0;
    std::optional<ReadError> error_;
};

struct ReadResult {
    Value value;
    std::optional<ReadError> error;
    bool ok() const { return !error; }
};

// Exactly one value: an empty text or anything but blanks after the value is an error.
ReadResult read(std::string_view text);

}  // namespace planx::lisp
