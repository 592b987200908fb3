#include "host/db/db_chunk.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <new>
#include <stdexcept>
#include <sys/mman.h>

namespace planx::db {

void ChunkFree::operator()(std::byte* p) const {
    if (mapped != 0)
        ::munmap(p, mapped);
    else
        std::free(p);
}

bool HugePageTrend::take_huge() {
    if (!given_up_) return true;
    if (++small_ < kProbeEvery) return false;
    small_ = 0;
    return true;
}

void HugePageTrend::noted(std::chrono::nanoseconds took) {
    if (took < kSlow) {
        slow_in_row_ = 0;
        given_up_ = false;
        return;
    }
    if (++slow_in_row_ >= kSlowInRow) given_up_ = true;
}

void HugePageTrend::reset() {
    slow_in_row_ = 0;
    small_ = 0;
    given_up_ = false;
}

HugePageTrend& huge_page_trend() {
    static HugePageTrend trend;
    return trend;
}

namespace {

// The processor time of this thread: what a fault costs it, without the time others ran meanwhile.
std::chrono::nanoseconds thread_time() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// kChunkSize bytes on a kChunkSize bound, mapped alone. The system mostly places a mapping of a
// huge page's size on such a bound itself; otherwise twice the room is mapped and the ends cut.
void* map_aligned() {
    constexpr int prot = PROT_READ | PROT_WRITE, flags = MAP_PRIVATE | MAP_ANONYMOUS;
    void* p = ::mmap(nullptr, kChunkSize, prot, flags, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    if (reinterpret_cast<std::uintptr_t>(p) % kChunkSize == 0) return p;
    ::munmap(p, kChunkSize);
    p = ::mmap(nullptr, 2 * kChunkSize, prot, flags, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    const auto from = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t at = (from + kChunkSize - 1) / kChunkSize * kChunkSize;
    if (at > from) ::munmap(p, at - from);
    if (const std::uintptr_t end = from + 2 * kChunkSize; end > at + kChunkSize)
        ::munmap(reinterpret_cast<void*>(at + kChunkSize), end - (at + kChunkSize));
    return reinterpret_cast<void*>(at);
}

}  // namespace

Chunk new_chunk(std::size_t n) {
    if (n != kChunkSize) {  // a block of its own for something large: as it is
        void* p = std::malloc(n);
        if (p == nullptr) throw std::bad_alloc();
        return Chunk(static_cast<std::byte*>(p));
    }
    void* p = map_aligned();
    // Only hints: the block is as good without them.
    HugePageTrend& trend = huge_page_trend();
    if (trend.take_huge()) {
        ::madvise(p, kChunkSize, MADV_HUGEPAGE);
        const auto before = thread_time();
        *static_cast<volatile unsigned char*>(p) = 0;  // (the fault, timed)
        trend.noted(thread_time() - before);
    } else {
        ::madvise(p, kChunkSize, MADV_NOHUGEPAGE);
#ifdef MADV_POPULATE_WRITE
        ::madvise(p, kChunkSize, MADV_POPULATE_WRITE);
#endif
    }
    return Chunk(static_cast<std::byte*>(p), ChunkFree{kChunkSize});
}

void ChunkRun::keep(Chunk c, std::size_t size) {
    const Span span{reinterpret_cast<std::uintptr_t>(c.get()), size};
    chunks_.push_back(std::move(c));
    const auto at = std::upper_bound(spans_.begin(), spans_.end(), span.from,
                                     [](std::uintptr_t from, const Span& s) { return from < s.from; });
    spans_.insert(at, span);
}

std::byte* ChunkRun::grow(std::size_t n, std::size_t& size) {
    if (n > kChunkSize) throw std::logic_error("chunk asked for more than a chunk");
    size = next_;
    while (size < n) size *= 2;
    next_ = std::min(kChunkSize, 2 * size);
    keep(new_chunk(size), size);
    return chunks_.back().get();
}

std::byte* ChunkRun::own(std::size_t n) {
    keep(new_chunk(n), n);
    return chunks_.back().get();
}

bool ChunkRun::holds(const std::byte* p, std::size_t n) const {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    // The last chunk starting at or below p is the only one that may hold it.
    const auto after = std::upper_bound(spans_.begin(), spans_.end(), at,
                                        [](std::uintptr_t a, const Span& s) { return a < s.from; });
    if (after == spans_.begin()) return false;
    const Span& s = *(after - 1);
    return at - s.from <= s.size && n <= s.size - (at - s.from);
}

}  // namespace planx::db
