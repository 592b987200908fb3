/*
 * Builds a roof from its record: roof_build resolves the components and picks the steps for the
 * type, and roof_build_loop runs them between header and finish. The steps are chained with &&, so
 * the first failure stops the rest and the loop drops the unfinished roof. Some steps change
 * corners, dimensions or overhangs in the shared record for a while and put them back, on failure
 * too. The nodes passed along point into a list owned by roof_build, which must outlive the loop.
 */
#include "roofs/roof_build.h"

#include "core/context.h"
#include "core/rbuf.h"
#include "drawing/al_props.h"
#include "drawing/ent_read.h"
#include "drawing/ucs.h"
#include "roofs/roof_adjust.h"
#include "roofs/roof_derive.h"
#include "roofs/roof_faces.h"
#include "roofs/roof_geom.h"
#include "roofs/roof_mesh.h"
#include "roofs/roof_outline.h"
#include "roofs/roof_polygon.h"
#include "roofs/roof_projected.h"
#include "roofs/roof_read.h"
#include "roofs/roof_shed.h"

#include <cstring>
#include <iterator>

namespace {

int hip_steps(roof_record& r, const roof_nodes& n) {
    return roof_fascia(r, n.fascia) && roof_soffits(r, n.soffit) &&
           roof_planes_primary(r, n.exterior, ROOF_EXTERIOR) && roof_interior(r, nullptr, n.interior);
}

int gable_steps(roof_record& r, const roof_nodes& n) {
    return roof_fascia(r, n.fascia) && roof_gable_ends(r, n.fascia) && roof_soffits(r, n.soffit) &&
           roof_planes_primary(r, n.exterior, ROOF_EXTERIOR) &&
           roof_interior(r, r.type == ROOF_GABLE ? n.fascia : nullptr, n.interior);
}

// The soffits of a shed are those of the eave wall corner1-corner2: the builder is run on the
// corners turned by one.
int shed_soffits(roof_record& r, const roof_nodes& n) {
    if (!r.soffits) return 1;
    const roof_quad corners = r.corners;
    const int projected = r.projected;
    // Turning by one puts corner1-corner2 where corner0-corner1 was. The fields are restored
    // before returning because the plane and interior steps that follow read the original
    // footprint.
    r.corners = {corners[1], corners[2], corners[3], corners[0]};
    r.projected = 0;
    int ok = roof_soffits(r, n.soffit);
    r.corners = corners;
    r.projected = projected;
    return ok;
}

int shed_steps(roof_record& r, const roof_nodes& n) {
    r.projected = 0;
    roof_shed_plane(r);
    return shed_soffits(r, n) && roof_shed_planes(r, n.fascia, n.exterior, ROOF_EXTERIOR) &&
           roof_interior(r, n.fascia, n.interior);
}

int projected_shed_steps(roof_record& r, const roof_nodes& n) {
    return shed_soffits(r, n) && roof_shed_planes(r, n.fascia, n.exterior, ROOF_EXTERIOR) &&
           roof_interior(r, nullptr, n.interior);
}

int projected_steps(roof_record& r, const roof_nodes& n) {
    return roof_fascia(r, n.fascia) && roof_gable_ends(r, n.fascia) && roof_soffits(r, n.soffit) &&
           roof_planes_projected(r, n.exterior, ROOF_EXTERIOR) && roof_interior(r, nullptr, n.interior);
}

int polygon_steps(roof_record& r, const roof_nodes& n) { return roof_polygon_planes(r, n); }

int projected_polygon_steps(roof_record& r, const roof_nodes& n) {
    const double side = r.side_overhang;
    // The overhang stays zero through the whole chain and comes back whichever step fails.
    r.side_overhang = 0;
    r.projected = 1;
    int ok = roof_polygon_planes(r, n) && roof_fascia(r, n.fascia) && roof_soffits(r, n.soffit) &&
             roof_planes_projected(r, n.exterior, ROOF_EXTERIOR) && roof_interior(r, nullptr, n.interior);
    r.side_overhang = side;
    return ok;
}

// A type without a case gives null, which roof_build answers with 0 before the loop starts.
roof_steps steps_of(int type) {
    switch (type) {
    case ROOF_HIP: return hip_steps;
    case ROOF_GABLE:
    case ROOF_GABLE_HIP: return gable_steps;
    case ROOF_SHED: return shed_steps;
    case ROOF_POLYGON: return polygon_steps;
    case ROOF_PROJ_RIDGE: return roof_ridge_halves;
    case ROOF_PROJ_HIP:
    case ROOF_PROJ_GABLE: return projected_steps;
    case ROOF_PROJ_SHED: return projected_shed_steps;
    case ROOF_PROJ_POLYGON: return projected_polygon_steps;
    default: return nullptr;
    }
}

void to_wcs(roof_pt& p) { pt_ucs_to_wcs(p.data(), p.data()); }
void to_ucs(roof_pt& p) { pt_wcs_to_ucs(p.data(), p.data()); }

// These are the points roof_ucs_enter carries from one coordinate system to the other; one left
// out would keep coordinates of the old UCS.
template <class F>
void each_point(roof_record& r, F f) {
    for (roof_pt& p : r.corners) f(p);
    for (roof_pt& p : r.parent_plane) f(p);
    for (roof_pt& p : r.ridge_plane) f(p);
    for (roof_pt& p : r.base_points) f(p);
}

}  // namespace

