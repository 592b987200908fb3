/*
 * Reads the openings of a selection into one edit record and writes an edited record back to them,
 * for three tools that share the steps and differ in their tables. opening_collect takes the first
 * opening's values and marks those in which a later one differs. opening_modify_set then changes
 * each opening in turn: its fields are applied in the tool's order, and each change adds stale
 * bits. Those bits decide whether the marker, the parallel lines and the wall must follow. The
 * old, own and now values in opening_change must be filled before the first field is applied.
 */
#include "opening_model/opening_modify.h"

#include "core/names.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_ops.h"
#include "opening_model/parl_recut.h"
#include "opening_model/wall_tags.h"

#include <cmath>
#include <numbers>

using V = opening_values;

namespace {

// The stale bits: W puts the opening's wall baseline into the walls set, G makes the marker of an
// opening in a wall be rewritten, and L has the parallel lines cut again.
constexpr unsigned W = OPENING_STALE_WALLS, G = OPENING_STALE_GEOMETRY, L = OPENING_STALE_LINES, all = W | G | L;

}  // namespace

// Columns: door, window, custom opening.
const opening_field opening_fields[OPENING_FIELD_COUNT] = {
    {opening_step::size, OPEN_TAG_HEIGHT, &V::height, opening_check::tolerance, {W, W, W | L}},
    {opening_step::width, OPEN_TAG_WIDTH, &V::width, opening_check::tolerance, {all, all, all}},
    {opening_step::size, OPEN_TAG_LEAF2, &V::leaf_width, opening_check::tolerance, {all, all, all}},
    {opening_step::size, OPEN_TAG_THICKNESS, &V::thickness, opening_check::tolerance, {0, 0, 0}},
    {opening_step::size, OPEN_TAG_SPRING, &V::spring, opening_check::tolerance, {W, W, W}},
    {opening_step::offset_in_wall, OPEN_TAG_OFFSET_IN, &V::offset_in_wall, opening_check::tolerance, {0, 0, L}},
    {opening_step::header, OPEN_TAG_HEADER, &V::header_height, opening_check::tolerance, {W | G, W | G, all}},
    {opening_step::size, OPEN_TAG_PERCENT_OPEN, &V::percent_open, opening_check::whole, {0, 0, 0}},
    {opening_step::justification, OPEN_TAG_JUST, nullptr, opening_check::whole, {0, 0, 0}},
    {opening_step::display, OPEN_TAG_DISPLAY, nullptr, opening_check::whole, {all, all, all}},
    {opening_step::mirror, 0, nullptr, opening_check::whole, {G, G, G | L}},
};

