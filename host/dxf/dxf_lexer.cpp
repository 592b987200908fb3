#include "host/dxf/dxf_lexer.h"

#include "platform/fs/fs_codepage.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace planx::dxf {

void fail(std::size_t line, const std::string& message) { throw ParseError(line, message); }

// Control characters become '?' and anything past 40 bytes becomes "...", so that the message
// stays short and on one line.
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

// Whether a byte above 0x7F is among the n at p; eight are looked at a time (asked of every
// line of a piece that holds one).
bool any_high(const char* p, std::size_t n) {
    std::uint64_t all = 0;
    for (; n >= 8; n -= 8, p += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, 8);
        all |= w;
    }
    for (; n > 0; --n) all |= static_cast<unsigned char>(*p++);
    return (all & 0x8080808080808080ULL) != 0;
}

// The first line feed in [p, end), or end; lines are short, so sixteen bytes (or eight) are
// looked at a time.
const char* find_line_end(const char* p, const char* end) {
#ifdef __SSE2__
    const __m128i feed = _mm_set1_epi8('\n');
    while (end - p >= 16) {
        __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, feed)))) return p + std::countr_zero(m);
        p += 16;
    }
#endif
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
    while (end - p >= 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, 8);
        std::uint64_t x = w ^ (kOnes * '\n');
        // A byte of x that is zero (a line feed) sets its top bit here; the first one set is the first.
        if (std::uint64_t zero = (x - kOnes) & ~x & kHigh) return p + (std::countr_zero(zero) >> 3);
        p += 8;
    }
    while (p < end && *p != '\n') ++p;
    return p;
}

const char* skip_bom(const char* p, const char* end) {
    return end - p >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0 ? p + 3 : p;
}

}  // namespace

Lexer::Lexer(std::string_view text, bool recover) : recover_(recover) {
    Piece& p = pieces_.emplace_back();
    // The whole text is one piece whose cut is its end, so a last line without a line feed is read
    // too. The piece does not own the text, which has to outlive the lexer and its tags.
    p.end = p.cut = text.data() + text.size();
    p.begin = skip_bom(text.data(), p.end);
    enter(0);
}

Lexer::Lexer(int fd, bool recover, std::size_t piece)
    : fd_(fd), piece_size_(std::max<std::size_t>(piece, 1)), eof_(false), recover_(recover) {
    // An empty file leaves pieces_ empty, which is why head, look_for_utf8 and reset test for
    // that.
    if (!load()) return;
    Piece& p = pieces_.front();
    p.begin = skip_bom(p.begin, p.end);
    enter(0);
}

std::string_view Lexer::head() const {
    if (pieces_.empty()) return {};
    const Piece& p = pieces_.front();
    return {p.begin, static_cast<std::size_t>(p.end - p.begin)};
}

void Lexer::decode_utf8(const fs::CodePage& into) {
    // Only the address is stored, so the code page must live as long as lines are read.
    utf8_ = &into;
    look_for_utf8();
}

void Lexer::look_for_utf8() {
    high_ = false;
    if (utf8_ == nullptr || pieces_.empty()) return;
    Piece& p = piece();
    // A negative value means the piece has not been looked at yet; the answer is then stored, so
    // going back to a piece does not scan it again. In a piece without high bytes read_line skips
    // its own test.
    if (p.high < 0) p.high = any_high(p.begin, static_cast<std::size_t>(p.end - p.begin)) ? 1 : 0;
    high_ = p.high != 0;
}

void Lexer::enter(std::size_t index) {
    piece_ = index;
    pos_ = piece().begin;
    end_ = piece().cut;
    look_for_utf8();
}

