#include "doors_windows/doors/door_place.h"

#include "app/pick.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "doors_windows/doors/door_changes.h"
#include "doors_windows/dw_state.h"
#include "drawing/ade.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/geom2d.h"
#include "drawing/owned_rec.h"
#include "drawing/style_msg.h"
#include "drawing/style_unit.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_ops.h"
#include "opening_model/parl_cut.h"
#include "opening_model/wall_tags.h"
#include "opening_model/wall_ucs.h"
#include "wall_engine/opening_fit.h"
#include "wall_engine/wall_geom.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

double plan_distance(const ads_point a, const ads_point b) { return std::hypot(b[X] - a[X], b[Y] - a[Y]); }
double plan_angle(const ads_point from, const ads_point to) { return std::atan2(to[Y] - from[Y], to[X] - from[X]); }


// The Z of the sloped line above a point of it, from the plan distance to its start.
void slope_z(const ent_line& line, ads_point p) {
    const double length = plan_distance(line.start, line.end);
    const double s = length > 0 ? (line.end[Z] - line.start[Z]) / length : 0.0;
    p[Z] = line.start[Z] + s * plan_distance(line.start, p);
}

// The door's centre on the line: the near point's foot, or the offset from the base point's foot
// towards it; End doors move half the width on.
int centre_on_line(const ent_line& line, const door_tool_rec& rec, const ads_point near_pt, const ads_point base,
                   int offset_used, ads_point p, ads_point foot) {
    if (!find_nea_point(line.start, line.end, near_pt, p)) {
        style_message(-3005, nullptr, nullptr, 0);
        return 0;
    }
    const double a = plan_angle(line.start, line.end);
    double towards = a;
    if (offset_used) {
        ads_point n;
        ads_point_set(p, n);
        perp_foot_3d(base, line.start, line.end, foot);
        towards = plan_angle(foot, n);
        ads_point_set(foot, p);
        door_move_along(p, towards, rec.size_eb[DOOR_EB_OFFSET_ALONG].value);
        slope_z(line, p);
    }
    if (rec.justification & 1) {
        door_move_along(p, towards, rec.size_eb[DOOR_EB_WIDTH].value / 2);
        slope_z(line, p);
    }
    return 1;
}

