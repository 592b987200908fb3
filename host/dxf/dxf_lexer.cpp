#include "host/dxf/dxf_lexer.h"

#include <charconv>
#include <cstring>

namespace planx::dxf {

void fail(std::size_t line, const std::string& message) { throw ParseError(line, message); }

std::string quote(std::string_view v) {
    constexpr std::size_t kMax = 40;
    std::string out = "\"";
    for (char c : v.substr(0, kMax)) out += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    if (v.size() > kMax) out += "...";
    return out + "\"";
}

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

Lexer::Lexer(std::string_view text, bool recover)
    : pos_(text.data()), end_(text.data() + text.size()), recover_(recover) {
    if (text.size() >= 3 && std::memcmp(pos_, "\xEF\xBB\xBF", 3) == 0) pos_ += 3;  // UTF-8 byte order mark
}

std::string_view Lexer::read_line() {
    const char* start = pos_;
    const void* nl = std::memchr(pos_, '\n', static_cast<std::size_t>(end_ - pos_));
    const char* stop = nl != nullptr ? static_cast<const char*>(nl) : end_;
    pos_ = nl != nullptr ? stop + 1 : end_;
    ++line_;
    while (stop > start && stop[-1] == '\r') --stop;  // a line end, or carriage returns no line holds
    return {start, static_cast<std::size_t>(stop - start)};
}

// On to the next line "0" whose value line starts with a letter, as a record's first tag does.
void Lexer::resync() {
    while (pos_ < end_) {
        Mark here{pos_, line_};
        std::string_view code = trimmed(read_line());
        if (code != "0" || pos_ >= end_) continue;
        const char* after = pos_;
        std::size_t after_line = line_;
        std::string_view value = read_line();
        pos_ = after;
        line_ = after_line;
        if (!value.empty() && value.front() >= 'A' && value.front() <= 'Z') {
            reset(here);
            return;
        }
    }
}

bool Lexer::scan(Tag& t) {
    for (;;) {
        if (pos_ >= end_) return false;
        ahead_mark_ = {pos_, line_};
        t.line = line_;
        std::string_view code = trimmed(read_line());
        if (code.empty() && pos_ >= end_) return false;  // a blank last line
        int value = 0;
        auto [p, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
        if (code.empty() || ec != std::errc() || p != code.data() + code.size() || value < 0 || value > 1071) {
            std::string message = "bad group code " + quote(code);
            if (!recover_) fail(t.line, message);
            if (!fault_) fault_.emplace(t.line, message);
            resync();
            continue;
        }
        if (pos_ >= end_) {
            std::string message = "odd line count: group code " + std::to_string(value) + " has no value";
            if (!recover_) fail(t.line, message);
            if (!fault_) fault_.emplace(t.line, message);
            return false;
        }
        t.code = value;
        t.value = read_line();
        // A record's kind is a word: blanks after it are no part of it.
        if (value == 0)
            while (!t.value.empty() && (t.value.back() == ' ' || t.value.back() == '\t')) t.value.remove_suffix(1);
        if (value != 999) return true;
    }
}

bool Lexer::peek(Tag& t) {
    if (!has_ahead_) {
        if (!scan(ahead_)) return false;
        has_ahead_ = true;
    }
    t = ahead_;
    return true;
}

Tag Lexer::next() {
    Tag t;
    if (!peek(t)) fail(line_, "unexpected end of file (missing EOF)");
    has_ahead_ = false;
    return t;
}

bool Lexer::at_end() {
    Tag t;
    return !peek(t);
}

Lexer::Mark Lexer::mark() const { return has_ahead_ ? ahead_mark_ : Mark{pos_, line_}; }

void Lexer::reset(const Mark& m) {
    pos_ = m.pos;
    line_ = m.line;
    has_ahead_ = false;
}

std::optional<ParseError> Lexer::take_fault() {
    std::optional<ParseError> f;
    f.swap(fault_);
    return f;
}

}  // namespace planx::dxf
