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

Lexer::Lexer(std::string_view text) : pos_(text.data()), end_(text.data() + text.size()) {
    if (text.size() >= 3 && std::memcmp(pos_, "\xEF\xBB\xBF", 3) == 0) pos_ += 3;  // UTF-8 byte order mark
}

std::string_view Lexer::read_line() {
    const char* start = pos_;
    const void* nl = std::memchr(pos_, '\n', static_cast<std::size_t>(end_ - pos_));
    const char* stop = nl != nullptr ? static_cast<const char*>(nl) : end_;
    pos_ = nl != nullptr ? stop + 1 : end_;
    ++line_;
    if (stop > start && stop[-1] == '\r') --stop;
    return {start, static_cast<std::size_t>(stop - start)};
}

bool Lexer::scan(Tag& t) {
    for (;;) {
        if (pos_ >= end_) return false;
        t.line = line_;
        std::string_view code = read_line();
        while (!code.empty() && (code.front() == ' ' || code.front() == '\t')) code.remove_prefix(1);
        while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.remove_suffix(1);
        if (code.empty() && pos_ >= end_) return false;  // a blank last line
        int value = 0;
        auto [p, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
        if (code.empty() || ec != std::errc() || p != code.data() + code.size() || value < 0 || value > 1071)
            fail(t.line, "bad group code " + quote(code));
        if (pos_ >= end_) fail(t.line, "odd line count: group code " + std::to_string(value) + " has no value");
        t.code = value;
        t.value = read_line();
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

}  // namespace planx::dxf
