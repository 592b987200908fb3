// Whether a new door, window or custom opening fits the wall it is placed in: it must overlap
// the wall and may not run across a joint with another wall of the wall's group; running past a
// free end of the wall or over another opening of it is allowed, with a warning.
#pragma once

#include "ads.h"
#include "drawing/owned_rec.h"

#include <string>

enum opening_fit_result { OPENING_REFUSED = 0, OPENING_FITS = 1 };

// The opening of the width centred at the point (the current UCS, whose Z axis is the baseline's
// extrusion) in the wall of the baseline. OPENING_REFUSED after a message naming the kind
// ("Door", "Window", ...) when it lies wholly beyond the wall's ends or a joint lies inside its
// span; else OPENING_FITS, after a warning for each free end it runs past and for an overlap with
// another opening of the wall.
opening_fit_result opening_fits_wall(const ads_name baseline, const ads_point centre, double width, const char* kind);
// The same for a caller that has read the baseline already: `line` as ent_read_line gives it in
// the current UCS with the wall data, `handle` the baseline's handle.
opening_fit_result opening_fits_wall_read(const ads_name baseline, const line_rec& line, const std::string& handle,
                                          const ads_point centre, double width, const char* kind);

// Whether the check finds what meets the wall of the baseline through a crossing window over the
// wall (the host's selection index) rather than by reading every entity with wall data: when the
// model is shown in a parallel plan view of the current UCS without clipping and the baseline's
// layer is on and thawed, the window finds every baseline of the group that can meet the wall and
// every opening on it.
int opening_fit_by_crossing(const line_rec& line);