bool Lexer::load() {
    if (eof_) return false;
    // The line the last piece ends in starts this one.
    const char* tail = pieces_.empty() ? nullptr : pieces_.back().cut;
    std::size_t carried = pieces_.empty() ? 0 : static_cast<std::size_t>(pieces_.back().end - tail);
    // Twice the carried bytes leaves room for new ones even after a long tail: with pieces of 1024
    // and 600 bytes carried, the capacity is 1200.
    std::size_t capacity = std::max(piece_size_, 2 * carried);
    std::unique_ptr<char[]> buf =
        capacity == piece_size_ && spare_ ? std::move(spare_) : std::make_unique_for_overwrite<char[]>(capacity);
    if (carried > 0) std::memcpy(buf.get(), tail, carried);
    std::size_t n = carried, cut = 0;
    for (;;) {
        while (n < capacity && !eof_) {
            // A read may return fewer bytes than asked for or be interrupted by a signal, so it is
            // repeated until the buffer is full or the file ends.
            ssize_t got = ::read(fd_, buf.get() + n, capacity - n);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw ReadFault(std::strerror(errno));
            if (got == 0) eof_ = true;
            n += static_cast<std::size_t>(got);
        }
        // At the end of the file the last line needs no line feed, so everything read is up for
        // use.
        if (eof_) {
            cut = n;
            break;
        }
        if (const void* nl = ::memrchr(buf.get(), '\n', n)) {
            cut = static_cast<std::size_t>(static_cast<const char*>(nl) - buf.get()) + 1;
            break;
        }
        // One line longer than the piece: a larger piece holds it.
        auto larger = std::make_unique_for_overwrite<char[]>(2 * capacity);
        std::memcpy(larger.get(), buf.get(), n);
        buf = std::move(larger);
        capacity *= 2;
    }
    if (n == 0) {
        if (capacity == piece_size_) spare_ = std::move(buf);
        return false;
    }
    Piece& p = pieces_.emplace_back();
    p.own = std::move(buf);
    p.capacity = capacity;
    p.begin = p.own.get();
    p.cut = p.begin + cut;
    p.end = p.begin + n;
    return true;
}

bool Lexer::next_piece() {
    while (pos_ >= end_) {
        // Piece numbers count from the first piece ever loaded and first_ is the number of the
        // oldest one still held, so they stay valid in marks when earlier pieces are dropped.
        if (piece_ + 1 >= first_ + pieces_.size() && !load()) return false;
        enter(piece_ + 1);
    }
    return true;
}

void Lexer::release() {
    // Drops the pieces before the next unread tag but keeps at least one, since load needs the
    // tail of the last. Values and marks that point into a dropped piece are no longer valid; one
    // buffer of the usual size is saved for load.
    for (std::size_t keep = mark().piece; first_ < keep && pieces_.size() > 1; ++first_) {
        Piece& p = pieces_.front();
        if (p.own && p.capacity == piece_size_) spare_ = std::move(p.own);
        pieces_.pop_front();
    }
}

std::string_view Lexer::converted(std::string_view line) {
    return piece().converted.emplace_back(utf8_->from_utf8(line));
}

inline std::string_view Lexer::read_line() {
    const char* start = pos_;
    const char* stop = find_line_end(pos_, end_);
    pos_ = stop < end_ ? stop + 1 : end_;
    ++line_;
    while (stop > start && stop[-1] == '\r') --stop;  // a line end, or carriage returns no line holds
    std::size_t size = static_cast<std::size_t>(stop - start);
    // The converted text is stored with its piece, so the view returned lasts as long as one into
    // the piece itself.
    if (high_ && any_high(start, size)) return piece().converted.emplace_back(utf8_->from_utf8({start, size}));
    return {start, size};
}

// On to the next line "0" whose value line starts with a letter, as a record's first tag does.
void Lexer::resync() {
    while (more()) {
        Mark at = here();
        std::string_view code = trimmed(read_line());
        if (code != "0" || !more()) continue;
        Mark after = here();
        std::string_view value = read_line();
        // The value line is only looked at and then put back, as it may itself be the code line
        // sought: in "0", "0", "LINE" the first "0" fails and the second one is the record's
        // start.
        reset(after);
        if (!value.empty() && value.front() >= 'A' && value.front() <= 'Z') {
            reset(at);
            return;
        }
    }
}

