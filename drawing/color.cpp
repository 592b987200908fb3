/*
 * Turns colour numbers into texts and back. Both directions use one table for colours 1 to 7, so
 * the numbered names that color_to_text writes are read back by color_from_text.
 */
#include "drawing/color.h"

#include "core/names.h"

#include <cstdlib>
#include <string_view>

namespace {

struct color_name {
    int number;
    const char* word;
    const char* numbered;
};

// Kept in number order without gaps, because color_to_text takes the entry at c - 1.
constexpr color_name names[] = {
    {1, "Red", "1-RED"},   {2, "Yellow", "2-YELLOW"}, {3, "Green", "3-GREEN"},     {4, "Cyan", "4-CYAN"},
    {5, "Blue", "5-BLUE"}, {6, "Magenta", "6-MAGENTA"}, {7, "White", "7-WHITE"},
};

}  // namespace

int color_to_text(int color, std::string& out, int with_names) {
    int c = std::abs(color);
    if (c == 0) out = "BYBLOCK";
    else if (c == 256) out = "BYLAYER";
    else if (with_names && c <= 7) out = names[c - 1].numbered;
    else out = std::to_string(c);
    return 1;
}

int color_from_text(const char* text, int* out) {
    std::string_view t = text ? text : "";
    if (name_icmp(t, "BYBLOCK") == 0 || name_icmp(t, "BY BLOCK") == 0) {
        *out = 0;
        return 1;
    }
    if (name_icmp(t, "BYLAYER") == 0 || name_icmp(t, "BY LAYER") == 0) {
        *out = 256;
        return 1;
    }
    for (const auto& n : names)
        if (name_icmp(t, n.word) == 0 || name_icmp(t, n.numbered) == 0) {
            *out = n.number;
            return 1;
        }
    long v = 0;
    for (char c : t) {
        // Stops at the first character that is no digit: "30x" gives 30, while "-5" stops at once
        // with 0 and is turned down below.
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        if (v > 1000000) break;  // far past any colour; keeps the sum in range
    }
    if (v == 0 && t != "0") {
        *out = -1;
        return 0;
    }
    *out = static_cast<int>(v);
    return 1;
}
