#include "openings/custom_opening_modify.h"

#include "app/pick.h"
#include "core/rbuf.h"
#include "drawing/blk.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_ops.h"
#include "opening_model/opening_record.h"
#include "opening_model/parl_recut.h"
#include "opening_model/wall_tags.h"
#include "openings/custom_opening_place.h"
#include "openings/custom_opening_read.h"

#include <cmath>

namespace {

constexpr double pi = 3.14159265358979323846;

// The UCS of the opening's host baseline, or its own between parallel LINEs; 1 in a wall.
int enter_opening_ucs(const ads_name e) {
    ads_name host;
    const int in_wall = xtag_entity(e, WALL_TAG_BASELINE, host, xtag_default_app);
    ads_point normal;
    ent_get_extrusion(in_wall ? host : e, normal);
    ucs_set_zaxis(normal, 1);
    return in_wall;
}

int read_opening(const ads_name e, insert_rec& ins, opening_values& v) {
    int found = 0;
    if (!ent_read_insert(e, ins.r, COORD_UCS, xtag_default_app, &found) || !found) return 0;
    custom_opening_read_xdata(ins.r.xdata, v);
    return 1;
}

double base_elevation(const ent_insert& r, const opening_values& v) {
    return v.display_mode % 2 ? r.point[Z] - v.header_height : r.point[Z];
}

// The value in force: the record's unless it varies.
double in_force(const eb_dist& b, double own) { return b.varies ? own : b.value; }

}  // namespace

void custom_opening_collect_values(custom_opening_work& rec, const ads_name set) {
    int32_t n = 0;
    ss_length(set, &n);
    bool first = true, only_seen = false, user_seen = false;
    std::string remembered;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(set, i, e) != RTNORM) continue;
        enter_opening_ucs(e);
        insert_rec ins;
        opening_values v;
        if (!read_opening(e, ins, v)) continue;
        const double elevation = v.display_mode % 2 ? ins.r.point[Z] : ins.r.point[Z] + v.header_height;
        std::string name = ins.r.block;
        if (custom_opening_is_only_block(name)) {
            only_seen = true;
            name.clear();
        } else {
            user_seen = true;
        }
        const std::pair<int, double> sizes[] = {
            {CUSTOM_EB_HEIGHT, v.height},   {CUSTOM_EB_WIDTH, v.width},          {CUSTOM_EB_THICKNESS, v.thickness},
            {CUSTOM_EB_SPRING, v.spring}, {CUSTOM_EB_OFFSET_IW, v.offset_in_wall}};
        if (first) {
            first = false;
            rec.block = name;
            remembered = name;
            rec.shape = v.shape;
            rec.scale = v.scale_flag;
            for (const auto& [box, value] : sizes) {
                rec.size_eb[box].value = value;
                rec.size_eb[box].varies = 0;
            }
            rec.header_height = v.header_height;
            rec.header_elevation = elevation;
            rec.justification = v.justification;
            rec.block_varies = rec.shape_varies = rec.scale_varies = rec.justification_varies = 0;
            rec.header_height_varies = rec.header_elevation_varies = rec.opening_only_varies = 0;
            continue;
        }
        if (!remembered.empty() && !name.empty() && name != remembered) rec.block_varies = 1;
        if (remembered.empty() && !name.empty()) rec.block = remembered = name;
        if (v.shape != rec.shape && !rec.shape_varies) {
            rec.shape_varies = 1;
            rec.shape = 18;
        }
        if (v.scale_flag != rec.scale) rec.scale_varies = 1;
        for (const auto& [box, value] : sizes)
            if (opening_differs(value, rec.size_eb[box].value)) rec.size_eb[box].varies = 1;
        if (opening_differs(v.header_height, rec.header_height)) rec.header_height_varies = 1;
        if (opening_differs(elevation, rec.header_elevation)) rec.header_elevation_varies = 1;
        if (v.justification != rec.justification) rec.justification_varies = 1;
    }
    if (only_seen) {
        rec.held_opening_only = 1;
        rec.opening_only = 1;
        rec.scale = 1;
        if (user_seen) rec.opening_only_varies = 1;
    }
    eb_dist& header = rec.size_eb[CUSTOM_EB_HEADER];
    header.value = rec.hdr_tog == 1 ? rec.header_height : rec.header_elevation;
    header.varies = rec.hdr_tog == 1 ? rec.header_height_varies : rec.header_elevation_varies;
    work_ucs_restore();
}

