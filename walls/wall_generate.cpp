/*
 * Turns LINEs, ARCs and CIRCLEs into wall baselines and draws walls on them. A LINE gives one
 * baseline; an arc or circle is cut into equal chords whose heights run evenly from the start
 * height to the end height. Generation has two stages: the new baselines are first gathered in a
 * set, then they are taken in turn, joined to the walls they meet and drawn. Older walls that were
 * met are updated last. Heights, styles and default records come from the shared tool record,
 * which must be filled beforehand.
 */
#include "walls/wall_add.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/names.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/ade.h"
#include "drawing/al_props.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/style_ops.h"
#include "drawing/tbl.h"
#include "drawing/ucs.h"
#include "drawing/vec.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_draw.h"
#include "wall_engine/wall_ends.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_state.h"
#include "wall_engine/wall_style.h"
#include "wall_engine/wall_tool.h"
#include "wall_engine/wall_update_ask.h"
#include "walls/wall_new_baseline.h"

#include <cmath>
#include <cstring>

using planx::settings;

namespace {

constexpr double two_pi = 6.28318530717958647692;

// Pieces of an arc or circle: sweep from the start angle in n chords, heights shared out evenly.
struct arc_cut {
    ads_point centre = {0, 0, 0};
    ads_point normal = {0, 0, 1};
    // The defaults for start and sweep describe a full turn, so the CIRCLE case leaves them alone
    // and only the ARC case sets them.
    double radius = 0.0, start = 0.0, sweep = two_pi;
    long pieces = 0;
};

// One chord of the cut, in the UCS, with its share of the heights.
void chord(const arc_cut& a, long i, ads_point from, ads_point to) {
    // Divides by pieces, so the caller must have set it to at least 1. A full turn in 16 pieces
    // steps by 22.5 degrees, and piece 3 runs from 67.5 to 90 degrees past the start.
    const double step = a.sweep / static_cast<double>(a.pieces);
    ads_point p, q;
    ads_polar(a.centre, a.start + static_cast<double>(i) * step, a.radius, p);
    ads_polar(a.centre, a.start + static_cast<double>(i + 1) * step, a.radius, q);
    // Both ends take the centre's elevation, which keeps the chord in the plane of the arc before
    // the points are converted to the UCS.
    p[2] = q[2] = a.centre[2];
    pt_ecs_to_ucs(p, from, a.normal);
    pt_ecs_to_ucs(q, to, a.normal);
}

// Whether a chord is long enough to be a baseline (all chords of a cut are equally long).
bool chord_long_enough(const ads_point from, const ads_point to) {
    ent_line l;
    ent_init_line(l);
    l.h.coord_mode = COORD_UCS;
    ads_point_set(from, l.start);
    ads_point_set(to, l.end);
    // The length is measured in plan by the same routine the baselines use, so the test needs a
    // LINE record and not just the two points.
    return wall_baseline_plan_length(l) >= settings().fuzzpt_tol;
}

// Makes the pieces of an arc or circle, the failure reported once: an arc too small for baselines
// is not tried. The number of pieces made.
long cut_into_baselines(new_baseline_maker& make, const arc_cut& a, const char* failure) {
    wall_tool_rec& rec = wall_tool_current();
    const double h0 = rec.add_eb[WALL_EB_START_HT].value, h1 = rec.add_eb[WALL_EB_END_HT].value;
    // Each piece starts at the height where the one before it ended. With heights 0 and 96 and 4
    // pieces the rise is 24, so piece 1 runs from 24 to 48 and the last one ends at 96.
    const double rise = (h1 - h0) / static_cast<double>(a.pieces);
    ads_point from, to;
    chord(a, 0, from, to);
    if (!chord_long_enough(from, to)) {
        ads_printf("%s", failure);
        return 0;
    }
    long made = 0;
    for (long i = 0; i < a.pieces; ++i) {
        chord(a, i, from, to);
        if (make.make(from, to, h0 + static_cast<double>(i) * rise, h0 + static_cast<double>(i + 1) * rise)) ++made;
    }
    // One message covers the whole cut however many pieces failed. The count still goes back, and
    // the caller treats only zero as nothing made.
    if (made < a.pieces) ads_printf("%s", failure);
    return made;
}

// NOT_MADE: no baseline could be made of it; the entity stays.
enum convert_result { CONVERTED, ALREADY_WALL, NOT_CONVERTIBLE, NOT_MADE };

convert_result convert_one(new_baseline_maker& make, const ads_name e) {
    ads_name owner;
    // Tested before the type, because a part of an existing wall may itself be a LINE and must not
    // be turned into a second baseline.
    if (wall_get_baseline(e, owner)) return ALREADY_WALL;
    char type[ent_name_max + 1] = "";
    if (!ent_get_type(e, type)) return NOT_CONVERTIBLE;
    wall_tool_rec& rec = wall_tool_current();
    if (std::strcmp(type, "LINE") == 0) {
        ent_line l;
        ent_init_line(l);
        if (!ent_read_line(e, l, COORD_UCS, nullptr, nullptr)) return NOT_CONVERTIBLE;
        // A LINE whose ends coincide has no direction for a wall, so it is counted with the
        // entities that cannot be converted.
        if (points_coincide(l.start, l.end)) return NOT_CONVERTIBLE;
        if (!make.make(l.start, l.end, rec.add_eb[WALL_EB_START_HT].value, rec.add_eb[WALL_EB_END_HT].value)) {
            ads_printf("%s", "\nERROR: Could not convert a LINE into a baseline.");
            return CONVERTED;
        }
        ads_entdel(e);
        return CONVERTED;
    }
    const long per_turn = settings().wallres;
    arc_cut a;
    if (std::strcmp(type, "ARC") == 0) {
        ent_arc r;
        ent_init_arc(r);
        // Arcs and circles are read in their stored coordinates, since centre and angles belong to
        // the entity's own plane; chord() takes the finished points to the UCS. A LINE has no such
        // plane angles and is read in the UCS directly.
        if (!ent_read_arc(e, r, COORD_STORED, nullptr, nullptr)) return NOT_CONVERTIBLE;
        ads_point_set(r.center, a.centre);
        ads_point_set(r.extrusion, a.normal);
        a.radius = r.radius;
        a.start = r.start_angle;
        // An arc that passes angle zero has an end angle below its start angle: 350 to 10 degrees
        // gives -340. The difference is therefore normalised before its share of a turn is taken.
        a.sweep = angle_normalize(r.end_angle - r.start_angle);
        // The arc gets its share of the pieces of a full turn, rounded up and at least one. With
        // wallres 16, a quarter turn gives 4 and a 100 degree arc gives 4.44, so 5. The small
        // subtraction stops rounding noise, such as 4.0000000001, from adding a piece.
        a.pieces = std::max(1L, static_cast<long>(std::ceil(a.sweep / two_pi * static_cast<double>(per_turn) - 1e-9)));
        if (!cut_into_baselines(make, a, "\nERROR: Could not convert an ARC to baselines.")) return NOT_MADE;
    } else if (std::strcmp(type, "CIRCLE") == 0) {
        ent_circle r;
        ent_init_circle(r);
        if (!ent_read_circle(e, r, COORD_STORED, nullptr, nullptr)) return NOT_CONVERTIBLE;
        ads_point_set(r.center, a.centre);
        ads_point_set(r.extrusion, a.normal);
        a.radius = r.radius;
        a.pieces = per_turn;
        if (!cut_into_baselines(make, a, "\nERROR: Could not convert a CIRCLE to baselines.")) return NOT_MADE;
    } else {
        return NOT_CONVERTIBLE;
    }
    // Reached only by an arc or circle that gave at least one baseline; the source goes because
    // the baselines now stand in its place.
    ads_entdel(e);
    return CONVERTED;
}

// Prints nothing for zero. The plural text is used as a format and must hold exactly one %ld,
// while the singular is printed as it is.
void count_notice(long n, const char* one, const char* many) {
    if (n == 1) ads_printf("%s", one);
    if (n > 1) ads_printf(many, n);
}

// The default records of the tool as one chain of ADE data, built once.
resbuf* records_chain() {
    // Returns null when the tool has no default records. Otherwise the caller owns the chain and
    // must release it.
    wall_tool_rec& rec = wall_tool_current();
    if (!rec.default_records.get()) return nullptr;
    resbuf* chain = nullptr;
    ade_write_groups(rec.default_records.get(), &chain);
    return chain;
}

}  // namespace

