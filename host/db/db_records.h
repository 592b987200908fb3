// Record helpers shared by the entity and table calls: names, handles and lists.
#pragma once

#include "ads.h"
#include "host/db/db_drawing.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace planx::db {

// The record a name stands for when it is of this drawing and still part of it (erased ones too);
// foreign entities never resolve. Null otherwise.
const Record* resolve(const Drawing& d, const ads_name name);
const Record* live_record(const Drawing& d, ObjId id);

// Handles as the program sees them: upper-case hex without leading zeros.
std::string handle_text(Handle h);
std::optional<Handle> parse_handle(std::string_view text);

// The list that holds an entity: the drawing's main entities, a block's members, or its owner's subs.
const std::vector<ObjId>* container_of(const Drawing& d, const Entity& e);

// The layer of an entity or a name-valued group, as the program sees it (as read for a kind
// the program does not see).
std::string entity_layer(const Entity& e);
// Whether the entity is in paper space (group 67).
bool entity_in_paper_space(const Entity& e);

// group_int of the record's groups, read without decoding a packed record.
int record_int(const Record& r, int code, int dflt = 0);

}  // namespace planx::db
