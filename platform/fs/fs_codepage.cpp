/*
 * Converts text between UTF-8 and a drawing's code page and gives letter case for single bytes.
 * The constructor fills 256-entry tables for each page, from the built-in table for ANSI_1252 and
 * from iconv for the others; encoding, decoding and case mapping then read those tables, calling
 * iconv again only for characters the single-byte table lacks. CodePage::named builds a page on
 * first use and keeps it in a static map, and g_current points at one of those kept pages.
 * Characters a page cannot hold travel as \U+ escapes, which to_utf8 turns back.
 */
#include "platform/fs/fs_codepage.h"

#include <cctype>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>
#include <stdexcept>

namespace planx::fs {

namespace {

// Code page 1252's characters 0x80..0x9F; 0 where it has none. The other code pages come from
// the C library's converters.
constexpr std::array<char16_t, 32> k1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The capital of a letter of the scripts the code pages hold (Latin, Greek, Cyrillic); the
// character itself when it has none of its own.
char32_t simple_upper(char32_t c) {
    // Works by fixed offsets within each block, so the tests must stay in this order: later lines
    // rely on the smaller ranges having returned already.
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c < 0x80) return c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // These four sit among the upper and lower pairs but have no capital next to them, so the
        // parity rule below must not reach them.
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        // Pairs here are neighbours, and the capital is normally the even one: 0x101 gives 0x100.
        // In the two ranges named the capital is the odd one: 0x13A gives 0x139.
        bool odd_capitals = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        return (c % 2 == (odd_capitals ? 0u : 1u)) ? c - 1 : c;
    }
    if (c == 0x192) return 0x191;
    if (c == 0x1A1 || c == 0x1B0) return c - 1;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 0x25;
    if (c == 0x3C2) return 0x3A3;
    if (c >= 0x3B1 && c <= 0x3CB) return c - 0x20;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    if (((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)) && c % 2 == 1) return c - 1;
    return c;
}