int roof_build(roof_record& r, int update) {
    roof_derive(r);
    // Layers are filled in on a copy, so the record's own components keep their "0".
    const nlist_ptr parts{nlist_copy(r.props.get())};
    props_resolve_all(parts.get());
    roof_nodes n;
    n.fascia = nlist_find_real(parts.get(), roof_id_fascia);
    n.exterior = nlist_find_real(parts.get(), roof_id_exterior);
    n.interior = nlist_find_real(parts.get(), roof_id_interior);
    n.soffit = nlist_find_real(parts.get(), roof_id_soffit);
    std::string layer = "0";
    ent_header existing;
    if (!ads_name_nil(r.orig_ent) && ent_read_header(r.orig_ent, existing)) {
        layer = existing.layer;
    } else if ((n.roof = props_resolve_id(parts.get(), roof_id_roof)) != nullptr && n.roof->STR3) {
        layer = n.roof->STR3;
    }
    // A component on "0" goes on the roof's layer: with an original on A-ROOF, a soffit on "0"
    // moves to A-ROOF while one on SOFFIT stays there.
    for (nlist* part : {n.fascia, n.exterior, n.interior, n.soffit})
        if (part && part->STR3 && std::strcmp(part->STR3, "0") == 0) nlist_set_str(&part->STR3, layer.c_str());
    roof_steps steps = steps_of(r.type);
    return steps ? roof_build_loop(r, n, update, steps) : 0;
}

// The outer loop takes footprints; the inner one builds a single roof until outcome is set. Add
// goes round again after a finished roof, while Modify and Update return. Failures leave the inner
// loop by break, so the UCS and the UNDO group are closed for them too.
int roof_build_loop(roof_record& r, const roof_nodes& n, int update, roof_steps steps) {
    for (;;) {
        int state = roof_get_outline(r, update);
        if (state == 0) return 1;
        if (state != 1) continue;
        // Every roof is one UNDO group, an Update's too: the group's end below needs its start.
        undo_mark(0);
        roof_ucs_enter(r);
        int outcome = -1;  // 1 complete, 0 failed, 2 the next roof
        while (outcome < 0) {
            if (!roof_mesh_begin(r, n.roof)) {
                outcome = 0;
                break;
            }
            if (!steps(r, n) || !roof_mesh_end(r)) {
                // The faces gathered so far and the open entmake are dropped, so nothing half made
                // is carried into a later build.
                roof_faces_clear(r);
                entmake_cancel();
                outcome = 0;
                break;
            }
            int d = 1;
            if (update) {
                // The old roof is erased only after the new one is finished, so a failed build
                // leaves it in the drawing.
                ads_entdel(r.orig_ent);
                ads_name last;
                if (ads_entlast(last) == RTNORM) ads_entupd(last);
            } else {
                std::string handle;
                // The mesh just finished is the drawing's last entity; roof_adjust needs its name
                // to erase it on Undo.
                if (ads_entlast(r.roof_ent) != RTNORM || !ent_handle(r.roof_ent, handle)) {
                    outcome = 0;
                    break;
                }
                d = roof_adjust(r);
            }
            // A 0 from roof_adjust leaves outcome at -1, so the roof is built again at its new
            // height within the same UNDO group.
            if (d == 1) outcome = r.mode == ROOF_ADD ? 2 : 1;
        }
        roof_ucs_leave(r);
        undo_mark(1);
        if (outcome != 2) return outcome;
    }
}

