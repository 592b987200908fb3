/*
 * Reads values from text by recursive descent over one shared position. The first character after
 * the blanks decides whether a list, a string, a quoted value or an atom follows, and a list reads
 * its elements through the same choice. The depth is handed down with each nested call to bound
 * the recursion. A failure is recorded once with its place, an empty result then passes up through
 * every level, and the reader yields nothing more. The free function read wraps this for text that
 * must hold a single value.
 */
#include "host/lisp/lisp_read.h"

#include "platform/fs/fs_codepage.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace planx::lisp {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// These characters end an atom without a blank before them, so a(b reads as the symbol a and the
// start of a list.
bool ends_token(char c) { return is_blank(c) || c == '(' || c == ')' || c == '"' || c == '\'' || c == ';'; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A token that means to be a number: a digit first, or a sign or point before a digit.
bool looks_numeric(std::string_view t) {
    // Asked only about tokens that number_syntax has refused. It tells a mistyped number such as
    // 12abc, which is an error, from symbols such as + or -x.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (i < t.size() && t[i] == '.') ++i;
    return i < t.size() && is_digit(t[i]);
}

enum class NumKind { None, Int, Real };

// [sign] digits [. digits] [e [sign] digits], or [sign] . digits [...]; digits on one side of the point.
NumKind number_syntax(std::string_view t) {
    std::size_t i = 0, n = t.size();
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t int_digits = 0, frac_digits = 0;
    while (i < n && is_digit(t[i])) ++i, ++int_digits;
    bool real = false;
    if (i < n && t[i] == '.') {
        real = true;
        ++i;
        while (i < n && is_digit(t[i])) ++i, ++frac_digits;
    }
    // At least one digit is needed on either side of the point, which rules out "+", "-" and "-."
    // as numbers.
    if (int_digits + frac_digits == 0) return NumKind::None;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        real = true;
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < n && is_digit(t[i])) ++i, ++exp_digits;
        // An exponent without digits, as in 1e, makes the whole token no number.
        if (exp_digits == 0) return NumKind::None;
    }
    // Anything left over also makes it no number, which is how 1+ gets past this test.
    if (i != n) return NumKind::None;
    return real ? NumKind::Real : NumKind::Int;
}

}  // namespace

std::string ReadError::text() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

ReadError error_at(std::string_view text, std::size_t at, std::string message) {
    ReadError e;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++e.line;
            e.column = 1;
        } else {
            ++e.column;
        }
    }
    e.message = std::move(message);
    return e;
}

// Callers return at once after a failure, theirs or a nested one, so the innermost error is not
// overwritten on the way out.
bool Reader::fail(std::size_t at, std::string message) {
    error_ = error_at(text_, at, std::move(message));
    return false;
}

void Reader::skip_blanks() {
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        if (is_blank(c)) {
            ++pos_;
        } else if (c == ';') {
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '|') {
                // The search starts after the opening ";|", so its bar cannot also serve as the
                // closing one. A block comment that is never closed runs to the end of the text
                // without an error.
                auto close = text_.find("|;", pos_ + 2);
                pos_ = close == std::string_view::npos ? text_.size() : close + 2;
            } else {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            }
        } else {
            return;
        }
    }
}

bool Reader::at_end() {
    skip_blanks();
    return pos_ >= text_.size();
}

std::optional<Value> Reader::next() {
    if (error_ || at_end()) return std::nullopt;
    return value(0);
}

std::optional<Value> Reader::value(int depth) {
    skip_blanks();
    if (pos_ >= text_.size()) {
        fail(pos_, "unexpected end of input");
        return std::nullopt;
    }
    char c = text_[pos_];
    if (c == '(') return list(depth + 1);
    if (c == ')') {
        fail(pos_, "extra right parenthesis");
        return std::nullopt;
    }
    if (c == '"') return string();
    if (c == '\'') {
        std::size_t at = pos_++;
        skip_blanks();
        // A quote needs a value within the same list, so a closing parenthesis or the end of the
        // text right after it is reported at the quote.
        if (pos_ >= text_.size() || text_[pos_] == ')') {
            fail(at, "quote without a value");
            return std::nullopt;
        }
        // Quotes count toward the depth like lists, because each one adds a level of recursion; a
        // long run of them would otherwise exhaust the stack.
        if (depth + 1 > max_depth) {
            fail(at, "lists nested too deeply");
            return std::nullopt;
        }
        auto quoted = value(depth + 1);
        if (!quoted) return std::nullopt;
        return Value::list({Value::symbol("QUOTE"), std::move(*quoted)});
    }
    return atom();
}