namespace {

// One opening brought to the record. 1 or 0.
int modify_one(custom_opening_work& rec, const ads_name e, const std::string& block, ads_name walls) {
    const eb_dist* eb = rec.size_eb;
    const int in_wall = enter_opening_ucs(e);
    insert_rec ins, old;
    opening_values v;
    if (!read_opening(e, ins, v)) return 0;
    int found = 0;
    if (!ent_read_insert(e, old.r, COORD_UCS, xtag_default_app, &found) || !found) return 0;
    ent_insert& r = ins.r;
    resbuf** x = &r.xdata;
    const double angle = wcs_angle_to_ucs(r.rotation);
    const double along = in_wall ? opening_baseline_angle(e) : angle;
    bool recut = false, reposition = false, width_changed = false, cut_changed = false;

    if (!block.empty()) {
        ent_set_text(r.block, block.c_str());
        reposition = true;
    }
    if (!rec.shape_varies && rec.shape != v.shape) {
        xtag_set_int(x, OPEN_TAG_SHAPE, rec.shape, xtag_default_app);
        recut = true;
    }
    const bool neg_x = r.xscale < 0, neg_y = r.yscale < 0;
    const double height = in_force(eb[CUSTOM_EB_HEIGHT], v.height);
    const double width = in_force(eb[CUSTOM_EB_WIDTH], v.width);
    const double thickness = in_force(eb[CUSTOM_EB_THICKNESS], v.thickness);
    if (rec.scale_varies) {
        if (v.scale_flag == 1) {
            if (!eb[CUSTOM_EB_WIDTH].varies) r.xscale = width;
            if (!eb[CUSTOM_EB_THICKNESS].varies) r.yscale = thickness;
            if (!eb[CUSTOM_EB_HEIGHT].varies) r.zscale = height;
        }
    } else {
        if (rec.scale != v.scale_flag) xtag_set_int(x, OPEN_TAG_SCALE_FLAG, rec.scale, xtag_default_app);
        r.xscale = rec.scale == 1 ? width : 1.0;
        r.yscale = rec.scale == 1 ? thickness : 1.0;
        r.zscale = rec.scale == 1 ? height : 1.0;
    }
    r.xscale = neg_x ? -std::fabs(r.xscale) : std::fabs(r.xscale);
    r.yscale = neg_y ? -std::fabs(r.yscale) : std::fabs(r.yscale);

    if (!eb[CUSTOM_EB_HEIGHT].varies && opening_differs(height, v.height)) {
        xtag_set_real(x, OPEN_TAG_HEIGHT, height, xtag_default_app);
        recut = cut_changed = true;
    }
    if (!eb[CUSTOM_EB_WIDTH].varies && opening_differs(width, v.width)) {
        xtag_set_real(x, OPEN_TAG_WIDTH, width, xtag_default_app);
        recut = reposition = width_changed = cut_changed = true;
        const double change = v.width - width;
        double shift = 0.0;
        if (v.justification == OPEN_JUST_CENTER)
            shift = neg_x ? -change / 2 : change / 2;
        else if (v.justification == OPEN_JUST_END)
            shift = neg_x ? -change : 0.0;
        else
            shift = neg_x ? 0.0 : change;
        ads_polar(r.point, along, shift, r.point);
    }
    if (!eb[CUSTOM_EB_THICKNESS].varies && opening_differs(thickness, v.thickness))
        xtag_set_real(x, OPEN_TAG_THICKNESS, thickness, xtag_default_app);
    if (!eb[CUSTOM_EB_SPRING].varies && opening_differs(eb[CUSTOM_EB_SPRING].value, v.spring)) {
        xtag_set_real(x, OPEN_TAG_SPRING, eb[CUSTOM_EB_SPRING].value, xtag_default_app);
        recut = true;
    }
    if (!eb[CUSTOM_EB_OFFSET_IW].varies) {
        const double now = eb[CUSTOM_EB_OFFSET_IW].value;
        ads_polar(r.point, along - pi / 2, v.offset_in_wall - now, r.point);
        xtag_set_real(x, OPEN_TAG_OFFSET_IN, now, xtag_default_app);
        if (opening_differs(now, v.offset_in_wall)) cut_changed = true;
    }
    const double base = base_elevation(old.r, v);
    double header = v.header_height;
    if (rec.hdr_tog == 1) {
        if (!rec.header_height_varies && opening_differs(rec.header_height, v.header_height)) {
            header = rec.header_height;
            xtag_set_real(x, OPEN_TAG_HEADER, header, xtag_default_app);
            recut = reposition = cut_changed = true;
        }
    } else if (!rec.header_elevation_varies) {
        const double old_elevation = base + v.header_height;
        header = rec.header_elevation - base;
        if (opening_differs(rec.header_elevation, old_elevation)) {
            xtag_set_real(x, OPEN_TAG_HEADER, header, xtag_default_app);
            recut = reposition = cut_changed = true;
        }
    }
    if (rec.mirror_hinge) {
        ads_polar(r.point, r.xscale < 0 ? along + pi : along, width, r.point);
        r.xscale = -r.xscale;
        reposition = cut_changed = true;
        if (v.shape == 4 || v.shape == 8) recut = true;
    }
    if (rec.mirror_swing) {
        r.yscale = -r.yscale;
        reposition = true;
    }
    const int mode = opening_display_mode();
    if (mode != v.display_mode) {
        xtag_set_int(x, OPEN_TAG_DISPLAY, mode, xtag_default_app);
        recut = reposition = cut_changed = true;
    }
    const bool draw_3d = mode % 2 == 1;

    if (in_wall) {
        if (reposition) {
            ads_name marker;
            insert_rec m;
            int mfound = 0;
            if (!xtag_entity(e, OPEN_TAG_MARKER, marker, xtag_default_app) ||
                !ent_read_insert(marker, m.r, COORD_UCS, wall_baseline_app, &mfound) || !mfound)
                return 0;
            m.r.rotation = r.rotation;
            if (width_changed) {
                const double change = (v.width - width) / 2;
                if (v.justification == OPEN_JUST_END)
                    ads_polar(m.r.point, along + pi, change, m.r.point);
                else if (v.justification == OPEN_JUST_END_AGAINST)
                    ads_polar(m.r.point, along, change, m.r.point);
            }
            m.r.xscale = width;
            m.r.yscale = thickness;
            if (!entmake_insert(m.r, ENT_MODIFY, COORD_UCS)) return 0;
            // In elevation mode header is already the elevation in force less the base.
            r.point[Z] = draw_3d ? m.r.point[Z] + header : m.r.point[Z];
        }
    } else {
        double parl_base = 0.0;
        xtag_get_real(old.r.xdata, OPEN_TAG_PARL_BASE, &parl_base, 0);
        r.point[Z] = !draw_3d ? parl_base : parl_base + header;
        // Whatever shapes the cut (size, header, offset, mirror, display) cuts the lines again.
        if (cut_changed) {
            const int sills = opening_differs(header, height);
            if (!parl_opening_update(old.r, &r, sills)) return 0;
        }
    }
    if (!entmake_insert(r, ENT_MODIFY, COORD_UCS)) return 0;
    ads_name host;
    if (recut && in_wall && xtag_entity(e, WALL_TAG_BASELINE, host, xtag_default_app)) ads_ssadd(host, walls, walls);
    ads_name casing;
    if (xtag_entity(e, OPEN_TAG_CASING, casing, xtag_default_app)) ads_ssadd(casing, rec.recase_set, rec.recase_set);
    return 1;
}

}  // namespace

