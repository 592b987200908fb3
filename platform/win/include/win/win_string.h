// The class library's string: a byte string of the multibyte code page with value
// semantics. The stand-in's code page is Latin-1 (wide text outside it becomes '?').
#pragma once

#include <string>
#include <string_view>

#include "win/win_types.h"

// Wraps a std::string and gives it the class library's interface, so copying, moving and freeing
// are left to that member and each object has its own text. Lengths are counted in bytes.
// Conversions run both ways, from const char* by constructor and to LPCTSTR by operator, and the
// mixed overloads of + and == settle which of them applies.
class CString {
 public:
  CString() = default;
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString(char ch, int repeat);
  CString(const char* text);
  CString(const char* text, int length);
  CString(const unsigned char* text);
  CString(const unsigned short* wide);
  explicit CString(std::string text) : text_(std::move(text)) {}
  ~CString() = default;

  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const char* text);
  CString& operator=(char ch);

  int GetLength() const { return int(text_.size()); }
  bool IsEmpty() const { return text_.empty(); }
  void Empty() { text_.clear(); }
  char GetAt(int index) const;
  void SetAt(int index, char ch);
  char operator[](int index) const { return GetAt(index); }
  // The pointer belongs to this object and goes stale when the text is changed or the object
  // destroyed; a reader that stops at the first zero byte may see less than GetLength counts.
  operator LPCTSTR() const { return text_.c_str(); }
  const std::string& str() const { return text_; }

  int Find(char ch) const;
  int Find(const char* sub) const;
  int ReverseFind(char ch) const;
  CString Left(int count) const;
  CString Right(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;

  void MakeUpper();
  void MakeLower();
  void TrimLeft();
  void TrimRight();
  int Compare(const char* other) const;
  int CompareNoCase(const char* other) const;

  // Format takes a literal format; the compiler checks the arguments against it.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

  CString& operator+=(const CString& other) { text_ += other.text_; return *this; }
  CString& operator+=(const char* other);
  CString& operator+=(char ch) { text_ += ch; return *this; }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.text_ + b.text_); }
  friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
  friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
  // Without this overload, a + 'x' would turn a into a pointer and add the character's code to it.
  friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
  friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
  // An exact match for C text: otherwise converting a to a pointer and b to a CString would be
  // equally good, and the call ambiguous.
  friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
  friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
  friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) { return a.text_ < b.text_; }

 private:
  std::string text_;
};
