// The class library's string.
#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "win/win_string.h"

// A negative repeat count is taken as 0 and gives an empty string.
CString::CString(char ch, int repeat) : text_(std::size_t(std::max(0, repeat)), ch) {}
CString::CString(const char* text) : text_(text ? text : "") {}
CString::CString(const char* text, int length) {
  // Never past the text's end, even when length promises more.
  if (text && length > 0) text_.assign(text, strnlen(text, std::size_t(length)));
}
CString::CString(const unsigned char* text) : text_(text ? reinterpret_cast<const char*>(text) : "") {}

// Reads 16-bit units up to a zero. Codes below 0x100 keep their value as one byte and all others
// become "?".
CString::CString(const unsigned short* wide) {
  if (!wide) return;
  for (; *wide; ++wide) {
    unsigned c = *wide;
    // Steps over the second half of a surrogate pair, so 0xD83D 0xDE00 gives one "?" and not two.
    // Looking at the next unit is allowed because the current one is not the terminator.
    if (c >= 0xD800 && c <= 0xDBFF && wide[1] >= 0xDC00 && wide[1] <= 0xDFFF) ++wide;  // one character
    text_ += (c < 0x100) ? char(c) : '?';
  }
}

CString& CString::operator=(const char* text) {
  text_ = text ? text : "";
  return *this;
}

CString& CString::operator=(char ch) {
  text_.assign(1, ch);
  return *this;
}

CString& CString::operator+=(const char* other) {
  if (other) text_ += other;
  return *this;
}

// The index must be below the length; asking for the terminator's position throws as well.
char CString::GetAt(int index) const {
  if (index < 0 || index >= GetLength()) throw std::out_of_range("CString::GetAt");
  return text_[std::size_t(index)];
}

void CString::SetAt(int index, char ch) {
  if (index < 0 || index >= GetLength()) throw std::out_of_range("CString::SetAt");
  text_[std::size_t(index)] = ch;
}

int CString::Find(char ch) const {
  auto p = text_.find(ch);
  return p == std::string::npos ? -1 : int(p);
}

// An empty search text is found at 0, while a null one is not found.
int CString::Find(const char* sub) const {
  if (!sub) return -1;
  auto p = text_.find(sub);
  return p == std::string::npos ? -1 : int(p);
}

int CString::ReverseFind(char ch) const {
  auto p = text_.rfind(ch);
  return p == std::string::npos ? -1 : int(p);
}

// Counts out of range are pulled in, so Left(-1) is empty and Left(99) is the whole string.
CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(text_.substr(0, std::size_t(count)));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(text_.substr(text_.size() - std::size_t(count)));
}

// Passes more than can remain; the other Mid cuts it down to the rest of the string.
CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // The start is limited first so that the room left after it cannot be negative. On "abcde",
  // Mid(3, 10) becomes start 3, count 2 and gives "de".
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(text_.substr(std::size_t(first), std::size_t(count)));
}

void CString::MakeUpper() {
  // The cast matters because toupper is undefined for negative values other than EOF, which a
  // plain char can hold.
  for (char& c : text_) c = char(std::toupper(static_cast<unsigned char>(c)));
}

void CString::MakeLower() {
  for (char& c : text_) c = char(std::tolower(static_cast<unsigned char>(c)));
}

void CString::TrimLeft() {
  std::size_t i = 0;
  while (i < text_.size() && std::isspace(static_cast<unsigned char>(text_[i]))) ++i;
  text_.erase(0, i);
}

void CString::TrimRight() {
  while (!text_.empty() && std::isspace(static_cast<unsigned char>(text_.back()))) text_.pop_back();
}

// Comparison ends at the first zero byte, and null compares as an empty string.
int CString::Compare(const char* other) const { return std::strcmp(text_.c_str(), other ? other : ""); }

int CString::CompareNoCase(const char* other) const {
  const char* a = text_.c_str();
  const char* b = other ? other : "";
  // Stops at the first difference or when both strings end together. If one is shorter, its zero
  // differs from the other's character, so neither pointer runs past its end.
  for (;; ++a, ++b) {
    int ca = std::tolower(static_cast<unsigned char>(*a)), cb = std::tolower(static_cast<unsigned char>(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
}

// Formats twice: once to learn the length, once to write. The result is built apart and moved in
// last, so an argument may point into this string's own text.
void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The first pass uses up its argument list, so the second needs a copy taken beforehand.
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n < 0) {
    va_end(again);
    text_.clear();
    return;
  }
  // One extra byte for the terminator that vsnprintf writes; it is cut off again below.
  std::string out(std::size_t(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, again);
  va_end(again);
  out.resize(std::size_t(n));
  text_ = std::move(out);
}
