/*
 * Starts with the droppable blocks as unreached and follows block names outward from the drawing's
 * own entities and from the definitions that are kept anyway. Reaching a block takes it out of the
 * set and queues its members, so nested blocks are followed to any depth. What is left when the
 * work runs out is the answer.
 */
#include "host/db/db_unused.h"

#include "host/db/db_kinds.h"
#include "host/db/db_records.h"

#include <vector>

namespace planx::db {

namespace {

bool droppable(const TableEntry& b) {
    // The anonymous bit of group 70 and the name prefix must both agree; the prefix is compared in
    // upper case, so "*u7" counts as "*U7".
    if (!b.block || (record_int(b, 70) & 1) == 0 || b.name.size() < 2 || layout_block_name(b.name)) return false;
    std::string p = upper(b.name.substr(0, 2));
    return p == "*U" || p == "*X" || p == "*D";
}

bool live(const Entity* e) { return e != nullptr && !e->erased && !e->dead(); }

// The block names an entity refers to by group 2 (INSERT, DIMENSION, and kinds kept as read).
void names_of(const Entity& e, std::vector<std::string>& out) {
    if (e.row().kind == Kind::Insert || e.row().kind == Kind::Dimension)
        out.emplace_back(e.find_text(2).value_or(""));
    thread_local Kept kept_read;
    if (e.foreign)
        for (const auto& k : e.kept_view(kept_read))
            for (const auto& t : k.tags)
                if (t.code == 2) out.push_back(t.value);
}

}  // namespace

std::unordered_set<ObjId> db_unreferenced_anonymous_blocks(const Drawing& d) {
    std::unordered_set<ObjId> unreached;
    std::vector<ObjId> work;  // entities whose references are still to follow
    const Table* blocks = d.table("BLOCK");
    if (blocks == nullptr) return unreached;
    for (ObjId id : blocks->entries()) {
        const TableEntry* b = d.table_entry(id);
        if (b == nullptr || b->erased || !b->block) continue;
        if (droppable(*b))
            unreached.insert(id);
        else
            work.insert(work.end(), b->block->members().begin(), b->block->members().end());
    }
    // Most drawings have no block that could be dropped: then no entity need be looked at.
    if (unreached.empty()) return unreached;
    // Entities owned by a block come in through its members instead. Otherwise two unused blocks
    // that insert each other would keep each other.
    for (ObjId id : d.entities())
        if (const Entity* e = d.entity(id); live(e) && e->owner == 0) work.push_back(id);
    std::vector<std::string> names;
    while (!work.empty() && !unreached.empty()) {
        const Entity* e = d.entity(work.back());
        work.pop_back();
        if (!live(e)) continue;
        names.clear();
        names_of(*e, names);
        for (const std::string& n : names) {
            const TableEntry* b = n.empty() ? nullptr : d.find_entry("BLOCK", n);
            // A block leaves the set once, so its members are queued at most once and blocks that
            // refer to each other cannot loop.
            if (b == nullptr || unreached.erase(b->id) == 0) continue;
            work.insert(work.end(), b->block->members().begin(), b->block->members().end());
        }
    }
    return unreached;
}

}  // namespace planx::db
