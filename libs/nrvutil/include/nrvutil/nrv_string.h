// Nrv_String: the class library's string with splitting and the two number formats of the
// steel tables (inch fractions and trimmed decimals).
#pragma once

#include "nrvutil/nrv_export.h"
#include "win/win_array.h"
#include "win/win_string.h"

class NRVUTIL_API Nrv_String : public CString {
 public:
  Nrv_String();
  Nrv_String(const Nrv_String& other);
  Nrv_String(const CString& other);
  Nrv_String(char ch, int count);
  Nrv_String(const char* text);
  Nrv_String(const unsigned short* wide);
  Nrv_String(const char* text, int length);
  Nrv_String(const unsigned char* text);
  virtual ~Nrv_String();

  Nrv_String& operator=(const Nrv_String& other);
  using CString::operator=;

  // The text before the first separator; that piece and the separator leave the string. Without
  // a separator the whole text is returned and the string becomes empty.
  CString GetSubString(char separator);
  // Appends the separator-delimited pieces to pieces, stopping at the first empty piece.
  void GetSubStrings(CStringArray& pieces, char separator) const;
  // The value as a whole number and a reduced fraction of the denominator, e.g. "2 1/16";
  // empty when it rounds to zero. The denominator is a power of two of at least 2.
  void MakeFraction(double value, int denominator);
  // The value in fixed notation with six decimals, trailing zeros and a bare point dropped.
  void MakeFloatingDecimal(double value);
};
