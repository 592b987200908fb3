/*
 * Builds the casing mesh around an opening by sweeping a cross-section along the outline of its
 * shape. The function for each shape only picks the shape code and passes 0 for the values it does
 * not take; one shared routine does the work. That routine gets the outline, turns section and
 * path into lists in the current UCS's terms, and runs the mesh builder, which reads a shared
 * vertex template that must be set during the build and put back afterwards.
 */
#include "openings/sweep/casing_mesh.h"

#include "core/settings.h"
#include "drawing/ucs.h"
#include "opening_model/opening_shape.h"
#include "openings/sweep/casing_outline.h"
#include "openings/sweep/sweep_mesh.h"

namespace {

// The path in the plane y = anchor y, normal n = (0, -1, 0): ECS X along world X, Y along world Z.
int path_list(const casing_outline& o, double w, const ads_point anchor, const ads_point n, nlist** list) {
    sweep_list_writer out(list);
    out.header(o.closed ? sweep_closed : 0, n);
    for (const casing_outline_pt& q : o.points) {
        // Outline x runs from the opening's left end while the anchor is at its middle, hence the
        // half width: with anchor x 100 and width 30, x 0 lands at 85 and x 30 at 115.
        const ads_point world = {anchor[X] - w / 2 + q.x, anchor[Y], anchor[Z] + q.z};
        ads_point ecs;
        pt_wcs_to_ecs(world, ecs, n);
        out.point(ecs, q.bulge, 0, 1);
    }
    return sweep_list_to_ucs(*list, n);
}

// The cross-section swept along the outline of the shape into one mesh with the source's
// properties.
int casing_sweep(int shape, const ent_polyline& source, const casing_profile& p, double h, double w,
                 const ads_point anchor, double s, int bottom, int orientation) {
    // The same resolution goes to the outline and to the sweep, so both divide curves alike.
    const int n = planx::settings().casingres;
    const casing_outline o = casing_outline_of(shape, h, w, s, bottom, orientation, n);
    // A single point gives no direction to sweep along.
    if (o.points.size() < 2) return 0;
    // Two helper points, one straight above the anchor and one along X, span the opening's plane;
    // their order settles which way the normal points, and with it the sense of the bulges.
    const ads_point up = {anchor[X], anchor[Y], anchor[Z] + 1}, along = {anchor[X] + 1, anchor[Y], anchor[Z]};
    ads_point normal;
    if (!plane_normal(up, anchor, along, normal)) return 0;
    // Form A lies flat at z0 with the opening's middle as its anchor; form B stands at the middle
    // of the bottom, anchored at its right end.
    const ads_point section_anchor = {o.vertical ? anchor[X] + w / 2 : anchor[X], anchor[Y],
                                      anchor[Z] + (o.vertical ? -h : o.z0)};
    nlist_ptr section, path;
    int ok = casing_section_list(p, w, section_anchor, slot_of(section), o.vertical) &&
             path_list(o, w, anchor, normal, slot_of(path));
    if (ok) {
        // The template is a shared pointer set to a local vertex for the build. The old value must
        // be put back on success and failure, or it would point to a vertex that no longer exists.
        ent_vertex* saved = mesh_vertex_template;
        ent_vertex vertex;
        ent_polyline mesh;
        mesh_vertex_template = &vertex;
        // Each step runs only if the one before succeeded, so a mesh that fails to begin is never
        // swept or ended; any failure ends in mesh_abandon.
        ok = mesh_begin(mesh, vertex, source.h) && sweep_mesh(section.get(), path.get(), n, 0) &&
             mesh_end(mesh, vertex);
        if (!ok) mesh_abandon();
        mesh_vertex_template = saved;
    }
    return ok;
}

}  // namespace

int casing_mesh_rectangular(const ent_polyline& source, const casing_profile& p, double h, double w,
                            const ads_point anchor, int bottom) {
    return casing_sweep(OPENING_RECTANGULAR, source, p, h, w, anchor, 0, bottom, 0);
}

int casing_mesh_gothic(const ent_polyline& source, const casing_profile& p, double h, double w,
                       const ads_point anchor, double s, int bottom) {
    return casing_sweep(OPENING_GOTHIC, source, p, h, w, anchor, s, bottom, 0);
}

int casing_mesh_half_round(const ent_polyline& source, const casing_profile& p, double h, double w,
                           const ads_point anchor, int bottom) {
    return casing_sweep(OPENING_HALF_ROUND, source, p, h, w, anchor, 0, bottom, 0);
}

// The value s is passed on here too, although custom_opening_has_spring does not count this shape
// among those with a spring.
int casing_mesh_quarter_round(const ent_polyline& source, const casing_profile& p, double h, double w,
                              const ads_point anchor, double s, int bottom) {
    return casing_sweep(OPENING_QUARTER_ROUND, source, p, h, w, anchor, s, bottom, 0);
}

int casing_mesh_radius(const ent_polyline& source, const casing_profile& p, double h, double w,
                       const ads_point anchor, double s, int bottom) {
    return casing_sweep(OPENING_RADIUS, source, p, h, w, anchor, s, bottom, 0);
}

// Takes no bottom argument and passes 0 for it, as the ellipse, hexagon and octagon do.
int casing_mesh_round(const ent_polyline& source, const casing_profile& p, double h, double w,
                      const ads_point anchor) {
    return casing_sweep(OPENING_ROUND, source, p, h, w, anchor, 0, 0, 0);
}

int casing_mesh_ellipse(const ent_polyline& source, const casing_profile& p, double h, double w,
                        const ads_point anchor) {
    return casing_sweep(OPENING_ELLIPSE, source, p, h, w, anchor, 0, 0, 0);
}

int casing_mesh_trapezoid(const ent_polyline& source, const casing_profile& p, double h, double w,
                          const ads_point anchor, double s, int bottom) {
    return casing_sweep(OPENING_TRAPEZOID, source, p, h, w, anchor, s, bottom, 0);
}

int casing_mesh_pentagon(const ent_polyline& source, const casing_profile& p, double h, double w,
                         const ads_point anchor, double s, int bottom) {
    return casing_sweep(OPENING_PENTAGON, source, p, h, w, anchor, s, bottom, 0);
}

// The one shape that passes an orientation on to the outline; the others give 0.
int casing_mesh_hexagon(const ent_polyline& source, const casing_profile& p, double h, double w,
                        const ads_point anchor, int orientation) {
    return casing_sweep(OPENING_HEXAGON, source, p, h, w, anchor, 0, 0, orientation);
}

int casing_mesh_octagon(const ent_polyline& source, const casing_profile& p, double h, double w,
                        const ads_point anchor) {
    return casing_sweep(OPENING_OCTAGON, source, p, h, w, anchor, 0, 0, 0);
}

int casing_mesh_half_ellipse(const ent_polyline& source, const casing_profile& p, double h, double w,
                             const ads_point anchor, double s, int bottom) {
    return casing_sweep(OPENING_HALF_ELLIPSE, source, p, h, w, anchor, s, bottom, 0);
}
