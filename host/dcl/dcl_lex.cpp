/*
 * Turns the source text of a dialog file into a list of tokens in one pass from front to back. The
 * loop skips blanks and comments, then reads one token, chosen by its first character, until the
 * text is used up. A running line count is stamped on each token and on each error, so later
 * stages can report positions without the source. The first fault throws and no tokens are
 * returned.
 */
#include "host/dcl/dcl_lex.h"

#include <cctype>

namespace planx::host::dcl {

std::string DclError::message() const {
    return "\"" + file + "\", line " + std::to_string(line) + ": " + reason;
}

// The wording fits into the parser's messages, as in "expected ';' ..., found a string".
const char* dcl_tok_name(Tok t) {
    switch (t) {
    case Tok::Name: return "a name";
    case Tok::String: return "a string";
    case Tok::Number: return "a number";
    case Tok::Colon: return "':'";
    case Tok::LBrace: return "'{'";
    case Tok::RBrace: return "'}'";
    case Tok::Semi: return "';'";
    case Tok::Equals: return "'='";
    case Tok::Include: return "@include";
    case Tok::End: return "the end of the file";
    }
    return "?";
}

namespace {

// The casts to unsigned char are needed because the character functions are undefined for negative
// values, which a plain char above 127 can have.
bool name_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool name_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// One pass over one source. It keeps a view of the text and a reference to the file name, so both
// must outlive it.
class Lexer {
public:
    Lexer(std::string_view src, const std::string& file) : src_(src), file_(file) {}

    std::vector<Token> run() {
        std::vector<Token> out;
        for (;;) {
            skip_blanks();
            if (pos_ >= src_.size()) break;
            out.push_back(next());
        }
        // The closing token gives the parser something to stop at even for an empty source, and
        // carries the last line reached for errors about an early end.
        out.push_back({Tok::End, "", line_});
        return out;
    }

private:
    [[noreturn]] void fail(const std::string& why) const { throw DclError{file_, line_, why}; }

    void skip_blanks() {
        while (pos_ < src_.size()) {
            char c = src_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (c == '/' && at(1) == '/') {
                while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
            } else if (c == '/' && at(1) == '*') {
                // Remembered because line_ moves on inside the comment; an unclosed one is
                // reported where it opens, not at the end of the file.
                int start = line_;
                pos_ += 2;
                while (pos_ < src_.size() && !(src_[pos_] == '*' && at(1) == '/')) {
                    if (src_[pos_] == '\n') ++line_;
                    ++pos_;
                }
                if (pos_ >= src_.size()) {
                    line_ = start;
                    fail("comment not closed");
                }
                pos_ += 2;
            } else {
                break;
            }
        }
    }

    // Past the end this answers a null character, so callers can look ahead without checking the
    // length.
    char at(size_t ahead) const { return pos_ + ahead < src_.size() ? src_[pos_ + ahead] : '\0'; }

    // Reads one token starting at pos_, which must lie inside the source and not on a blank.
    Token next() {
        char c = src_[pos_];
        switch (c) {
        case ':': ++pos_; return {Tok::Colon, ":", line_};
        case '{': ++pos_; return {Tok::LBrace, "{", line_};
        case '}': ++pos_; return {Tok::RBrace, "}", line_};
        case ';': ++pos_; return {Tok::Semi, ";", line_};
        case '=': ++pos_; return {Tok::Equals, "=", line_};
        case '"': return string();
        case '@': {
            ++pos_;
            size_t b = pos_;
            while (pos_ < src_.size() && name_char(src_[pos_])) ++pos_;
            // The whole run of name characters is compared, so @includes is refused rather than
            // read as @include and an s.
            if (src_.substr(b, pos_ - b) != "include") fail("unknown directive '@" + std::string(src_.substr(b, pos_ - b)) + "'");
            return {Tok::Include, "@include", line_};
        }
        default: break;
        }
        if (name_start(c)) {
            size_t b = pos_;
            while (pos_ < src_.size() && name_char(src_[pos_])) ++pos_;
            return {Tok::Name, std::string(src_.substr(b, pos_ - b)), line_};
        }
        // A sign or a dot starts a number when digits follow, as in -5, .5 or -.5; a lone minus
        // falls through to the error below.
        if (digit(c) || ((c == '-' || c == '+' || c == '.') && (digit(at(1)) || (at(1) == '.' && digit(at(2)))))) return number();
        if (std::isprint(static_cast<unsigned char>(c)))
            fail(std::string("unexpected character '") + c + "'");
        fail("unexpected character code " + std::to_string(static_cast<unsigned char>(c)));
    }

    // Finds the extent of the number and keeps its text as written, with no conversion, so a very
    // long number cannot overflow here.
    Token number() {
        size_t b = pos_;
        if (src_[pos_] == '-' || src_[pos_] == '+') ++pos_;
        while (pos_ < src_.size() && digit(src_[pos_])) ++pos_;
        if (pos_ < src_.size() && src_[pos_] == '.') {
            ++pos_;
            while (pos_ < src_.size() && digit(src_[pos_])) ++pos_;
        }
        if (pos_ < src_.size() && (src_[pos_] == 'e' || src_[pos_] == 'E')) {
            // The exponent is tried on a separate index and pos_ moves on once a digit is found.
            // In 2e-3 all of it is taken; in 2e the e is left behind and the check below rejects
            // it.
            size_t e = pos_ + 1;
            if (e < src_.size() && (src_[e] == '-' || src_[e] == '+')) ++e;
            if (e < src_.size() && digit(src_[e])) {
                pos_ = e;
                while (pos_ < src_.size() && digit(src_[pos_])) ++pos_;
            }
        }
        // Without this, 12abc would be split into a number and a name.
        if (pos_ < src_.size() && name_char(src_[pos_])) fail("malformed number");
        return {Tok::Number, std::string(src_.substr(b, pos_ - b)), line_};
    }

    Token string() {
        int start = line_;
        ++pos_;
        std::string text;
        for (;;) {
            if (pos_ >= src_.size() || src_[pos_] == '\n') {
                line_ = start;
                fail("string not closed on its line");
            }
            char c = src_[pos_++];
            if (c == '"') break;
            // A backslash as the last character of a line is taken as plain text, and the next
            // turn of the loop then reports the string as not closed.
            if (c == '\\' && pos_ < src_.size() && src_[pos_] != '\n') {
                char e = src_[pos_++];
                switch (e) {
                case 'n': text += '\n'; break;
                case 't': text += '\t'; break;
                default: text += e; break;  // \" \\ and anything else stands for itself
                }
            } else {
                text += c;
            }
        }
        return {Tok::String, std::move(text), start};
    }

    std::string_view src_;
    const std::string& file_;
    size_t pos_ = 0;
    int line_ = 1;
};

}  // namespace

// The tokens hold their own copies of the text, so the source may be released afterwards.
std::vector<Token> dcl_lex(std::string_view src, const std::string& file) { return Lexer(src, file).run(); }

}  // namespace planx::host::dcl
