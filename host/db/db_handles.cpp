#include "host/db/db_handles.h"

#include <bit>
#include <stdexcept>

namespace planx::db {

std::size_t HandleIndex::home(Handle h) const {
    // Handles of a file are mostly consecutive: the top bits of the product spread them evenly
    // over the table.
    int bits = std::countr_zero(handles_.size());
    return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

void HandleIndex::rebuild(std::size_t slots) {
    std::vector<Handle> handles = std::move(handles_);
    std::vector<std::uint32_t> ids = std::move(ids_);
    handles_.assign(slots, 0);
    ids_.assign(slots, 0);
    used_ = 0;
    for (std::size_t i = 0; i < handles.size(); ++i)
        if (handles[i] != 0) set(handles[i], ids[i]);
}

void HandleIndex::reserve(std::size_t n) {
    std::size_t slots = handles_.empty() ? 64 : handles_.size();
    while (n * 4 > slots * 3) slots *= 2;
    if (slots != handles_.size()) rebuild(slots);
}

void HandleIndex::set(Handle h, ObjId id) {
    if (h == 0) return;
    if (id > UINT32_MAX) throw std::length_error("too many records in one drawing");
    if ((used_ + 1) * 4 > handles_.size() * 3) reserve(used_ + 1);
    for (std::size_t i = home(h);; i = (i + 1) & (handles_.size() - 1)) {
        if (handles_[i] == h) {
            ids_[i] = static_cast<std::uint32_t>(id);
            return;
        }
        if (handles_[i] == 0) {
            handles_[i] = h;
            ids_[i] = static_cast<std::uint32_t>(id);
            ++used_;
            return;
        }
    }
}

ObjId HandleIndex::find(Handle h) const {
    if (h == 0 || handles_.empty()) return 0;
    for (std::size_t i = home(h);; i = (i + 1) & (handles_.size() - 1)) {
        if (handles_[i] == h) return ids_[i];
        if (handles_[i] == 0) return 0;
    }
}

}  // namespace planx::db
