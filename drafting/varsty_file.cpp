/*
 * Turns one result-buffer value into a line of comma-separated text, and such a line back into a
 * value. Writing escapes the commas and picks the layout from the type that dxf_restype gives for
 * the code; parsing splits the line first, checks the code, then converts the remaining fields
 * through the same mapping. Numbers pass through helpers that refuse empty or overflowing text,
 * and their failure becomes the 0 result of the parse. A further function renders a value for
 * display and works from restype directly.
 */
#include "drafting/varsty_file.h"

#include "core/rbuf.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string real_text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    // Next to the largest value 15 digits round past it, and the text would not read back.
    if (std::isfinite(v) && !std::isfinite(std::strtod(buf, nullptr))) std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::string escaped(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == ',') out += '\\';
        out += *p;
    }
    return out;
}

// The fields of the text at ",", "\," kept in its field as ",".
std::vector<std::string> fields_of(std::string_view text) {
    // Starting with one empty field means empty text gives one field, and a trailing comma gives
    // an empty last one. The text a\,b,40,1.5 gives three: "a,b", "40" and "1.5".
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == ',') {
            out.back() += ',';
            ++i;
        } else if (text[i] == ',') {
            out.emplace_back();
        } else {
            out.back() += text[i];
        }
    }
    return out;
}

// A number too large is refused; one too small for full precision (as 15 digits of the least
// normal value are) reads as the nearest value there is.
bool real_of(const std::string& s, double* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it otherwise, so an old ERANGE would
    // refuse a good infinity.
    errno = 0;
    *out = std::strtod(s.c_str(), &end);
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0' && end != s.c_str() && !(errno == ERANGE && std::isinf(*out));
}

// ERANGE is tested besides the bounds because strtol clamps an overflow to the limits of long;
// where long has 32 bits, the clamped value would pass the INT32 bounds used for RTLONG.
bool long_of(const std::string& s, long lo, long hi, long* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    *out = std::strtol(s.c_str(), &end, 10);
    while (*end == ' ' || *end == '\t') ++end;
    return *end == '\0' && end != s.c_str() && errno != ERANGE && *out >= lo && *out <= hi;
}

}  // namespace

int var_line_text(const char* name, int code, const resbuf& value, std::string& out) {
    out = escaped(name) + "," + std::to_string(code) + ",";
    int ok = 1;
    // Codes -1 and -2 are written as entity names, lower ones as having no value; dxf_restype is
    // asked only from 0 up.
    const int kind = code == -1 || code == -2 ? RTENAME : code < 0 ? RTNONE : dxf_restype(code);
    switch (kind) {
    case RTREAL: out += real_text(value.resval.rreal); break;
    case RTPOINT: out += real_text(value.resval.rpoint[0]) + "," + real_text(value.resval.rpoint[1]); break;
    case RTSHORT: out += std::to_string(value.resval.rint); break;
    case RTSTR: out += escaped(value.resval.rstring); break;
    case RTENAME:
    case RTPICKS:
        out += std::to_string(static_cast<long>(value.resval.rlname[0])) + "," +
               std::to_string(static_cast<long>(value.resval.rlname[1]));
        break;
    case RT3DPOINT:
        out += real_text(value.resval.rpoint[0]) + "," + real_text(value.resval.rpoint[1]) + "," +
               real_text(value.resval.rpoint[2]);
        break;
    case RTLONG: out += std::to_string(static_cast<long>(value.resval.rlong)); break;
    // A code below -2 succeeds with nothing after its second comma, while a code from 0 up with an
    // unlisted kind gives 0.
    default: ok = code < 0 && code != -1 && code != -2; break;
    }
    out += "\n";
    return ok;
}

int var_line_parse(std::string_view line, std::string& name, resbuf& out, int* none_out) {
    *none_out = 0;
    // Set before the first return, so a line refused early leaves an unchained RTNONE buffer.
    out.rbnext = nullptr;
    out.restype = RTNONE;
    // No line of these files holds a NUL: a name or text would end there when it is used.
    if (line.find('\0') != std::string_view::npos) return 0;
    const std::vector<std::string> f = fields_of(line);
    if (f.size() < 2) return 0;
    long code = 0;
    if (!long_of(f[1], -32768, 32767, &code)) return 0;
    name = f[0];
    const int kind = code < 0 ? RTNONE : dxf_restype(static_cast<int>(code));
    // The bounds used for the code make this cast exact. From here restype holds the code even if
    // the value then fails to convert, so only the return value tells whether resval is usable.
    out.restype = static_cast<short>(code);
    // A field past the end reads as empty, which real_of and long_of refuse: a point line with one
    // coordinate gives 0.
    auto field = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
    switch (kind) {
    case RTREAL: return real_of(field(2), &out.resval.rreal);
    case RTPOINT:
        out.resval.rpoint[2] = 0.0;
        return real_of(field(2), &out.resval.rpoint[0]) && real_of(field(3), &out.resval.rpoint[1]);
    case RT3DPOINT:
        return real_of(field(2), &out.resval.rpoint[0]) && real_of(field(3), &out.resval.rpoint[1]) &&
               real_of(field(4), &out.resval.rpoint[2]);
    case RTSHORT: {
        long v = 0;
        if (!long_of(field(2), -32768, 32767, &v)) return 0;
        out.resval.rint = static_cast<short>(v);
        return 1;
    }
    case RTLONG: {
        long v = 0;
        if (!long_of(field(2), INT32_MIN, INT32_MAX, &v)) return 0;
        out.resval.rlong = static_cast<int32_t>(v);
        return 1;
    }
    case RTSTR: {
        std::string text;
        // Bare commas split the text too, so the pieces are joined again: a\,b,c arrives as "a,b"
        // and "c" and becomes "a,b,c".
        for (std::size_t i = 2; i < f.size(); ++i) text += (i > 2 ? "," : "") + f[i];
        out.resval.rstring = static_cast<char*>(std::malloc(text.size() + 1));
        std::memcpy(out.resval.rstring, text.c_str(), text.size() + 1);
        return 1;
    }
    // Negative codes land here as well, -1 and -2 included; resval is left unset.
    default: *none_out = 1; return 1;
    }
}

int var_value_text(const resbuf& value, std::string& out) {
    // restype must be an RT type here, since no dxf_restype mapping is done: a group code such as
    // 40 gives 0 and leaves out untouched.
    switch (value.restype) {
    case RTREAL: out = real_text(value.resval.rreal); return 1;
    case RTPOINT: out = "(" + real_text(value.resval.rpoint[0]) + ", " + real_text(value.resval.rpoint[1]) + ")"; return 1;
    case RTSHORT: out = std::to_string(value.resval.rint); return 1;
    case RTSTR: out = "\"" + std::string(value.resval.rstring ? value.resval.rstring : "") + "\""; return 1;
    case RT3DPOINT:
        out = "(" + real_text(value.resval.rpoint[0]) + ", " + real_text(value.resval.rpoint[1]) + ", " +
              real_text(value.resval.rpoint[2]) + ")";
        return 1;
    case RTLONG: out = std::to_string(static_cast<long>(value.resval.rlong)); return 1;
    default: return 0;
    }
}
