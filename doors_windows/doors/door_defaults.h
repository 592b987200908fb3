// The door tool's running defaults, dooradd.dfl (running-defaults id 5003): the imperial and
// metric defaults of the size boxes, percent open, justification, the two placement toggles and
// the schematic thickness of simple 2D doors.
#pragma once

#include "doors_windows/doors/door_tool.h"

#include <string>

enum { DOORADD_DFL_ID = 5003 };

// Reads the running defaults into the record; a missing file is written from the record, whose
// values are kept. Out-of-range values are repaired: percent open outside 0-100 gives 50, a
// header toggle other than 0 or 1 gives 1, an offset toggle 0, a schematic thickness of 0 gives
// 1e-07 drawing units.
void door_defaults_read(door_tool_rec& rec);
// 1, or 0 after the -2003 warning (nothing written).
int door_defaults_write(const door_tool_rec& rec, const std::string& path);
