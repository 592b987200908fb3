#include "host/db/db_record_type.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <unordered_set>

namespace planx::db {

namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

const std::string* RecordType::kept(std::string_view text) {
    if (text.empty()) return &none();
    // Most texts were kept before: found in a small table by their first bytes and length (a
    // miss or a clash goes to the whole set).
    static std::array<const std::string*, 256> memo{};
    std::uint64_t head = 0;
    if (text.size() >= sizeof head)
        std::memcpy(&head, text.data(), sizeof head);
    else
        for (std::size_t i = 0; i < text.size(); ++i) head = head << 8 | static_cast<unsigned char>(text[i]);
    head ^= (std::uint64_t{static_cast<unsigned char>(text.back())} << 56) ^ text.size();
    const std::size_t slot = (head * 0x9E3779B97F4A7C15ull) >> 56;
    if (const std::string* r = memo[slot]; r != nullptr && *r == text) return r;
    static std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
    auto it = texts.find(text);
    if (it == texts.end()) it = texts.emplace(text).first;
    memo[slot] = &*it;
    return &*it;
}

std::ostream& operator<<(std::ostream& os, const RecordType& t) { return os << t.str(); }

}  // namespace planx::db
