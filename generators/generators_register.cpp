// What the layout generators give the rest of the program when they start: nothing yet, so their
// commands answer that they are not available.

#include "core/registry.h"

reg_status generators_register() { return reg_status::ok; }
