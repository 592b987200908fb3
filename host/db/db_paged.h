// A growing array held in pages of a fixed size: growing never moves what it holds, so a large
// drawing's tables (a slot per record, per handle) are not copied into fresh memory whenever they
// double, and each page is made, value-initialised, only when the array first reaches it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace planx::db {

template <class T, std::size_t PageBits = 12>
class PagedArray {
public:
    static constexpr std::size_t kPage = std::size_t{1} << PageBits;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return pages_[i >> PageBits][i & (kPage - 1)]; }
    const T& operator[](std::size_t i) const { return pages_[i >> PageBits][i & (kPage - 1)]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }

    void push_back(T v) {
        if (size_ == pages_.size() * kPage) add_page();
        (*this)[size_++] = std::move(v);
    }
    // At least n elements, those added value-initialised; never fewer than it holds.
    void grow_to(std::size_t n) {
        while (pages_.size() * kPage < n) add_page();
        size_ = std::max(size_, n);
    }
    // Room in the list of pages for n elements (the pages themselves are made as they are reached).
    void reserve(std::size_t n) { pages_.reserve((n + kPage - 1) / kPage); }

private:
    void add_page() { pages_.push_back(std::make_unique<T[]>(kPage)); }

    std::vector<std::unique_ptr<T[]>> pages_;
    std::size_t size_ = 0;
};

}  // namespace planx::db
