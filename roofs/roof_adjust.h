// The elevation check after each interactive build: the fascia, ridge and top-of-wall
// elevations shown, and the roof accepted, undone, or given a new elevation to be built again.
#pragma once

#include "roofs/roof_record.h"

// 1 when the roof is accepted, undone or the prompt cancelled; 0 when an elevation changed and
// the roof must be built again.
int roof_adjust(roof_record& r);
