// Room for a drawing's records: they are made in place in large chunks the drawing owns, so that
// reading a drawing allocates per chunk rather than per record, and its room goes in a few steps.
#pragma once

#include "host/db/db_chunk.h"

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace planx::db {

struct Record;

// Where a record's room is, kept by the record: a copy or move of a record's content leaves it.
class RecordRoom {
public:
    RecordRoom() = default;
    RecordRoom(const RecordRoom&) noexcept {}
    RecordRoom& operator=(const RecordRoom&) noexcept { return *this; }
    bool pooled() const { return pooled_; }

private:
    friend class RecordPool;
    bool pooled_ = false;
};

// How an owned record goes: destroyed in place when it was made in a pool (whose room goes with
// the pool), deleted otherwise.
struct RecordDrop {
    void operator()(Record* r) const;
};
template <class T>
using Owned = std::unique_ptr<T, RecordDrop>;

// A record made on the heap, owned as one made in a pool is.
template <class T>
Owned<T> owned(std::unique_ptr<T> r) {
    return Owned<T>(r.release());
}

class RecordPool {
public:
    RecordPool() = default;
    RecordPool(const RecordPool&) = delete;
    RecordPool& operator=(const RecordPool&) = delete;

    // A new record whose room is this pool's: it must be gone before the pool is.
    template <class T>
    Owned<T> make() {
        T* r = new (allocate(sizeof(T), alignof(T))) T();
        r->room.pooled_ = true;
        return Owned<T>(r);
    }

private:
    void* allocate(std::size_t n, std::size_t align);

    ChunkRun chunks_;
    std::byte* at_ = nullptr;
    std::size_t left_ = 0;
};

}  // namespace planx::db
