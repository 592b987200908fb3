// Wires the program's parts together: the drawing layer and every tool register what the core,
// the application frame and the shared layers call in them.
#pragma once

// Every part's registration; doing it again changes nothing.
void planx_register();
// Every tool's registration, in the order of the planx_tool lines (made by the build).
void planx_register_tools();