namespace {

constexpr double pi = std::numbers::pi;
constexpr const char* app = xtag_default_app;

// How a tool moves an insert: snapped keeps walls along the axes exact; signed moves a width
// change along the direction by a signed distance instead of turning the direction round.
enum class mover { snapped, plain, signed_width };
// The direction it moves along: the rotation as read, that rotation in the UCS, or in a wall the
// baseline's own direction.
enum class direction_of { rotation, ucs_rotation, wall };
// When a re-cut of parallel lines leaves sills.
enum class sills_rule { never, always, below_header };

// How each tool has always read, moved and placed its openings.
struct tool_rules {
    const char* app;         // applications read with the insert
    const char* collect_app; // and when it is collected
    const char* marker_app;  // and with the marker
    bool needs_data;         // an insert or marker without data of those applications fails
    mover move;
    direction_of direction;
    bool styles_ignore_case;
    bool header_at_insert;   // the insert's Z counts as the header level in either display mode
    bool level_by_header;    // the new Z is the base plus the header height in force
    bool lines_need_tags;    // only an opening that keeps its line distance or base is in lines
    bool ucs_each;           // the user's UCS comes back after each opening
    bool skips_nil_sets;     // a set never made collects nothing
    sills_rule sills;
};

// Indexed by the same tool number as the stale columns of opening_fields, so the rows must stay in
// the order door, window, custom opening.
const tool_rules rules[opening_tool_count] = {
    {app, app, nullptr, false, mover::snapped, direction_of::rotation, false, true, false, true, false, false,
     sills_rule::never},
    {"*", "", "*", false, mover::plain, direction_of::ucs_rotation, true, false, false, false, true, true,
     sills_rule::always},
    {app, app, wall_baseline_app, true, mover::signed_width, direction_of::wall, false, false, true, false, false, false,
     sills_rule::below_header},
};

// The routine's view of one tool.
struct kind {
    // Both members are references, so a kind must not outlive the ops table it was made from; the
    // routines here use it within one call.
    const opening_kind_ops& ops;
    const tool_rules& rule;
    int column;
};

void add_to(const kind& k, const ads_name e, const ads_name set) {
    // A set that was never made has a name of two zeros.
    if (k.rule.skips_nil_sets && !set[0] && !set[1]) return;
    // The entity is added to the set in place: the same name is given as source and result, and
    // the cast is needed because the result parameter is not const.
    ads_ssadd(e, set, const_cast<int64_t*>(set));
}

// Moves the point along the direction, or against it.
void shift(const kind& k, ads_point p, double direction, bool against, double distance) {
    // Going against the direction adds a half turn, so the distance keeps its sign: a negative
    // distance against the direction moves along it.
    opening_move_along(p, against ? direction + pi : direction, distance, k.rule.move == mover::snapped);
}

kind kind_of(const opening_kind_ops& ops) {
    const int column = static_cast<int>(ops.tool);
    return {ops, rules[column], column};
}

// Each opening in a UCS whose Z axis is its wall's extrusion, or its own between lines.
void enter_ucs(const kind& k, opening_change& c) {
    // Tools that restore the UCS after each opening clear the saved mark before each one too; the
    // others restore once, after the loop.
    if (k.rule.ucs_each) work_ucs_saved = 0;
    // in_wall and baseline are settled here, so this has to run before modify_one, which takes its
    // direction, marker and wall steps from them.
    c.in_wall = xtag_entity(c.entity, WALL_TAG_BASELINE, c.baseline, app) != 0;
    ads_point normal;
    ent_get_extrusion(c.in_wall ? c.baseline : c.entity, normal);
    ucs_set_zaxis(normal, 1);
}

int read_insert(const kind& k, const ads_name e, const char* apps, ent_insert& r) {
    int found = 0;
    // found is passed when the tool insists on its data; for the other tools an insert without
    // data is accepted as it is.
    if (!ent_read_insert(e, r, COORD_UCS, apps, k.rule.needs_data ? &found : nullptr)) return 0;
    return !k.rule.needs_data || found;
}

// The style and the shape: with a style in force a different one is written, and the shape the
// tool gives every opening.
void apply_style(const kind& k, opening_record& rec, const opening_modify_run& run, opening_change& c) {
    resbuf** x = &c.insert.r.xdata;
    if (k.ops.own_style) {
        // With differing styles in the selection nothing is written: the tool's record is given
        // this opening's own style, so each keeps its style.
        if (run.style == "*VARIES*") {
            k.ops.own_style(rec, c.own.style);
        } else if (k.rule.styles_ignore_case ? name_icmp(run.style, c.own.style) != 0 : run.style != c.own.style) {
            xtag_set_string(x, WALL_TAG_STYLE, run.style.c_str(), app);
        }
    }
    // A negative shape means that the opening keeps the one it has.
    const int shape = k.ops.shape_to(rec, run);
    if (shape >= 0 && shape != c.own.shape) {
        xtag_set_int(x, OPEN_TAG_SHAPE, shape, app);
        c.now.shape = shape;
        c.stale |= OPENING_STALE_WALLS;
    }
    if (!run.block.empty()) {
        c.block = run.block;
        c.stale |= OPENING_STALE_GEOMETRY;
    }
}

// Turns a width change into the move of the insert that keeps its justified end in place.
void move_for_width(const kind& k, opening_change& c) {
    ent_insert& r = c.insert.r;
    // d is positive when the opening gets narrower. Take an unflipped one from 0 to 36 cut to 30,
    // so d is 6: centred, the insert moves to 3 and the opening ends at 33; with OPEN_JUST_END it
    // stays at 0; otherwise it moves to 6 and the far end stays at 36. A flipped insert stands at
    // the far end, so centred it moves back by 3, with OPEN_JUST_END by 6, and otherwise not at
    // all.
    const double d = c.own.width - c.now.width;
    const bool flipped = r.xscale < 0;
    const int j = c.now.justification;
    if (k.rule.move == mover::signed_width) {
        // The same moves as in the branches below, written as one signed distance and without
        // snapping to the axes.
        const double by = j == OPEN_JUST_CENTER ? (flipped ? -d / 2 : d / 2)
                          : j == OPEN_JUST_END  ? (flipped ? -d : 0.0)
                                                : (flipped ? 0.0 : d);
        opening_move_along(r.point, c.direction, by, false);
    } else if (j == OPEN_JUST_CENTER) {
        shift(k, r.point, c.direction, flipped, d / 2);
    } else if (j == OPEN_JUST_END) {
        if (flipped) shift(k, r.point, c.direction, true, d);
    } else if (!flipped) {
        shift(k, r.point, c.direction, false, d);
    }
}

// The header: in 3D the insert stands at the header, in 2D at the base.
void apply_header(const kind& k, const opening_record& rec, const opening_modify_run& run, unsigned stale,
                  opening_change& c) {
    const double z = c.old.r.point[Z];
    const double own = c.own.header_height;
    const bool in_3d = c.own.display_mode & 1;
    // level is the header's old elevation and base the level its height is counted from. In 3D an
    // insert at 80 with a header height of 80 gives level 80 and base 0.
    const double level = in_3d ? z : z + own;
    const double base = k.rule.header_at_insert || in_3d ? z - own : z;
    c.header_elevation = level;
    if (rec.hdr_tog == 1) {
        // When the values vary, the opening keeps its own header height, which now already holds
        // from the copy of own.
        if (rec.header_height_varies) return;
        c.now.header_height = run.header_height;
        if (!opening_differs(run.header_height, own)) return;
    } else {
        if (rec.header_elevation_varies) return;
        c.header_elevation = run.header_elevation;
        // An elevation is stored as a height over this opening's own base: elevation 84 over base
        // 4 writes a height of 80. header_elevation is set even when nothing needs writing,
        // because level_over may use it.
        c.now.header_height = run.header_elevation - base;
        if (!opening_differs(run.header_elevation, k.rule.header_at_insert ? z : level)) return;
    }
    xtag_set_real(&c.insert.r.xdata, OPEN_TAG_HEADER, c.now.header_height, app);
    c.stale |= stale;
}

// A size in its edit box: the record's value unless it varies, written when it changed.
bool apply_size(const opening_field& f, const eb_dist& b, opening_change& c) {
    // A value that varies and was not replaced leaves each opening with its own; now still holds
    // that value.
    if (b.varies) return false;
    double& now = c.now.*f.member;
    const double own = c.own.*f.member;
    if (f.check == opening_check::whole) {
        // Whole values are cut, not rounded, on both sides: 50.7 is compared and written as 50.
        const int want = static_cast<int>(b.value);
        now = want;
        if (want == static_cast<int>(own)) return false;
        xtag_set_int(&c.insert.r.xdata, f.tag, want, app);
    } else {
        now = b.value;
        if (!opening_differs(b.value, own)) return false;
        xtag_set_real(&c.insert.r.xdata, f.tag, b.value, app);
    }
    return true;
}

void apply_field(const kind& k, const opening_record& rec, const opening_modify_run& run, opening_field_id id,
                 opening_change& c) {
    const opening_field& f = opening_fields[id];
    const unsigned stale = f.stale[k.column];
    // The slot is the index of the field's edit box. The size, width and offset steps use it
    // without a test, so a tool whose order lists them must give them a slot of 0 or more.
    const int slot = (*k.ops.slots)[id];
    ent_insert& r = c.insert.r;
    switch (f.step) {
    case opening_step::size:
        if (apply_size(f, rec.size_eb[slot], c)) c.stale |= stale;
        return;
    case opening_step::width:
        if (!apply_size(f, rec.size_eb[slot], c)) return;
        c.stale |= stale;
        c.width_changed = true;
        // The move reads now.width and now.justification. Width is already the new one; whether
        // the justification is depends on its place before or after this step in the tool's order.
        move_for_width(k, c);
        return;
    case opening_step::offset_in_wall: {
        const eb_dist& b = rec.size_eb[slot];
        if (b.varies) return;
        // To the left of the wall's direction.
        const double along = c.in_wall ? opening_baseline_angle(c.entity) : c.direction;
        // From 2 to 3 the distance is -1 along the direction turned right by 90 degrees, which is
        // 1 to the left. The move and the tag follow the box even for a tiny difference, but the
        // stale bits need a real one.
        opening_move_along(r.point, along - pi / 2, c.own.offset_in_wall - b.value, k.rule.move == mover::snapped);
        xtag_set_real(&r.xdata, f.tag, b.value, app);
        c.now.offset_in_wall = b.value;
        if (opening_differs(b.value, c.own.offset_in_wall)) c.stale |= stale;
        return;
    }
    case opening_step::header:
        apply_header(k, rec, run, stale, c);
        return;
    case opening_step::justification:
        // A varying justification leaves each opening its own. The insert is not moved here: the
        // value takes effect in later width moves.
        c.now.justification = rec.justification_varies ? c.own.justification : run.justification;
        if (c.now.justification == c.own.justification) return;
        xtag_set_int(&r.xdata, f.tag, c.now.justification, app);
        c.stale |= stale;
        return;
    case opening_step::display:
        // The mode comes from opening_display_mode and not from the record, so openings made in
        // another mode are brought to the current one.
        c.now.display_mode = opening_display_mode();
        if (c.now.display_mode == c.own.display_mode) return;
        xtag_set_int(&r.xdata, f.tag, c.now.display_mode, app);
        c.stale |= stale;
        return;
    case opening_step::mirror:
        if (rec.mirror_hinge) {
            // The insert goes to the opening's other end before its x scale is turned, so the
            // opening still covers the same stretch: an unflipped one from 0 to 36 gets its insert
            // at 36 and runs back. The old sign gives the way to go, and now.width must be final,
            // so the width step belongs before this one.
            shift(k, r.point, c.direction, r.xscale < 0, c.now.width);
            r.xscale = -r.xscale;
            c.stale |= stale;
            const int shape = k.ops.mirror_shape ? k.ops.mirror_shape(rec) : c.own.shape;
            if (shape == 4 || shape == 8) c.stale |= OPENING_STALE_WALLS;
        }
        if (rec.mirror_swing) {
            // Turning the swing mirrors across the wall line, so the insert point stays where it
            // is.
            r.yscale = -r.yscale;
            c.stale |= OPENING_STALE_GEOMETRY;
        }
        return;
    }
}

// The marker follows the opening: its rotation, its justified point and its scales.
int rewrite_marker(const kind& k, opening_change& c, double& marker_z) {
    ads_name m;
    insert_rec marker;
    // An opening in a wall without a readable marker fails here, and the caller then writes
    // nothing for that insert.
    if (!xtag_entity(c.entity, OPEN_TAG_MARKER, m, app) || !read_insert(k, m, k.rule.marker_app, marker.r)) return 0;
    marker.r.rotation = c.insert.r.rotation;
    if (c.width_changed) {
        // The marker stands at the middle of the opening, so it moves by half the change. From 0
        // to 36 cut to 30 it goes from 18 to 15 with OPEN_JUST_END and to 21 with
        // OPEN_JUST_END_AGAINST; centred it stays.
        const double d = (c.own.width - c.now.width) / 2;
        if (c.now.justification == OPEN_JUST_END) shift(k, marker.r.point, c.direction, true, d);
        if (c.now.justification == OPEN_JUST_END_AGAINST) shift(k, marker.r.point, c.direction, false, d);
    }
    k.ops.marker_scales(c, marker.r);
    if (!entmake_insert(marker.r, ENT_MODIFY, COORD_UCS)) return 0;
    // The marker's level is the base over which level_over then places the insert.
    marker_z = marker.r.point[Z];
    return 1;
}

// The insert's level over a base (its marker's, or the lines' base elevation).
double level_over(const kind& k, const opening_record& rec, const opening_change& c, double base) {
    // In 2D the insert lies on the base itself. In 3D it stands at the header, reached by the
    // header height or, when an elevation was entered, by that elevation without regard to the
    // base.
    if (!(c.now.display_mode & 1)) return base;
    if (k.rule.level_by_header || rec.hdr_tog == 1) return base + c.now.header_height;
    return c.header_elevation;
}

bool in_parallel_lines(const kind& k, resbuf* xdata) {
    return !k.rule.lines_need_tags || xtag_find(xdata, OPEN_TAG_PARL_DIST, nullptr) ||
           xtag_find(xdata, OPEN_TAG_PARL_BASE, nullptr);
}

int modify_one(const kind& k, opening_record& rec, const opening_modify_run& run, opening_change& c,
               const ads_name walls) {
    ent_insert& r = c.insert.r;
    // The insert is read twice: one copy is changed, and the other keeps the old state for the
    // header level and for cutting the lines again.
    if (!read_insert(k, c.entity, k.rule.app, r) || !read_insert(k, c.entity, k.rule.app, c.old.r)) return 0;
    k.ops.read(r.xdata, c.own);
    // now starts as a copy of own, so a step that skips its field leaves the right value for the
    // steps after it.
    c.now = c.own;
    const direction_of d = k.rule.direction;
    // A tool that goes by the wall uses the UCS rotation for an opening that is not in one.
    c.direction = d == direction_of::rotation                ? r.rotation
                  : d == direction_of::wall && c.in_wall ? opening_baseline_angle(c.entity)
                                                         : wcs_angle_to_ucs(r.rotation);
    apply_style(k, rec, run, c);
    if (k.ops.before && !k.ops.before(rec, c)) return 0;
    // The order is the tool's own and it matters, since the width and mirror steps read values
    // that other steps set.
    for (std::size_t i = 0; i < k.ops.order_count; ++i) apply_field(k, rec, run, k.ops.order[i], c);

    // Taken after the fields, when their stale bits are complete. The marker goes first because
    // its level is needed for the insert's Z.
    const bool marker_moves = c.in_wall && (c.stale & OPENING_STALE_GEOMETRY);
    double marker_z = r.point[Z];
    if (marker_moves && !rewrite_marker(k, c, marker_z)) return 0;
    if (k.ops.block) {
        if (!k.ops.block(rec, run, c)) return 0;
        // Another frame width changes the cut in the wall or the lines. These bits must be set
        // before the lines are updated and the wall is collected below.
        if (opening_differs(c.frame, c.own.frame_width)) c.stale |= OPENING_STALE_WALLS | OPENING_STALE_LINES;
        xtag_set_real(&r.xdata, OPEN_TAG_FRAME, c.frame, app);
    }
    if (c.in_wall) {
        // Without a rewritten marker the insert keeps the level it was read with.
        if (marker_moves) r.point[Z] = level_over(k, rec, c, marker_z);
    } else if (in_parallel_lines(k, r.xdata)) {
        double base = 0.0;
        xtag_get_real(c.old.r.xdata, OPEN_TAG_PARL_BASE, &base, 0);
        r.point[Z] = level_over(k, rec, c, base);
        if (c.stale & OPENING_STALE_LINES) {
            const sills_rule s = k.rule.sills;
            const int sills = s == sills_rule::always ? 1
                              : s == sills_rule::never
                                  ? 0
                                  : opening_differs(c.now.header_height, c.now.height);
            // This needs both the old and the changed insert, and it runs before the insert is
            // written, so a failure leaves the insert in the drawing as it was.
            if (!parl_opening_update(c.old.r, &r, sills)) return 0;
        }
    }
    if (!c.block.empty()) ent_set_text(r.block, c.block.c_str());
    if (!entmake_insert(r, ENT_MODIFY, COORD_UCS)) return 0;
    ads_name casing;
    // A casing is collected whatever has changed, a wall only when its bit is set.
    if (xtag_entity(c.entity, OPEN_TAG_CASING, casing, app)) add_to(k, casing, rec.recase_set);
    if (c.in_wall && (c.stale & OPENING_STALE_WALLS)) add_to(k, c.baseline, walls);
    return 1;
}

// One opening's values into the record: the first one's as they are, a later one's as marks.
void collect_one(const kind& k, opening_record& rec, opening_modify_run& run, bool first, const ent_insert& r) {
    opening_values v;
    k.ops.read(r.xdata, v);
    // In 2D the insert lies at the base, so the header is found above it: base 10 and header
    // height 80 give 90.
    const double elevation = v.display_mode & 1 ? r.point[Z] : r.point[Z] + v.header_height;
    for (std::size_t i = 0; i < k.ops.order_count; ++i) {
        const opening_field& f = opening_fields[k.ops.order[i]];
        const int slot = (*k.ops.slots)[k.ops.order[i]];
        // Fields without a box have a negative slot and are passed over. Those with a null member
        // in opening_fields rely on that, since the value is read through the member next.
        if (slot < 0 || f.step == opening_step::header) continue;
        eb_dist& b = rec.size_eb[slot];
        const bool whole = f.check == opening_check::whole;
        const double own = whole ? static_cast<int>(v.*f.member) : v.*f.member;
        if (first) {
            // Each later opening is compared with the first one's value, not with its neighbour's.
            // A mark once set is not cleared by later openings, so one difference anywhere is
            // enough.
            b.value = own;
            b.varies = 0;
        } else if (whole ? static_cast<int>(b.value) != own : opening_differs(b.value, own)) {
            b.varies = 1;
        }
    }
    if (first) {
        rec.header_height = v.header_height;
        rec.header_elevation = elevation;
        rec.justification = v.justification;
        rec.header_height_varies = rec.header_elevation_varies = rec.justification_varies = 0;
        if (k.ops.collect_first) k.ops.collect_first(rec, run, v, r);
        return;
    }
    if (opening_differs(rec.header_height, v.header_height)) rec.header_height_varies = 1;
    if (opening_differs(rec.header_elevation, elevation)) rec.header_elevation_varies = 1;
    if (rec.justification != v.justification) rec.justification_varies = 1;
    if (k.ops.collect_later) k.ops.collect_later(rec, run, v, r);
}

}  // namespace

