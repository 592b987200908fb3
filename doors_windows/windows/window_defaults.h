// The window tool's running defaults, winadd.dfl (running-defaults id 5002): the imperial and
// metric defaults of the six size boxes, justification, the two placement toggles and the
// window array's pier width, smallest width, floor-to-floor height and floor count.
#pragma once

#include "doors_windows/windows/window_work.h"

#include <string>

enum { WINADD_DFL_ID = 5002 };

// Reads the running defaults into the record; a missing file is written from the record, whose
// values are kept. A header toggle other than 0 or 1 gives 1, an offset toggle 0.
void window_defaults_read(window_work& rec);
// Converts the current array values into the defaults of the drawing's system first. 1, or 0
// after the -2003 warning (nothing written).
int window_defaults_write(window_work& rec, const std::string& path);
