// The class library's growable arrays. Index access is checked: an index outside the array
// throws std::out_of_range instead of touching memory it does not own.
#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

#include "win/win_object.h"
#include "win/win_string.h"

// Wraps a std::vector behind int indices, so sizes and positions are cast at each boundary and
// negative ones are rejected first. Writes through SetAt and ElementAt need an existing slot,
// while SetAtGrow, InsertAt, Add and Append extend the array. Whatever changes the size can move
// the elements, so pointers from GetData and references from operator[] must be fetched again
// afterwards.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
 public:
  CArray() = default;
  CArray(const CArray&) = default;
  CArray& operator=(const CArray&) = default;
  ~CArray() override = default;

  int GetSize() const { return int(items_.size()); }
  int GetCount() const { return GetSize(); }
  // Gives -1 for an empty array, so a loop up to and including this bound runs zero times.
  int GetUpperBound() const { return GetSize() - 1; }
  BOOL IsEmpty() const { return items_.empty(); }
  // Shrinking drops the tail; growing adds value-initialized elements, which are zero for the
  // numeric and pointer arrays. The growth hint is ignored.
  void SetSize(int size, int /*growBy*/ = -1) {
    if (size < 0) throw std::out_of_range("CArray::SetSize");
    items_.resize(std::size_t(size));
  }
  void RemoveAll() { items_.clear(); }

  const TYPE& GetAt(int i) const { return items_.at(index(i)); }
  TYPE& ElementAt(int i) { return items_.at(index(i)); }
  void SetAt(int i, ARG_TYPE v) { items_.at(index(i)) = v; }
  const TYPE& operator[](int i) const { return GetAt(i); }
  TYPE& operator[](int i) { return ElementAt(i); }
  const TYPE* GetData() const { return items_.data(); }
  TYPE* GetData() { return items_.data(); }

  // With 2 elements, i = 5 resizes to 6: slots 2 to 4 are value-initialized and slot 5 receives v.
  void SetAtGrow(int i, ARG_TYPE v) {
    if (i < 0) throw std::out_of_range("CArray::SetAtGrow");
    if (i >= GetSize()) items_.resize(std::size_t(i) + 1);
    items_[std::size_t(i)] = v;
  }
  int Add(ARG_TYPE v) { items_.push_back(v); return GetUpperBound(); }
  // Returns the index of the first appended element, which is the old size even when src is empty.
  int Append(const CArray& src) {
    int first = GetSize();
    items_.insert(items_.end(), src.items_.begin(), src.items_.end());
    return first;
  }
  void Copy(const CArray& src) { items_ = src.items_; }
  void InsertAt(int i, ARG_TYPE v, int count = 1) {
    if (i < 0 || count < 0) throw std::out_of_range("CArray::InsertAt");
    // Pads only up to i, since the insertion itself adds the rest: size 2 and i = 5 gives 5 slots,
    // then v lands at 5.
    if (i > GetSize()) items_.resize(std::size_t(i));
    items_.insert(items_.begin() + i, std::size_t(count), v);
  }
  void RemoveAt(int i, int count = 1) {
    // The whole range must exist, otherwise nothing is removed; i equal to the size passes only
    // with a count of 0.
    if (i < 0 || count < 0 || i + count > GetSize()) throw std::out_of_range("CArray::RemoveAt");
    items_.erase(items_.begin() + i, items_.begin() + i + count);
  }

 private:
  // Rejects only negative indices; the upper bound is left to the at() call that takes the result.
  std::size_t index(int i) const {
    if (i < 0) throw std::out_of_range("CArray index");
    return std::size_t(i);
  }
  std::vector<TYPE> items_;
};

using CStringArray = CArray<CString, const CString&>;
using CWordArray = CArray<WORD, WORD>;
using CDWordArray = CArray<DWORD, DWORD>;
using CUIntArray = CArray<UINT, UINT>;
using CByteArray = CArray<BYTE, BYTE>;
using CPtrArray = CArray<void*, void*>;
