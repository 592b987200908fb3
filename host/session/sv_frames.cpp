#include "host/session/sv_frames.h"

#include "host/db/db_drawing.h"
#include "host/session/host_state.h"
#include "host/session/sv_vars.h"

#include <cmath>

namespace planx::host {

using namespace planx::geom;

namespace {

Frame ucs_of_variables() {
    Frame f;
    f.origin = sv_get_point("ucsorg");
    Vec3 x, y;
    if (!geom_unit(sv_get_point("ucsxdir"), x)) return Frame{};
    Vec3 yd = sv_get_point("ucsydir");
    if (!geom_unit(geom_sub(yd, geom_scale(x, geom_dot(yd, x))), y)) return Frame{};
    f.x = x;
    f.y = y;
    f.z = geom_cross(x, y);
    return f;
}

}  // namespace

Frame sv_ucs_frame() {
    // Asked for every point converted: the variables are read again once the header changed.
    static struct {
        std::int64_t drawing = 0;  // the drawing's tag; 0 before the first
        std::uint64_t header_changes = 0;
        Frame frame;
    } kept;
    const db::Drawing& d = drawing();
    if (kept.drawing != d.tag || kept.header_changes != d.header_changes())
        kept = {d.tag, d.header_changes(), ucs_of_variables()};
    return kept.frame;
}

Frame sv_display_frame() {
    SvValue dir, target, twist;
    sv_get_stored("viewdir", dir);
    sv_get_stored("target", target);
    sv_get_stored("viewtwist", twist);
    Frame e;
    if (!geom_ecs_frame(dir.p, e)) e = Frame{};
    double c = std::cos(twist.r), s = std::sin(twist.r);
    Frame f;
    f.origin = target.p;
    f.z = e.z;
    f.x = geom_sub(geom_scale(e.x, c), geom_scale(e.y, s));
    f.y = geom_add(geom_scale(e.x, s), geom_scale(e.y, c));
    return f;
}

Vec3 sv_ucs_to_wcs(const Vec3& p, bool disp) { return geom_to_wcs(sv_ucs_frame(), p, disp); }
Vec3 sv_wcs_to_ucs(const Vec3& p, bool disp) { return geom_from_wcs(sv_ucs_frame(), p, disp); }

}  // namespace planx::host