void roof_ucs_enter(roof_record& r) {
    if (r.mode == ROOF_ADD) {
        ucs_z_axis(r.normal.data());
        return;
    }
    // The points must reach world coordinates while the old UCS is still current; only then can
    // they be expressed in the new one.
    each_point(r, to_wcs);
    ucs_set_zaxis(r.normal.data(), 1);
    each_point(r, to_ucs);
}

void roof_ucs_leave(roof_record& r) {
    if (r.mode != ROOF_ADD) work_ucs_restore();
}

int roof_interior(roof_record& r, nlist* fascia, nlist* interior) {
    if (!r.interior) return 1;
    const roof_quad saved = r.corners;
    const double wall = r.dim(DIM_WALL);
    const bool no_first = r.type == ROOF_PROJ_RIDGE || r.type == ROOF_PROJ_POLYGON || r.type == ROOF_RIDGE_HALF;
    // Each corner moves in by the wall thickness along both of its walls.
    const int first[4] = {3, 2, 1, 2}, second[4] = {1, 0, 3, 0};
    // Angles come from the saved corners, so one already moved does not bend the next. For corners
    // (0,0), (120,0), (120,80), (0,80) and a wall of 6, corner 0 becomes (6,6) and corner 2
    // (114,74). With no_first, corners 0 and 1 move only along the wall between them, to (6,0) and
    // (114,0).
    for (int i = 0; i < 4; ++i) {
        roof_pt p = saved[i];
        if (!no_first || i >= 2) p = roof_polar(p, roof_angle(saved[i], saved[first[i]]), wall);
        r.corners[i] = roof_polar(p, roof_angle(saved[i], saved[second[i]]), wall);
    }
    const int boxes[4] = {DIM_EAVE, DIM_GABLE, DIM_RAFTER, DIM_FASCIA};
    double kept[4];
    for (int i = 0; i < 4; ++i) {
        kept[i] = r.dims[boxes[i]].value;
        r.dims[boxes[i]].value = 0;
    }
    // A Projected Ridge keeps building its halves without side overhangs afterwards.
    const double side = r.side_overhang;
    // Derived fields must match the inset corners and zeroed dimensions during this pass, and are
    // derived again once the originals are back.
    roof_derive(r);
    roof_span_derive(r);
    int ok;
    if (!r.projected) {
        if (r.type == ROOF_SHED) {
            roof_shed_plane(r);
            ok = roof_shed_planes(r, fascia, interior, ROOF_INTERIOR);
        } else {
            ok = roof_planes_primary(r, interior, ROOF_INTERIOR);
        }
    } else {
        const roof_quad plane = r.parent_plane;
        const bool second_half = r.type == ROOF_RIDGE_HALF;
        const std::string& parent = second_half ? r.ridge_parent_handle : r.parent_handle;
        const int face = second_half ? r.ridge_parent_face : r.parent_face;
        // The inner faces project onto the parent's interior plane. When none is found, the stored
        // plane is put back and used, and the pass goes on.
        if (!find_roof_face(parent, ROOF_INTERIOR, face, r.parent_plane)) {
            r.parent_plane = plane;
            ads_printf("%s", "\nNo interior roof plane was found to project onto.");
        }
        ok = r.type == ROOF_PROJ_SHED ? roof_shed_planes(r, fascia, interior, ROOF_INTERIOR)
                                      : roof_planes_projected(r, interior, ROOF_INTERIOR);
        r.parent_plane = plane;
    }
    r.corners = saved;
    for (int i = 0; i < 4; ++i) r.dims[boxes[i]].value = kept[i];
    roof_derive(r);
    roof_span_derive(r);
    r.side_overhang = side;
    return ok;
}
