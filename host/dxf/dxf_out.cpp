#include "host/dxf/dxf_out.h"

#include "host/dxf/dxf_value.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace planx::dxf {

namespace {

constexpr int kFirstCode = -5, kLastCode = 1071;

// Every group code's line, right-aligned in three places as files have them, with its line end;
// and the kind of its values (db::group_kind), looked up with it.
struct CodeLine {
    char text[8];
    unsigned char size;
    db::GroupKind kind;
};

std::array<CodeLine, kLastCode - kFirstCode + 1> make_code_lines() {
    std::array<CodeLine, kLastCode - kFirstCode + 1> lines{};
    for (int c = kFirstCode; c <= kLastCode; ++c) {
        std::string s = c >= 0 && c < 10 ? "  " : c > -10 && c < 100 ? " " : "";
        append_int(s, c);
        s += '\n';
        CodeLine& l = lines[static_cast<std::size_t>(c - kFirstCode)];
        std::memcpy(l.text, s.data(), s.size());
        l.size = static_cast<unsigned char>(s.size());
        l.kind = db::group_kind(c);
    }
    return lines;
}

const std::array<CodeLine, kLastCode - kFirstCode + 1> kCodeLines = make_code_lines();

// The faults, kept out of the way of the writing they interrupt.
[[noreturn, gnu::noinline, gnu::cold]] void unwritable(const char* before, int code, const char* after) {
    throw WriteError(before + std::to_string(code) + after);
}

}  // namespace

Out::Out(std::FILE* file)
    : buf_(std::make_unique_for_overwrite<char[]>(kChunk)), at_(buf_.get()), limit_(buf_.get() + kChunk),
      file_(file) {}

// Written for every tag: inlined into the calls that write them.
[[gnu::always_inline]] inline void Out::code(int c) {
    if (c < kFirstCode || c > kLastCode) [[unlikely]]
        unwritable("group code ", c, " cannot be written");
    const CodeLine& l = kCodeLines[static_cast<std::size_t>(c - kFirstCode)];
    std::memcpy(room(sizeof l.text), l.text, sizeof l.text);
    at_ += l.size;
}

namespace {

// A code's line and a real's, at `at` with room for both: the end of the text written.
[[gnu::always_inline]] inline char* real_line(char* at, int c, double v) {
    if (!std::isfinite(v)) [[unlikely]]
        unwritable("group ", c, " holds a number that is not finite");
    if (c < kFirstCode || c > kLastCode) [[unlikely]]
        unwritable("group code ", c, " cannot be written");
    const CodeLine& l = kCodeLines[static_cast<std::size_t>(c - kFirstCode)];
    std::memcpy(at, l.text, sizeof l.text);
    at += l.size;
    // Whole numbers of up to five digits, most of a drawing's, as format_real writes them (its
    // first case): the digits and ".0".
    if (v > -1e5 && v < 1e5 && v == static_cast<double>(static_cast<int>(v)) && !(v == 0 && std::signbit(v))) {
        at = std::to_chars(at, at + kNumberText, static_cast<int>(v)).ptr;
        std::memcpy(at, ".0\n", 3);
        return at + 3;
    }
    at = format_real(at, v);
    *at++ = '\n';
    return at;
}

constexpr std::size_t kRealLine = sizeof(CodeLine::text) + kNumberText + 1;

}  // namespace

[[gnu::always_inline]] inline void Out::text(std::string_view v) {
    if (v.size() > kChunk / 4) [[unlikely]]
        return long_text(v);
    std::memcpy(room(v.size()), v.data(), v.size());
    at_ += v.size();
}

void Out::long_text(std::string_view v) {
    flush();  // it goes past the buffer
    if (file_ == nullptr) {
        text_ += v;
    } else if (std::fwrite(v.data(), 1, v.size(), file_) != v.size()) {
        throw WriteError("cannot write the file");
    }
}

[[gnu::always_inline]] inline void Out::put_str(int c, std::string_view v) {
    code(c);
    if (plain_text(v)) {
        text(v);
    } else {
        std::string escaped;
        append_text(escaped, v);
        text(escaped);
    }
    end_line();
}

void Out::str(int c, std::string_view v) { put_str(c, v); }

void Out::raw(int c, std::string_view v) {
    if (v.find('\n') != std::string_view::npos) [[unlikely]]
        unwritable("kept group ", c, " holds a line break");
    code(c);
    text(v);
    end_line();
}

void Out::marker(int c, std::string_view v) {
    code(c);
    text(v);
    end_line();
}

// The commonest tag of all, inlined into the calls that write reals and points.
[[gnu::always_inline]] inline void Out::put_real(int c, double v) { at_ = real_line(room(kRealLine), c, v); }

void Out::real(int c, double v) { put_real(c, v); }

[[gnu::always_inline]] inline void Out::put_int(int c, std::int64_t v) {
    code(c);
    at_ = format_int(room(kLine), v);
    *at_++ = '\n';
}

void Out::integer(int c, std::int64_t v) { put_int(c, v); }

void Out::handle(int c, db::Handle h) {
    code(c);
    at_ = format_handle(room(kLine), h);
    *at_++ = '\n';
}

void Out::point(int c, const db::Point3& p, bool two_d) {
    // (the room for all three taken at once; a fault part way leaves what was written before it)
    char* at = room(3 * kRealLine);
    at_ = at = real_line(at, c, p[0]);
    at_ = at = real_line(at, c + 10, p[1]);
    if (!two_d) at_ = real_line(at, c + 20, p[2]);
}

void Out::group(const db::Group& g, bool two_d) { group(db::group_ref(g), two_d); }

void Out::group(const db::GroupRef& g, bool two_d) {
    const db::GroupKind kind = g.code < kFirstCode || g.code > kLastCode
                                   ? db::GroupKind::None
                                   : kCodeLines[static_cast<std::size_t>(g.code - kFirstCode)].kind;
    if (kind == db::GroupKind::None || kind == db::GroupKind::EName)
        unwritable("group code ", g.code, " cannot be written");
    // (the kinds are the indices of the value's type in db::Value)
    switch (g.kind) {
    case 1: put_str(g.code, g.bytes); return;
    case 2:
        if (kind == db::GroupKind::Point) point(g.code, {g.point[0], 0, 0}, two_d);
        else put_real(g.code, g.point[0]);
        return;
    case 3:
        if (kind != db::GroupKind::Point) unwritable("group ", g.code, " holds a point");
        point(g.code, g.point, two_d);
        return;
    case 4:
    case 5:
    case 6: put_int(g.code, g.integer); return;
    case 8: {
        code(g.code);
        std::string hex;
        append_binary(hex, {reinterpret_cast<const unsigned char*>(g.bytes.data()), g.bytes.size()});
        text(hex);
        end_line();
        return;
    }
    default: unwritable("group ", g.code, " has no value");
    }
}

void Out::flush() {
    std::size_t n = static_cast<std::size_t>(at_ - buf_.get());
    if (n == 0) return;
    if (file_ == nullptr) {
        text_.append(buf_.get(), n);
    } else if (std::fwrite(buf_.get(), 1, n, file_) != n) {
        throw WriteError("cannot write the file");
    }
    at_ = buf_.get();
}

}  // namespace planx::dxf
