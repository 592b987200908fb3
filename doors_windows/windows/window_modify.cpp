#include "doors_windows/windows/window_modify.h"

#include "core/names.h"
#include "core/rbuf.h"
#include "core/settings.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_place.h"
#include "doors_windows/windows/window_read.h"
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

#include <cmath>
#include <numbers>
#include <string>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;
constexpr const char* app = xtag_default_app;

void move(ads_point p, double angle, double dist) {
    p[0] += dist * std::cos(angle);
    p[1] += dist * std::sin(angle);
}

void ss_add(const ads_name e, const ads_name set) {
    if (!set[0] && !set[1]) return;
    ads_name s;
    ads_name_set(set, s);
    ads_ssadd(e, s, s);
}

// The values the record held when the change began.
struct kept_values {
    std::string style;
    double height, width, offset_iw, header_height, header_elevation, spring;
    int justif;
};

// Works in a UCS whose Z axis is the extrusion of the window's wall (or its own); gives the user's
// UCS back when it goes.
struct window_ucs {
    explicit window_ucs(const ads_name window, ads_name baseline_out, bool* in_wall) {
        work_ucs_saved = 0;
        ads_point z;
        *in_wall = xtag_entity(window, WALL_TAG_BASELINE, baseline_out, app) != 0;
        ent_get_extrusion(*in_wall ? baseline_out : window, z);
        ucs_set_zaxis(z, 1);
    }
    ~window_ucs() { work_ucs_restore(); }
    window_ucs(const window_ucs&) = delete;
    window_ucs& operator=(const window_ucs&) = delete;
};

// One window changed to the record; 1, or 0 when it cannot be.
int modify_one(window_work& work, const kept_values& kept, const ads_name e, const ads_name walls_set,
               int keep_shape, long* count) {
    ads_name baseline;
    bool in_wall = false;
    window_ucs ucs(e, baseline, &in_wall);
    insert_rec w, old;
    if (!ent_read_insert(e, w.r, COORD_UCS, "*", nullptr) || !ent_read_insert(e, old.r, COORD_UCS, "*", nullptr))
        return 0;
    resbuf*& x = w.r.xdata;
    const double dir = wcs_angle_to_ucs(w.r.rotation);
    const bool flipped = w.r.xscale < 0;
    opening_values v;
    window_read_xdata(x, v);
    bool geometry = false, walls = false, lines = false;
    eb_dist* box = work.size_eb;

    if (kept.style != "*VARIES*") {
        if (name_icmp(kept.style, v.style) != 0) xtag_set_string(&x, WALL_TAG_STYLE, kept.style.c_str(), app);
        if (!keep_shape && work.top_type != v.shape) {
            xtag_set_int(&x, OPEN_TAG_SHAPE, work.top_type, app);
            walls = true;
        }
    } else {
        window_current_style = v.style;
    }
    const auto take = [&](int varies, double own, double kept_value, double& field, int tag) {
        field = varies ? own : kept_value;
        if (!varies && opening_differs(kept_value, own)) {
            xtag_set_real(&x, tag, kept_value, app);
            walls = true;
        }
    };
    take(box[WINDOW_EB_HEIGHT].varies, v.height, kept.height, work.height, OPEN_TAG_HEIGHT);
    take(box[WINDOW_EB_SPRING].varies, v.spring, kept.spring, work.spring, OPEN_TAG_SPRING);
    work.justification = work.justification_varies ? v.justification : kept.justif;
    if (work.justification != v.justification) xtag_set_int(&x, OPEN_TAG_JUST, work.justification, app);

    if (v.display_mode != opening_display_mode()) {
        xtag_set_int(&x, OPEN_TAG_DISPLAY, opening_display_mode(), app);
        geometry = walls = lines = true;
    }
    if (box[WINDOW_EB_WIDTH].varies) {
        work.width = v.width;
    } else {
        work.width = kept.width;
        if (opening_differs(kept.width, v.width)) {
            xtag_set_real(&x, OPEN_TAG_WIDTH, kept.width, app);
            // The window keeps its place: its centre for Center, its given end for End.
            const double change = v.width - kept.width;
            if (work.justification == OPEN_JUST_CENTER)
                move(w.r.point, flipped ? dir + pi : dir, change / 2);
            else if (work.justification == OPEN_JUST_END && flipped)
                move(w.r.point, dir + pi, change);
            else if (work.justification != OPEN_JUST_END && !flipped)
                move(w.r.point, dir, change);
            geometry = walls = lines = true;
        }
    }
    if (box[WINDOW_EB_OFFSET_IW].varies) {
        work.offset_iw = v.offset_in_wall;
    } else {
        work.offset_iw = kept.offset_iw;
        const double a = in_wall ? opening_baseline_angle(e) : dir;
        move(w.r.point, a - pi / 2, v.offset_in_wall - kept.offset_iw);
        xtag_set_real(&x, OPEN_TAG_OFFSET_IN, kept.offset_iw, app);
    }
    if (work.mirror_hinge) {
        move(w.r.point, flipped ? dir + pi : dir, work.width);
        w.r.xscale = -w.r.xscale;
        geometry = true;
        if (work.top_type == 4 || work.top_type == 8) walls = true;
    }
    if (work.mirror_swing) {
        w.r.yscale = -w.r.yscale;
        geometry = true;
    }

    // The header: in 3D the insert stands at the header, in 2D at the base.
    const double z = old.r.point[2];
    const double header_elevation = v.display_mode & 1 ? z : z + v.header_height;
    const double base_elevation = v.display_mode & 1 ? z - v.header_height : z;
    if (work.hdr_tog == 1) {
        if (work.header_height_varies) {
            work.header_height = v.header_height;
        } else {
            work.header_height = kept.header_height;
            if (opening_differs(kept.header_height, v.header_height)) {
                xtag_set_real(&x, OPEN_TAG_HEADER, work.header_height, app);
                geometry = walls = true;
            }
        }
    } else if (work.header_elevation_varies) {
        work.header_elevation = header_elevation;
    } else {
        work.header_elevation = kept.header_elevation;
        work.header_height = kept.header_elevation - base_elevation;
        if (opening_differs(kept.header_elevation, header_elevation)) {
            xtag_set_real(&x, OPEN_TAG_HEADER, work.header_height, app);
            geometry = walls = true;
        }
    }

    insert_rec marker;
    const bool marker_moves = geometry && in_wall;
    if (marker_moves) {
        std::string handle;
        ads_name m;
        if (!xtag_get_handle(x, OPEN_TAG_MARKER, handle, 0) || !handle_exists(handle.c_str(), m) ||
            !ent_read_insert(m, marker.r, COORD_UCS, "*", nullptr))
            return 0;
        marker.r.rotation = w.r.rotation;
        if (!box[WINDOW_EB_WIDTH].varies) {
            const double change = v.width - work.width;
            if (work.justification == OPEN_JUST_END) move(marker.r.point, dir + pi, change / 2);
            if (work.justification == OPEN_JUST_END_AGAINST) move(marker.r.point, dir, change / 2);
        }
        marker.r.xscale = work.width * (w.r.xscale < 0 ? -1 : 1);
        if (!entmake_insert(marker.r, ENT_MODIFY, COORD_UCS)) return 0;
    }

    std::string block;
    if (window_block_get(work, block, keep_shape ? v.shape : 0) != 1) return 0;
    xtag_set_real(&x, OPEN_TAG_FRAME, work.frame_overall, app);
    if (opening_differs(work.frame_overall, v.frame_width)) walls = lines = true;

    if (in_wall) {
        if (marker_moves) {
            const double mz = marker.r.point[2];
            w.r.point[2] = !settings().draw_3d ? mz : work.hdr_tog == 1 ? mz + work.header_height : work.header_elevation;
        }
    } else {
        double base = 0.0;
        xtag_get_real(old.r.xdata, OPEN_TAG_PARL_BASE, &base, 0);
        w.r.point[2] =
            !settings().draw_3d ? base : work.hdr_tog == 1 ? base + work.header_height : work.header_elevation;
        if (lines && !parl_opening_update(old.r, &w.r, 1)) return 0;
    }
    ent_set_text(w.r.block, block.c_str());
    if (!entmake_insert(w.r, ENT_MODIFY, COORD_UCS)) return 0;

    ads_name casing;
    if (xtag_entity(e, OPEN_TAG_CASING, casing, app)) ss_add(casing, work.recase_set);
    if (walls && in_wall) ss_add(baseline, walls_set);
    ++*count;
    return 1;
}

}  // namespace

