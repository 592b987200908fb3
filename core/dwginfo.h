// The drawing-info record: the program's settings and some per-drawing state of the tools, kept
// in the drawing as one hidden control record.
#pragma once

// Resets the per-drawing state and reads the record of the current drawing; on every load.
void dwg_info_load();
// Writes a new record: 1 for the host's save request, 0 for end and unload.
void dwg_info_save(int saving);