// The four swing candidates at p; the user picks one, which is read back into marker (its
// scale signs the hinge and swing sides). keep_picked: the picked one stays as the marker.
int choose_swing(const ent_insert& tmpl, const ads_point p, double w, int keep_picked, ent_insert& marker,
                 ads_name picked_out) {
    static constexpr std::array<std::array<double, 2>, 4> signs = {{{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}};
    std::array<std::array<int64_t, 2>, 4> made{};
    int count = 0;
    for (const auto& s : signs) {
        ent_insert c = tmpl;
        ent_set_text(c.block, opening_block_swing);
        ads_point_set(p, c.point);
        c.xscale = s[0] * w;
        c.yscale = s[1] * w;
        if (!entmake_insert(c, ENT_MAKE, COORD_UCS) || ads_entlast(made[count].data()) != RTNORM) {
            style_message(-3006, nullptr, nullptr, 0);
            for (int i = 0; i < count; ++i) ads_entdel(made[i].data());
            return 0;
        }
        ++count;
    }
    // Snap off for the picks. A snap already off is left alone (the door's undo step holds the
    // candidates anyway); the variable traces still show every push.
    int snapmode = 0;
    getvar_int("SNAPMODE", &snapmode);
    const bool snap_pushed = snapmode != 0 || planx::settings().pushpop;
    if (snap_pushed) var_push_int("SNAPMODE", 0);
    int chosen = -1;
    while (chosen < 0) {
        ads_name e;
        ads_point pt;
        if (!pick_entity(nullptr, "\nSelect the door swing: ", e, pt, "INSERT", nullptr, 0, nullptr)) break;
        for (int i = 0; i < 4; ++i)
            if (ads_name_equal(e, made[i].data())) chosen = i;
        if (chosen < 0) show_alert("One of the door swing blocks must be selected.");
    }
    if (snap_pushed) {
        var_pop("SNAPMODE");
    } else {
        // Turned on meanwhile (a transparent command at the prompt): off again, as the pop does.
        getvar_int("SNAPMODE", &snapmode);
        if (snapmode != 0) setvar_int("SNAPMODE", 0);
    }
    for (int i = 0; i < 4; ++i)
        if (i != chosen || !keep_picked) ads_entdel(made[i].data());
    if (chosen < 0) return 0;
    ads_name_set(made[chosen].data(), picked_out);
    if (keep_picked) return ent_read_insert(picked_out, marker, COORD_UCS, wall_baseline_app, nullptr);
    ads_point_set(p, marker.point);
    marker.xscale = signs[chosen][0] * w;
    marker.yscale = signs[chosen][1] * w;
    marker.rotation = tmpl.rotation;
    return 1;
}

// The door's extended data in its order; in a wall the links, in lines the line distance and base.
resbuf* door_xdata(const door_tool_rec& rec, double header, const char* baseline, const char* marker,
                   double base_elevation) {
    const char* app = xtag_default_app;
    const eb_dist* b = rec.size_eb;
    resbuf* x = nullptr;
    xtag_set_string(&x, WALL_TAG_KIND, opening_kind_door, app);
    xtag_set_string(&x, WALL_TAG_STYLE, door_current_style.c_str(), app);
    xtag_set_real(&x, OPEN_TAG_HEIGHT, b[DOOR_EB_HEIGHT].value, app);
    xtag_set_real(&x, OPEN_TAG_WIDTH, b[DOOR_EB_WIDTH].value, app);
    xtag_set_real(&x, OPEN_TAG_LEAF2, b[DOOR_EB_LEAF_WIDTH].value, app);
    if (baseline) {
        xtag_set_handle(&x, WALL_TAG_BASELINE, baseline, app);
        xtag_set_handle(&x, OPEN_TAG_MARKER, marker, app);
    }
    xtag_set_real(&x, OPEN_TAG_HEADER, header, app);
    xtag_set_real(&x, OPEN_TAG_OFFSET_IN, b[DOOR_EB_OFFSET_IN_WALL].value, app);
    xtag_set_real(&x, OPEN_TAG_SPRING, b[DOOR_EB_SPRING].value, app);
    xtag_set_int(&x, OPEN_TAG_SHAPE, rec.top_type, app);
    xtag_set_int(&x, OPEN_TAG_PERCENT_OPEN, static_cast<int>(b[DOOR_EB_PERCENT_OPEN].value), app);
    xtag_set_int(&x, OPEN_TAG_JUST, rec.justification, app);
    xtag_set_real(&x, OPEN_TAG_FRAME, rec.frame_width, app);
    if (!baseline) {
        xtag_set_real(&x, OPEN_TAG_PARL_DIST, rec.line_distance, app);
        xtag_set_real(&x, OPEN_TAG_PARL_BASE, base_elevation, app);
    }
    xtag_set_int(&x, OPEN_TAG_DISPLAY, opening_display_mode(), app);
    if (rec.records_xdata_made) {
        if (rec.records_xdata) rb_last(x)->rbnext = rb_dup_chain(rec.records_xdata.get());
    } else if (rec.records) {
        rb_last(x)->rbnext = door_records_xdata(rec).release();
    }
    return x;
}

// The door insert over a marker (or swing candidate) at m: the insertion point back half the
// width along the line and out by the offset in wall, the scale signs of the swing chosen, the
// End justification as measured from the base point's foot.
void door_from_marker(door_tool_rec& rec, const ent_insert& m, double a, int offset_used, const ads_point foot,
                      const ads_point centre, ent_insert& door, double& header_level) {
    const eb_dist* b = rec.size_eb;
    const double w = b[DOOR_EB_WIDTH].value;
    ent_init_insert(door);
    if (rec.main_component) {
        const nlist* c = rec.main_component;
        if (c->STR3) ent_set_text(door.h.layer, c->STR3);
        if (c->STR4) ent_set_text(door.h.ltype, c->STR4);
        if (c->STR5) ent_set_text(door.h.material, c->STR5);
        door.h.color = c->INT2;
    }
    door.rotation = m.rotation;
    ads_point_set(m.point, door.point);
    door_move_along(door.point, a + pi, w / 2);
    door_move_along(door.point, a + pi / 2, b[DOOR_EB_OFFSET_IN_WALL].value);
    header_level = rec.hdr_tog == 1 ? door.point[Z] + rec.header_height : rec.header_elevation;
    door.xscale = 1;
    if (m.xscale <= 0) {
        door_move_along(door.point, a, w);
        door.xscale = -1;
    }
    door.yscale = m.yscale > 0 ? 1 : -1;
    door.zscale = 1;
    if (rec.justification & 1) {
        rec.justification = 5;
        if (offset_used && !angles_equal_shown(plan_angle(foot, centre), a, 0, 2)) rec.justification = 9;
    }
}

}  // namespace

