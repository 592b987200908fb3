// Number texts shared by the unit formats: fixed and scientific forms, and a strict number reader.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace planx::geom {

// `v` with `prec` decimals ("-0.00" never appears: a value that rounds to zero has no sign).
// Empty when the text would be longer than `max_len`.
std::string geom_fixed(double v, int prec, std::size_t max_len);

// `v` as d.dddE+xx with `prec` decimals.
std::string geom_scientific(double v, int prec);

// Reads an unsigned decimal number at `pos` (digits, optional point and decimals, optional
// exponent), advancing `pos`. False when there is none.
bool geom_read_number(std::string_view s, std::size_t& pos, double& v);

// Reads a run of digits as an unsigned integer, advancing `pos`; false when there is none or it
// is too long.
bool geom_read_digits(std::string_view s, std::size_t& pos, long long& v);

// The pieces joined (appending, which keeps some compilers' overlap warnings away).
std::string geom_cat(std::initializer_list<std::string_view> parts);

// Appends "." and `value` padded with zeros to `width` digits.
void geom_append_decimals(std::string& s, long long value, int width);

// Skips blanks and tabs.
void geom_skip_blanks(std::string_view s, std::size_t& pos);

}  // namespace planx::geom