// The common group code lines, three places wide ("  0", " 10", "330") or four digits of
// extended data ("1040"), taken at once; false (nothing taken) for any other, which odd_code reads.
inline bool Lexer::plain_code(int& value) {
    auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
    if (end_ - pos_ >= 4 && pos_[3] == '\n') {
        // "ddd", " dd" or "  d", told without branches: the widths come in no order a
        // processor could guess.
        unsigned d0 = digit(pos_[0]), d1 = digit(pos_[1]), d2 = digit(pos_[2]);
        unsigned blank0 = pos_[0] == ' ', blank1 = pos_[1] == ' ';
        unsigned ok = (d2 <= 9) & ((blank0 & blank1) | ((d1 <= 9) & (blank0 | (d0 <= 9))));
        if (ok != 0) {
            unsigned v = (d0 & (blank0 - 1)) * 100 + (d1 & (blank1 - 1)) * 10 + d2;
            pos_ += 4;
            ++line_;
            value = static_cast<int>(v);
            return true;
        }
    }
    if (end_ - pos_ >= 5 && pos_[4] == '\n' && pos_[0] == '1' && pos_[1] == '0') {
        unsigned d2 = digit(pos_[2]), d3 = digit(pos_[3]);
        if (d2 <= 7 && d3 <= 9 && d2 * 10 + d3 <= 71) {
            pos_ += 5;
            ++line_;
            value = static_cast<int>(1000 + d2 * 10 + d3);
            return true;
        }
    }
    return false;
}

// Kept out of scan, so that its common path stays small.
int Lexer::odd_code(int& value, std::size_t line) {
    // Blanks and up to four digits, and carriage returns before the line feed.
    const char* p = pos_;
    while (p < end_ && *p == ' ') ++p;
    const char* digits = p;
    int v = 0;
    while (p < end_ && p - digits < 4 && *p >= '0' && *p <= '9') v = v * 10 + (*p++ - '0');
    if (p != digits && v <= 1071) {
        while (p < end_ && *p == '\r') ++p;
        if (p < end_ && *p == '\n') {
            pos_ = p + 1;
            ++line_;
            value = v;
            return 1;
        }
    }
    std::string_view code = trimmed(read_line());
    if (code.empty() && !more()) return 0;  // a blank last line
    auto [q, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
    if (code.empty() || ec != std::errc() || q != code.data() + code.size() || value < 0 || value > 1071) {
        std::string message = "bad group code " + quote(code);
        if (!recover_) fail(line, message);
        if (!fault_) fault_.emplace(line, message);
        resync();
        return -1;
    }
    return 1;
}

void Lexer::no_value(int code, std::size_t line) {
    std::string message = "odd line count: group code " + std::to_string(code) + " has no value";
    if (!recover_) fail(line, message);
    if (!fault_) fault_.emplace(line, message);
}

bool Lexer::scan(Tag& t, Mark& at) {
    for (;;) {
        if (!more()) return false;
        at = here();
        t.line = line_;
        int value = 0;
        if (!plain_code(value)) [[unlikely]] {
            int got = odd_code(value, t.line);
            if (got == 0) return false;
            if (got < 0) continue;
        }
        if (!more()) [[unlikely]] {
            no_value(value, t.line);
            return false;
        }
        t.code = value;
        t.value = read_line();
        // A record's kind is a word: blanks after it are no part of it.
        if (value == 0)
            while (!t.value.empty() && (t.value.back() == ' ' || t.value.back() == '\t')) t.value.remove_suffix(1);
        if (value != 999) [[likely]] return true;
    }
}

namespace {

// What the common code lines of three places are ("  0", " 10", "330"): each byte told as a digit
// (0-9), a blank (10) or anything else (11), and the value of each three such classes, -1 where
// they are no code of three places, as plain_code reads them.
struct CodeLines {
    std::uint8_t kind[256];
    std::int16_t value[12 * 12 * 12];
};

const CodeLines& code_lines() {
    static const CodeLines lines = [] {
        CodeLines t{};
        for (int c = 0; c < 256; ++c) t.kind[c] = c >= '0' && c <= '9' ? static_cast<std::uint8_t>(c - '0') : c == ' ' ? 10 : 11;
        auto digit = [](unsigned k) { return k <= 9; };
        for (unsigned k0 = 0; k0 < 12; ++k0)
            for (unsigned k1 = 0; k1 < 12; ++k1)
                for (unsigned k2 = 0; k2 < 12; ++k2) {
                    const bool blank0 = k0 == 10, blank1 = k1 == 10;
                    const bool ok = digit(k2) && ((blank0 && blank1) || (digit(k1) && (blank0 || digit(k0))));
                    const int v = ok ? static_cast<int>((blank0 ? 0 : k0) * 100 + (blank1 ? 0 : k1) * 10 + k2) : -1;
                    t.value[(k0 * 12 + k1) * 12 + k2] = static_cast<std::int16_t>(v);
                }
        return t;
    }();
    return lines;
}

// The common code lines, three places wide or four digits of extended data ("1040"), each with
// its line end (a line feed, or a carriage return and one); where the value line starts, or null
// for any other form (which Lexer::scan reads). As plain_code and odd_code read them.
inline const char* common_code(const char* p, const char* end, int& value, const CodeLines& lines) {
    const std::ptrdiff_t left = end - p;
    if (left >= 4) {
        auto kind = [&](int i) { return static_cast<unsigned>(lines.kind[static_cast<unsigned char>(p[i])]); };
        const int v = lines.value[(kind(0) * 12 + kind(1)) * 12 + kind(2)];
        const char* e = p + 3;
        if (*e == '\r' && left >= 5) ++e;
        if (v >= 0 && *e == '\n') {
            value = v;
            return e + 1;
        }
    }
    if (left >= 5 && p[0] == '1' && p[1] == '0') {
        auto digit = [](char c) { return static_cast<unsigned>(c - '0'); };
        unsigned d2 = digit(p[2]), d3 = digit(p[3]);
        if (d2 <= 7 && d3 <= 9 && d2 * 10 + d3 <= 71) {
            const char* e = p + 4;
            if (*e == '\r' && left >= 6) ++e;
            if (*e != '\n') return nullptr;
            value = static_cast<int>(1000 + d2 * 10 + d3);
            return e + 1;
        }
    }
    return nullptr;
}

}  // namespace

bool Lexer::fill() {
    taken_ = count_ = 0;
    const char* p = pos_;
    const char* const end = end_;
    std::size_t line = line_;
    const std::size_t piece = piece_;
    const bool high = high_;
    const CodeLines& lines = code_lines();
    Ahead* a = ahead_;
    Ahead* const last = ahead_ + kAhead;
    while (a < last) {
        int code = 0;
        const char* value = common_code(p, end, code, lines);
        if (value == nullptr) break;
        // The value line's end, and whether it holds a byte above 0x7F: for most lines, both told
        // from one look at sixteen bytes.
        const char* stop = nullptr;
        bool high_byte = false;
#ifdef __SSE2__
        if (end - value >= 16) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(value));
            if (auto feeds = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, _mm_set1_epi8('\n'))))) {
                const int at = std::countr_zero(feeds);
                stop = value + at;
                high_byte = high && (static_cast<unsigned>(_mm_movemask_epi8(w)) & ((1u << at) - 1)) != 0;
            }
        }
