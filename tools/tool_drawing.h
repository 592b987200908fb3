// Building drawings through the database structures, for the sample and demo programs.
#pragma once

#include "host/db/db_drawing.h"

#include <memory>
#include <string>

namespace planx::tools {

inline db::Value str(const char* s) { return db::Value(std::string(s)); }

// A main entity (owner 0), a sub-entity of `owner`, or a member of block entry `block`.
inline db::ObjId add_entity(db::Drawing& d, const char* type, db::GroupList groups, db::ObjId owner = 0,
                            db::TableEntry* block = nullptr) {
    auto e = std::make_unique<db::Entity>();
    e->type = type;
    e->groups = std::move(groups);
    e->owner = owner;
    e->block = block != nullptr ? block->id : 0;
    db::ObjId id = d.add(std::move(e));
    if (owner != 0)
        d.entity(owner)->subs.push_back(id);
    else if (block != nullptr)
        block->block->members.push_back(id);
    else
        d.entities.push_back(id);
    return id;
}

inline db::TableEntry& add_entry(db::Drawing& d, const char* table, const char* name, db::GroupList groups) {
    auto e = std::make_unique<db::TableEntry>();
    e->type = table;
    e->name = name;
    e->groups = std::move(groups);
    if (std::string(table) == "BLOCK") e->block = std::make_unique<db::BlockParts>();
    db::TableEntry* raw = e.get();
    d.ensure_table(table).entries.push_back(d.add(std::move(e)));
    return *raw;
}

}  // namespace planx::tools
