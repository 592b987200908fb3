// What the wall tool gives the rest of the program when it starts: its style kind and the
// baseline lookup of picking, and the cut of openings into walls.
#pragma once

void walls_register();
