// The 3D content of a casing block: the mesh builder of the opening's shape, called with the
// record's opening values.
#pragma once

#include "ads.h"
#include "openings/casings/casing_work.h"
#include "openings/sweep/casing_mesh.h"

// 1 with the mesh made in the open block definition; 0 after the alert for a shape without a
// builder, or when the builder fails.
int casing_mesh_by_shape(const casing_work& rec, const casing_profile& p, const ads_point anchor);
