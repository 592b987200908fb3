#include "host/select/sel_ids.h"

#include <algorithm>
#include <cstddef>

namespace planx::select {

void sel_ids_distinct_ascending(std::vector<db::ObjId>& ids) {
    // Already in order (ids gathered as they rise): only repeats go.
    if (std::is_sorted(ids.begin(), ids.end())) {
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return;
    }
    const db::ObjId top = ids.size() < 1024 ? 0 : *std::max_element(ids.begin(), ids.end());
    if (ids.size() < 1024 || top / 8 > ids.size()) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return;
    }
    std::vector<bool> seen(top + 1, false);
    for (db::ObjId id : ids) seen[id] = true;
    ids.clear();
    for (db::ObjId id = 0; id <= top; ++id)
        if (seen[id]) ids.push_back(id);
}

std::size_t sel_ids_seek(const std::vector<db::ObjId>& list, std::size_t from, db::ObjId id) {
    if (from >= list.size()) return list.size();
    std::size_t lo = from, hi = from, step = 1;
    while (hi < list.size() && list[hi] < id) {
        lo = hi + 1;
        hi += step;
        step *= 2;
    }
    hi = std::min(hi, list.size());
    return static_cast<std::size_t>(std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(lo),
                                                     list.begin() + static_cast<std::ptrdiff_t>(hi), id) -
                                    list.begin());
}

}  // namespace planx::select
