// The row loop of the toilet and urinal commands: rows between two picked points, the side of
// the line the stalls stand on, the count, fixture and sizes asked on the command line, the first
// stall built and copied along the row with ARRAY, and rows continued or started anew.
#pragma once

#include "generators/stall_sets.h"

// door and rails are null for urinals. 1 when the user ends with RETURN at a row's start, 0 on a
// cancel or failure.
int stall_rows(stall_set& s, stall_door* door, fixture_set& f, stall_rails* rails);
// 1 to place the stalls, 0 on cancel.
int stall_options(stall_set& s, stall_door* door, fixture_set& f, stall_rails* rails);

int cmd_toilets();
int cmd_urinals();
