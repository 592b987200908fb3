// VPOINT: the current view looks at its target from a new direction (WCS while WORLDVIEW is 1,
// else the UCS), in parallel projection, and is fitted to the extents of what it shows.
#include "host/commands/cmd_table.h"
#include "host/commands/cmd_view.h"
#include "host/session/sv_frames.h"
#include "host/session/sv_vars.h"

#include <cmath>
#include <numbers>

namespace planx::host::cmd {

Task cmd_vpoint(Ctx& c) {
    db::ViewportView v = sv_view_state();
    db::Point3 shown = view_shown_direction(v.direction);
    Reply r = co_await c.ask("Rotate/<View point> <" + point_text(shown) + ">: ", kPoint | kEmpty, "Rotate");
    geom::Vec3 dir = v.direction;
    if (r.kind == Reply::Point) {
        dir = view_input_direction(r.pt);
    } else if (r.is("Rotate")) {
        double in_plane = std::atan2(shown[1], shown[0]);
        double from_plane = std::atan2(shown[2], std::hypot(shown[0], shown[1]));
        Reply a = co_await c.ask("Enter angle in XY plane from X axis <" + number_text(in_plane * 180 / std::numbers::pi) + ">: ",
                                 kAngle | kEmpty);
        if (a.kind == Reply::Number) in_plane = a.number;
        Reply b = co_await c.ask("Enter angle from XY plane <" + number_text(from_plane * 180 / std::numbers::pi) + ">: ",
                                 kAngle | kEmpty);
        if (b.kind == Reply::Number) from_plane = b.number;
        dir = view_input_direction({std::cos(from_plane) * std::cos(in_plane), std::cos(from_plane) * std::sin(in_plane),
                                    std::sin(from_plane)});
    }
    if (!(geom::geom_length(dir) > 0) || !std::isfinite(geom::geom_length(dir))) c.fail("*Invalid*");
    v.direction = dir;
    v.view_mode &= ~1;  // a view point is a parallel view
    fit_extents(v);
    sv_set_view_state(v);
}

}  // namespace planx::host::cmd
