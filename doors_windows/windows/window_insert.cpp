/*
 * Places a new window either in a wall or between two parallel lines. In a wall,
 * window_insert_write switches to the wall's UCS, has window_marker_write make the marker, inserts
 * the window block from it and then writes the window's handle back into the marker. Between
 * lines, window_insert_write_parl has window_parl_cut break both lines and works from the midpoint
 * between them, with no marker. Both ways share window_position for the place and
 * window_insert_make for the extended data, and take the style name from the global
 * window_current_style. The sizes come from the window_work record, whose justification may be
 * rewritten on the way.
 */
#include "doors_windows/windows/window_place.h"

#include "core/rbuf.h"
#include "core/settings.h"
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
#include "opening_model/parl_cut.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/opening_fit.h"
#include "wall_engine/wall_geom.h"

#include <cmath>
#include <numbers>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

// Copies the start point first, so from and out may be the same array, as when an insertion point
// is moved in two steps. Z is carried over unchanged.
void polar(const ads_point from, double angle, double dist, ads_point out) {
    ads_point p;
    ads_point_set(from, p);
    out[0] = p[0] + dist * std::cos(angle);
    out[1] = p[1] + dist * std::sin(angle);
    out[2] = p[2];
}

double plan_angle(const ads_point a, const ads_point b) { return std::atan2(b[1] - a[1], b[0] - a[0]); }

// The point's Z on the (sloped) line, by its plan distance from the start.
void z_on_line(const ent_line& line, ads_point p) {
    double z = line.start[2];
    elevation_on_line(line.start, line.end, p, &z);
    p[2] = z;
}

// Where the window's centre goes on the line, as a marker stands: steps shared by the wall and
// the parallel-line placement. 1 with P, 0 after the message.
int window_position(const ent_line& line, ads_point p, int near_given, ads_point near_pt, const ads_point base,
                    ads_point base_foot, const window_work& work) {
    if (!find_nea_point(line.start, line.end, near_pt, p)) {
        style_message(-3005, nullptr, nullptr, 0);
        return 0;
    }
    const double d = plan_angle(line.start, line.end);
    double towards = d;
    // With a base point, near_pt only gives the side: the window goes work.offset from the foot of
    // base, towards near_pt, which is first moved onto the line so that the direction runs along
    // it. With the foot at 0, offset 24 and the near point at 90, p lands at 24.
    if (near_given) {
        ads_point_set(p, near_pt);
        if (!perp_foot_3d(base, line.start, line.end, base_foot)) return 0;
        towards = plan_angle(base_foot, near_pt);
        polar(base_foot, towards, work.offset, p);
        // polar keeps the Z of the foot, so on a sloped line the height has to be taken again at
        // the new place.
        z_on_line(line, p);
    }
    // An End window is placed by its end: the centre lies half a width further on.
    if (work.justification % 2) {
        // With offset 24 and width 36 the centre goes to 24 + 18 = 42 from the foot. Without a
        // base point it moves along the line's own direction.
        polar(p, towards, work.width / 2, p);
        z_on_line(line, p);
    }
    return 1;
}

// The justification an End window stores: 5 when it runs along the line's direction from the
// base point (or was not placed from one), else 9.
int end_justification(int near_given, const ads_point base_foot, const ads_point at, double d) {
    // Both results are odd, so the % 2 test for an End window still holds on the rewritten value.
    // For a line at angle 0, a centre left of the foot gives the angle pi and so
    // OPEN_JUST_END_AGAINST.
    if (!near_given) return OPEN_JUST_END;
    return angles_equal_shown(plan_angle(base_foot, at), d, 0, 2) ? OPEN_JUST_END : OPEN_JUST_END_AGAINST;
}

// The records of a new window, after its own data.
void append_records(const window_work& work, resbuf** xdata) {
    if (!work.default_records) return;
    resbuf* ade = nullptr;
    ade_write_groups(work.default_records.get(), &ade);
    // The -3 sentinel opens extended data; here it would land in the middle of a list that the
    // window's own tags have already begun.
    if (ade && ade->restype == -3) rb_drop_end(&ade, 1);
    rb_append(xdata, ade);
}

