/*
 * Turns values into text by appending to one string. The public print starts it empty, and
 * print_to walks the value, calling itself for the elements of a list with the same style, so
 * nested strings look like outer ones. Reals and quoted strings are formatted by their own
 * functions, which can also be called alone. The escapes written for quoted strings are ones the
 * reader turns back into the same bytes.
 */
#include "host/lisp/lisp_print.h"

#include "platform/fs/fs_codepage.h"

#include <cmath>
#include <cstdio>

namespace planx::lisp {

namespace {

// Entity names print like addresses of the host's process, from the name's id.
constexpr std::uint64_t ename_base = 0x7ff700000000ULL;

std::string hex(std::uint64_t v) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // The body runs at least once so that 0 prints as "0". Digits come out lowest first, hence the
    // insertion at the front.
    do {
        out.insert(out.begin(), digits[v & 0xF]);
        v >>= 4;
    } while (v != 0);
    return out;
}

void print_to(std::string& out, const Value& v, PrintStyle style) {
    switch (v.type()) {
    case Type::Nil: out += "nil"; return;
    case Type::T: out += 'T'; return;
    case Type::Int: out += std::to_string(v.as_int()); return;
    case Type::Real: out += print_real(v.as_real()); return;
    case Type::Str: out += style == PrintStyle::Quoted ? quote_string(v.text()) : v.text(); return;
    case Type::Sym: out += v.text(); return;
    case Type::Ename: out += "<Entity name: " + hex(ename_base + static_cast<std::uint64_t>(v.name()[0])) + ">"; return;
    case Type::Pickset: out += "<Selection set: " + hex(static_cast<std::uint64_t>(v.name()[0])) + ">"; return;
    case Type::List: {
        out += '(';
        const auto& items = v.items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            // In a dotted list the last item is the tail, so only the gap before it gets the dot.
            if (i > 0) out += v.is_dotted() && i + 1 == items.size() ? " . " : " ";
            print_to(out, items[i], style);
        }
        out += ')';
        return;
    }
    }
}

}  // namespace

std::string print_real(double r) {
    if (std::isnan(r)) return "1.#QNAN";
    if (std::isinf(r)) return r < 0 ? "-1.#INF" : "1.#INF";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6g", r);
    std::string s = buf;
    auto e = s.find('e');
    // Splits off the exponent so that the point lands before it: "1e+06" becomes "1" and "e+06",
    // then "1.0e+06". Without an exponent the whole text is the mantissa.
    std::string mant = s.substr(0, e), exp = e == std::string::npos ? "" : s.substr(e);
    if (mant.find('.') == std::string::npos) mant += ".0";
    return mant + exp;
}

std::string quote_string(std::string_view s) {
    std::string out = "\"";
    const fs::CodePage& cp = fs::ansi_code_page();
    for (std::size_t i = 0; i < s.size(); ++i) {
        char ch = s[i];
        unsigned char c = static_cast<unsigned char>(ch);
        // A double-byte character goes as it is: its second byte is no quote or backslash.
        if (cp.is_lead(c) && i + 1 < s.size()) {
            out += ch;
            out += s[++i];
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case 0x1B: out += "\\e"; break;
        default:
            // Writes all three octal digits each time. The reader takes up to three, so a shorter
            // form would swallow a digit that follows: byte 1 before the character 2 must be
            // \0012.
            if (c < 0x20 || c == 0x7F) {
                out += '\\';
                out += static_cast<char>('0' + ((c >> 6) & 7));
                out += static_cast<char>('0' + ((c >> 3) & 7));
                out += static_cast<char>('0' + (c & 7));
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

std::string print(const Value& v, PrintStyle style) {
    std::string out;
    print_to(out, v, style);
    return out;
}

}  // namespace planx::lisp
