// A fixed table of short names (kinds of entity, subclass markers) to what they stand for, looked
// up by everything read and written: a cheap hash of the name's length and three of its letters
// into a small open table, then one comparison.
#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>

namespace planx::db {

template <class T, std::size_t N = 128>
class NameTable {
public:
    // Each name once; at most half of N of them.
    template <class Range, class Name, class Value>
    NameTable(const Range& items, Name name, Value value) {
        std::size_t count = 0;
        for (const auto& item : items) {
            if (++count > N / 2) throw std::logic_error("name table too small");
            std::string_view n = name(item);
            std::size_t at = slot(n);
            while (!slots_[at].name.empty()) at = (at + 1) % N;
            slots_[at] = {n, value(item)};
        }
    }

    // What the name stands for, or null.
    const T* find(std::string_view n) const {
        if (n.empty()) return nullptr;
        for (std::size_t at = slot(n);; at = (at + 1) % N) {
            const Slot& s = slots_[at];
            if (s.name.empty()) return nullptr;
            if (s.name == n) return &s.value;
        }
    }

private:
    struct Slot {
        std::string_view name;
        T value{};
    };
    static std::size_t slot(std::string_view n) {
        auto c = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(n[i])); };
        return (n.size() * 131 + c(0) * 31 + c(n.size() / 2) * 7 + c(n.size() - 1)) % N;
    }

    std::array<Slot, N> slots_{};
};

}  // namespace planx::db
