// What the stair tool gives the rest of the program when it starts: its command and the stair
// style kind's operations.
#pragma once

void stairs_register();
