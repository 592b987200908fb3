/*
 * Carves room for records out of chunks by moving a pointer forward, and ends each record through
 * the concrete type its kind selects.
 */
#include "host/db/db_pool.h"

#include "host/db/db_drawing.h"

#include <cstdint>
#include <stdexcept>

namespace planx::db {

namespace {
template <class T>
void drop_as(T* r) {
    if (r->room.pooled())
        r->~T();
    else
        delete r;
}
}  // namespace

void RecordDrop::operator()(Record* r) const {
    if (r->kind == RecordKind::Entity)
        drop_as(static_cast<Entity*>(r));
    else
        drop_as(static_cast<TableEntry*>(r));
}

void* RecordPool::allocate(std::size_t n, std::size_t align) {
    // Records are small: a chunk holds thousands.
    if (n + align > kChunkSize || align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
        throw std::logic_error("record too large for its pool");
    auto pad = [&] { return (align - reinterpret_cast<std::uintptr_t>(at_) % align) % align; };
    // Asking for n + align leaves room for the worst padding wherever the new chunk starts; pad()
    // is then taken again because at_ has moved.
    if (at_ == nullptr || n + pad() > left_) at_ = chunks_.grow(n + align, left_);
    std::size_t skip = pad();
    std::byte* p = at_ + skip;
    at_ += skip + n;
    left_ -= skip + n;
    return p;
}

}  // namespace planx::db
