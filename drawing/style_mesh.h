// Style meshes: the control polyline that holds the styles of one kind in the drawing, one
// vertex per style behind a safety vertex; loading them into a working record's styles, writing
// them back and making a style current.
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
// Replaces the record's styles with those of its kind; the host's previous selection set
// survives. 1 when the styles were read (also when the drawing has none), 0 when several meshes
// of the kind exist.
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
// Makes a style current in the working record; the name is changed in place (empty, "*VARIES*",
// "VARIES" or an unknown name become "standard"). 0 only when neither is loaded.
int style_apply(std::string& name, style_work& rec);
// Creates "standard" from the kind's built-in defaults when the record's styles lack it and sets
// their standard_created; the working record then holds the defaults.
void style_ensure_standard(style_work& rec);

// The save-mesh operations' common part: writes the record's styles as a new mesh of the kind, deletes
// the previous mesh and remembers the new one. The caller unlocks the control layer around it.
// 1, or 0 when the polyline or the safety vertex cannot be made. A style whose vertex cannot be
// made is reported and left out; with keep_all set the new mesh is abandoned instead and the
// previous one kept (0), so that no style is lost.
int style_mesh_write(style_work& rec, int keep_all = 0);
