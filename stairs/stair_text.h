// Texts of the stair tool: messages formatted from constant formats, values shown the way the
// host shows distances and angles, and text files written whole.
#pragma once

#include <string>

// The text of a constant printf format with its arguments.
std::string stair_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// A distance by ads_rtos in these units (-1 the current ones), an angle by ads_angtos in the
// current units.
std::string stair_rtos(double value, int units = -1);
std::string stair_angtos(double angle);
// The text cut to at most n characters.
std::string stair_cut(std::string text, std::size_t n);
// ads_printf of a text as it stands.
void stair_print(const std::string& text);
// The text as the whole file at a DOS path: 1 when it was written and closed cleanly.
int stair_write_text(const std::string& path, const std::string& text);
