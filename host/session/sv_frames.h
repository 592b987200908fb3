// The coordinate systems the variables hold: the current user system (UCS, from ucsorg, ucsxdir
// and ucsydir) and the display system of the current viewport (DCS).
#pragma once

#include "host/geom/geom_vec.h"

namespace planx::host {

// The current UCS, the Y axis made square to X.
geom::Frame sv_ucs_frame();

// The display system: origin at the view target, Z along the view direction (both WCS, as the
// viewport keeps them), X and Y by the arbitrary-axis rule of that direction, then turned by the
// view twist, so that a twist of a turns the drawing a counter-clockwise on the screen.
geom::Frame sv_display_frame();

geom::Vec3 sv_ucs_to_wcs(const geom::Vec3& p, bool disp);
geom::Vec3 sv_wcs_to_ucs(const geom::Vec3& p, bool disp);

}  // namespace planx::host