// Where a window stands: in a wall (its baseline and marker) or between two lines (their
// distance and the base elevation).
struct window_host {
    // A null baseline means a window between two lines and decides which tags are written. The
    // pointers are borrowed: the caller's strings must live until the insert is made.
    const char* baseline = nullptr;
    const char* marker = nullptr;
    double line_distance = 0.0, base_z = 0.0;
};

// The window's extended data in its order, then the records of a new window; then the insert of
// the block on the main component's properties at the point, turned by rotation (an ECS angle).
int window_insert_make(const window_work& work, const char* block, const window_host& host, double header,
                       const ads_point at, double rotation) {
    resbuf* x = nullptr;
    const char* app = xtag_default_app;
    xtag_set_string(&x, WALL_TAG_KIND, opening_kind_window, app);
    xtag_set_string(&x, WALL_TAG_STYLE, window_current_style.c_str(), app);
    xtag_set_real(&x, OPEN_TAG_HEIGHT, work.height, app);
    xtag_set_real(&x, OPEN_TAG_WIDTH, work.width, app);
    if (host.baseline) {
        xtag_set_handle(&x, WALL_TAG_BASELINE, host.baseline, app);
        xtag_set_handle(&x, OPEN_TAG_MARKER, host.marker, app);
    }
    xtag_set_real(&x, OPEN_TAG_HEADER, header, app);
    xtag_set_real(&x, OPEN_TAG_OFFSET_IN, work.offset_iw, app);
    xtag_set_real(&x, OPEN_TAG_SPRING, work.spring, app);
    xtag_set_int(&x, OPEN_TAG_SHAPE, work.top_type, app);
    xtag_set_int(&x, OPEN_TAG_JUST, work.justification, app);
    xtag_set_real(&x, OPEN_TAG_FRAME, work.frame_overall, app);
    if (!host.baseline) {
        xtag_set_real(&x, OPEN_TAG_PARL_DIST, host.line_distance, app);
        xtag_set_real(&x, OPEN_TAG_PARL_BASE, host.base_z, app);
    }
    xtag_set_int(&x, OPEN_TAG_DISPLAY, opening_display_mode(), app);
    append_records(work, &x);

    insert_rec w;
    ent_set_text(w.r.block, block);
    // Without a main component, or where one of its strings is null, the insert keeps what
    // insert_rec starts with for that property.
    if (const nlist* m = work.part_main) {
        if (m->STR3) ent_set_text(w.r.h.layer, m->STR3);
        if (m->STR4) ent_set_text(w.r.h.ltype, m->STR4);
        if (m->STR5) ent_set_text(w.r.h.material, m->STR5);
        w.r.h.color = m->INT2;
    }
    // The block is built at the window's sizes, so the insert is not scaled; the marker, by
    // contrast, carries the width as its X scale.
    w.r.xscale = w.r.yscale = w.r.zscale = 1.0;
    ads_point_set(at, w.r.point);
    w.r.rotation = rotation;
    w.set_xdata(x);
    return entmake_insert(w.r, ENT_MAKE, COORD_UCS);
}

// The points carried into a UCS whose Z axis is the extrusion (the user's UCS saved first).
void enter_line_ucs(const ads_point extrusion, const ads_point base, const ads_point near_pt, ads_point base_out,
                    ads_point near_out) {
    // The points must reach WCS before the switch, because afterwards their numbers would be read
    // in the wrong system. The new UCS stays in force for the reads and inserts that follow.
    ads_point bw, nw;
    pt_ucs_to_wcs(base, bw);
    pt_ucs_to_wcs(near_pt, nw);
    ucs_set_zaxis(extrusion, 1);
    pt_wcs_to_ucs(bw, base_out);
    pt_wcs_to_ucs(nw, near_out);
}

}  // namespace

