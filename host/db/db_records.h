// Record helpers shared by the entity and table calls: names, handles, lists and the undo notes
// that put a record back exactly as it was.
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
Record* resolve(const Drawing& d, const ads_name name);
Record* live_record(const Drawing& d, ObjId id);

// Handles as the program sees them: upper-case hex without leading zeros.
std::string handle_text(Handle h);
std::optional<Handle> parse_handle(std::string_view text);

// The list that holds an entity: the drawing's main entities, a block's members, or its owner's subs.
std::vector<ObjId>* container_of(Drawing& d, const Entity& e);

// The layer of an entity or a name-valued group, as the program sees it.
std::string entity_layer(const Entity& e);

// Undo notes. Each closure puts the record back only while the same drawing is current.
void note_before_image(Drawing& d, const Record& r);
// A main entity (with its subs) or a table entry just added: undo takes it out of its list again.
void note_made(Drawing& d, ObjId id);
// Anything else of the drawing: undo restores the anonymous-name counter.
void note_anonymous_counter(Drawing& d);

// RAII step: the changes of one call form one undo step unless an outer step is open.
class UndoCall {
public:
    UndoCall();
    ~UndoCall();
    UndoCall(const UndoCall&) = delete;
    UndoCall& operator=(const UndoCall&) = delete;
};

}  // namespace planx::db
