// A complex entity's sub-entities (VERTEX, ATTRIB, SEQEND) in order. Most entities have none, so
// the list takes one pointer's room in the entity record and holds its ids on the heap only when
// there are some; it reads as a std::vector<ObjId> (a conversion, iterators and the usual calls).
#pragma once

#include "host/db/db_group.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace planx::db {

class SubList {
public:
    using value_type = ObjId;
    using const_iterator = std::vector<ObjId>::const_iterator;
    using iterator = std::vector<ObjId>::iterator;

    SubList() = default;
    SubList(std::vector<ObjId> ids) { *this = std::move(ids); }  // NOLINT: reads as the vector it was
    SubList(const SubList& o) : ids_(o.empty() ? nullptr : std::make_unique<std::vector<ObjId>>(*o.ids_)) {}
    SubList(SubList&&) noexcept = default;
    SubList& operator=(const SubList& o) {
        if (this != &o) ids_ = o.empty() ? nullptr : std::make_unique<std::vector<ObjId>>(*o.ids_);
        return *this;
    }
    SubList& operator=(SubList&&) noexcept = default;
    SubList& operator=(std::vector<ObjId> ids) {
        if (ids.empty()) ids_.reset();
        else if (ids_) *ids_ = std::move(ids);
        else ids_ = std::make_unique<std::vector<ObjId>>(std::move(ids));
        return *this;
    }

    const std::vector<ObjId>& ids() const { return ids_ ? *ids_ : none(); }
    operator const std::vector<ObjId>&() const { return ids(); }  // NOLINT: reads as a vector

    bool empty() const { return !ids_ || ids_->empty(); }
    std::size_t size() const { return ids_ ? ids_->size() : 0; }
    const_iterator begin() const { return ids().begin(); }
    const_iterator end() const { return ids().end(); }
    // The ids to rename in place (a drawing read renumbering its records).
    iterator begin() { return ids_ ? ids_->begin() : nothing().begin(); }
    iterator end() { return ids_ ? ids_->end() : nothing().end(); }
    ObjId operator[](std::size_t i) const { return (*ids_)[i]; }
    ObjId at(std::size_t i) const { return ids().at(i); }
    ObjId front() const { return ids_->front(); }
    ObjId back() const { return ids_->back(); }

    void push_back(ObjId id) { made().push_back(id); }
    void reserve(std::size_t n) {
        if (n > 0) made().reserve(n);
    }
    const_iterator insert(const_iterator at, ObjId id) {
        const auto i = at - ids().begin();
        std::vector<ObjId>& v = made();
        return v.insert(v.begin() + i, id);
    }
    void clear() { ids_.reset(); }

    friend bool operator==(const SubList& a, const SubList& b) { return a.ids() == b.ids(); }
    friend bool operator==(const SubList& a, const std::vector<ObjId>& b) { return a.ids() == b; }

private:
    static const std::vector<ObjId>& none() { return nothing(); }
    // Stays empty: what an empty list's iterators point into.
    static std::vector<ObjId>& nothing() {
        static std::vector<ObjId> empty;
        return empty;
    }
    std::vector<ObjId>& made() {
        if (!ids_) ids_ = std::make_unique<std::vector<ObjId>>();
        return *ids_;
    }

    std::unique_ptr<std::vector<ObjId>> ids_;
};

}  // namespace planx::db