// Gives 1 with the new marker in marker_out, 0 on failure and -1 when the wall refuses the
// opening. The place is worked out first because the fit test needs it, and the test comes before
// entmake_insert, so a refused window makes no marker.
int window_marker_write(const ent_line& baseline, ent_insert& marker_out, int near_given, ads_point near_pt,
                        const ads_point base, ads_point base_foot_out, window_work& work) {
    insert_rec m;
    ent_set_text(m.r.h.layer, baseline.h.layer);
    ent_set_text(m.r.block, opening_block_open);
    m.r.xscale = work.width;
    m.r.yscale = m.r.zscale = 1.0;
    m.r.rotation = ucs_angle_to_wcs(plan_angle(baseline.start, baseline.end));
    if (!window_position(baseline, m.r.point, near_given, near_pt, base, base_foot_out, work)) return 0;
    if (opening_fits_wall(baseline.h.ename, m.r.point, work.width, "Window") == OPENING_REFUSED) return -1;

    opening_marker data;
    data.kind = marker_kind_window;
    ent_handle(baseline.h.ename, data.baseline);
    data.offset_along = work.offset;
    data.has_offset_along = 1;
    // When called from window_insert_write, the current UCS is the one set from the baseline's
    // extrusion, not the user's.
    wall_ucs_current(data.ucs);
    data.has_ucs = 1;
    resbuf* x = nullptr;
    opening_marker_encode(data, &x);
    // The link to the window is added once the window exists.
    xtag_delete(&x, OPEN_TAG_INSERT);
    m.set_xdata(x);
    if (!entmake_insert(m.r, ENT_MAKE, COORD_UCS)) {
        style_message(-3006, nullptr, nullptr, 0);
        return 0;
    }
    ads_name last;
    // Read back so that marker_out has the entity name and extended data, which
    // window_insert_write needs to link the marker or delete it.
    return ads_entlast(last) == RTNORM && ent_read_insert(last, marker_out, COORD_UCS, wall_baseline_app, nullptr);
}

int window_insert_write(const char* block, window_work& work, const ads_point base, const ads_point near_pt,
                        int near_given, const ads_name baseline) {
    line_rec line;
    // This read serves only to get the extrusion that defines the working UCS. The line is read
    // again after the switch, so its ends and the two points are in the same system.
    if (!ent_read_line(baseline, line.r, COORD_WCS, nullptr, nullptr)) return 0;
    ads_point b, n;
    enter_line_ucs(line.r.extrusion, base, near_pt, b, n);
    if (!ent_read_line(baseline, line.r, COORD_UCS, nullptr, nullptr)) return 0;

    insert_rec marker;
    // Filled only when near_given is set; otherwise end_justification returns before reading it.
    ads_point foot = {0, 0, 0};
    // Any result but 1 goes back unchanged, so the caller can tell a refusal (-1) from a failure
    // (0).
    if (const int made = window_marker_write(line.r, marker.r, near_given, n, b, foot, work); made != 1) return made;
    const ads_real* mp = marker.r.point;
    const double d = plan_angle(line.r.start, line.r.end);

    ads_point at;
    // The block's insertion point is half a width back from the centre, then offset_iw to the left
    // of the line's direction. For a line at angle 0, a marker at (42, 0), width 36 and offset_iw
    // 2, it is (24, 2).
    polar(mp, d + pi, work.width / 2, at);
    polar(at, d + pi / 2, work.offset_iw, at);
    // A header height counts from the marker, an elevation is taken as it stands: with the marker
    // at Z 10, a height of 84 and an elevation of 94 both give Z 94 and a header of 84. The header
    // is worked out before the 2D case lowers at[2], so the stored value is the same in 2D.
    at[2] = work.hdr_tog == 1 ? mp[2] + work.header_height : work.header_elevation;
    const double header = at[2] - mp[2];
    // Needs the foot and the marker's point from window_marker_write, and must come before
    // window_insert_make stores the justification.
    if (work.justification % 2) work.justification = end_justification(near_given, foot, mp, d);

    std::string marker_handle, baseline_handle;
    ent_handle(marker.r.h.ename, marker_handle);
    ent_handle(baseline, baseline_handle);
    // A window drawn in 2D lies on the wall base.
    if (!settings().draw_3d) at[2] = mp[2];
    // Reports the failure and takes back the marker made above, so that it does not stay behind in
    // the wall.
    const auto fail = [&](int code) {
        style_message(code, nullptr, nullptr, 0);
        ads_entdel(marker.r.h.ename);
        return 0;
    };
    const window_host host{baseline_handle.c_str(), marker_handle.c_str()};
    if (!window_insert_make(work, block, host, header, at, marker.r.rotation)) return fail(-3007);
    std::string window_handle;
    if (!ent_handle(nullptr, window_handle)) return fail(-3008);
    // The window already holds the marker's handle; this is the other half of the link, which
    // needs the window's handle and so a second write of the marker.
    xtag_set_handle(&marker.r.xdata, OPEN_TAG_INSERT, window_handle.c_str(), wall_baseline_app);
    if (!entmake_insert(marker.r, ENT_MODIFY, COORD_UCS)) return fail(-3008);
    return 1;
}

