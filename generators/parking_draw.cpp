/*
 * Makes stall lines as wide polylines in the UCS from the records and sizes held in parking_state,
 * so parking_records and parking_geometry have to run first. parking_stall_line makes one line and
 * remembers nothing. The functions that draw a row position store the entity name in st.last, slot
 * 0 for the chosen side and slot 1 for the other, which lets a later call erase or replace it.
 */
#include "generators/parking_draw.h"

#include "drawing/entmake.h"
#include "drawing/ucs.h"

#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

void remember(parking_state& st, int side) { ads_entlast(st.last[side]); }

}  // namespace

int parking_stall_line(parking_state& st, const ads_point p, double angle, double hook, double length) {
    ads_point end;
    ads_polar(p, angle, length, end);
    st.pline.start_width = st.pline.end_width = st.t;
    if (!entmake_polyline(st.pline, ENT_MAKE, COORD_UCS)) return 0;
    auto vertex = [&](const ads_point at) {
        ads_point_set(at, st.vertex.point);
        st.vertex.start_width = st.vertex.end_width = st.t;
        return entmake_vertex(st.vertex, ENT_MAKE, COORD_UCS, st.pline.extrusion);
    };
    // The hook's free end comes first, so the paint runs hook, corner, stall side as one polyline.
    // With angle 90 degrees and hook 9 it starts 9 to the right of p, returns to p and then goes
    // up.
    if (hook != 0.0) {
        ads_point h;
        ads_polar(p, angle - pi / 2, hook, h);
        if (!vertex(h)) return 0;
    }
    if (!vertex(p) || !vertex(end)) return 0;
    return entmake_seqend(st.seqend, ENT_MAKE, 0, &st.pline.h) ? 1 : 0;
}

int parking_draw_position(parking_state& st, int last, int first, int again) {
    const double d = ucs_angle_to_wcs(st.chosen_dir());
    const ads_real* p = st.cur;
    if (!st.sawtooth) {
        if (!parking_stall_line(st, p, d, 0.0, st.L)) return 0;
        remember(st, 0);
        if (!st.single) {
            if (!parking_stall_line(st, p, d + pi, 0.0, st.L)) return 0;
            remember(st, 1);
        }
        return 1;
    }
    // Sawtooth lines start half of st.a before or after the row point, and their lengths make up
    // for it. With s 15, w 9 and L 18, a is 12: the long side of 24 starts 6 behind and the short
    // side of 12 starts 6 ahead, so both end 18 from the row line.
    ads_point q;
    ads_polar(p, d + pi, st.a / 2, q);
    if (st.chosen == 2 && !again) {
        if (!parking_stall_line(st, q, d, st.w, st.long_side)) return 0;
    } else if (last) {
        // The closing short line belongs one spacing further on, so st.cur must still be at the
        // position before it.
        ads_point r, r2;
        ads_polar(q, d, st.a, r);
        ads_polar(r, st.row_angle, st.s, r2);
        if (!parking_stall_line(st, r2, d, 0.0, st.short_side)) return 0;
    } else if (!parking_stall_line(st, q, d, st.w, st.long_side)) {
        return 0;
    }
    remember(st, 0);
    if (st.single) return 1;
    ads_point r;
    ads_polar(p, d, st.a / 2, r);
    if (first) {
        ads_polar(p, d + pi, st.a / 2, r);
        if (!parking_stall_line(st, r, d + pi, 0.0, st.short_side)) return 0;
    } else if (last) {
        ads_point r2;
        ads_polar(r, st.row_angle, st.s, r2);
        if (!parking_stall_line(st, r2, d + pi, st.w, st.long_side)) return 0;
    } else if (!again) {
        if (!parking_stall_line(st, r, d + pi, st.w, st.long_side)) return 0;
    } else {
        return 1;
    }
    remember(st, 1);
    return 1;
}

void parking_erase_last(parking_state& st, int side) {
    // A zero name means nothing is remembered. Clearing the slot after the erase matters because
    // ads_entdel on an erased entity brings it back.
    if (st.last[side][0] == 0 && st.last[side][1] == 0) return;
    ads_entdel(st.last[side]);
    st.last[side][0] = st.last[side][1] = 0;
}

int parking_redraw_first(parking_state& st) {
    // In direction 2 parking_draw_position has already drawn the long hooked line, so there is
    // nothing to replace.
    if (st.chosen == 2) return 1;
    parking_erase_last(st, 0);
    const double d = ucs_angle_to_wcs(st.chosen_dir());
    ads_point q;
    ads_polar(st.cur, d + pi, st.a / 2, q);
    if (!parking_stall_line(st, q, d, st.w, st.long_side)) return 0;
    remember(st, 0);
    return 1;
}
