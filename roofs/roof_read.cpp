/*
 * Fills the working record from the data stored on a roof entity, which is either picked by the
 * user or already named in the record. The entity is first checked to be a roof, then its
 * identity, shape, footprint and links are read as the mode allows, and last the pitches,
 * dimensions and options, which every mode takes. Projection planes are looked up on the parent
 * roof as it stands now, with the stored copy as the fallback.
 */
#include "roofs/roof_read.h"

#include "app/pick.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "drawing/ent_read.h"
#include "drawing/props.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "roofs/roof_defaults.h"
#include "roofs/roof_links.h"
#include "roofs/roof_plane.h"
#include "roofs/roof_xdata.h"

namespace {

// The roof's program data; 0 (with the notice) when the entity is not a roof.
int roof_data(const ads_name e, rb_ptr& xdata) {
    ent_polyline p;
    int found = 0;
    xdata.reset();
    // A failed read gives -1, apart from the 0 of an entity that is no roof: roof_read gives up on
    // the first but lets the user pick again after the second.
    if (!ent_read_polyline(e, p, COORD_STORED, "", &found)) return -1;
    rb_ptr data{p.xdata};
    std::string kind;
    if (found && data && xtag_get_string(data.get(), ROOF_TAG_KIND, kind, 0) && kind == roof_kind) {
        xdata = std::move(data);
        return 1;
    }
    ads_printf("%s", "\nThe selected entity is not a Roof.");
    return 0;
}

// A stored plane: the parent roof's face found again, else the plane as it was stored.
void read_plane(resbuf* xdata, int handle_tag, int face_tag, int plane_tag, std::string& handle, int& face,
                roof_quad& plane, const char* missing_alert) {
    // Cleared first so that a roof stored without a parent does not keep the link of an earlier
    // read.
    handle.clear();
    face = 0;
    xtag_get_handle(xdata, handle_tag, handle, 0);
    xtag_get_int(xdata, face_tag, &face, 0);
    if (!handle.empty() && find_roof_face(handle, ROOF_EXTERIOR, face, plane)) return;
    // A plane picked from a 3DFACE or a wall has no parent roof to look for.
    if (!handle.empty()) show_alert(missing_alert);
    std::vector<roof_pt> stored;
    // Without exactly four stored points the plane keeps what it held before.
    if (roof_points_read(xdata, plane_tag, stored) && stored.size() == 4)
        for (int i = 0; i < 4; ++i) plane[i] = stored[i];
}

void read_values(roof_record& r, resbuf* xdata) {
    double pitch[6];
    if (roof_reals_read(xdata, ROOF_TAG_PITCH, pitch, 6)) {
        r.dims[DIM_RISE].value = pitch[0];
        r.dims[DIM_RUN].value = pitch[1];
        // The stored list is rise, run, then the four section rises, so pitch[2] to pitch[5] land
        // in PITCH_RISE_1 to PITCH_RISE_4; PITCH_RUN is not set here.
        for (int i = 0; i < 4; ++i) r.pitch[PITCH_RISE_1 + i].value = pitch[2 + i];
    }
    double dims[5];
    // The five values fill the table from DIM_EAVE to DIM_WALL, entries 2 to 6, after the rise and
    // run set above.
    if (roof_reals_read(xdata, ROOF_TAG_DIMS, dims, 5))
        for (int i = 0; i < 5; ++i) r.dims[DIM_EAVE + i].value = dims[i];
    // Must follow the reading of the section rises, so that it works on this roof's values.
    roof_rise_from_sections(r);
    xtag_get_int(xdata, ROOF_TAG_SOFFITS, &r.soffits, 1);
    xtag_get_int(xdata, ROOF_TAG_INTERIOR, &r.interior, 1);
    props_from_xdata(xdata, ROOF_TAG_PROPS, slot_of(r.props), 1);
}

}  // namespace

int roof_read(roof_record& r, int mode) {
    const bool match = mode == ROOF_READ_MATCH;
    if (!match) {
        ads_name_clear(r.orig_ent);
        r.orig_present = 1;
    }
    ads_name e;
    rb_ptr xdata;
    for (;;) {
        if (mode == ROOF_UPDATE || mode == ROOF_READ_CHILD) {
            ads_name_set(r.roof_ent, e);
        } else {
            ads_point at;
            const char* prompt = match ? "\nPick Roof to match: " : "\nPick Roof to modify: ";
            int none = 0;
            if (!pick_entity(nullptr, prompt, e, at, nullptr, nullptr, 1, &none) || none) return 0;
        }
        int got = roof_data(e, xdata);
        if (got < 0) return 0;
        if (got == 1) break;
        // A roof named by the record cannot be chosen again, so looping here would never end.
        if (mode == ROOF_UPDATE || mode == ROOF_READ_CHILD) return 0;
    }
    if (!match) {
        ads_name_set(e, r.orig_ent);
        if (!ent_handle(e, r.orig_handle)) return 0;
    }
    // A match made while modifying leaves the shape alone; only a new roof takes it over.
    if (!match || r.mode == ROOF_ADD) {
        xtag_get_int(xdata.get(), ROOF_TAG_TYPE, &r.type, 1);
        xtag_get_int(xdata.get(), ROOF_TAG_PROJECTED, &r.projected, 1);
    }
    if (!match) {
        std::vector<roof_pt> corners;
        if (roof_points_read(xdata.get(), ROOF_TAG_CORNERS, corners)) {
            if (corners.size() == 4)
                for (int i = 0; i < 4; ++i) r.corners[i] = corners[i];
            else
                report_warning(msg_code::xdata_format, nullptr, ROOF_TAG_CORNERS);
        }
        const rb_ptr kids{xtag_take(slot_of(xdata), ROOF_TAG_CHILDREN)};
        r.children = roof_handles_of(kids.get());
        // Needs orig_handle, which was set above from the entity just read.
        roof_children_prune(r.children, nullptr, r.orig_handle);
        r.base_points.clear();
        roof_points_read(xdata.get(), ROOF_TAG_BASE_POINTS, r.base_points);
        if (r.projected) {
            if (r.type == ROOF_PROJ_RIDGE)
                read_plane(xdata.get(), ROOF_TAG_RIDGE_PARENT, ROOF_TAG_RIDGE_FACE, ROOF_TAG_RIDGE_PLANE,
                           r.ridge_parent_handle, r.ridge_parent_face, r.ridge_plane,
                           "Ridge parent Roof not found.\nUsing original projection plane.");
            read_plane(xdata.get(), ROOF_TAG_PARENT, ROOF_TAG_FACE, ROOF_TAG_PARENT_PLANE, r.parent_handle,
                       r.parent_face, r.parent_plane, "Parent Roof not found.\nUsing original projection plane.");
        }
        xtag_get_wdir(xdata.get(), ROOF_TAG_NORMAL, r.normal.data(), 1);
    }
    // Reached by a match too: these values are what it copies, while the corners, planes and links
    // of the record stay its own.
    read_values(r, xdata.get());
    return 1;
}

// Walks the roof's faces from its handle and takes the first whose code fits; points stays
// untouched when none does.
int find_roof_face(const std::string& roof_handle, int component, int face_code, roof_quad& points) {
    ads_name cursor;
    if (!handle_exists(roof_handle.c_str(), cursor)) return 0;
    for (;;) {
        int code = 0;
        roof_quad found;
        if (roof_next_face(cursor, nullptr, code, found, component) != 1) return 0;
        if (code != face_code) continue;
        points = found;
        return 1;
    }
}
