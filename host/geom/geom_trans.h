// Coordinate systems of the host: world (WCS), the current user system (UCS), the display system
// of the current viewport (DCS) and entity systems (ECS), and ads_trans between them.
#pragma once

#include "host/geom/geom_vec.h"

struct resbuf;

namespace planx::geom {

// The current UCS from ucsorg, ucsxdir and ucsydir (the Y axis made square to X).
Frame geom_ucs_frame();

// The display system: origin at the view target, Z along the view direction (both WCS, as the
// viewport keeps them), X and Y by the arbitrary-axis rule of that direction, then turned by the
// view twist, so that a twist of a turns the drawing a counter-clockwise on the screen.
Frame geom_display_frame();

Vec3 geom_ucs_to_wcs(const Vec3& p, bool disp);
Vec3 geom_wcs_to_ucs(const Vec3& p, bool disp);

// ads_trans: `from` and `to` are RTSHORT 0 (WCS), 1 (UCS), 2 (display), RT3DPOINT (the ECS of an
// extrusion) or RTENAME (the entity's own system: the WCS for kinds kept in world coordinates,
// else the ECS of its group 210). RTNORM, or RTERROR with errno 15 (null or zero vector),
// 16 (unknown system), 2 (unknown entity) or 17 (erased entity).
int geom_trans(const Vec3& p, const resbuf* from, const resbuf* to, bool disp, Vec3& out);

}  // namespace planx::geom
