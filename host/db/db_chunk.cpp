#include "host/db/db_chunk.h"

#include <cstdlib>
#include <new>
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

}  // namespace planx::db
