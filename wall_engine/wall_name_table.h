// Values kept by entity name, where the last value put for a name is the one found. Puts only
// append; the first find after puts out of order sorts the names once, with the places of their
// values, so that large values are not moved. Puts in rising order of names need no sort.
#pragma once

#include "ads.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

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
        if (!ordered_) {
            order_.clear();
            order_.reserve(items_.size());
            for (std::size_t i = 0; i < items_.size(); ++i) order_.emplace_back(items_[i].first, i);
            std::sort(order_.begin(), order_.end());
            ordered_ = true;
        }
        // Of one name's places the last is the latest put.
        auto at = std::upper_bound(order_.begin(), order_.end(), n,
                                   [](const name& k, const auto& place) { return k < place.first; });
        if (at == order_.begin() || std::prev(at)->first != n) return nullptr;
        return &items_[std::prev(at)->second].second;
    }
    T* find(const ads_name e) { return const_cast<T*>(std::as_const(*this).find(e)); }
    // Everything kept for the name goes.
    void erase(const ads_name e) {
        const name n{e[0], e[1]};
        if (std::erase_if(items_, [&](const auto& item) { return item.first == n; }) > 0) ordered_ = false;
    }
    void clear() {
        items_.clear();
        order_.clear();
        ordered_ = false;
        rising_ = true;
    }
    bool empty() const { return items_.empty(); }
    // The value put last; the table must not be empty.
    const T& back() const { return items_.back().second; }

private:
    std::vector<std::pair<name, T>> items_;
    mutable std::vector<std::pair<name, std::size_t>> order_;
    mutable bool ordered_ = false;
    bool rising_ = true;
};
