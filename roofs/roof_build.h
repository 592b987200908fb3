// The roof build driver: the record's components resolved, the shape builder of its type
// chosen, and the build loop every shape runs (footprint, UNDO group, the roof's UCS, header,
// faces, finish, then the elevation check and the rebuilds it asks for); the interior pass on
// the inset footprint.
#pragma once

#include "roofs/roof_record.h"

// update 1: rebuild from the stored data without asking (the tool's Update). 1 when the builds
// ended normally (also when the user ended them at the first prompt), 0 on a failure.
int roof_build(roof_record& r, int update);

// The shape builders' steps between header and finish: 1/0.
using roof_steps = int (*)(roof_record& r, const roof_nodes& n);
// The build loop around a shape's steps.
int roof_build_loop(roof_record& r, const roof_nodes& n, int update, roof_steps steps);

// Modify and Update work in a UCS whose Z axis is the roof's stored normal; Add takes the
// current one as the roof's.
void roof_ucs_enter(roof_record& r);
void roof_ucs_leave(roof_record& r);

// The interior faces (when interior is on): the plane builders again on the footprint moved in
// by the wall thickness, without overhangs. fascia may be null. 1/0.
int roof_interior(roof_record& r, nlist* fascia, nlist* interior);
