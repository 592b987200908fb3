// What the stair and roof tools give the rest of the program when they start: the stair style
// kind and the roof tool.
#pragma once

void stairs_roofs_register();
