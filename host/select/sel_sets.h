// Selection sets: the open sets of the current drawing (at most 128 at once, as the host allows),
// the previous selection and the pick-first set. A set keeps its entities in the order they were
// added, each once; its name is an RTPICKS name that resolves only in the drawing it was made in.
#pragma once

#include "ads.h"
#include "host/db/db_group.h"

#include <cstddef>
#include <vector>

namespace planx::select {

inline constexpr std::size_t kMaxOpenSets = 128;

// A new set holding these entities (duplicates dropped): RTNORM, or RTERROR with errno 3 when
// 128 sets are open already.
int sel_new_set(const std::vector<db::ObjId>& ids, ads_name out);

// The entities of an open set of the current drawing; null (errno 4) for any other name.
const std::vector<db::ObjId>* sel_set_items(const ads_name ss);

std::size_t sel_open_sets();


// The previous selection ("P"): what SELECT left, or what the host set here.
void sel_set_previous(const std::vector<db::ObjId>& ids);
// Makes an open set the previous selection (what `"_.SELECT" set ""` does); RTERROR, errno 4 for a bad name.
int sel_make_previous(const ads_name ss);
std::vector<db::ObjId> sel_previous();

// The pick-first set ("_I"): the entities chosen before the command started.
void sel_set_pickfirst(const std::vector<db::ObjId>& ids);
std::vector<db::ObjId> sel_pickfirst();

}  // namespace planx::select
