#include "doors_windows/doors/door_changes.h"

#include "app/pick.h"
#include "core/settings.h"
#include "doors_windows/doors/door_block.h"
#include "doors_windows/doors/door_read.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/dw_state.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/style_kind.h"
#include "drawing/style_msg.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_ops.h"
#include "opening_model/opening_record.h"
#include "opening_model/parl_recut.h"
#include "opening_model/wall_tags.h"

#include <cmath>
#include <numbers>

namespace {

constexpr const char* varies = "*VARIES*";
constexpr double pi = std::numbers::pi;

bool same(double a, double b) { return !opening_differs(a, b); }


// The door's wall baseline when its link still resolves.
int door_baseline(const ads_name door, ads_name baseline) {
    return xtag_entity(door, WALL_TAG_BASELINE, baseline, xtag_default_app);
}

// A UCS whose Z axis is the extrusion of the door's baseline, else of the door itself.
void door_ucs(const ads_name door) {
    ads_name baseline;
    ads_point normal = {0, 0, 1};
    if (door_baseline(door, baseline)) {
        line_rec line;
        if (ent_read_line(baseline, line.r, COORD_WCS, nullptr, nullptr)) ads_point_set(line.r.extrusion, normal);
    } else {
        insert_rec ins;
        if (ent_read_insert(door, ins.r, COORD_WCS, nullptr, nullptr)) ads_point_set(ins.r.extrusion, normal);
    }
    ucs_set_zaxis(normal, 1);
}

// The header level of a door: its insertion Z in 3D, else that Z plus its header.
double header_elevation_of(const ent_insert& door, const opening_values& v) {
    return (v.display_mode & 1) ? door.point[Z] : door.point[Z] + v.header_height;
}

int display_mode_now() { return opening_display_mode(); }

// A door stands in plain parallel lines only when it was placed there (its line distance or base
// elevation is stored); a door whose wall link is dead is not one.
bool in_parallel_lines(resbuf* xdata) {
    return xtag_find(xdata, OPEN_TAG_PARL_DIST, nullptr) || xtag_find(xdata, OPEN_TAG_PARL_BASE, nullptr);
}

}  // namespace

// Moves the point in plan; walls along the axes keep exact coordinates.
void door_move_along(ads_point p, double angle, double distance) {
    double c = std::cos(angle), s = std::sin(angle);
    if (std::fabs(c) < 1e-14) c = 0;
    if (std::fabs(s) < 1e-14) s = 0;
    p[X] += distance * c;
    p[Y] += distance * s;
}

int door_block_for_record(door_tool_rec& rec, std::string& name) {
    const eb_dist* b = rec.size_eb;
    if (door_find_block(door_current_style.c_str(), b[DOOR_EB_HEIGHT].value, b[DOOR_EB_WIDTH].value,
                        b[DOOR_EB_LEAF_WIDTH].value, static_cast<int>(b[DOOR_EB_PERCENT_OPEN].value), name,
                        b[DOOR_EB_SPRING].value, &rec.frame_width))
        return 1;
    nlist* style = rec.styles.find(door_current_style.c_str());
    if (!style) return -1;
    door_style_from_xdata(rec, style->RB);
    door_autolayer_nodes();
    if (!door_make_block(name, style)) {
        style_message(-3004, rec.kind.display_name.c_str(), nullptr, 0);
        return 0;
    }
    return 1;
}