#endif
        if (stop == nullptr) {
            stop = find_line_end(value, end);
            if (stop == end) break;  // the value line goes on in the next piece, or ends the text
            high_byte = high && any_high(value, static_cast<std::size_t>(stop - value));
        }
        const char* after = stop + 1;
        while (stop > value && stop[-1] == '\r') --stop;  // as read_line
        if (code != 999) [[likely]] {
            a->at = {p, line, piece};
            a->tag.code = code;
            a->tag.line = line;
            std::string_view v(value, static_cast<std::size_t>(stop - value));
            if (high && high_byte) [[unlikely]]
                v = converted(v);
            if (code == 0)
                while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
            a->tag.value = v;
            ++a;
        }
        p = after;
        line += 2;
    }
    pos_ = p;
    line_ = line;
    std::size_t n = static_cast<std::size_t>(a - ahead_);
    if (n == 0) {
        // Any other form, the end of a piece, or of the text.
        if (!scan(ahead_[0].tag, ahead_[0].at)) return false;
        n = 1;
    }
    count_ = n;
    return true;
}

void Lexer::at_text_end() { fail(line_, "unexpected end of file (missing EOF)"); }

bool Lexer::at_end() {
    Tag t;
    return !peek(t);
}

Lexer::Mark Lexer::mark() const { return taken_ < count_ ? ahead_[taken_].at : here(); }

void Lexer::reset(const Mark& m) {
    piece_ = m.piece;
    pos_ = m.pos;
    end_ = pieces_.empty() ? m.pos : piece().cut;
    look_for_utf8();
    line_ = m.line;
    taken_ = count_ = 0;
}

std::optional<ParseError> Lexer::take_fault() {
    std::optional<ParseError> f;
    // The swap leaves fault_ empty, so a fault is handed out once and a later one can be stored.
    f.swap(fault_);
    return f;
}

}  // namespace planx::dxf
