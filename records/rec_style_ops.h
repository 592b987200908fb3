// What record styles do beyond their decoded form: REC files, the RECORDSTYLE mesh, the purge
// check and the style merge, and the operations the style manager calls for the kind "Record".
#pragma once

#include "drawing/style_ops.h"
#include "records/rec_style.h"

// Writes the tool's style as a REC file; 1, or 0 after the -2003 warning.
int rec_style_write_file(record_tool& tool, const char* path);
// Resets the tool and reads a REC file into it. Unknown keys, VAL lines before any TAG and values
// a field cannot hold (not a number for a numeric field, neither TRUE nor FALSE for a boolean
// one, too long) are reported and skipped; a boolean field ends with exactly TRUE and FALSE. 1,
// or 0 after the -2002 warning.
int rec_style_read_file(record_tool& tool, const char* path);

// Writes the loaded styles as a new RECORDSTYLE mesh and deletes the previous one; when any
// style cannot be written the previous mesh stays and nothing is replaced (0). The caller unlocks
// the control layer around it.
int rec_style_save_mesh(style_work& tool);
// 1 when no object of the drawing carries a record of the style (compared without case), else 0.
int rec_style_is_unused(const char* name);
// The record part of the style merge: the meshes merged into one, the objects of the styles the
// merge changed brought in line with them.
void rec_style_merge();

// Every operation of the kind, for the registration.
style_kind_ops rec_style_kind_ops();
