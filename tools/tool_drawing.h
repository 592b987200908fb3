// Building drawings through the database structures, for the sample and demo programs.
#pragma once

#include "host/db/db_drawing.h"

#include <memory>
#include <string>

namespace planx::tools {

inline db::Value str(const char* s) { return db::Value(std::string(s)); }

// A main entity (owner 0), a sub-entity of `owner`, or a member of block entry `block`.
inline db::ObjId add_entity(db::Drawing& d, const char* type, db::GroupList groups, db::ObjId owner = 0,
                            const db::TableEntry* block = nullptr) {
    auto e = std::make_unique<db::Entity>();
    e->type = type;
    e->groups() = std::move(groups);
    e->owner = owner;
    e->block = block != nullptr ? block->id : 0;
    db::ObjId id = d.add(std::move(e));
    if (owner != 0)
        d.edit_entity(owner)->subs.push_back(id);
    else
        d.place(id);
    return id;
}

inline const db::TableEntry& add_entry(db::Drawing& d, const char* table, const char* name, db::GroupList groups) {
    auto e = std::make_unique<db::TableEntry>();
    e->type = table;
    e->name = name;
    e->groups() = std::move(groups);
    if (std::string(table) == "BLOCK") e->block.emplace();
    d.ensure_table(table);
    db::ObjId id = d.add(std::move(e));
    d.place(id);
    return *d.table_entry(id);
}

}  // namespace planx::tools
