// The coordinate systems the variables hold: the current user system (UCS, from ucsorg, ucsxdir
// and ucsydir) and the display system of the current viewport (DCS).
#pragma once

#include "host/geom/geom_vec.h"
#include "host/db/db_viewport.h"
#include "host/geom/geom_view.h"

namespace planx::host {

// The current UCS, the Y axis made square to X.
geom::Frame sv_ucs_frame();

// The display system of the current view (geom_display_frame of VIEWDIR, TARGET and VIEWTWIST
// as the viewport keeps them, in the WCS).
geom::Frame sv_display_frame();

// The current view: the display system with the perspective (VIEWMODE bit 1, the eye at
// VIEWDIR's length from the target) and the clipping planes (bits 2 and 4 at FRONTZ and BACKZ;
// the front plane at the eye unless bit 16 is set).
geom::ViewProjection sv_view_projection();

// The part of the display plane the current view shows: centred on VIEWCTR (display terms),
// VIEWSIZE high, as wide as the screen of the view (SCREENSIZE) makes it.
struct ViewWindow {
    geom::ViewProjection view;
    double center_x = 0, center_y = 0;
    double width = 0, height = 0;
};
ViewWindow sv_view_window();

// The current view in a viewport's terms (the tiled view, or the current viewport's), and the
// view changed: what the view commands work on. Frozen layers and the hide-plot flag are the
// viewports' own and not part of it.
db::ViewportView sv_view_state();
void sv_set_view_state(const db::ViewportView& v);

geom::Vec3 sv_ucs_to_wcs(const geom::Vec3& p, bool disp);
geom::Vec3 sv_wcs_to_ucs(const geom::Vec3& p, bool disp);

}  // namespace planx::host
