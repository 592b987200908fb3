// What the door and window tools give the rest of the program when it starts: their style kinds.
#pragma once

void doors_windows_register();
