// What the stair and roof tools give the rest of the program when they start.
#pragma once

void stairs_roofs_register();
