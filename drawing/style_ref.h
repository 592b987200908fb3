// The remembered style mesh of each styled kind (codes 10 to 15): its handle as last read or
// written and a loaded flag.
#pragma once

// Both return 1; codes outside 10 to 15 are ignored.
int style_mesh_handle_get(int code, char* handle, int* loaded);
int style_mesh_handle_set(int code, const char* handle, int loaded);
// Forgets the meshes of all six kinds.
void style_mesh_refs_clear();

// Longest handle text kept, without its terminator.
inline constexpr int style_handle_max = 16;
