// Large blocks of fresh memory for a drawing's stores (packed lists, records).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace planx::db {

// A chunk mapped on its own goes back with its size; one from the heap is freed.
struct ChunkFree {
    std::size_t mapped = 0;
    void operator()(std::byte* p) const;
};
using Chunk = std::unique_ptr<std::byte[], ChunkFree>;

// A block of n bytes, uninitialised. One of kChunkSize is mapped on its own, aligned so that the
// system may back it with a huge page: a large drawing then takes one page fault per 2 MB, not one
// per 4 KB (see HugePageTrend for when it is not asked to). Being the heap's neither way, it
// leaves the heap's own policy (what it maps and gives back) as it is.
inline constexpr std::size_t kChunkSize = std::size_t{2} << 20;
Chunk new_chunk(std::size_t n = kChunkSize);

// Whether a full chunk asks for a huge page. One the system has at hand comes in a fraction of a
// millisecond; one it must first make or have backed (compaction, a virtual machine's host giving
// memory back lazily) takes ten times that, and so do those after it, for the quick ones are used
// up. After kSlowInRow such in a row the chunks are small pages, made present in one call rather
// than a fault per page: those are found among pages freed lately, at under half the cost of a
// slow huge page. Every kProbeEvery-th chunk then asks for a huge page again, and one that comes
// quickly (memory given back meanwhile) brings them back.
class HugePageTrend {
public:
    static constexpr std::chrono::microseconds kSlow{1000};
    static constexpr int kSlowInRow = 2;
    static constexpr int kProbeEvery = 32;

    // Whether the next chunk asks for a huge page (counting the chunks taken small).
    bool take_huge();
    // How long the first touch of a huge page took.
    void noted(std::chrono::nanoseconds took);
    // Huge pages wanted again, nothing noted (for tests).
    void reset();

private:
    std::atomic<int> slow_in_row_{0}, small_{0};
    std::atomic<bool> given_up_{false};
};

// The process's.
HugePageTrend& huge_page_trend();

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
    // Whether n bytes at p lie in one of the run's chunks (found by halving: a large drawing's
    // run holds hundreds).
    bool holds(const std::byte* p, std::size_t n) const;

private:
    void keep(Chunk c, std::size_t size);

    struct Span {
        std::uintptr_t from;
        std::size_t size;
    };
    std::vector<Chunk> chunks_;
    std::vector<Span> spans_;  // of each chunk, by address
    std::size_t next_ = kFirstChunkSize;
};

}  // namespace planx::db
