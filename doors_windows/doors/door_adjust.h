// Door sizes kept consistent with the door type and the opening shape: the leaf width, the height
// a shape needs and the spring it admits.
#pragma once

#include "doors_windows/doors/door_tool.h"

// Adjusts the record's size boxes; with messages on each visible adjustment is alerted. 1 when
// nothing but silent changes were made, 0 when something was adjusted.
int door_size_adjust(door_tool_rec& rec, int messages);
