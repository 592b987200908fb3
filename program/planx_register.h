// Wires the program's parts together: the drawing layer and every tool register what the core,
// the application frame and the shared layers call in them.
#pragma once

#include "core/registry.h"

// Every part's registration (doing it again changes nothing); refused when two parts claim one
// name, tag, kind or hook (each refusal is on the command line).
reg_status planx_register();
// Every tool's registration, in the order of the planx_tool lines: in the whole program each
// tool's (made by the build), in the program core the tools linked in.
reg_status planx_register_tools();

// The program core only: adds a tool to the ones planx_register_tools registers, at its rank (the
// place of its planx_tool line). Called as the process starts by the test library of each tool a
// test links in (planxtool_<folder>_test); the same tool given again changes nothing.
void planx_link_tool(int rank, reg_status (*tool_register)());