void door_selection_load(const ads_name doors) {
    door_tool_rec& rec = door_tool_current();
    int32_t n = 0;
    ads_sslength(doors, &n);
    eb_dist* b = rec.size_eb;
    int first = 1;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(doors, i, e) != RTNORM) continue;
        door_ucs(e);
        insert_rec ins;
        if (!ent_read_insert(e, ins.r, COORD_UCS, xtag_default_app, nullptr)) continue;
        opening_values v;
        door_read_xdata(ins.r.xdata, v);
        const double elevation = header_elevation_of(ins.r, v);
        const double values[] = {v.height, v.width, v.leaf_width, v.header_height, v.offset_in_wall, v.spring};
        const int boxes[] = {DOOR_EB_HEIGHT, DOOR_EB_WIDTH, DOOR_EB_LEAF_WIDTH,
                             DOOR_EB_HEADER, DOOR_EB_OFFSET_IN_WALL, DOOR_EB_SPRING};
        if (first) {
            first = 0;
            door_current_style = v.style;
            int at = 0;
            for (const nlist* s = rec.styles.list; s && door_current_style != s->STR1; s = s->NEXT) ++at;
            rec.kind.list_pos = std::to_string(at);
            for (int k = 0; k < 6; ++k) {
                b[boxes[k]].value = values[k];
                b[boxes[k]].varies = 0;
            }
            rec.header_height = v.header_height;
            rec.header_elevation = elevation;
            b[DOOR_EB_PERCENT_OPEN].value = static_cast<int>(v.percent_open);
            b[DOOR_EB_PERCENT_OPEN].varies = 0;
            rec.justification = v.justification;
            rec.header_height_varies = rec.header_elevation_varies = rec.justification_varies = 0;
            rec.style_varies() = 0;
            continue;
        }
        if (v.style != door_current_style) rec.style_varies() = 1;
        for (int k = 0; k < 6; ++k)
            if (!same(b[boxes[k]].value, values[k])) b[boxes[k]].varies = 1;
        if (!same(rec.header_height, v.header_height)) rec.header_height_varies = 1;
        if (!same(rec.header_elevation, elevation)) rec.header_elevation_varies = 1;
        if (static_cast<int>(b[DOOR_EB_PERCENT_OPEN].value) != static_cast<int>(v.percent_open))
            b[DOOR_EB_PERCENT_OPEN].varies = 1;
        if (rec.justification != v.justification) rec.justification_varies = 1;
    }
    eb_dist& header = b[DOOR_EB_HEADER];
    header.value = rec.hdr_tog == 1 ? rec.header_height : rec.header_elevation;
    header.varies = rec.hdr_tog == 1 ? rec.header_height_varies : rec.header_elevation_varies;
    work_ucs_restore();
    if (rec.style_varies()) door_current_style = varies;
    rec.selection_style = door_current_style;
}

