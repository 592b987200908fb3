// A kind's styles live in the drawing as one control polyline: a safety vertex, then a vertex
// per style. Reading them into a working record, writing them back, choosing the current style.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "drawing/ent.h"
#include "drawing/style_kind.h"

#include <string>

// style_load_kind with "standard" made when missing; the tools call it when their styles dialog
// or command starts.
int style_load(style_work& rec);
// style_load_kind without making "standard".
int style_load_existing(style_work& rec);
// The record's styles replaced by the drawing's styles of its kind (the host's previous selection
// set is left alone). 1 after reading, also with no styles in the drawing; 0 when the kind has
// more than one mesh.
int style_load_kind(style_work& rec, int make_standard);
// Fills the record's styles from the kind's mesh: the remembered one, else the one found. 1, or 0
// with the alert when several meshes exist.
int style_read_kind(style_work& rec);
// The kind's meshes, one node each (STR1 the drawing name they carry, "???" when missing; ENAME
// the polyline), those of the current drawing and those of others, in drawing order. 1 when any.
int style_find_meshes(const style_kind& kind, nlist** current, nlist** other, int* current_count,
                      int* other_count);
// Adds the styles of every mesh of the list, or of one mesh, to the record's.
void style_read_meshes(const nlist* meshes, style_work& rec);
void style_read_mesh(const ent_polyline& pline, style_work& rec);
// Sets the record's current style. An empty, varying or unknown name is replaced in place by
// "standard"; 0 only when that is missing too.
int style_apply(std::string& name, style_work& rec);
// Adds a "standard" style made from the kind's built-in defaults when there is none (and flags
// standard_created); the record is left holding those defaults.
void style_ensure_standard(style_work& rec);

// Shared by the save-mesh operations: the record's styles become a new mesh of the kind, which
// replaces and deletes the old one. The caller unlocks the control layer. 0 when the polyline or
// its safety vertex fails. A style that cannot get a vertex is reported and dropped, unless
// keep_all is set: then the new mesh is thrown away and the old one stays (0), losing nothing.
int style_mesh_write(style_work& rec, int keep_all = 0);