void opening_collect(opening_record& rec, const opening_kind_ops& ops, const ads_name set) {
    const kind k = kind_of(ops);
    opening_modify_run run;
    bool first = true;
    int32_t n = 0;
    ads_sslength(set, &n);
    for (int32_t i = 0; i < n; ++i) {
        opening_change c;
        if (ads_ssname(set, i, c.entity) != RTNORM) continue;
        enter_ucs(k, c);
        // An insert that cannot be read is passed over and does not count as the first, so the
        // next readable one sets the values. With none readable the record keeps what it had.
        if (read_insert(k, c.entity, k.rule.collect_app, c.insert.r)) {
            collect_one(k, rec, run, first, c.insert.r);
            first = false;
        }
        if (k.rule.ucs_each) work_ucs_restore();
    }
    // The header shares one edit box between height and elevation. It is filled after the loop,
    // when both varies marks are final.
    const int header = (*ops.slots)[OPENING_FIELD_HEADER];
    eb_dist& box = rec.size_eb[header];
    box.value = rec.hdr_tog == 1 ? rec.header_height : rec.header_elevation;
    box.varies = rec.hdr_tog == 1 ? rec.header_height_varies : rec.header_elevation_varies;
    if (!k.rule.ucs_each) work_ucs_restore();
    if (ops.collect_done) ops.collect_done(rec, run);
}

