// The glass of one sash: in 3D 3DFACEs filling the pane's outline (curved edges cut into facets,
// fans of two facets per face), in 2D one insert of the plan symbol "08pwic02".
#pragma once

#include "ads.h"
#include "core/nlist.h"

// glass: the PROPS component the faces take (null: record defaults). A pane of height h and width
// w whose lower-left corner is (x0, y0, e) in the frame's coordinates (x along the wall, y up, e
// across it: the faces lie at block Y = -e), of the shape and spring s. 1, or 0 after an alert
// for a shape without glass (Hexagon 10 and codes without an outline) or a size without a finite
// outline, or when an entity cannot be made.
int glass_pane_by_shape(const nlist* glass, double h, double w, const ads_point corner, int shape, double s);
