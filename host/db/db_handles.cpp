#include "host/db/db_handles.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace planx::db {

namespace {

// The direct table covers handles up to twice the count named and this many more: a drawing's
// own handles, gaps and all, while a handle far above them (a file's odd numbering) goes far.
constexpr std::size_t kDirectSlack = 4096;

}  // namespace

std::size_t HandleIndex::home(Handle h) const {
    int bits = std::countr_zero(far_.size());
    return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

void HandleIndex::rebuild_far(std::size_t slots) {
    std::vector<Handle> handles = std::move(far_);
    std::vector<std::uint32_t> ids = std::move(far_ids_);
    far_.assign(slots, 0);
    far_ids_.assign(slots, 0);
    far_used_ = 0;
    far_low_ = 0;
    for (std::size_t i = 0; i < handles.size(); ++i)
        if (handles[i] != 0) {
            if (handles[i] < direct_.size()) direct_[handles[i]] = ids[i];
            else set_far(handles[i], ids[i]);
        }
}

void HandleIndex::reserve(std::size_t n, Handle top) {
    // Past the top when the handles stay as dense as the direct table keeps them (extend_to).
    const std::size_t dense = 2 * (n + 1) + kDirectSlack;
    const std::size_t room = top < dense ? top + top / 8 + 1024 : 0;
    direct_.reserve(std::min(std::max(n + 1, room), dense));
}

bool HandleIndex::extend_to(Handle h) {
    const std::size_t limit = 2 * (named_ + 1) + kDirectSlack;
    if (h >= limit) return false;
    constexpr std::size_t page = decltype(direct_)::kPage;
    const std::size_t page_end = (static_cast<std::size_t>(h) / page + 1) * page;
    direct_.grow_to(std::max<std::size_t>(h + 1, std::min(limit, page_end)));
    // Far handles now covered move over (the far table is small beside the direct one).
    if (far_used_ != 0 && far_low_ < direct_.size()) rebuild_far(far_.size());
    return true;
}

void HandleIndex::set(Handle h, ObjId id) {
    if (h == 0) return;
    if (id > UINT32_MAX) throw std::length_error("too many records in one drawing");
    auto id32 = static_cast<std::uint32_t>(id);
    if (h < direct_.size() || extend_to(h)) {
        if (direct_[h] == 0) ++named_;
        direct_[h] = id32;
        return;
    }
    if (set_far(h, id32)) ++named_;
}

bool HandleIndex::set_far(Handle h, std::uint32_t id) {
    if ((far_used_ + 1) * 4 > far_.size() * 3) rebuild_far(std::max<std::size_t>(64, 2 * far_.size()));
    for (std::size_t i = home(h);; i = (i + 1) & (far_.size() - 1)) {
        if (far_[i] == h) {
            far_ids_[i] = id;
            return false;
        }
        if (far_[i] == 0) {
            far_[i] = h;
            far_ids_[i] = id;
            ++far_used_;
            if (far_low_ == 0 || h < far_low_) far_low_ = h;
            return true;
        }
    }
}

ObjId HandleIndex::find_far(Handle h) const {
    for (std::size_t i = home(h);; i = (i + 1) & (far_.size() - 1)) {
        if (far_[i] == h) return far_ids_[i];
        if (far_[i] == 0) return 0;
    }
}

}  // namespace planx::db
