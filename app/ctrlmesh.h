// The program's control records: hidden POLYLINE entities on the control layer that carry the
// program's extended data, each of one kind (tag 12000) and branded with the name of the drawing
// that wrote it (tag 10003). Drawings get merged, so a drawing may hold records of others.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"

inline constexpr const char* control_layer_name = "_NRV_CONTROL";

// The selection filter of the control records: POLYLINE on the control layer with extended data
// of the application (null or empty: the program's own).
rb_ptr control_mesh_filter(const char* app);

// The control records of one kind (compared without regard to case) that carry the
// application's data: own receives those branded with the current drawing's name, other the
// rest, each in drawing order with STR1 the owner's name ("???" when missing) and ENAME the
// POLYLINE. Both lists are emptied first. 1 when either count is non-zero.
int find_control_meshes(const char* kind, const char* app, nlist** own, nlist** other, int* own_count,
                        int* other_count);