// Decodes the current style, or "standard" if that is not found, into the tool record and takes
// the wall layer from its assembly. With neither style present, the properties already in the
// record are used. Returns 0 when no baseline layer name can be formed or that layer is locked.
int wall_layers_resolve(std::string& wall_layer, std::string& baseline_layer) {
    wall_tool_rec& rec = wall_tool_current();
    style_entry* style = rec.styles.find(wall_current_style.c_str());
    if (!style) style = rec.styles.find("standard");
    if (style) style_op_decode(rec, style->xdata.get());
    // Resolving works on a copy, so the properties decoded from the style stay as they were.
    rec.props_resolved.reset(nlist_copy(rec.props.get()));
    rec.assembly = props_resolve_id_for(rec.props_resolved.get(), wall_assembly_id, rec.lisp);
    // An assembly that is missing or has no layer text falls back to the application name as the
    // wall layer.
    wall_layer = rec.assembly && rec.assembly->STR3 && *rec.assembly->STR3 ? rec.assembly->STR3 : wall_baseline_app;
    if (!wall_layer_name(wall_current_session->formats, wall_layer, baseline_layer, WALL_LAYER_BASELINE)) return 0;
    if (layer_is_locked(baseline_layer.c_str())) {
        show_alert(("Layer \"" + baseline_layer + "\" is locked.\nNo walls can be added to this layer.").c_str());
        return 0;
    }
    return 1;
}