int door_apply(const ads_name doors, long* count, const ads_name walls, int keep_shape) {
    door_tool_rec& rec = door_tool_current();
    const std::string chosen_style = door_current_style;
    const eb_dist* b = rec.size_eb;
    int32_t n = 0;
    ads_sslength(doors, &n);
    *count = 0;
    int ok = 1;
    for (int32_t i = 0; i < n && ok; ++i) {
        ads_name e;
        if (ads_ssname(doors, i, e) != RTNORM) continue;
        door_ucs(e);
        ads_name baseline;
        const int in_wall = door_baseline(e, baseline);
        insert_rec door, before;
        if (!ent_read_insert(e, door.r, COORD_UCS, xtag_default_app, nullptr) ||
            !ent_read_insert(e, before.r, COORD_UCS, xtag_default_app, nullptr)) {
            ok = 0;
            break;
        }
        opening_values v;
        door_read_xdata(door.r.xdata, v);
        resbuf*& x = door.r.xdata;
        const char* app = xtag_default_app;
        int wall = 0, marker = 0, recut = 0;
        const double r = door.r.rotation;
        // 1. Style and shape.
        if (chosen_style == varies) {
            door_current_style = v.style;
            if (nlist* s = rec.styles.find(v.style.c_str())) door_style_from_xdata(rec, s->RB);
        }
        int shape = v.shape;
        if (chosen_style != varies) {
            if (v.style != chosen_style) xtag_set_string(&x, WALL_TAG_STYLE, chosen_style.c_str(), app);
            if (!keep_shape && v.shape != rec.top_type) {
                xtag_set_int(&x, OPEN_TAG_SHAPE, rec.top_type, app);
                shape = rec.top_type;
                wall = 1;
            }
        }
        // The sizes this door ends with: the record's unless they vary.
        auto value = [&](int box, double own) { return b[box].varies ? own : b[box].value; };
        const double height = value(DOOR_EB_HEIGHT, v.height);
        const double width = value(DOOR_EB_WIDTH, v.width);
        const double leaf = value(DOOR_EB_LEAF_WIDTH, v.leaf_width);
        const double spring = value(DOOR_EB_SPRING, v.spring);
        const int percent = b[DOOR_EB_PERCENT_OPEN].varies ? static_cast<int>(v.percent_open)
                                                           : static_cast<int>(b[DOOR_EB_PERCENT_OPEN].value);
        // 2. Height and spring.
        if (!same(height, v.height)) {
            xtag_set_real(&x, OPEN_TAG_HEIGHT, height, app);
            wall = 1;
        }
        if (!same(spring, v.spring)) {
            xtag_set_real(&x, OPEN_TAG_SPRING, spring, app);
            wall = 1;
        }
        // 3. Justification.
        int justification = v.justification;
        if (!rec.justification_varies && rec.justification != v.justification) {
            justification = rec.justification;
            xtag_set_int(&x, OPEN_TAG_JUST, justification, app);
        }
        // 4. Display mode.
        const int display = display_mode_now();
        if (display != v.display_mode) {
            xtag_set_int(&x, OPEN_TAG_DISPLAY, display, app);
            wall = marker = recut = 1;
        }
        // 5. Width: the door's fixed edge stays where its justification keeps it.
        if (!same(width, v.width)) {
            xtag_set_real(&x, OPEN_TAG_WIDTH, width, app);
            const double d = v.width - width;
            if (justification == 2)
                door_move_along(door.r.point, door.r.xscale >= 0 ? r : r + pi, d / 2);
            else if (justification == 5) {
                if (door.r.xscale < 0) door_move_along(door.r.point, r + pi, d);
            } else if (door.r.xscale > 0) {
                door_move_along(door.r.point, r, d);
            }
            wall = marker = recut = 1;
        }
        // 6. Leaf width.
        if (!same(leaf, v.leaf_width)) {
            xtag_set_real(&x, OPEN_TAG_LEAF2, leaf, app);
            wall = marker = recut = 1;
        }
        // 7. Header.
        double header_height = v.header_height;
        double header_elevation = header_elevation_of(door.r, v);
        if (rec.hdr_tog == 1) {
            if (!rec.header_height_varies) {
                header_height = rec.header_height;
                if (!same(header_height, v.header_height)) {
                    xtag_set_real(&x, OPEN_TAG_HEADER, header_height, app);
                    wall = marker = 1;
                }
            }
        } else if (!rec.header_elevation_varies) {
            header_elevation = rec.header_elevation;
            header_height = header_elevation - (door.r.point[Z] - v.header_height);
            if (!same(door.r.point[Z], header_elevation)) {
                xtag_set_real(&x, OPEN_TAG_HEADER, header_height, app);
                wall = marker = 1;
            }
        }
        // 8. Percent open.
        if (percent != static_cast<int>(v.percent_open)) xtag_set_int(&x, OPEN_TAG_PERCENT_OPEN, percent, app);
        // 9. Offset in wall, to the left of the wall's direction.
        if (!b[DOOR_EB_OFFSET_IN_WALL].varies) {
            const double along = in_wall ? opening_baseline_angle(e) : r;
            door_move_along(door.r.point, along - pi / 2, v.offset_in_wall - b[DOOR_EB_OFFSET_IN_WALL].value);
            xtag_set_real(&x, OPEN_TAG_OFFSET_IN, b[DOOR_EB_OFFSET_IN_WALL].value, app);
        }
        // 10. Mirrors.
        if (rec.mirror_hinge) {
            door_move_along(door.r.point, door.r.xscale >= 0 ? r : r + pi, width);
            door.r.xscale = -door.r.xscale;
            marker = 1;
            if (rec.top_type == 4 || rec.top_type == 8) wall = 1;
        }
        if (rec.mirror_swing) {
            door.r.yscale = -door.r.yscale;
            marker = 1;
        }
        // 11. The marker follows the door.
        double marker_z = door.r.point[Z];
        ads_name marker_name;
        if (in_wall && marker) {
            insert_rec m;
            if (!xtag_entity(e, OPEN_TAG_MARKER, marker_name, app) ||
                !ent_read_insert(marker_name, m.r, COORD_UCS, nullptr, nullptr)) {
                ok = 0;
                break;
            }
            m.r.rotation = door.r.rotation;
            if (!b[DOOR_EB_WIDTH].varies) {
                const double d = (v.width - width) / 2;
                if (justification == 5) door_move_along(m.r.point, r + pi, d);
                if (justification == 9) door_move_along(m.r.point, r, d);
            }
            m.r.xscale = width * door.r.xscale;
            m.r.yscale = width * door.r.yscale;
            if (!entmake_insert(m.r, ENT_MODIFY, COORD_UCS)) {
                ok = 0;
                break;
            }
            marker_z = m.r.point[Z];
        }
        // 12. The block of the new sizes.
        rec.top_type = shape;
        rec.size_eb[DOOR_EB_HEIGHT].value = height;
        rec.size_eb[DOOR_EB_WIDTH].value = width;
        rec.size_eb[DOOR_EB_LEAF_WIDTH].value = leaf;
        rec.size_eb[DOOR_EB_SPRING].value = spring;
        rec.size_eb[DOOR_EB_PERCENT_OPEN].value = percent;
        std::string block;
        if (door_block_for_record(rec, block) != 1) {
            ok = 0;
            break;
        }
        if (!same(rec.frame_width, v.frame_width)) {
            wall = recut = 1;
        }
        xtag_set_real(&x, OPEN_TAG_FRAME, rec.frame_width, app);
        // 13. Insertion height.
        const int in_3d = display & 1;
        if (in_wall) {
            if (marker) door.r.point[Z] = in_3d ? (rec.hdr_tog == 1 ? marker_z + header_height : header_elevation)
                                                : marker_z;
        } else if (in_parallel_lines(x)) {
            double base = 0.0;
            xtag_get_real(x, OPEN_TAG_PARL_BASE, &base, 0);
            door.r.point[Z] = in_3d ? (rec.hdr_tog == 1 ? header_height + base : header_elevation) : base;
            if (recut && !parl_opening_update(before.r, &door.r, 0)) {
                ok = 0;
                break;
            }
        }
        // 14. The door itself.
        ent_set_text(door.r.block, block.c_str());
        if (!entmake_insert(door.r, ENT_MODIFY, COORD_UCS)) {
            ok = 0;
            break;
        }
        ads_name casing;
        if (xtag_entity(e, OPEN_TAG_CASING, casing, app)) ads_ssadd(casing, rec.recase_set, rec.recase_set);
        if (in_wall && wall) ads_ssadd(baseline, walls, const_cast<int64_t*>(walls));
        ++*count;
    }
    if (chosen_style == varies) door_current_style = varies;
    work_ucs_restore();
    return ok;
}

int door_erase(const ads_name doors, const ads_name walls) {
    int32_t n = 0;
    ads_sslength(doors, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(doors, i, e) != RTNORM) continue;
        const char* app = xtag_default_app;
        ads_name casing, marker, baseline;
        const int has_casing = xtag_entity(e, OPEN_TAG_CASING, casing, app);
        insert_rec door;
        const int read = ent_read_insert(e, door.r, COORD_UCS, app, nullptr);
        if (read && in_parallel_lines(door.r.xdata)) {
            ads_entdel(e);
            if (!parl_opening_update(door.r, nullptr, 0)) return 0;
        } else {
            if (xtag_entity(e, OPEN_TAG_MARKER, marker, app)) ads_entdel(marker);
            if (door_baseline(e, baseline)) ads_ssadd(baseline, walls, const_cast<int64_t*>(walls));
            ads_entdel(e);
        }
        if (has_casing) ads_entdel(casing);
    }
    return 1;
}
