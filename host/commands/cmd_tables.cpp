/*
 * Reads and changes the symbol tables of the current drawing by table name, so each call works on
 * whatever drawing() returns at that moment. Entries are handed out as const pointers owned by the
 * drawing, and changes go through add_entry and remove_entry. Two text helpers split name lists
 * and match wildcards.
 */
#include "host/commands/cmd_tables.h"

#include "ads.h"
#include "host/db/db_tables.h"
#include "host/session/host_state.h"
#include "host/session/in_parse.h"

#include <sstream>

namespace planx::host::cmd {

std::vector<const db::TableEntry*> live_entries(const std::string& table) {
    std::vector<const db::TableEntry*> out;
    const db::Drawing& d = drawing();
    const db::Table* t = d.table(table);
    // A table that does not exist yet reads as an empty one.
    if (!t) return out;
    for (db::ObjId id : t->entries()) {
        const db::TableEntry* e = d.table_entry(id);
        if (e && !e->erased && !e->dead() && !db::hidden_entry(*e)) out.push_back(e);
    }
    return out;
}

const db::TableEntry* find_entry(const std::string& table, const std::string& name) {
    return drawing().find_entry(table, name);
}

const db::TableEntry* add_entry(const std::string& table, const std::string& name, db::GroupList groups) {
    db::Drawing& d = drawing();
    d.ensure_table(table);
    auto e = std::make_unique<db::TableEntry>();
    e->type = db::upper(table);
    e->name = db::upper(name);
    e->groups() = std::move(groups);
    db::ObjId id = d.add(std::move(e));
    d.place(id);
    // Looked up again by id, because the local pointer was emptied by the move into add.
    return d.table_entry(id);
}

void remove_entry(const db::TableEntry& e) { drawing().unplace(e.id); }

std::vector<std::string> split_names(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream ss(list);
    // "A, ,B" gives "A" and "B".
    for (std::string n; std::getline(ss, n, ',');)
        if (!input::trim(n).empty()) out.push_back(input::trim(n));
    return out;
}

bool name_matches(const std::string& name, const std::string& patterns) {
    // ads_wcmatch is case-sensitive, so both sides are raised to upper case first.
    return ads_wcmatch(db::upper(name).c_str(), db::upper(patterns).c_str()) == RTNORM;
}

}  // namespace planx::host::cmd
