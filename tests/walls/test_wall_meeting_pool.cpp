// The pool the walls' meeting records come from: blocks held at once never overlap, freed ones
// are given out again before any new one (the last freed first), across the chunks it carves
// them from, and what does not fit a block goes to the heap.
#include "wall_engine/wall_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory_resource>
#include <vector>

namespace {

// What a list of records asks for each of its nodes: a record and two links.
constexpr std::size_t node_bytes = sizeof(wall_intersection) + 2 * sizeof(void*);
constexpr std::size_t node_align = alignof(std::max_align_t);

struct pool_row {
    const char* name;
    std::size_t taken, freed, again;  // blocks taken, the last of them freed, then taken again
};

TEST(WallMeetingPool, FreedBlocksComeBackLastFirstAndNoneOverlap) {
    const std::vector<pool_row> rows = {
        {"one block", 1, 1, 1},
        {"none freed", 40, 0, 40},
        {"a chunk's worth", 256, 256, 256},
        {"one past a chunk, more taken again than freed", 257, 257, 300},
        {"some of several chunks freed", 600, 200, 250},
    };
    std::pmr::memory_resource* pool = wall_intersection_pool();
    for (const pool_row& r : rows) {
        std::vector<void*> held;
        for (std::size_t i = 0; i < r.taken; ++i) held.push_back(pool->allocate(node_bytes, node_align));
        const std::vector<void*> freed(held.end() - static_cast<std::ptrdiff_t>(r.freed), held.end());
        held.resize(r.taken - r.freed);
        for (void* p : freed) pool->deallocate(p, node_bytes, node_align);
        std::vector<void*> again;
        for (std::size_t i = 0; i < r.again; ++i) again.push_back(pool->allocate(node_bytes, node_align));
        for (std::size_t i = 0; i < std::min(r.freed, r.again); ++i)
            EXPECT_EQ(again[i], freed[r.freed - 1 - i]) << r.name << ": block " << i;

        std::vector<void*> all = held;
        all.insert(all.end(), again.begin(), again.end());
        for (std::size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(all[i]) % node_align, 0u) << r.name;
            std::memset(all[i], static_cast<int>(i & 0xff), node_bytes);  // the whole block is ours
        }
        std::sort(all.begin(), all.end(), [](void* a, void* b) {
            return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b);
        });
        for (std::size_t i = 1; i < all.size(); ++i)
            EXPECT_GE(reinterpret_cast<std::uintptr_t>(all[i]) - reinterpret_cast<std::uintptr_t>(all[i - 1]),
                      node_bytes)
                << r.name << ": blocks overlap";
        for (void* p : all) pool->deallocate(p, node_bytes, node_align);
    }
}

TEST(WallMeetingPool, WhatDoesNotFitABlockGoesToTheHeap) {
    std::pmr::memory_resource* pool = wall_intersection_pool();
    void* block = pool->allocate(node_bytes, node_align);
    void* large = pool->allocate(4 * node_bytes, node_align);
    std::memset(large, 1, 4 * node_bytes);
    pool->deallocate(large, 4 * node_bytes, node_align);
    pool->deallocate(block, node_bytes, node_align);
    // The heap's block is not handed out as a pool block.
    EXPECT_EQ(pool->allocate(node_bytes, node_align), block);
    pool->deallocate(block, node_bytes, node_align);
}

}  // namespace
