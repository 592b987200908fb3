#include "host/db/db_chunk.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <sys/mman.h>

namespace planx::db {

void ChunkFree::operator()(std::byte* p) const { std::free(p); }

Chunk new_chunk(std::size_t n) {
    if (n != kChunkSize) {  // a block of its own for something large: as it is
        void* p = std::malloc(n);
        if (p == nullptr) throw std::bad_alloc();
        return Chunk(static_cast<std::byte*>(p));
    }
    void* p = std::aligned_alloc(kChunkSize, kChunkSize);
    if (p == nullptr) throw std::bad_alloc();
    // Only a hint: without huge pages the block is as good.
    ::madvise(p, kChunkSize, MADV_HUGEPAGE);
    return Chunk(static_cast<std::byte*>(p));
}

std::byte* ChunkRun::grow(std::size_t n, std::size_t& size) {
    if (n > kChunkSize) throw std::logic_error("chunk asked for more than a chunk");
    size = next_;
    while (size < n) size *= 2;
    next_ = std::min(kChunkSize, 2 * size);
    chunks_.push_back(new_chunk(size));
    sizes_.push_back(size);
    return chunks_.back().get();
}

std::byte* ChunkRun::own(std::size_t n) {
    chunks_.push_back(new_chunk(n));
    sizes_.push_back(n);
    return chunks_.back().get();
}

bool ChunkRun::holds(const std::byte* p, std::size_t n) const {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        const auto from = reinterpret_cast<std::uintptr_t>(chunks_[i].get());
        if (at >= from && at - from <= sizes_[i] && n <= sizes_[i] - (at - from)) return true;
    }
    return false;
}

}  // namespace planx::db
