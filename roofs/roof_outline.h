// The footprint of the roof about to be built: for a new roof three wall corners picked (or the
// exterior wall's polyline for the polygon shapes), and for the projected shapes the plane or
// planes the roof dies into; Modify and Update keep the stored footprint and pick the planes
// again only when asked.
#pragma once

#include "roofs/roof_record.h"

// 1 the footprint is ready, 0 the user ended or cancelled (or a failure), -1 the input was
// refused with a message and is to be asked again.
int roof_get_outline(roof_record& r, int update);
// The first and last vertex of a POLYLINE (their z raised by its thickness) and its number of
// vertices; 1/0.
int roof_polyline_ends(const ads_name pline, roof_pt& first, roof_pt& last, int* count);
