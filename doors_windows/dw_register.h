// What the door and window tools give the rest of the program when it starts: their style kinds,
// the readers of their inserts, and the re-cut of openings in plain parallel lines.
#pragma once

void doors_windows_register();
