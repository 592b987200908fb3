// Large blocks of fresh memory for a drawing's stores (packed lists, records).
#pragma once

#include <cstddef>
#include <memory>

namespace planx::db {

struct ChunkFree {
    void operator()(std::byte* p) const;
};
using Chunk = std::unique_ptr<std::byte[], ChunkFree>;

// A block of n bytes, uninitialised. One of kChunkSize is aligned so that the system may back it
// with a huge page: a large drawing then takes one page fault per 2 MB, not one per 4 KB.
inline constexpr std::size_t kChunkSize = std::size_t{2} << 20;
Chunk new_chunk(std::size_t n = kChunkSize);

}  // namespace planx::db