int window_modify_set(const ads_name selection, long* count, const ads_name walls_set, int keep_shape) {
    window_work& work = window_work_current();
    const kept_values kept{window_current_style, work.height,          work.width,  work.offset_iw,
                           work.header_height,   work.header_elevation, work.spring, work.justification};
    *count = 0;
    int32_t n = 0;
    ads_sslength(selection, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(selection, i, e) != RTNORM) continue;
        if (!modify_one(work, kept, e, walls_set, keep_shape, count)) return 0;
    }
    return 1;
}

int window_remove_set(const ads_name selection, const ads_name walls_set) {
    int32_t n = 0;
    ads_sslength(selection, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(selection, i, e) != RTNORM) continue;
        ads_name baseline;
        bool in_wall = false;
        window_ucs ucs(e, baseline, &in_wall);
        insert_rec w;
        if (!ent_read_insert(e, w.r, COORD_UCS, "*", nullptr)) return 0;
        ads_name casing;
        const bool has_casing = xtag_entity(e, OPEN_TAG_CASING, casing, app) != 0;
        std::string marker_handle;
        if (xtag_get_handle(w.r.xdata, OPEN_TAG_MARKER, marker_handle, 0)) {
            ads_name m;
            if (handle_exists(marker_handle.c_str(), m)) ads_entdel(m);
            if (in_wall) ss_add(baseline, walls_set);
            ads_entdel(e);
        } else {
            ads_entdel(e);
            if (!parl_opening_update(w.r, nullptr, 1)) return 0;
        }
        if (has_casing) ads_entdel(casing);
    }
    return 1;
}
