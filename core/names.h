// Name comparison, case conversion and small text helpers shared by every tool.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// In-place conversion with the host's character conversion; both return their argument.
char* upcase(char* s);
char* downcase(char* s);
std::string& upcase(std::string& s);
std::string& downcase(std::string& s);

// The program's comparison of names (layers, styles, blocks, files, list entries): the texts
// are compared upper-cased, byte by byte. Negative, zero or positive like strcmp.
int name_icmp(std::string_view a, std::string_view b);
// The same for the first n characters of each.
int name_nicmp(std::string_view a, std::string_view b, std::size_t n);

// Copies at most n characters of src into dst and always puts the terminator at dst[n] (or
// right after a shorter text): dst must hold n + 1 characters.
char* copy_n(char* dst, const char* src, std::size_t n);

// The current working directory; 1, or 0 when it cannot be read (out is then empty).
int get_cwd(std::string& out);

// A path shortened for display to at most max characters: its head up to the second backslash,
// "...", and the tail from the first backslash that still fits.
std::string path_abbrev(std::string_view path, std::size_t max);