int baselines_from_entities(const ads_name set, ads_name new_set) {
    wall_tool_rec& rec = wall_tool_current();
    // A height of exactly zero is raised to the minimum in the shared record itself, so later
    // users of these boxes see the raised value too.
    for (int i : {WALL_EB_START_HT, WALL_EB_END_HT})
        if (rec.add_eb[i].value == 0.0) rec.add_eb[i].value = wall_min_height;
    new_baseline_maker make;
    if (!make.begin() || ss_new(new_set) != 1) return 0;
    // The maker is given the name of the caller's set, so the baselines it makes are gathered
    // there; the caller owns and frees that set.
    ads_name_set(new_set, make.collect);
    long walls = 0, others = 0;
    int32_t n = 0;
    ss_length(set, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(set, i, e) != RTNORM) continue;
        const convert_result r = convert_one(make, e);
        if (r == ALREADY_WALL) ++walls;
        if (r == NOT_CONVERTIBLE) ++others;
    }
    baselines_attach_records(make.handles);
    count_notice(walls, "\n1 entity selected is already a wall.", "\n%ld entities selected are already walls.");
    count_notice(others, "\n1 entity selected is not of type LINE, CIRCLE, or ARC.",
                 "\n%ld entities selected are not of type LINE, CIRCLE, or ARC.");
    // Returns 1 even when nothing was converted; new_set is then empty and no walls get drawn.
    return 1;
}

void baselines_attach_records(const std::vector<std::string>& handles) {
    if (handles.empty()) return;
    rb_owner chain(records_chain());
    if (!chain) return;
    for (const std::string& h : handles) {
        ads_name e;
        if (ads_handent(h.c_str(), e) != RTNORM) continue;
        const rb_ptr list{ads_entget(e)};
        if (!list) continue;
        resbuf* tail = list.get();
        while (tail->rbnext) tail = tail->rbnext;
        // A fresh copy is appended for each baseline because the entity list frees its whole chain
        // at the end of the round, while the original is needed for the next handle.
        tail->rbnext = rb_dup_chain(chain.get());
        if (ads_entmod(list.get()) != RTNORM) report_u_error(msg_code::entmod_failed, nullptr, 0);
    }
}

// Returns 0 on failures that stop the work at once. The paths that break out instead, including a
// cancel, still update the neighbours of the walls handled so far.
int walls_generate(const ads_name set) {
    ss_owner fresh, neighbours;
    if (!baselines_from_entities(set, fresh.ss)) return 0;
    if (ss_new(neighbours.ss) != 1) return 0;
    baseline_group* group = wall_current_session->current;
    int32_t n = 0;
    ss_length(fresh.ss, &n);
    long counted = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (ads_usrbrk()) {
            // The baselines made stay, complete: an update draws the walls not drawn yet.
            ads_printf("%s", "\nWall generation canceled.");
            // The break is tested before baseline i is drawn, so i walls are done: a cancel at i =
            // 3 of 10 reports 7 baselines without a wall.
            count_notice(static_cast<long>(n - i), "\n1 new baseline has no wall yet: Update draws it.",
                         "\n%ld new baselines have no walls yet: Update draws them.");
            break;
        }
        progress_count("Drawing walls:", &counted);
        ads_name b;
        if (ads_ssname(fresh.ss, i, b) != RTNORM) break;
        wall_line* w = wall_line_get(b, group->set);
        if (!w) break;
        for (wall_intersection& x : w->intersections) {
            if (x.kind != WALL_MEETS_WALL) continue;
            if (!x.line && !(x.line = wall_line_get(x.entity, group->set))) return 0;
            // Only walls outside the new set count as neighbours; the new ones get their own turn
            // in this loop. Meetings of another kind were skipped above.
            if (ads_ssmemb(x.entity, fresh.ss) != RTNORM) ads_ssadd(x.entity, neighbours.ss, neighbours.ss);
        }
        if (!wall_ends_resolve_abutting(*w, group->set)) return 0;
        // Its joints as an update of all the walls matches them, the oldest wall's end first.
        wall_ends_resolve_oldest_first(*w);
        // Ends are resolved after the abutting walls and the joint order are settled, and before
        // drawing, which uses the result.
        if (!wall_ends_resolve(w)) return 0;
        if (!wall_draw(*w, group->set)) {
            if (settings().spy) show_alert("ERROR: Could not draw a wall.");
            break;
        }
    }
    new_walls_neighbours_update(neighbours.ss, group->set);
    return 1;
}

// Returns 1 whether or not generation worked; a failure is told to the user here and not passed
// on.
int walls_add_from_set(const ads_name set) {
    timer_report(1);
    if (!walls_generate(set)) show_alert("ERROR: Could not generate walls.");
    timer_report(0);
    wall_lines_clear();
    return 1;
}

int walls_add_select() {
    ads_printf("%s", "\nSelect baselines to generate walls or RETURN to draw walls. ");
    ss_owner chosen;
    int none = 0;
    // A selection goes to generation and a plain RETURN starts interactive drawing. If neither
    // happened, as on a cancel, nothing is added.
    if (ss_get(nullptr, nullptr, nullptr, nullptr, chosen.ss, 1, &none) && !none) walls_add_from_set(chosen.ss);
    else if (none) walls_draw_interactive();
    wall_lines_clear();
    return -2;
}