rb_ptr door_records_xdata(const door_tool_rec& rec) {
    rb_ptr ade;
    if (!rec.records) return ade;
    ade_write_groups(rec.records.get(), slot_of(ade));
    if (!ade) return ade;
    rb_ptr rest(ade->rbnext);
    ade->rbnext = nullptr;
    return rest;
}

int door_insert_in_wall(const std::string& block, door_tool_rec& rec, const ads_point base, const ads_point near_pt,
                        int offset_used, const ads_name baseline) {
    // One reading, with the wall data (the fit check takes it as it stands): the UCS follows the
    // baseline's extrusion, and its points are then taken into it as a reading in the UCS would.
    line_rec line;
    int found = 0;
    if (!ent_read_line(baseline, line.r, COORD_WCS, wall_baseline_app, &found) || !found) return 0;
    ads_point base_w, near_w;
    pt_ucs_to_wcs(base, base_w);
    pt_ucs_to_wcs(near_pt, near_w);
    ucs_set_zaxis(line.r.extrusion, 1);
    ads_point b, n;
    pt_wcs_to_ucs(base_w, b);
    pt_wcs_to_ucs(near_w, n);
    pt_wcs_to_ucs(line.r.start, line.r.start);
    pt_wcs_to_ucs(line.r.end, line.r.end);
    line.r.h.coord_mode = COORD_UCS;
    std::string baseline_handle = line.r.h.handle;
    if (baseline_handle.empty() && !ent_handle(baseline, baseline_handle)) return 0;
    // The marker: on the baseline's layer, at the door's centre, sized by the width.
    const double w = rec.size_eb[DOOR_EB_WIDTH].value;
    const double a = plan_angle(line.r.start, line.r.end);
    ads_point p, foot = {0, 0, 0};
    if (!centre_on_line(line.r, rec, n, b, offset_used, p, foot)) return 0;
    if (opening_fits_wall_read(baseline, line, baseline_handle, p, w, "Door") == OPENING_REFUSED) return -1;
    insert_rec tmpl;
    tmpl.r.rotation = ucs_angle_to_wcs(a);
    opening_marker mk;
    mk.kind = marker_kind_door;
    mk.baseline = baseline_handle;
    mk.offset_along = rec.size_eb[DOOR_EB_OFFSET_ALONG].value;
    mk.has_offset_along = 1;
    wall_ucs_current(mk.ucs);
    mk.has_ucs = 1;
    resbuf* chain = nullptr;
    opening_marker_encode(mk, &chain);
    tmpl.set_xdata(chain);
    insert_rec marker;
    ads_name marker_name;
    if (!choose_swing(tmpl.r, p, w, 1, marker.r, marker_name)) return 0;
    // The door.
    insert_rec door;
    double header_level = 0;
    door_from_marker(rec, marker.r, a, offset_used, foot, marker.r.point, door.r, header_level);
    // The picked candidate was read back with its handle.
    std::string marker_handle = marker.r.h.handle;
    if (marker_handle.empty()) ent_handle(marker_name, marker_handle);
    door.set_xdata(door_xdata(rec, header_level - marker.r.point[Z], baseline_handle.c_str(), marker_handle.c_str(), 0));
    ent_set_text(door.r.block, block.c_str());
    door.r.point[Z] = planx::settings().draw_3d ? header_level : marker.r.point[Z];
    if (!entmake_insert(door.r, ENT_MAKE, COORD_UCS)) {
        style_message(-3007, nullptr, nullptr, 0);
        ads_entdel(marker_name);
        return 0;
    }
    ads_name door_name;
    std::string door_handle;
    if (ads_entlast(door_name) != RTNORM || !ent_handle(door_name, door_handle)) return 0;
    // The marker becomes the door's opening on the baseline, linked both ways.
    mk.insert = door_handle;
    resbuf* linked = nullptr;
    opening_marker_encode(mk, &linked);
    marker.set_xdata(linked);
    ent_set_text(marker.r.block, opening_block_open);
    ent_set_text(marker.r.h.layer, line.r.h.layer);
    if (!entmake_insert(marker.r, ENT_MODIFY, COORD_UCS)) {
        style_message(-3008, nullptr, nullptr, 0);
        ads_entdel(marker_name);
        return 0;
    }
    ads_entupd(door_name);
    return 1;
}

