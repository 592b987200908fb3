// The drawing's index from handles to records: one flat table of handles and record numbers, so
// that a drawing of a million records costs a few words per record here and a lookup touches one
// or two slots.
#pragma once

#include "host/db/db_group.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace planx::db {

class HandleIndex {
public:
    // Names the record of a handle (0, no handle, is never named), replacing what it named before.
    void set(Handle h, ObjId id);
    // The record of a handle, or 0.
    ObjId find(Handle h) const;
    // Room for this many handles in all, so that a drawing being read does not grow the table
    // step by step.
    void reserve(std::size_t n);

private:
    std::size_t home(Handle h) const;
    void rebuild(std::size_t slots);

    // A power of two in size, at most three quarters full; handle 0 marks a free slot.
    std::vector<Handle> handles_;
    std::vector<std::uint32_t> ids_;
    std::size_t used_ = 0;
};

}  // namespace planx::db
