// The writer of the packed form: values as their bytes, lengths as 7-bit groups, low first.
// One writer for every route that packs, so the form is written by one rule.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace planx::db {

class PackedWriter {
public:
    explicit PackedWriter(std::byte* at) : at_(at) {}
    std::byte* at() const { return at_; }

    void bytes(const void* p, std::size_t n) {
        if (n != 0) std::memcpy(at_, p, n);
        at_ += n;
    }
    template <class T>
    void put(T v) {
        bytes(&v, sizeof v);
    }
    void length(std::size_t n) {
        while (n >= 0x80) {
            put(static_cast<unsigned char>((n & 0x7f) | 0x80));
            n >>= 7;
        }
        put(static_cast<unsigned char>(n));
    }
    void text(std::string_view s) {
        length(s.size());
        bytes(s.data(), s.size());
    }

private:
    std::byte* at_;
};

}  // namespace planx::db
