// The style merge: after drawings were combined a kind may have several style meshes; the merge
// reads them all into one list (the current drawing's styles win over duplicates), keeps one
// mesh and writes the merged list back as the kind's only mesh.
#pragma once

#include "drawing/style_kind.h"

// The command C:NRV_PLANX_STYL_MERGE: every kind's merge part, in the order window, door, stair,
// wall, record, casing, with the current style names back at "standard".
int style_merge_command();

// Replaces the record's styles with those of every mesh of its kind and makes "standard" when
// missing; 1. Each kind's merge part calls it.
int style_merge_kind(style_work& rec);
// Reads every mesh of the kind into the record's styles (the current drawing's meshes first: a name met
// again is a duplicate, reported and ignored, and the style read first is marked changed),
// re-indexes the generated blocks, remembers the first mesh as the kind's mesh and erases every
// other one. 1.
int style_read_all_meshes(style_work& rec);

// What a kind's merge part does with its working record: with the control
// layer unlocked, style_merge_kind, the objects of changed styles updated (update gives their
// count; null updates none) with the count printed, the merged list saved as the kind's new mesh
// and freed, the layer locked again. 0, touching nothing, when the control layer cannot be
// unlocked; else the result of the save.
int style_merge_part(style_work& rec, long (*update)(style_work& rec));
