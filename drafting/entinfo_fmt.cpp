// The line forms and value texts of the inspector's and the table inquiry's pages.
#include "drafting/entinfo.h"

#include <cstdio>

namespace {

// Unit and precision of -1 take the drawing's current settings; a value that cannot be formatted
// shows as a question mark.
std::string rtos(double v, int unit, int prec) {
    char buf[ADS_MAXFMT + 1] = {};
    if (ads_rtos(v, unit, prec, buf) != RTNORM) return "?";
    return buf;
}

// RADIUS with code 40 gives RADIUS, two tabs, (40), a tab, then a colon and a blank.
std::string head(const char* label, int code) { return std::string(label) + "\t\t(" + std::to_string(code) + ")\t: "; }

std::string g_text(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

std::string page_line(const char* label, int code, const std::string& text) { return head(label, code) + text; }

// A null text shows as an empty pair of quotes.
std::string page_quoted(const char* label, int code, const char* text) {
    return head(label, code) + "\"" + (text ? text : "") + "\"";
}

std::string page_int(const char* label, int code, int value) { return head(label, code) + std::to_string(value); }

std::string page_real(const char* label, int code, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return head(label, code) + buf;
}

// Hexadecimal, padded with blanks to 8 places: 0x2a10 gets four blanks before 2a10.
std::string ename_text(const ads_name e) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "<%8lx>", static_cast<unsigned long>(e[0]));
    return buf;
}

std::string page_ename(const char* label, int code, const ads_name e) { return head(label, code) + ename_text(e); }

std::string point_text(const ads_point p) {
    return "(" + rtos(p[0], -1, -1) + ", " + rtos(p[1], -1, -1) + ", " + rtos(p[2], -1, -1) + ")";
}

std::string point2d_text(const ads_point p) { return "(" + rtos(p[0], -1, -1) + ", " + rtos(p[1], -1, -1) + ")"; }

std::string dist_units_text(double v) { return rtos(v, -1, -1); }

// The factor is 180 / pi: pi / 2 shows as 1.5708 (90 DEG).
std::string angle_text(double radians) {
    return g_text(radians) + "  (" + g_text(radians * 57.29577951308232) + " DEG)";
}

// Always decimal with four places, whatever units the drawing uses, since a direction is not a
// length.
std::string normal_line(const ads_point e) {
    return page_line("NORMAL VEC", 210, "(" + rtos(e[0], 2, 4) + ", " + rtos(e[1], 2, 4) + " " + rtos(e[2], 2, 4) + ")");
}

// The line goes into STR1, the field that page_list_show and the magnified view read.
void page_add(nlist** page, const std::string& line) {
    nlist_insert(page, nlist_new(line.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr), NLIST_LAST);
}
