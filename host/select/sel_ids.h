// Lists of entity ids kept in rising order: the index's and the kept scans' catch-ups take the
// changed ids once each in order and look them up in the lists they keep.
#pragma once

#include "host/db/db_group.h"

#include <cstddef>
#include <vector>

namespace planx::select {

// The ids once each, in ascending order. Many of them (a plan redrawn whole) are marked by id and
// read back in order, which costs their range (a word for 64 ids) instead of a sort; few, or
// spread thinly over a wide range, are sorted.
void sel_ids_distinct_ascending(std::vector<db::ObjId>& ids);

// The first place from `from` on in a rising list whose id is not below `id`: steps that double
// from `from`, then halving, so that ids looked for in rising order cost their gaps.
std::size_t sel_ids_seek(const std::vector<db::ObjId>& list, std::size_t from, db::ObjId id);

}  // namespace planx::select