int window_parl_cut(const ent_line& first, const ent_line& second, ads_point position_out, int near_given,
                    ads_point near_pt, const ads_point base, ads_point base_foot_out, window_work& work) {
    ads_point p, p2;
    if (!window_position(first, p, near_given, near_pt, base, base_foot_out, work)) return 0;
    if (!perp_foot_3d(p, second.start, second.end, p2)) return 0;
    // Kept in the record for window_insert_write_parl, which stores it with the window.
    work.line_distance = ads_distance(p, p2);

    double f = 0.0;
    // Only simple 2D drawing leaves the frame out of the gap. The factor converts the frame width
    // from the style's unit.
    if (settings().draw_3d || !settings().simple_2d) {
        double factor = 1.0;
        style_unit_factor(window_current_style.c_str(), work.style_unit.c_str(), &factor);
        f = work.frame_width * factor;
    }
    // A window 36 wide with a frame of 2 needs a gap of 40: a and b lie 20 ahead of the centre,
    // and the negative distance puts c and d 20 behind it.
    const double o = work.width + 2 * f;
    const double g = plan_angle(first.start, first.end);
    ads_point a, b, c, d;
    polar(p, g, o / 2, a);
    polar(p2, g, o / 2, b);
    polar(a, g, -o, c);
    polar(b, g, -o, d);
    a[2] = c[2] = p[2];
    b[2] = d[2] = p2[2];
    if (!parl_opening_break(a, c, b, d, 1)) return 0;

    // Set only once both lines are cut: the midpoint between them in X, Y and Z, 3 from each when
    // they are 6 apart.
    for (int i = 0; i < 3; ++i) position_out[i] = (p[i] + p2[i]) / 2;
    return 1;
}

int window_insert_write_parl(const char* block, window_work& work, const ads_point base, const ads_point near_pt,
                             int near_given, const ads_name first, const ads_name second) {
    line_rec l1, l2;
    if (!ent_read_line(first, l1.r, COORD_WCS, nullptr, nullptr)) return 0;
    ads_point b, n;
    enter_line_ucs(l1.r.extrusion, base, near_pt, b, n);
    if (!ent_read_line(first, l1.r, COORD_UCS, nullptr, nullptr) ||
        !ent_read_line(second, l2.r, COORD_UCS, nullptr, nullptr))
        return 0;

    ads_point p, foot = {0, 0, 0};
    if (!window_parl_cut(l1.r, l2.r, p, near_given, n, b, foot, work)) return 0;
    const double g = plan_angle(l1.r.start, l1.r.end);
    ads_point at;
    // The same steps as in a wall, but from the midpoint, so offset_iw counts from midway between
    // the lines and not from the first line.
    polar(p, g + pi, work.width / 2, at);
    polar(at, g + pi / 2, work.offset_iw, at);
    at[2] = work.hdr_tog == 1 ? p[2] + work.header_height : work.header_elevation;
    const double header = at[2] - p[2];
    if (work.justification % 2) {
        // p lies between the lines, so the direction from the foot to p would be slanted: 42 along
        // and 3 across is about 4 degrees off the line. Dropping p back onto the first line makes
        // the comparison with g exact.
        ads_point on_first;
        if (!perp_foot_3d(p, l1.r.start, l1.r.end, on_first)) return 0;
        work.justification = end_justification(near_given, foot, on_first, g);
    }

    if (!settings().draw_3d) at[2] = p[2];
    // baseline and marker stay null, so the distance and base height are stored in place of
    // handles. The base comes from p, since in 3D at[2] is the header's height.
    window_host host;
    host.line_distance = work.line_distance;
    host.base_z = p[2];
    if (!window_insert_make(work, block, host, header, at, ucs_angle_to_wcs(g))) {
        style_message(-3007, nullptr, nullptr, 0);
        return 0;
    }
    return 1;
}
