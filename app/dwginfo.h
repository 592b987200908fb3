// The drawing-info record: the program's settings and some per-drawing state of the tools, kept
// in the drawing as one hidden control record.
#pragma once

// Resets the per-drawing state and reads the record of the current drawing; on every load.
void dwg_info_load();
// Writes a new record, then deletes the old ones: 1 for the host's save request (a new file name
// re-brands the drawing's style records), 0 for end and unload. A record that cannot be written
// leaves the old ones in place and is shown in an alert; a new name still re-brands.
void dwg_info_save(int saving);
