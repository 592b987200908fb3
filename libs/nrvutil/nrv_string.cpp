// Nrv_String: splitting and number formats.
#include <cmath>
#include <limits>

#include "nrvutil/nrv_string.h"

Nrv_String::Nrv_String() = default;
Nrv_String::Nrv_String(const Nrv_String& other) = default;
Nrv_String::Nrv_String(const CString& other) : CString(other) {}
Nrv_String::Nrv_String(char ch, int count) : CString(ch, count) {}
Nrv_String::Nrv_String(const char* text) : CString(text) {}
Nrv_String::Nrv_String(const unsigned short* wide) : CString(wide) {}
Nrv_String::Nrv_String(const char* text, int length) : CString(text, length) {}
Nrv_String::Nrv_String(const unsigned char* text) : CString(text) {}
Nrv_String::~Nrv_String() = default;

Nrv_String& Nrv_String::operator=(const Nrv_String& other) {
  CString::operator=(other);
  return *this;
}

// With ';' the string "a;b;c" returns "a" and keeps "b;c". A leading separator returns an empty
// piece and is itself removed.
CString Nrv_String::GetSubString(char separator) {
  int at = Find(separator);
  if (at < 0) {
    CString all = *this;
    Empty();
    return all;
  }
  CString piece = Left(at);
  CString::operator=(Mid(at + 1));
  return piece;
}

// Works on a copy, since splitting consumes the string. "a;b;;c" adds "a" and "b" and stops at the
// gap; an exhausted string also yields an empty piece, which ends the loop.
void Nrv_String::GetSubStrings(CStringArray& pieces, char separator) const {
  Nrv_String rest(*this);
  for (;;) {
    CString piece = rest.GetSubString(separator);
    if (piece.IsEmpty()) return;
    pieces.Add(piece);
  }
}

namespace {

// Truncation toward zero into 32 bits, saturating where the value does not fit.
long truncate32(double v) {
  // Converting a NaN or an out-of-range double to an integer is undefined in C++, so those cases
  // are settled before the cast.
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return 2147483647L;
  if (v <= -2147483648.0) return -2147483647L - 1;
  return long(v);
}

}  // namespace

void Nrv_String::MakeFraction(double value, int denominator) {
  long whole = truncate32(value);
  // Adding one half before truncating rounds to the nearest step: 2.5 in sixteenths gives 8, which
  // the loop reduces to 1/2.
  long numerator = truncate32((value - double(whole)) * denominator + 0.5);
  long denom = denominator;
  while (numerator != 0 && numerator % 2 == 0) {
    numerator /= 2;
    denom /= 2;
  }
  // The fraction was rounded up to a whole unit: 2.99 in sixteenths gives 16/16, reduced to 1/1,
  // and the result is "3".
  if (denom == 1) {
    whole += 1;
    numerator = 0;
  }
  Empty();
  if (whole != 0) Format("%ld", whole);
  if (numerator != 0) {
    CString fraction;
    fraction.Format("%ld/%ld", numerator, denom);
    if (whole != 0) *this += " ";
    *this += fraction;
  }
}

void Nrv_String::MakeFloatingDecimal(double value) {
  Format("%f", value);
  int n = GetLength();
  while (n > 0 && GetAt(n - 1) == '0') --n;
  // The zeros are stripped first and stop at the point, so 100 goes from "100.000000" over "100."
  // to "100", and 2.5 keeps its point.
  if (n > 0 && GetAt(n - 1) == '.') --n;
  CString::operator=(Left(n));
}
