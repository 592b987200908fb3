// What the views tools give the rest of the program when they start: the multilevel state and
// level check, the materials and their chooser, and their part of the drawing-info record.
#pragma once

void views_register();
