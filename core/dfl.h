// Key/value data files: the warning header, bounded line reads and the line splitters that
// every reader of the program's own text files uses.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <iosfwd>
#include <string>
#include <string_view>

#include "core/dfl_num.h"

// Longest text of one line read; the rest of a longer line comes back as a line of its own.
constexpr std::size_t dfl_line_max = 498;

// The three "##" warning lines that open a data file.
void dfl_header(std::ostream& out);
// One item line: the key in a field of 20 characters, ": " and the value.
std::string dfl_item(std::string_view key, std::string_view value);
// A real as data files write it ("%.15g").
std::string dfl_real(double value);
// A pair of reals as data files write it: "[first][second]".
std::string dfl_pair_text(double first, double second);
// The integer a value holds, blanks and tabs left out; 0 when it holds none that fits.
int dfl_int_or_zero(std::string value);

// Reads one line of at most max characters, with its line feed when that fits; a carriage
// return before the line feed is dropped. False at the end of the file.
bool dfl_read_line(std::istream& in, std::string& line, std::size_t max = dfl_line_max);

// Key up to the first blank, colon, tab or line feed (at most 100 characters), then blanks,
// tabs and colons skipped, then the value up to the line feed. Always 1.
int split_key_value(std::string_view line, std::string& key, std::string& value);
// Key and two bracketed values "[a][b]", looking at the first 150 characters only.
int split_key_pair(std::string_view line, std::string& key, std::string& first, std::string& second);
// The two bracketed values of a bare value text.
int split_pair(std::string_view text, std::string& first, std::string& second);

// Splits a line into exactly n fields at sep; a backslash before sep keeps it in the field;
// with strip set every blank and tab is removed. Each slot's previous text is released and
// replaced by a new copy; fields missing from the line become empty texts.
void split_fields(std::string_view line, char** fields, int n, char sep, int strip);
void fields_clear(char** fields, int n);
void fields_free(char** fields, int n);

// The text with a backslash written before every sep.
std::string escape_sep(std::string_view text, char sep);
// Removes every blank, tab and line feed, in place.
std::string& strip_blanks(std::string& text);
// 1 when the text is empty or only blanks, tabs, line feeds and carriage returns.
int is_blank_line(std::string_view text);

// The fields of one split line (split_fields into f), released with it.
template <int N>
struct dfl_fields {
    char* f[N];
    dfl_fields() { fields_clear(f, N); }
    ~dfl_fields() { fields_free(f, N); }
    dfl_fields(const dfl_fields&) = delete;
    dfl_fields& operator=(const dfl_fields&) = delete;
    // Field n (1-based) as read, and whether it holds anything.
    const char* at(int n) const { return f[n - 1] ? f[n - 1] : ""; }
    bool given(int n) const { return *at(n) != '\0'; }
    double real(int n) const { return std::atof(at(n)); }
    int integer(int n) const { return std::atoi(at(n)); }
    // Field n as a number within bounds (dfl_real_parse, dfl_int_parse); false, out unchanged,
    // when it holds none.
    bool number(int n, double& out) const { return dfl_real_parse(at(n), out); }
    bool number(int n, int& out) const { return dfl_int_parse(at(n), out); }
};
