// The roof shapes the dialogs offer: all ten for a new roof, and for a roof being modified only
// the shapes it may become; and the choice of the record's shape within the offered list.
#pragma once

#include "roofs/roof_record.h"

// Rebuilds shape_list for a mode: ROOF_ADD and ROOF_SHAPES_ALL all shapes, any other mode the
// shapes the record's type may become.
inline constexpr int ROOF_SHAPES_ALL = 3;
void roof_shape_list(roof_record& r, int mode);
// projected and shape_index from the node of the record's type; without one the first node's
// shape (shape_index "0").
void roof_shape_select(roof_record& r);
// The node at the position of shape_index, or null.
nlist* roof_shape_current(roof_record& r);
// 1 for the shapes with a gable overhang (Gable, Shed, Gable Hip, Projected Gable and Shed).
int roof_has_gable(int type);
