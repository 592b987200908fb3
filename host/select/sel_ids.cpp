#include "host/select/sel_ids.h"

#include "host/session/host_session.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace planx::select {

void sel_ids_distinct_ascending(std::vector<db::ObjId>& ids) {
    // Already in order (ids gathered as they rise): only repeats go.
    if (std::is_sorted(ids.begin(), ids.end())) {
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return;
    }
    const db::ObjId top = ids.size() < 1024 ? 0 : *std::max_element(ids.begin(), ids.end());
    if (ids.size() < 1024 || top / 32 > ids.size()) {
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return;
    }
    // A bit an id, read back a word at a time: the empty stretches of the range cost a word each.
    std::vector<std::uint64_t> seen(top / 64 + 1, 0);
    for (db::ObjId id : ids) seen[id / 64] |= std::uint64_t{1} << (id % 64);
    ids.clear();
    for (std::size_t w = 0; w < seen.size(); ++w)
        for (std::uint64_t bits = seen[w]; bits != 0; bits &= bits - 1)
            ids.push_back(w * 64 + static_cast<db::ObjId>(std::countr_zero(bits)));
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

namespace {

// The list handed out last: of the drawing of this tag, the log's changes from `from` to `end`.
struct ChangedSince {
    std::int64_t drawing = 0;
    std::uint64_t from = 0, end = 0;
    std::vector<db::ObjId> ids;
};

std::uint64_t slack_at(std::uint64_t cursor, std::uint64_t end) { return 64 + (end - cursor) / 8; }

}  // namespace

std::uint64_t sel_ids_slack(const db::Drawing& d, std::uint64_t cursor) {
    const std::uint64_t end = d.main_change_cursor();
    return cursor <= end ? slack_at(cursor, end) : 0;
}

const std::vector<db::ObjId>* sel_ids_changed_since(const db::Drawing& d, std::uint64_t cursor) {
    ChangedSince& c = host::session().part<ChangedSince>();
    // (handing out the end counts as a look: whatever is noted after it moves the end on)
    const std::uint64_t end = d.main_change_cursor();
    if (c.drawing == d.tag && c.end == end && c.from <= cursor && cursor <= end && cursor - c.from <= slack_at(cursor, end))
        return &c.ids;
    c.drawing = 0;
    c.ids.clear();
    if (!d.main_changes_since(cursor, c.ids)) return nullptr;
    sel_ids_distinct_ascending(c.ids);
    c.drawing = d.tag;
    c.from = cursor;
    c.end = end;
    return &c.ids;
}

void sel_ids_read_lists_ahead(const db::Drawing& d, const std::vector<db::ObjId>& ids, std::size_t i) {
    if (i + kSelReadAhead < ids.size()) d.prefetch(ids[i + kSelReadAhead]);
    constexpr std::size_t half = kSelReadAhead / 2;
    if (i + half >= ids.size()) return;
    const db::Record* r = d.record(ids[i + half]);
    if (r == nullptr) return;
    // Groups, kept tags and extended data lie in turn in the store: their first lines. Groups
    // decoded lie in a list of their own, read whole to find a code it lacks (an insert's space):
    // more of its lines.
    const bool packed = r->packed_state().groups;
    const db::GroupList* decoded = packed ? nullptr : &r->groups();
    const auto* at = packed ? reinterpret_cast<const char*>(r->packed_groups().data())
                            : reinterpret_cast<const char*>(decoded->data());
    const std::size_t bytes = packed ? r->packed_groups().size() : decoded->size() * sizeof(db::Group);
    if (bytes == 0) return;
    const std::size_t lines = std::min<std::size_t>(packed ? 4 : 8, (bytes + 63) / 64);
    for (std::size_t l = 0; l < lines; ++l) __builtin_prefetch(at + 64 * l);
}

}  // namespace planx::select
