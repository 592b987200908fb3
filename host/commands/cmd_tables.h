// Table entries as the host commands change them; every change is noted for undo.
#pragma once

#include "host/db/db_drawing.h"

#include <string>
#include <vector>

namespace planx::host::cmd {

// Live entries of a table in creation order (hidden block entries left out).
std::vector<const db::TableEntry*> live_entries(const std::string& table);
const db::TableEntry* find_entry(const std::string& table, const std::string& name);
// A new entry (name upper case) with these groups.
const db::TableEntry* add_entry(const std::string& table, const std::string& name, db::GroupList groups);
// Takes the entry out of its table.
void remove_entry(const db::TableEntry& e);
// The names of a comma-separated list, blanks around each taken off, empty ones left out.
std::vector<std::string> split_names(const std::string& list);
// Whether a name matches a wildcard list such as "A*,~B" (names compared upper case).
bool name_matches(const std::string& name, const std::string& patterns);

}  // namespace planx::host::cmd
