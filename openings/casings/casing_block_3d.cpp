/*
 * Turns the opening values of a casing record into one swept mesh: a polyline is initialised,
 * given the casing component's header when there is one, and handed with the profile to the
 * builder that the opening shape selects. The builder's result is returned unchanged, so a failed
 * builder and an unknown shape both reach the caller as 0.
 */
#include "openings/casings/casing_block_3d.h"

#include "core/report.h"
#include "opening_model/opening_geom.h"
#include "opening_model/opening_shape.h"

#include <string>

int casing_mesh_by_shape(const casing_work& rec, const casing_profile& p, const ads_point anchor) {
    ent_polyline source;
    ent_init_polyline(source);
    // part_casing may be null; the header then stays as ent_init_polyline left it.
    if (rec.part_casing) opening_part_header(source.h, rec.part_casing);
    const double h = rec.op_height, w = rec.op_width, s = rec.op_spring;
    const int b = rec.bottom;
    // Spring and bottom go only to the builders that take them: round, ellipse, hexagon and
    // octagon get neither, while rectangle and half round get the bottom flag without the spring.
    switch (rec.op_shape) {
    case OPENING_RECTANGULAR: return casing_mesh_rectangular(source, p, h, w, anchor, b);
    case OPENING_GOTHIC: return casing_mesh_gothic(source, p, h, w, anchor, s, b);
    case OPENING_HALF_ROUND: return casing_mesh_half_round(source, p, h, w, anchor, b);
    case OPENING_QUARTER_ROUND: return casing_mesh_quarter_round(source, p, h, w, anchor, s, b);
    case OPENING_RADIUS: return casing_mesh_radius(source, p, h, w, anchor, s, b);
    case OPENING_ROUND: return casing_mesh_round(source, p, h, w, anchor);
    case OPENING_ELLIPSE: return casing_mesh_ellipse(source, p, h, w, anchor);
    case OPENING_TRAPEZOID: return casing_mesh_trapezoid(source, p, h, w, anchor, s, b);
    case OPENING_PENTAGON: return casing_mesh_pentagon(source, p, h, w, anchor, s, b);
    // Upright when the opening is no wider than it is high, else lying.
    case OPENING_HEXAGON: return casing_mesh_hexagon(source, p, h, w, anchor, w <= h ? 1 : 0);
    case OPENING_OCTAGON: return casing_mesh_octagon(source, p, h, w, anchor);
    case OPENING_HALF_ELLIPSE: return casing_mesh_half_ellipse(source, p, h, w, anchor, s, b);
    default:
        show_alert(("Invalid shape selected " + std::to_string(rec.op_shape) + " - cannot create the casing.").c_str());
        return 0;
    }
}
