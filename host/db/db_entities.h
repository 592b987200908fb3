// The program's view of an entity (ads_entget) and the walk over the drawing (ads_entnext).
#pragma once

#include "host/db/db_drawing.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace planx::db {

// -1, 0, 5 and the stored groups in the kind's order with its defaults, names upper case; a SEQEND
// ends in -2 (its owner).
GroupList entity_view(const Drawing& d, const Entity& e);
// The same groups, one by one, without building the list.
void entity_view_each(const Drawing& d, const Entity& e, const std::function<void(const Group&)>& emit);

// The record after `from` in the walk (0 starts at the drawing's first entity): creation order,
// sub-entities after their owner, a block member's walk goes on to its definition's ENDBLK. Erased
// and foreign records are passed over; 0 at the end.
ObjId walk_next(Drawing& d, ObjId from);

// Where a walk from the drawing's start begins: the main entities before `index` are passed over
// by the walk (erased, dead or foreign, and their sub-entities too), which stays so while the
// change log names none of them and the entity at `index` stays there. A plan edited a while
// starts with the entities its first edits erased; a walk from the start steps over them once.
struct WalkStart {
    std::int64_t drawing = 0;
    std::uint64_t cursor = 0;
    std::size_t index = 0;
    ObjId at = 0;               // entities()[index] when it was noted (0: the list's end)
    std::vector<char> passed;  // by id: the entities passed over and their sub-entities
};

// walk_next(d, 0), begun where `start` says (brought up to date first).
ObjId walk_first(Drawing& d, WalkStart& start);

// The newest live main entity of model or paper space, or 0.
ObjId last_entity(const Drawing& d);

}  // namespace planx::db