int custom_opening_modify_set(custom_opening_work& rec, const ads_name set, long* count, ads_name walls) {
    *count = 0;
    std::string block;
    if (!rec.opening_only_varies && !rec.block_varies && !rec.opening_only) {
        if (!custom_opening_block_resolve(rec, block)) return 0;
    } else if (!rec.opening_only_varies && rec.opening_only) {
        if (!custom_opening_block_resolve(rec, block)) return 0;
    }
    int32_t n = 0;
    ss_length(set, &n);
    int all = 1;
    for (int32_t i = 0; i < n && all; ++i) {
        ads_name e;
        if (ads_ssname(set, i, e) != RTNORM || !modify_one(rec, e, block, walls))
            all = 0;
        else
            ++*count;
    }
    work_ucs_restore();
    return all;
}

int custom_opening_remove_set(custom_opening_work&, const ads_name set, ads_name walls, long* removed) {
    *removed = 0;
    int32_t n = 0;
    ss_length(set, &n);
    int all = 1;
    for (int32_t i = 0; i < n && all; ++i) {
        ads_name e;
        insert_rec ins;
        int found = 0;
        if (ads_ssname(set, i, e) != RTNORM || !ent_read_insert(e, ins.r, COORD_UCS, xtag_default_app, &found) ||
            !found) {
            all = 0;
            break;
        }
        ads_name casing;
        const bool has_casing = xtag_entity(e, OPEN_TAG_CASING, casing, xtag_default_app);
        std::string marker_handle;
        if (xtag_get_handle(ins.r.xdata, OPEN_TAG_MARKER, marker_handle, 0)) {
            ads_name marker, host;
            if (xtag_entity(e, OPEN_TAG_MARKER, marker, xtag_default_app)) ads_entdel(marker);
            std::string baseline_handle;
            if (xtag_get_handle(ins.r.xdata, WALL_TAG_BASELINE, baseline_handle, 1) &&
                handle_exists(baseline_handle.c_str(), host))
                ads_ssadd(host, walls, walls);
            ads_entdel(e);
        } else {
            ads_entdel(e);
            if (!parl_opening_update(ins.r, nullptr, 0)) all = 0;
        }
        if (has_casing) ads_entdel(casing);
        if (all) ++*removed;
    }
    return all;
}
