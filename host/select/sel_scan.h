// "_X" selections of the program: every entity of the drawing a filter lets through, in the
// drawing's order. What a filter let through is kept, for a few filters at a time, and brought up
// to date from the drawing's change log: a tool that scans for the same entities after every edit
// pays for what the edit changed, not for the drawing.
#pragma once

#include "host/db/db_drawing.h"
#include "host/select/sel_filter.h"

#include <vector>

namespace planx::select {

// The live main entities of the drawing, of the program's kinds, that the filter lets through.
std::vector<db::ObjId> sel_scan_all(const db::Drawing& d, Filter filter);

// The same, every entity of the drawing looked at through a list of its whole view: the route
// before any was kept, for the cross-checks.
std::vector<db::ObjId> sel_scan_anew(const db::Drawing& d, const Filter& filter);

// Brings what is kept for the drawing up to date now (when a command has ended).
void sel_scans_settle(const db::Drawing& d);

// How many times a filter was looked at over every entity it may let through (the cross-checks
// see that an answer came from what was kept).
std::size_t sel_scan_looks();

// How many answers were put in the drawing's order by reading its whole list (the others, a few
// among many in a list that rises with the ids, by finding each).
std::size_t sel_scan_order_walks();

}  // namespace planx::select
