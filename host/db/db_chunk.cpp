#include "host/db/db_chunk.h"

#include <algorithm>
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
    return chunks_.back().get();
}

std::byte* ChunkRun::own(std::size_t n) {
    chunks_.push_back(new_chunk(n));
    return chunks_.back().get();
}

}  // namespace planx::db