// The length of the UTF-8 character at s[i] with its code point; 0 when the bytes are not UTF-8.
std::size_t utf8_at(std::string_view s, std::size_t i, char32_t& c) {
    auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the length. For E2 82 AC, 0xE2 >> 4 is 14, so three
    // bytes; the payload bits 2, 02 and 2C then join to 0x20AC.
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    // A stray continuation byte, or a character cut off by the end of the text, counts as not
    // UTF-8; this also keeps the loop below inside the view.
    if (len == 0 || i + len > s.size()) return 0;
    c = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
    for (std::size_t k = 1; k < len; ++k) {
        auto cb = static_cast<unsigned char>(s[i + k]);
        if ((cb & 0xC0) != 0x80) return 0;
        c = (c << 6) | (cb & 0x3Fu);
    }
    return len;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One escape per character: four hex digits, eight past U+FFFF.
void append_escape(std::string& out, char32_t unit) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\U+";
    // Starting at shift 12 gives four digits and at 28 gives eight, zero-padded: 0x416 becomes
    // \U+0416 and 0x1F600 becomes \U+0001F600.
    for (int shift = unit > 0xFFFF ? 28 : 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 15];
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The UTF-16 unit of a \U+XXXX at s[i], or -1.
// A character past U+FFFF escaped with eight hex digits (\U+0001F600), or -1.
long long_escape_at(std::string_view s, std::size_t i) {
    if (i + 11 > s.size() || s[i] != '\\' || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+') return -1;
    long v = 0;
    for (std::size_t k = 3; k < 11; ++k) {
        int d = hex_digit(s[i + k]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    // The range test separates a long escape from a short one followed by hex-looking text.
    // \U+00410042 reads as 0x410042, past the last code point, so the caller falls back to \U+0041
    // and leaves 0042 as text.
    return v >= 0x10000 && v < 0x110000 ? v : -1;
}

// Reads exactly four digits and ignores what follows, so to_utf8 has to try the eight-digit form
// first. The result may be half of a surrogate pair, which the caller joins.
long escape_at(std::string_view s, std::size_t i) {
    if (i + 7 > s.size() || s[i] != '\\' || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+') return -1;
    long v = 0;
    for (std::size_t k = 3; k < 7; ++k) {
        int d = hex_digit(s[i + k]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// One run of the C library's converter over `in`; false when it stops short of the end.
bool convert(const std::string& to, const std::string& from, std::string_view in, std::string& out) {
    iconv_t cd = ::iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    std::string src(in);
    char* ip = src.data();
    std::size_t il = src.size();
    char buf[64];
    bool ok = true;
    while (il > 0) {
        char* op = buf;
        std::size_t ol = sizeof buf;
        std::size_t r = ::iconv(cd, &ip, &il, &op, &ol);
        out.append(buf, static_cast<std::size_t>(op - buf));
        // E2BIG only means that the 64-byte buffer is full; its bytes are already in out, so the
        // loop goes round again. Other errors stop the run and leave the part converted so far in
        // out, which is why callers pass a fresh string and check the result.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    ::iconv_close(cd);
    return ok;
}

// The converter's name for a $DWGCODEPAGE name (upper case); empty for none.
std::string iconv_name_of(const std::string& name) {
    auto digits = [&](std::size_t from) {
        // At least one digit must follow the prefix: DOS850 gives CP850, while DOS alone or ANSI_X
        // gives an empty name.
        return name.size() > from && name.find_first_not_of("0123456789", from) == std::string::npos;
    };
    if (name.rfind("ANSI_", 0) == 0 && digits(5)) return "CP" + name.substr(5);
    if (name.rfind("DOS", 0) == 0 && digits(3)) return "CP" + name.substr(3);
    if (name.rfind("ISO8859-", 0) == 0 && digits(8)) return "ISO-8859-" + name.substr(8);
    if (name == "KSC5601") return "EUC-KR";
    if (name == "MACINTOSH" || name == "BIG5" || name == "GB2312" || name == "JOHAB") return name;
    return {};
}

// Null until a page is set or first asked for. It does not own the page; the static map in
// CodePage::named does, and nothing is erased from that map.
const CodePage* g_current = nullptr;

}  // namespace

CodePage::CodePage(std::string name) : name_(std::move(name)) {
    for (unsigned b = 0; b < 0x80; ++b) chars_[b] = b;
    if (name_ == "ANSI_1252") {
        // From 0xA0 up, code page 1252 has the same numbers as Unicode, so only 0x80 to 0x9F need
        // the table.
        for (unsigned b = 0x80; b < 0x100; ++b) chars_[b] = b < 0xA0 ? k1252High[b - 0x80] : b;
    } else {
        iconv_name_ = iconv_name_of(name_);
        iconv_t cd = ::iconv_open("UTF-32LE", iconv_name_.c_str());
        if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no converter for " + name_);
        // Each high byte is offered to the converter alone, after a reset of its state. Four bytes
        // out mean a character of its own; EINVAL means an incomplete sequence, hence a lead byte;
        // after another error the entry stays 0, undefined.
        for (unsigned b = 0x80; b < 0x100; ++b) {
            char in = static_cast<char>(b);
            char out[8];
            char* ip = &in;
            char* op = out;
            std::size_t il = 1, ol = sizeof out;
            ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
            std::size_t r = ::iconv(cd, &ip, &il, &op, &ol);
            if (r != static_cast<std::size_t>(-1) && op - out == 4) {
                chars_[b] = static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8 |
                            static_cast<unsigned char>(out[2]) << 16 | static_cast<char32_t>(static_cast<unsigned char>(out[3])) << 24;
            } else if (r == static_cast<std::size_t>(-1) && errno == EINVAL) {
                lead_[b] = true;
            }
        }
        ::iconv_close(cd);
    }
    for (unsigned b = 0; b < 0x100; ++b) upper_[b] = lower_[b] = static_cast<unsigned char>(b);
    for (unsigned b = 0; b < 0x100; ++b) {
        char32_t c = chars_[b], u = simple_upper(c);
        if (c == 0 || u == c || (c >= 0x80 && u < 0x80)) continue;
        // A capital the page lacks leaves the letter unchanged. In ANSI_1252, byte 0xFF has its
        // capital 0x178 at 0x9F, so the two are linked both ways, while 0x83 has a capital, 0x191,
        // that the page does not hold and maps to itself.
        for (unsigned x = 0; x < 0x100; ++x)
            if (chars_[x] == u && !lead_[x]) {
                upper_[b] = static_cast<unsigned char>(x);
                // Several letters may share one capital; the lowest byte is met first and becomes
                // its lower form.
                if (lower_[x] == x) lower_[x] = static_cast<unsigned char>(b);
                break;
            }
    }
}

const CodePage& CodePage::named(std::string_view name) {
    static std::map<std::string, std::unique_ptr<CodePage>> pages;
    std::string key(name);
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Settled before the lookup, so all unknown names share the one ANSI_1252 entry.
    if (key != "ANSI_1252" && iconv_name_of(key).empty()) key = "ANSI_1252";
    auto it = pages.find(key);
    if (it != pages.end()) return *it->second;
    std::unique_ptr<CodePage> page;
    try {
        page.reset(new CodePage(key));
    } catch (const std::runtime_error&) {
        // A known name may still have no converter on this system. The recursion ends there,
        // because the ANSI_1252 branch of the constructor opens no converter.
        return named("ANSI_1252");
    }
    return *pages.emplace(key, std::move(page)).first->second;
}

void CodePage::encode(char32_t c, std::string& out) const {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    for (unsigned b = 0x80; b < 0x100; ++b)
        if (chars_[b] == c) {
            out += static_cast<char>(b);
            return;
        }
    // Reached when no single byte matches: the character may still have a double-byte form, which
    // only the converter knows. The built-in page has no converter name and goes straight to the
    // escape.
    if (!iconv_name_.empty() && c < 0x110000) {
        std::string u32;
        for (int k = 0; k < 4; ++k) u32 += static_cast<char>((c >> (8 * k)) & 0xFF);
        std::string mb;
        if (convert(iconv_name_, "UTF-32LE", u32, mb) && !mb.empty()) {
            out += mb;
            return;
        }
    }
    append_escape(out, c);
}

std::string CodePage::from_utf8(std::string_view s) const {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        // Plain ASCII is the same in every code page: a run of it is copied at once.
        std::size_t ascii = i;
        while (ascii < s.size() && static_cast<unsigned char>(s[ascii]) < 0x80) ++ascii;
        if (ascii > i) {
            out.append(s.substr(i, ascii - i));
            i = ascii;
            continue;
        }
        char32_t c = 0;
        std::size_t len = utf8_at(s, i, c);
        if (len == 0) {
            // One byte is kept and the scan resumes at the next, so a bad byte does not swallow
            // valid text after it.
            out += s[i++];
            continue;
        }
        i += len;
        encode(c, out);
    }
    return out;
}

std::string CodePage::to_utf8(std::string_view s) const {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\\') {
            out += "\\\\";  // a backslash written twice stands for itself, not for an escape
            i += 2;
        } else if (long wide = long_escape_at(s, i); wide >= 0) {
            append_utf8(out, static_cast<char32_t>(wide));
            i += 11;
        } else if (long unit = escape_at(s, i); unit >= 0) {
            char32_t c = static_cast<char32_t>(unit);
            i += 7;
            // Two escapes can spell one character as a surrogate pair: \U+D83D\U+DE00 gives
            // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The second is consumed only if it is a low
            // half.
            if (unit >= 0xD800 && unit < 0xDC00) {
                long low = escape_at(s, i);
                if (low >= 0xDC00 && low < 0xE000) {
                    c = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
                    i += 7;
                }
            }
            append_utf8(out, c);
        } else if (lead_[b] && i + 1 < s.size()) {
            std::string u32;
            // Both bytes are taken together, so a second byte equal to a backslash is not read as
            // the start of an escape. A pair that does not convert to exactly one code point is
            // copied as it stands.
            if (convert("UTF-32LE", iconv_name_, s.substr(i, 2), u32) && u32.size() == 4) {
                append_utf8(out, static_cast<unsigned char>(u32[0]) | static_cast<unsigned char>(u32[1]) << 8 |
                                     static_cast<unsigned char>(u32[2]) << 16);
            } else {
                out.append(s.substr(i, 2));
            }
            i += 2;
        } else {
            // A zero entry means undefined, except for byte 0 itself, which is a real character. A
            // lead byte at the very end of the text also lands here and is kept.
            if (chars_[b] != 0 || b == 0) append_utf8(out, chars_[b]);
            else out += s[i];
            ++i;
        }
    }
    return out;
}

std::string CodePage::upper(std::string_view s) const {
    std::string out(s);
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto b = static_cast<unsigned char>(out[i]);
        if (lead_[b]) {
            ++i;  // a double-byte character: its second byte is no letter
            continue;
        }
        out[i] = static_cast<char>(upper_[b]);
    }
    return out;
}

const CodePage& ansi_code_page() {
    if (g_current == nullptr) g_current = &CodePage::named("ANSI_1252");
    return *g_current;
}

void set_ansi_code_page(std::string_view dwgcodepage) { g_current = &CodePage::named(dwgcodepage); }

bool is_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        char32_t c = 0;
        std::size_t len = utf8_at(s, i, c);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string linux_name(std::string_view name) {
    // UTF-8 is tested first, so bytes that would be valid in both encodings are taken as UTF-8 and
    // not converted a second time.
    if (is_utf8(name)) return std::string(name);
    return ansi_code_page().to_utf8(name);
}

}  // namespace planx::fs