std::optional<Value> Reader::list(int depth) {
    std::size_t open = pos_++;
    // The outermost list has depth 1, so 1000 nested lists are read and the next one is refused.
    if (depth > max_depth) {
        fail(open, "lists nested too deeply");
        return std::nullopt;
    }
    std::vector<Value> items;
    for (;;) {
        skip_blanks();
        if (pos_ >= text_.size()) {
            // Reported at the opening parenthesis, which shows which list was left open; the end
            // of the text would say nothing.
            fail(open, "missing right parenthesis");
            return std::nullopt;
        }
        char c = text_[pos_];
        if (c == ')') {
            ++pos_;
            return Value::list(std::move(items));
        }
        // A lone dot before the last element makes a dotted list.
        if (c == '.' && (pos_ + 1 >= text_.size() || ends_token(text_[pos_ + 1]))) {
            // Only a dot standing alone gets here; .5 goes on to be read as an atom. The dot needs
            // an element before it, exactly one value after it and then the closing parenthesis;
            // other arrangements are reported at the dot.
            std::size_t dot = pos_++;
            if (items.empty()) {
                fail(dot, "misplaced dot");
                return std::nullopt;
            }
            skip_blanks();
            if (pos_ >= text_.size()) {
                fail(open, "missing right parenthesis");
                return std::nullopt;
            }
            if (text_[pos_] == ')') {
                fail(dot, "misplaced dot");
                return std::nullopt;
            }
            auto tail = value(depth);
            if (!tail) return std::nullopt;
            skip_blanks();
            if (pos_ >= text_.size()) {
                fail(open, "missing right parenthesis");
                return std::nullopt;
            }
            if (text_[pos_] != ')') {
                fail(dot, "misplaced dot");
                return std::nullopt;
            }
            ++pos_;
            return Value::dotted(std::move(items), std::move(*tail));
        }
        auto item = value(depth);
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
    }
}

std::optional<Value> Reader::string() {
    std::size_t open = pos_++;
    std::string s;
    while (pos_ < text_.size()) {
        char c = text_[pos_++];
        if (c == '"') return Value::string(std::move(s));
        // A double-byte character's second byte is no quote or escape.
        if (fs::ansi_code_page().is_lead(static_cast<unsigned char>(c)) && pos_ < text_.size()) {
            s += c;
            s += text_[pos_++];
            continue;
        }
        if (c != '\\') {
            s += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so the string is reported as
        // unclosed.
        if (pos_ >= text_.size()) break;
        char e = text_[pos_++];
        switch (e) {
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'e': s += '\x1b'; break;
        default:
            if (e >= '0' && e <= '7') {
                // Up to three octal digits.
                int code = e - '0';
                // Takes at most two digits more than the first: \1234 gives 1 * 64 + 2 * 8 + 3 =
                // 83, the letter S, and the 4 stays an ordinary character.
                for (int k = 0; k < 2 && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '7'; ++k)
                    code = code * 8 + (text_[pos_++] - '0');
                // Three octal digits can reach 511, so only the low byte is kept.
                s += static_cast<char>(code & 0xFF);
            } else {
                s += e;  // \\, \" and any other character stand for themselves
            }
        }
    }
    fail(open, "string without its closing quote");
    return std::nullopt;
}

std::optional<Value> Reader::atom() {
    // The token has at least one character: value has already dealt with every character that ends
    // a token, so the position moves on.
    std::size_t start = pos_;
    while (pos_ < text_.size() && !ends_token(text_[pos_])) ++pos_;
    std::string_view tok = text_.substr(start, pos_ - start);
    if (tok == ".") {
        fail(start, "misplaced dot");
        return std::nullopt;
    }
    NumKind kind = number_syntax(tok);
    if (kind == NumKind::Int) {
        // Cleared first because strtoll sets errno on overflow but does not reset it on success.
        errno = 0;
        // A copy, because strtoll needs a terminating zero and the view into the text has none.
        std::string t(tok);
        long long v = std::strtoll(t.c_str(), nullptr, 10);
        // Integers beyond 32 bits are read as reals, as the host does.
        if (errno == 0 && v >= std::numeric_limits<std::int32_t>::min() &&
            v <= std::numeric_limits<std::int32_t>::max())
            return Value::integer(static_cast<std::int32_t>(v));
        // Falls through to the branch for reals, so 2147483648 becomes 2147483648.0, and so does
        // an integer too long even for 64 bits.
        kind = NumKind::Real;
    }
    if (kind == NumKind::Real) {
        std::string t(tok);
        double d = std::strtod(t.c_str(), nullptr);
        // A real too large, such as 1e999, comes back as infinity and is refused.
        if (!std::isfinite(d)) {
            fail(start, "number out of range: " + t);
            return std::nullopt;
        }
        return Value::real(d);
    }
    // The names 1+ and 1- start like numbers but are functions, so they must be let through as
    // symbols.
    if (looks_numeric(tok) && tok != "1+" && tok != "1-") {
        fail(start, "bad number: " + std::string(tok));
        return std::nullopt;
    }
    return Value::symbol(tok);
}

ReadResult read(std::string_view text) {
    Reader r(text);
    ReadResult out;
    auto v = r.next();
    if (!v) {
        // An empty result without a recorded error means the text held only blanks and comments.
        out.error = r.error() ? *r.error() : error_at(text, text.size(), "no expression");
        return out;
    }
    // Besides testing, this skips the blanks, so the offset reported below is the first character
    // of the second expression.
    if (!r.at_end()) {
        out.error = error_at(text, r.offset(), "more than one expression");
        return out;
    }
    out.value = std::move(*v);
    return out;
}

}  // namespace planx::lisp
