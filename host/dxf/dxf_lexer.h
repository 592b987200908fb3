// The tag scanner: a DXF text is pairs of lines, a group code and its value.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace planx::fs {
class CodePage;
}

namespace planx::dxf {

// A fault in a file being read; caught at the reader's entry and turned into a DxfError.
struct ParseError : std::runtime_error {
    ParseError(std::size_t l, const std::string& m) : std::runtime_error(m), line(l) {}
    std::size_t line;
};

// The file itself could not be read (the reason as the system gives it).
struct ReadFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(std::size_t line, const std::string& message);

struct Tag {
    int code = 0;
    std::string_view value;  // the value line without its line end (a 0 group's without trailing
                             // blanks); points into the text, valid until the lexer releases it
    std::size_t line = 0;    // line number of the group code
};

class Lexer {
public:
    // When recovering, a line that is not a group code does not end the reading: it is noted as
    // a fault (see take_fault) and scanning goes on at the next line pair that starts a record.
    explicit Lexer(std::string_view text, bool recover = false);
    // What a file is read in: large enough that reading costs few calls, small enough that the
    // text held is a small part of the drawing it makes.
    static constexpr std::size_t kPiece = std::size_t{1} << 20;
    // The text of a file, read in pieces of about `piece` bytes as the scanning reaches them
    // (fails with ReadFault), so that a large file is never whole in memory: see release.
    Lexer(int fd, bool recover, std::size_t piece = kPiece);
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;

    // The start of the text, for a look at its header: the first piece (in pieces of kPiece, at
    // least the first 64 KB a text has).
    std::string_view head() const;
    // From now on a line with bytes above 0x7F is UTF-8, taken in the form of the code page
    // given (see fs::CodePage::from_utf8). Set before the first tag is read.
    void decode_utf8(const fs::CodePage& into);

    // The next tag without taking it; false at the end of the text. Comments (999) are skipped.
    bool peek(Tag& t) {
        if (taken_ == count_ && !fill()) return false;
        t = ahead_[taken_].tag;
        return true;
    }
    Tag next() {  // fails at the end of the text
        if (taken_ == count_ && !fill()) at_text_end();
        return ahead_[taken_++].tag;
    }
    // Takes the next tag into `t` when it is no record's first (group code 0); false, the tag
    // left ahead, when it is one or the text ends.
    bool next_in_record(Tag& t) {
        return take_if(t, [](const Tag& k) { return k.code != 0; });
    }
    // The same for the next tag of group code `code` only.
    bool next_of_code(int code, Tag& t) {
        return take_if(t, [code](const Tag& k) { return k.code == code; });
    }
    bool at_end();
    // The line after the tag ahead (after the last line, at the end of the text).
    std::size_t line() const { return taken_ < count_ ? ahead_[taken_].tag.line + 2 : line_; }

    // A place in the text to come back to: before the next tag not yet taken.
    struct Mark {
        const char* pos;
        std::size_t line;
        std::size_t piece;
    };
    Mark mark() const;
    void reset(const Mark& m);

    // Frees the text before the next tag not yet taken: the caller holds no tag or mark before it.
    void release();

    // The first fault skipped since the last call, if any.
    std::optional<ParseError> take_fault();
    // Whether take_fault has one, without taking it.
    bool has_fault() const { return fault_.has_value(); }

private:
    // Lines [begin, cut) of the text; a line that runs past the end of a piece read from a file
    // starts the next piece.
    struct Piece {
        std::unique_ptr<char[]> own;  // null for a text given whole
        std::size_t capacity = 0;     // of own
        const char* begin = nullptr;
        const char* cut = nullptr;
        const char* end = nullptr;          // of what was read: [cut, end) starts the next piece
        signed char high = -1;              // holds a byte above 0x7F (-1: not looked at yet)
        std::deque<std::string> converted;  // its lines in the ANSI_1252 form, when decoding
    };

    // Scans the tags ahead, as many as come in the common forms up to the end of the piece or
    // of the room (at least one); false at the end of the text.
    bool fill();
    template <class Want>
    bool take_if(Tag& t, Want want) {
        if (taken_ == count_ && !fill()) return false;
        const Tag& k = ahead_[taken_].tag;
        if (!want(k)) return false;
        t = k;
        ++taken_;
        return true;
    }
    [[noreturn]] void at_text_end();
    // One tag in any form, the piece ended or a fault met: the path of what fill does not take.
    bool scan(Tag& t, Mark& at);  // `at` gets where the tag starts
    bool plain_code(int& value);
    // A code line plain_code does not take, `line` its number: 1 read, 0 at the end of the text,
    // -1 a bad one noted and skipped (when recovering; fails else).
    [[gnu::noinline]] int odd_code(int& value, std::size_t line);
    [[gnu::noinline]] void no_value(int code, std::size_t line);  // fails, or notes when recovering
    // Whether a line follows, going on to the next piece when this one is done.
    bool more() { return pos_ < end_ || next_piece(); }
    bool next_piece();
    bool load();  // reads the next piece of the file; false at its end
    std::string_view read_line();
    // A UTF-8 line taken in the code page's form, kept with the piece.
    [[gnu::noinline]] std::string_view converted(std::string_view line);
    void resync();
    Piece& piece() { return pieces_[piece_ - first_]; }
    void enter(std::size_t index);
    void look_for_utf8();  // whether lines of the piece being scanned may need decoding
    Mark here() const { return {pos_, line_, piece_}; }

    std::deque<Piece> pieces_;
    std::size_t first_ = 0;  // index of pieces_.front()
    std::size_t piece_ = 0;  // index of the piece being scanned
    std::unique_ptr<char[]> spare_;  // a freed piece's buffer, for the next one
    int fd_ = -1;
    std::size_t piece_size_ = kPiece;
    bool eof_ = true;
    const fs::CodePage* utf8_ = nullptr;  // the code page UTF-8 lines are taken into
    bool high_ = false;                    // decoding, and the piece being scanned has bytes above 0x7F
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    std::size_t line_ = 1;
    // The tags scanned ahead, [taken_, count_) not yet taken, each with where it starts: scanned
    // many at a time, in a loop that keeps its place in registers, rather than one per call.
    struct Ahead {
        Tag tag;
        Mark at;
    };
    static constexpr std::size_t kAhead = 64;
    Ahead ahead_[kAhead];
    std::size_t taken_ = 0, count_ = 0;
    bool recover_;
    std::optional<ParseError> fault_;
};

// Short form of a value for messages.
std::string quote(std::string_view v);

}  // namespace planx::dxf
