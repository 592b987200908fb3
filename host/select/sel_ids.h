// Lists of entity ids kept in rising order: the index's and the kept scans' catch-ups take the
// changed ids once each in order and look them up in the lists they keep.
#pragma once

#include "host/db/db_drawing.h"
#include "host/db/db_group.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace planx::select {

// The ids once each, in ascending order. Many of them (a plan redrawn whole) are marked by id and
// read back in order, which costs their range (a word for 64 ids) instead of a sort; few, or
// spread thinly over a wide range, are sorted.
void sel_ids_distinct_ascending(std::vector<db::ObjId>& ids);

// The first place from `from` on in a rising list whose id is not below `id`: steps that double
// from `from`, then halving, so that ids looked for in rising order cost their gaps.
std::size_t sel_ids_seek(const std::vector<db::ObjId>& list, std::size_t from, db::ObjId id);

// The main entities changed since a cursor of the drawing's change log, ascending, once each:
// every one noted since, and perhaps a few noted a little before it (a reader that looked at
// those since finds them as it left them, so that looking again changes nothing). The readers
// that catch up when a command ends share one sorted list this way. Null when the log no longer
// reaches back to the cursor. Good until the drawing changes or the next call.
const std::vector<db::ObjId>* sel_ids_changed_since(const db::Drawing& d, std::uint64_t cursor);

// How far before a cursor a list of the changes may begin and still serve a reader at it: a few
// more looks than the changes since it, not many.
std::uint64_t sel_ids_slack(const db::Drawing& d, std::uint64_t cursor);

// In a walk of ids whose records lie far apart (a large plan's, or a command's changes), asks for
// the record some places ahead of `i`, so that it is on its way while `i` is read. (Out of line:
// the compiler drops a call it can see does nothing but prefetch.)
inline constexpr std::size_t kSelReadAhead = 8;
void sel_ids_read_ahead(const db::Drawing& d, const std::vector<db::ObjId>& ids, std::size_t i);
// The same, and the lists of the record half as far ahead, which is on its way by then (a walk
// that reads each record's lists too).
void sel_ids_read_lists_ahead(const db::Drawing& d, const std::vector<db::ObjId>& ids, std::size_t i);

}  // namespace planx::select
