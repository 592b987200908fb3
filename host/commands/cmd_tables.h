// Table entries as the host commands change them; every change is noted for undo.
#pragma once

#include "host/db/db_drawing.h"

#include <string>
#include <vector>

namespace planx::host::cmd {

// Live entries of a table in creation order (hidden block entries left out).
std::vector<db::TableEntry*> live_entries(const std::string& table);
db::TableEntry* find_entry(const std::string& table, const std::string& name);
// A new entry (name upper case) with these groups.
db::TableEntry* add_entry(const std::string& table, const std::string& name, db::GroupList groups);
// Notes the entry's before-image; call before changing it.
void touch(db::Record& r);
// Takes the entry out of its table.
void remove_entry(const std::string& table, db::TableEntry& e);
// Whether a name matches a wildcard list such as "A*,~B" (names compared upper case).
bool name_matches(const std::string& name, const std::string& patterns);

}  // namespace planx::host::cmd
