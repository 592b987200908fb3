// Group values: parsing the text of a tag into the model's typed value, and formatting it back.
#pragma once

#include "host/db/db_group.h"
#include "host/dxf/dxf_lexer.h"

#include <span>
#include <string>
#include <string_view>

namespace planx::dxf {

double parse_real(const Tag& t);
std::int64_t parse_integer(const Tag& t, std::int64_t lo, std::int64_t hi);
db::Handle parse_handle(const Tag& t);  // hexadecimal; fails on anything else
db::Handle handle_or_zero(const Tag& t);  // the same, 0 for anything else
db::Binary parse_binary(const Tag& t);

// A value kept as read is still checked against the form of its code (a number, a handle, a
// binary chunk), so that damage in it is told: fails with ParseError like a parsed value.
void check_kept_value(const Tag& t);

// A tag's value typed by its code's kind; points are read by read_point instead. Text comes with
// its carets decoded (see decode_text).
db::Value parse_value(const Tag& t);

// Text as a file holds it: a control character is written ^ and the character 0x40 above it
// ("^J" a line feed), a caret itself "^ ". decode_text reads both back; any other caret is text.
std::string decode_text(std::string_view v);
void append_text(std::string& out, std::string_view v);
// Whether append_text writes the text as it is.
bool plain_text(std::string_view v);

// A point group: x from `first`, then y (required) and z (optional) from the lexer.
db::Point3 read_point(Lexer& lx, const Tag& first);

// Formatting into a buffer with room for kNumberText characters; the end of the text written.
constexpr std::size_t kNumberText = 32;
char* format_real(char* at, double v);
char* format_int(char* at, std::int64_t v);
char* format_handle(char* at, db::Handle h);

// Formatting, appended to out. Reals keep every digit (shortest text that reads back the same).
void append_real(std::string& out, double v);
void append_int(std::string& out, std::int64_t v);
void append_handle(std::string& out, db::Handle h);
void append_binary(std::string& out, std::span<const unsigned char> b);
// Any value but a point; strings as they are.
void append_value(std::string& out, const db::Value& v);

}  // namespace planx::dxf
