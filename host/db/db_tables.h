// Symbol tables as the program sees them: entry lists, names, layers made on demand, the block
// definitions' ENDBLK entities, and the calls tblnext, tblsearch, tblobjname and regapp.
#pragma once

#include "host/db/db_drawing.h"

#include <string>
#include <string_view>

namespace planx::db {

// A name the host accepts for a table entry: 1 to 31 characters, none of <>/\":;?*|,=` or controls.
// `allow_star` lets anonymous block names through.
bool valid_symbol_name(std::string_view name, bool allow_star = false);

// The layer of that name, made (colour 7, CONTINUOUS, upper case) when it does not exist; the
// making is noted for undo. Null when the name is not valid.
const TableEntry* ensure_layer(Drawing& d, const std::string& name);

// What the LAYER table says of a layer of that name (a name it lacks is none of these): frozen
// (flags bit 1), off (a negative colour), locked (flags bit 4). Asked for every entity a command
// erases or a pick looks at, the answers are kept until a table entry or the code page changes.
struct LayerState {
    bool frozen = false, off = false, locked = false;
};
LayerState layer_state(const Drawing& d, std::string_view name);

// LAYER flags bit 4.
bool layer_locked(const Drawing& d, const std::string& name);

// Whether any LAYER entry is locked: when none is, no entity's layer need be read to know that
// its layer is not locked. Kept until a table entry changes.
bool any_layer_locked(const Drawing& d);

// The current layer: header variable $CLAYER, "0" when absent.
std::string current_layer(const Drawing& d);

// Block entries the program never sees (*MODEL_SPACE, *PAPER_SPACE...).
bool hidden_entry(const TableEntry& e);

// A block definition's first entity: its first live member, or its ENDBLK when it has none.
ObjId block_first(Drawing& d, const TableEntry& block);

// The program's list of an entry. `full` (entget) starts with -1, 0 and the handle (105 for
// DIMSTYLE); otherwise (tblnext, tblsearch) with 0 and 2. Names upper case; BLOCK entries end in -2.
GroupList entry_view(Drawing& d, const TableEntry& e, bool full);

// The next free anonymous name for a prefix such as "*U": above every name of that form in the
// table (and, for *U, above the drawing's counter), so that names stay stable when reopened.
std::string next_anonymous_name(const Drawing& d, std::string_view prefix);

}  // namespace planx::db
