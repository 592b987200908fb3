#include "host/commands/cmd_tables.h"

#include "ads.h"
#include "host/db/db_records.h"
#include "host/db/db_tables.h"
#include "host/db/db_undo.h"
#include "host/session/host_state.h"

#include <algorithm>

namespace planx::host::cmd {

std::vector<db::TableEntry*> live_entries(const std::string& table) {
    std::vector<db::TableEntry*> out;
    db::Drawing& d = drawing();
    const db::Table* t = d.table(table);
    if (!t) return out;
    for (db::ObjId id : t->entries) {
        db::TableEntry* e = d.table_entry(id);
        if (e && !e->erased && !e->dead && !db::hidden_entry(*e)) out.push_back(e);
    }
    return out;
}

db::TableEntry* find_entry(const std::string& table, const std::string& name) {
    return drawing().find_entry(table, name);
}

db::TableEntry* add_entry(const std::string& table, const std::string& name, db::GroupList groups) {
    db::Drawing& d = drawing();
    db::Table& t = d.ensure_table(table);
    auto e = std::make_unique<db::TableEntry>();
    e->type = db::upper(table);
    e->name = db::upper(name);
    e->groups = std::move(groups);
    db::ObjId id = d.add(std::move(e));
    t.entries.push_back(id);
    db::note_made(d, id);
    return d.table_entry(id);
}

void touch(db::Record& r) { db::note_before_image(drawing(), r); }

void remove_entry(const std::string& table, db::TableEntry& e) {
    db::Drawing& d = drawing();
    db::Table* t = d.table(table);
    if (!t) return;
    auto it = std::find(t->entries.begin(), t->entries.end(), e.id);
    if (it == t->entries.end()) return;
    std::size_t at = static_cast<std::size_t>(it - t->entries.begin());
    db::ObjId id = e.id;
    db::Drawing* dp = &d;
    std::string tname = table;
    db::undo_note([dp, tname, id, at] {
        if (&drawing() != dp) return;
        db::Table* tt = dp->table(tname);
        if (!tt) return;
        if (db::Record* r = dp->record(id)) r->dead = false;
        tt->entries.insert(tt->entries.begin() + static_cast<std::ptrdiff_t>(std::min(at, tt->entries.size())), id);
    });
    t->entries.erase(it);
    e.dead = true;
}

bool name_matches(const std::string& name, const std::string& patterns) {
    return ads_wcmatch(db::upper(name).c_str(), db::upper(patterns).c_str()) == RTNORM;
}

}  // namespace planx::host::cmd
