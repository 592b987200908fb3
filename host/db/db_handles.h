// The drawing's index from handles to records. A file's handles mostly run from 1 up with few
// gaps, and fresh ones follow them: those are filed in a table indexed by the handle itself (a
// record number per handle, read in the order they come), the rest, far above them, in a flat
// hash table. A drawing of a million records costs a few bytes per record here and a lookup
// touches one slot.
#pragma once

#include "host/db/db_group.h"
#include "host/db/db_paged.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace planx::db {

class HandleIndex {
public:
    // Names the record of a handle (0, no handle, is never named), replacing what it named before.
    void set(Handle h, ObjId id);
    // The record of a handle, or 0.
    ObjId find(Handle h) const {
        if (h < direct_.size()) return direct_[h];
        return far_.empty() ? 0 : find_far(h);
    }
    // Room for this many handles in all, the highest below `top`, and some to spare past it, so
    // that a drawing being read and then added to does not grow its list of pages step by step.
    void reserve(std::size_t n, Handle top = 0);

private:
    std::size_t home(Handle h) const;
    ObjId find_far(Handle h) const;
    bool set_far(Handle h, std::uint32_t id);  // true when the handle is new there
    void rebuild_far(std::size_t slots);
    // Extends the direct table to cover `h` (to the end of its page) when it stays dense enough,
    // taking over the far entries it then covers; false when `h` is too far above.
    bool extend_to(Handle h);

    // By handle: 0 where no record is named. Every handle below its size is filed here. In pages,
    // so that it grows without being copied, and fresh handles land in a page made lately.
    PagedArray<std::uint32_t> direct_;
    std::size_t named_ = 0;  // handles named in all, direct and far
    // The far handles: a power of two in size, at most three quarters full; handle 0 marks a
    // free slot. `far_low_` is the lowest of them (0: none), so that the direct table takes them
    // over only when it reaches one.
    std::vector<Handle> far_;
    std::vector<std::uint32_t> far_ids_;
    std::size_t far_used_ = 0;
    Handle far_low_ = 0;
};

}  // namespace planx::db
