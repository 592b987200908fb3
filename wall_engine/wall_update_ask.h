// Small pieces the wall operations share: whether walls are regenerated now (the setting
// wallauto, with its question), the notice when they are not, and reading one baseline's style,
// heights and end points.
#pragma once

#include "ads.h"

#include <string>

struct wall_tool_rec;

// The height a baseline without one is read with.
inline constexpr double wall_height_default = 96.0;

// Whether to regenerate walls now. With both a set and a count, the count receives the set's
// size, and an empty set gives 0. Then wallauto decides: 0 never, 1 always, 2 by asking "Update
// walls? " (RETURN answers Yes). 1 to update, 0 not (also when the question is cancelled).
int walls_update_ask(const ads_name set, long* count);
// The notice of walls left unchanged: nothing for a count below 1.
void walls_update_suppressed(long count);

// Regenerates, group by group, the walls whose style is marked changed (INT2 of its loaded style
// node), inside the wall session; groups on locked layers are skipped with an alert. Without force
// the first such group asks (wallauto) for all. count: the walls updated, or -1 after the notice
// of walls left unchanged. Gives 1.
int walls_update_by_style(wall_tool_rec& rec, long* count, int force);

// Reads a baseline (a LINE, points in the UCS): its style (lower case; "standard" with warning
// -2013 when missing), its start and end heights (96.0 with the warning when missing) and its end
// points. Every output may be null. 1, or 0 when the entity cannot be read or is no LINE.
int wall_read_baseline(const ads_name baseline, std::string* style, double* start_height, double* end_height,
                       ads_point start, ads_point end);
