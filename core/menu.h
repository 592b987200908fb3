// The program's menu groups in the host.
#pragma once

// Loads the program's menu groups; on the first load.
void menu_load();
// Unloads them; when the program is unloaded.
void menu_unload();
