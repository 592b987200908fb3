// Large blocks of fresh memory for a drawing's stores (packed lists, records).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace planx::db {

struct ChunkFree {
    void operator()(std::byte* p) const;
};
using Chunk = std::unique_ptr<std::byte[], ChunkFree>;

// A block of n bytes, uninitialised. One of kChunkSize is aligned so that the system may back it
// with a huge page: a large drawing then takes one page fault per 2 MB, not one per 4 KB.
inline constexpr std::size_t kChunkSize = std::size_t{2} << 20;
Chunk new_chunk(std::size_t n = kChunkSize);

// The chunks of one store, taken as it fills: the first small, each twice the one before up to
// kChunkSize. A small drawing (a block file read for a moment) then takes and zeroes no fresh
// huge page, while a large one soon gets them.
inline constexpr std::size_t kFirstChunkSize = std::size_t{64} << 10;

class ChunkRun {
public:
    // The next chunk of the run, of at least n bytes (n at most kChunkSize); its size in `size`.
    std::byte* grow(std::size_t n, std::size_t& size);
    // A chunk of exactly n bytes beside the run (something large), which the run's sizes ignore.
    std::byte* own(std::size_t n);
    // Whether n bytes at p lie in one of the run's chunks.
    bool holds(const std::byte* p, std::size_t n) const;

private:
    std::vector<Chunk> chunks_;
    std::vector<std::size_t> sizes_;  // of each chunk
    std::size_t next_ = kFirstChunkSize;
};

}  // namespace planx::db
