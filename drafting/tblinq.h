// The table inquiry: the host's nine symbol tables, an entry's fields one per line with the
// meaning of its flags, and the inspector over the entities of a block definition.
#pragma once

#include "adsdlg.h"
#include "core/nlist.h"

// Every table's entry names (NESTED of each node, STR2 the table), by name ignoring case; a VPORT
// entry's INT1 is its occurrence among the entries of its name.
void table_entries_load(nlist* tables);
// The page of the entry (the occurrence-th of its name for VPORT) in "list2" of the open inquiry.
void table_entry_page(ads_hdlg dlg, const char* table, const char* name, int occurrence);

int cmd_tblinq();
