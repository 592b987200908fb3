/*
 * Builds the tool's strings from formats and values, prints them and writes whole files, with no
 * state kept between calls.
 */
#include "stairs/stair_text.h"

#include "ads.h"
#include "platform/fs/fs_file.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string stair_printf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // The measuring pass uses up args, so the second pass needs its own copy.
    va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string out;
    if (n > 0) {
        std::vector<char> buf(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, again);
        out.assign(buf.data(), static_cast<std::size_t>(n));
    }
    va_end(again);
    return out;
}

std::string stair_rtos(double value, int units) {
    char buf[ADS_MAXFMT + 1] = {};
    ads_rtos(value, units, -1, buf);
    return buf;
}

std::string stair_angtos(double angle) {
    char buf[ADS_MAXFMT + 1] = {};
    ads_angtos(angle, -1, -1, buf);
    return buf;
}

std::string stair_cut(std::string text, std::size_t n) {
    if (text.size() > n) text.resize(n);
    return text;
}

// The text is passed as an argument so that a percent sign in it is not read as a format.
void stair_print(const std::string& text) { ads_printf("%s", text.c_str()); }

int stair_write_text(const std::string& path, const std::string& text) {
    std::ofstream out = planx::fs::open_out(path, true);
    if (!out.is_open()) return 0;
    out << text;
    // Closing flushes the buffer, so a full disk still shows in fail().
    out.close();
    return out.fail() ? 0 : 1;
}
