// Values kept by entity name, where the last value put for a name is the one found. Puts only
// append; the first find after puts out of order files each name's last place once in a hashed
// table, so that large values are not moved. Puts in rising order of names need no table.
#pragma once

#include "ads.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The first slot a look-up of a name probes in a table of mask + 1 slots (a power of two, eight
// or more). Eight consecutive names share a block of eight slots, the blocks spread by the high
// bits of a multiplicative hash (names may differ in their high bits alone): the walls that meet
// one are mostly named near it, so their look-ups read a few neighbouring lines, and a plan's run
// of consecutive names makes no long run of slots for a name not put to walk to its end.
inline std::size_t wall_name_slot(int64_t a, int64_t b, std::size_t mask) {
    const uint64_t block = static_cast<uint64_t>(a) >> 3;
    const uint64_t mixed = (block * 0x9e3779b97f4a7c15ULL ^ static_cast<uint64_t>(b)) * 0xbf58476d1ce4e5b9ULL;
    return (static_cast<std::size_t>(mixed >> 32) << 3 | (static_cast<std::size_t>(a) & 7)) & mask;
}

template <class T>
class wall_name_table {
public:
    using name = std::pair<int64_t, int64_t>;

    T& put(const ads_name e, T value) {
        const name n{e[0], e[1]};
        rising_ = rising_ && (items_.empty() || items_.back().first < n);
        ordered_ = false;
        return items_.emplace_back(n, std::move(value)).second;
    }
    // Null when nothing is kept for the name.
    const T* find(const ads_name e) const {
        const name n{e[0], e[1]};
        if (rising_) {
            auto at = std::lower_bound(items_.begin(), items_.end(), n,
                                       [](const auto& item, const name& k) { return item.first < k; });
            return at != items_.end() && at->first == n ? &at->second : nullptr;
        }
        if (!ordered_) file_places();
        for (std::size_t at = slot_of(n);; at = (at + 1) & mask_) {
            const std::size_t i = places_[at];
            if (i == no_place) return nullptr;
            if (items_[i].first == n) return &items_[i].second;
        }
    }
    T* find(const ads_name e) { return const_cast<T*>(std::as_const(*this).find(e)); }
    // Everything kept for the name goes.
    void erase(const ads_name e) {
        const name n{e[0], e[1]};
        if (std::erase_if(items_, [&](const auto& item) { return item.first == n; }) > 0) ordered_ = false;
    }
    void clear() {
        items_.clear();
        places_.clear();
        ordered_ = false;
        rising_ = true;
    }
    bool empty() const { return items_.empty(); }
    // The value put last; the table must not be empty.
    const T& back() const { return items_.back().second; }

private:
    static constexpr std::size_t no_place = SIZE_MAX;
    std::size_t slot_of(const name& n) const { return wall_name_slot(n.first, n.second, mask_); }
    // Each name's last place, in a table of at least twice as many slots as items.
    void file_places() const {
        std::size_t size = 16;
        while (size < 2 * items_.size()) size *= 2;
        places_.assign(size, no_place);
        mask_ = size - 1;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            std::size_t at = slot_of(items_[i].first);
            while (places_[at] != no_place && items_[places_[at]].first != items_[i].first) at = (at + 1) & mask_;
            places_[at] = i;  // a later put of the name takes the slot of the earlier
        }
        ordered_ = true;
    }

    std::vector<std::pair<name, T>> items_;
    mutable std::vector<std::size_t> places_;
    mutable std::size_t mask_ = 0;
    mutable bool ordered_ = false;
    bool rising_ = true;
};
