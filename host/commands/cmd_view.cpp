/*
 * Converts points and directions between typed input, the WCS and the display plane, with one
 * system variable choosing WCS or UCS, and fits a view's centre and height to the drawing's
 * extents.
 */
#include "host/commands/cmd_view.h"

#include "host/commands/cmd_core.h"
#include "host/select/sel_extents.h"
#include "host/session/host_state.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_vars.h"

#include <algorithm>

namespace planx::host::cmd {

namespace {

bool world_view() { return sv_get_int("worldview") != 0; }

}  // namespace

geom::Vec2 display_of(const geom::Vec3& wcs) {
    geom::Vec3 p = geom::geom_view_point(sv_view_projection(), wcs);
    return {p[0], p[1]};
}

geom::Vec3 view_input_point(const db::Point3& typed) { return world_view() ? typed : to_wcs(typed); }
geom::Vec3 view_input_direction(const db::Point3& typed) { return world_view() ? typed : dir_to_wcs(typed); }
db::Point3 view_shown_point(const geom::Vec3& wcs) { return world_view() ? wcs : sv_wcs_to_ucs(wcs, false); }
db::Point3 view_shown_direction(const geom::Vec3& wcs) { return world_view() ? wcs : sv_wcs_to_ucs(wcs, true); }

bool fit_extents(db::ViewportView& v) {
    geom::ViewProjection view = geom::geom_view_of(v);
    view.eye = 0;  // fitted as a parallel view
    geom::Rect box;
    if (!select::sel_view_extents(drawing(), view, box)) return false;
    db::Point3 s = sv_get_point("screensize");
    double aspect = s[0] > 0 && s[1] > 0 ? s[0] / s[1] : 4.0 / 3.0;
    // The height must hold the box both ways, so its width counts divided by the aspect: a 20 by 6
    // box at aspect 2 needs max(6, 10) = 10.
    double h = std::max(box.y1 - box.y0, (box.x1 - box.x0) / aspect);
    v.center_x = (box.x0 + box.x1) / 2;
    v.center_y = (box.y0 + box.y1) / 2;
    // A box without size, as from a single point, recentres the view but keeps its height.
    if (h > 0) v.height = h;
    return true;
}

}  // namespace planx::host::cmd
