// Polygon roofs: one triangular plane per edge of the outline (base_points) rising to a common
// apex, with its fascia, soffit and interior faces. A Polygon's apex stands over the centre of
// the circle through the first three outline points, a Projected Polygon's over the middle of
// the chord corner1-corner2.
#pragma once

#include "roofs/roof_record.h"

// 1, or 0 after the alert when the apex cannot be found or lies on the line of an edge.
int roof_polygon_planes(roof_record& r, const roof_nodes& n);
