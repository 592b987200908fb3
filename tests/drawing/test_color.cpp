/*
 * Checks the conversion of colour numbers to text and back. Reading ignores case and accepts
 * names, numbers and both joined, with 256 for BYLAYER and 0 for BYBLOCK; writing can add the name
 * to the number.
 */
#include "drawing/color.h"

#include <gtest/gtest.h>

namespace {

TEST(Color, FromText) {
    struct Case {
        const char* text;
        int number;
        int result;
    } cases[] = {
        {"by layer", 256, 1}, {"BYLAYER", 256, 1}, {"ByBlock", 0, 1}, {"BY BLOCK", 0, 1},
        {"3-green", 3, 1},    {"Red", 1, 1},       {"white", 7, 1},   {"6-MAGENTA", 6, 1},
        {"12", 12, 1},        {"0", 0, 1},         {"abc", -1, 0},    {"300", 300, 1},
        {"", -1, 0},          {"00", -1, 0},       {"45abc", 45, 1},
    };
    for (const auto& c : cases) {
        // A value no row expects, so a refused text has to store -1 itself.
        int n = 12345;
        int r = color_from_text(c.text, &n);
        EXPECT_EQ(r, c.result) << c.text;
        EXPECT_EQ(n, c.number) << c.text;
    }
    int n = 0;
    EXPECT_EQ(color_from_text(nullptr, &n), 0);
    EXPECT_EQ(n, -1);
}

TEST(Color, ToText) {
    struct Case {
        int number;
        int names;
        const char* text;
    } cases[] = {
        {-3, 1, "3-GREEN"}, {8, 1, "8"},     {0, 1, "BYBLOCK"}, {256, 0, "BYLAYER"},
        {1, 1, "1-RED"},    {7, 1, "7-WHITE"}, {7, 0, "7"},      {-256, 1, "BYLAYER"},
    };
    // The sign is dropped, so -3 gives "3-GREEN". BYLAYER is spelled out even without names.
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(color_to_text(c.number, out, c.names), 1);
        EXPECT_EQ(out, c.text) << c.number;
    }
}

}  // namespace
