// What the drafting tools give the rest of the program when they start: their part of the
// drawing-info record and CLONE's property nodes, their commands, and the hatch of the walls'
// pouches.
#pragma once

void drafting_register();
