// Wires the program's parts together: the drawing layer and every tool register what the core,
// the application frame and the shared layers call in them.
#pragma once

#include "core/registry.h"

// Every part's registration (doing it again changes nothing); refused when two parts claim one
// name, tag, kind or hook (each refusal is on the command line).
reg_status planx_register();
// Every tool's registration, in the order of the planx_tool lines (made by the build).
reg_status planx_register_tools();
