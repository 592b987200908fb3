// What the drawing layer gives the core when the program starts: its commands and LISP
// functions, the geometry calculator's set-up and its part of the drawing-info record.
#pragma once

void drawing_register();
