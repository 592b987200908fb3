// What the drawing layer gives the application frame when the program starts: its commands and
// LISP functions, the geometry calculator's set-up and its part of the drawing-info record.
#pragma once

#include "core/registry.h"

reg_status drawing_register();
