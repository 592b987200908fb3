// The window command: the menu of the window tool's actions, and its entry points for the
// command table.
#pragma once

// The command body; with a name it runs the Predefined action once for that predefined window.
void window_command(const char* name);

// C:NRV_PLANX_WINDOWS.
int cmd_windows();
// NRV_PLANX_QWINDOW: the name of a predefined window as its argument.
int nrv_planx_qwindow();
