// New doors: placing them in walls (a door insert with its opening marker on the baseline) or
// between two plain parallel LINEs (the lines cut, no marker), with the swing side picked on
// screen, at locations asked for or read from a LISP call's placement groups.
#pragma once

#include "ads.h"
#include "doors_windows/doors/door_tool.h"

#include <string>

// Places doors of the record's current style and sizes until the user ends (or the placement
// groups of a LISP call run out); walls collects the baselines that received doors. 1 done, 0
// failure, -3 when the door block could not be built.
int door_place_loop(door_tool_rec& rec, const ads_name walls);
// One door in the wall of the baseline, at the near point or at the offset along wall from the
// base point (offset_used). 1, 0 after the message of the step that failed, or -1 when the door does
// not fit the wall there (after the message saying why).
int door_insert_in_wall(const std::string& block, door_tool_rec& rec, const ads_point base, const ads_point near_pt,
                        int offset_used, const ads_name baseline);
// The extended data of the record's default records as a door carries it (after the -3 marker), or
// null without records.
rb_ptr door_records_xdata(const door_tool_rec& rec);
// One door between the two LINEs, whose cut is made once the door exists. 1 or 0.
int door_insert_in_lines(const std::string& block, door_tool_rec& rec, const ads_point base, const ads_point near_pt,
                         int offset_used, const ads_name first, const ads_name second);