void opening_move_along(ads_point p, double angle, double distance, bool snapped) {
    double c = std::cos(angle), s = std::sin(angle);
    if (snapped) {
        // The cosine of a right angle comes out as about 6e-17, not 0. Cleared, it leaves X
        // exactly as it was when a point moves straight up, and a wall along an axis stays true.
        if (std::fabs(c) < 1e-14) c = 0;
        if (std::fabs(s) < 1e-14) s = 0;
    }
    p[X] += distance * c;
    p[Y] += distance * s;
}

int opening_modify_set(opening_record& rec, const opening_kind_ops& ops, const ads_name set, long* count,
                       const ads_name walls, int keep_shape) {
    const kind k = kind_of(ops);
    *count = 0;
    opening_modify_run run;
    run.keep_shape = keep_shape;
    // run starts with the record's values; begin may prepare it further before the openings see
    // it.
    run.header_height = rec.header_height;
    run.header_elevation = rec.header_elevation;
    run.justification = rec.justification;
    // A refusal ends the work with count at 0, before any UCS is changed and without a call of
    // end.
    if (ops.begin && !ops.begin(rec, run)) return 0;
    int32_t n = 0;
    ads_sslength(set, &n);
    int ok = 1;
    // The first failure stops the loop. Openings already changed stay changed, and count tells how
    // many; an empty set succeeds with 0.
    for (int32_t i = 0; i < n && ok; ++i) {
        opening_change c;
        // A name that cannot be fetched is skipped without counting as a failure.
        if (ads_ssname(set, i, c.entity) != RTNORM) continue;
        enter_ucs(k, c);
        ok = modify_one(k, rec, run, c, walls);
        if (ok) ++*count;
        if (k.rule.ucs_each) work_ucs_restore();
    }
    // end is called after a failed opening too, so it can finish what begin started.
    if (ops.end) ops.end(rec, run);
    if (!k.rule.ucs_each) work_ucs_restore();
    return ok;
}