int door_insert_in_lines(const std::string& block, door_tool_rec& rec, const ads_point base, const ads_point near_pt,
                         int offset_used, const ads_name first, const ads_name second) {
    line_rec one, two;
    if (!ent_read_line(first, one.r, COORD_UCS, nullptr, nullptr) ||
        !ent_read_line(second, two.r, COORD_UCS, nullptr, nullptr))
        return 0;
    const double w = rec.size_eb[DOOR_EB_WIDTH].value;
    const double a = plan_angle(one.r.start, one.r.end);
    ads_point p, foot = {0, 0, 0}, h;
    if (!centre_on_line(one.r, rec, near_pt, base, offset_used, p, foot)) return 0;
    if (!perp_foot_3d(p, two.r.start, two.r.end, h)) return 0;
    rec.line_distance = ads_distance(p, h);
    // The cut: the width and both frames, across both lines.
    double frame = 0.0;
    const planx::program_settings& s = planx::settings();
    if (s.draw_3d || !s.simple_2d) {
        double factor = 1.0;
        style_unit_factor(door_current_style.c_str(), rec.style_unit.c_str(), &factor);
        frame = rec.style_boxes[DOOR_SB_FRAME_WIDTH].value * factor;
    }
    const double e = 2 * frame + w;
    ads_point f, c, g, aa;
    ads_point_set(p, f);
    door_move_along(f, a, e / 2);
    ads_point_set(h, aa);
    door_move_along(aa, a, e / 2);
    ads_point_set(f, c);
    door_move_along(c, a, -e);
    ads_point_set(aa, g);
    door_move_along(g, a, -e);
    // The candidates stand halfway between the lines.
    ads_point centre;
    ads_polar(p, plan_angle(p, h), rec.line_distance / 2, centre);
    insert_rec tmpl;
    ent_set_text(tmpl.r.h.layer, one.r.h.layer);
    tmpl.r.rotation = ucs_angle_to_wcs(a);
    insert_rec candidate;
    ads_name unused;
    if (!choose_swing(tmpl.r, centre, w, 0, candidate.r, unused)) return 0;
    insert_rec door;
    double header_level = 0;
    ads_point on_first;
    perp_foot_3d(candidate.r.point, one.r.start, one.r.end, on_first);
    door_from_marker(rec, candidate.r, a, offset_used, foot, on_first, door.r, header_level);
    const double base_z = candidate.r.point[Z];
    door.set_xdata(door_xdata(rec, header_level - base_z, nullptr, nullptr, base_z));
    ent_set_text(door.r.block, block.c_str());
    door.r.point[Z] = s.draw_3d ? header_level : base_z;
    ads_name made;
    if (!entmake_insert(door.r, ENT_MAKE, COORD_UCS) || ads_entlast(made) != RTNORM) {
        style_message(-3007, nullptr, nullptr, 0);
        return 0;
    }
    // Cut only now, so that a cancelled swing or a door that cannot be made leaves the lines whole;
    // a cut that fails takes the door away again.
    if (!parl_opening_break(f, c, aa, g, 0)) {
        ads_entdel(made);
        return 0;
    }
    return 1;
}
