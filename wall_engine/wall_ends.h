// End matching: at each end of a wall the clines of every wall meeting there are paired and
// trimmed or extended so that the components join. Components of equal or higher rank (lower
// priority number) cut those of lower rank, each free end is joined to the nearest line it can
// meet, and ends that find no partner keep their end points.
#pragma once

#include "ads.h"
#include "wall_engine/wall_line.h"

#include <list>
#include <memory_resource>
#include <vector>

struct end_match {
    cline* c = nullptr;
    end_match* partner = nullptr;
    ads_point meet = {0, 0, 0};
    int kind = WALL_AT_START;  // 4 the cline's start, 16 its end, 8 a wall passing by
    int forced_start = 0, forced_end = 0;
    double best = 0.0;  // distance of the partner's meeting point from the far end; 0 none
    wall_line* line = nullptr;
};

// The end_matches of one end: partners point into the list, so it is not added to once matching
// has begun.
using end_matches = std::pmr::vector<end_match>;

enum class end_route;

// Ascending by the cline's priority, after equal ones.
void end_match_add(end_matches& list, cline* c, wall_line* w, int kind);
// The two end lists of the wall: its own unfixed ends, and the clines of the walls meeting it
// there.
void end_matches_collect(wall_line& w, end_matches& start, end_matches& end);
// The same for a resolution by the route: where a plain joint's list can be cut down, walls_at
// gets for that end the number of walls the whole list holds (else 0).
void end_matches_collect(wall_line& w, end_matches& start, end_matches& end, end_route route, std::size_t* walls_at);
// Where the clines of m and c meet in plan, as lines (extend 0) or with m's cline lengthened
// 999 times beyond each end against c's as a segment (extend 1), when their components overlap
// in height there. 1 with the point (z: m's cline bottom), else 0.
int clines_meet(const end_match& m, const end_match& c, int extend, ads_point out);
// Takes c as m's partner when they meet nearer to m's far end than the partner so far.
void end_match_try(end_match& m, end_match& c);
// How the ends of a joint are paired. beside: at a joint of more than four walls a wall's lines
// meet only those of the walls beside it in angular order. all_pairs: every other wall's at the
// joint, the square of their number; the two agree where the lines of the walls beyond lie
// behind the neighbours' (walls on their baselines).
enum class end_route { beside, all_pairs };
// walls_at_joint: how many walls the list of every wall at the joint would hold, where the list is
// cut down to the walls that can change and those beside them (0: the list's own count).
void resove_match_list(end_matches& list, end_route route = end_route::beside, std::size_t walls_at_joint = 0);
// End matching at both ends of the wall; 0 only for a null wall_line.
int wall_ends_resolve(wall_line* w, end_route route = end_route::beside);
// Before a new wall is resolved among walls resolved earlier: the fixed marks of each met wall's
// end at the joint are cleared, so that the joint is matched again with the new wall.
void end_marks_reset(wall_intersections& met);
// Before the wall is drawn, the ends of the walls that end on its middle (T joints) are resolved,
// so that it is cut alike whichever of them is drawn first. 0 when a wall_line cannot be had.
int wall_ends_resolve_abutting(wall_line& w, const ads_name group_set);
// Before the wall's ends are resolved: each joint at its start or end is matched first from the
// oldest wall ending there (the lowest handle), so that the joint comes out alike whichever of its
// walls an update draws, alone or with the others. The walls met must have their wall_lines.
void wall_ends_resolve_oldest_first(wall_line& w);
