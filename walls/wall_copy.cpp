/*
 * Copies or moves walls by making new baselines at the displaced place; a move is a copy whose
 * source is then erased. walls_copy and walls_move ask for the points, and displace_groups takes
 * the groups in turn. displace_group works in two passes: it makes the new baselines, with their
 * openings when asked, and then joins them to the walls around them. Baselines to be redrawn
 * gather in one set, which is run at the end of the group. The UCS and the wall_lines are shared
 * state, set and cleared around this work.
 */
#include "walls/wall_copy.h"

#include "app/pick.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/settings.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/geom2d.h"
#include "drawing/owned_rec.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_ops.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/baseline_local.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_generated.h"
#include "wall_engine/wall_session.h"
#include "walls/wall_group_baselines.h"
#include "walls/wall_new_baseline.h"
#include "walls/wall_update_step.h"

#include <vector>

namespace {

// A displacement picked in the UCS, kept in the WCS so that each group takes it into its own.
struct displacement {
    ads_point from = {0, 0, 0}, to = {0, 0, 0};
    void set(const ads_point f, const ads_point t) {
        pt_ucs_to_wcs(f, from);
        pt_ucs_to_wcs(t, to);
    }
    // Converts into the UCS current at the call, so displace_group sets the group's axis first.
    void in_ucs(ads_point f, ads_point t) const {
        pt_wcs_to_ucs(from, f);
        pt_wcs_to_ucs(to, t);
    }
};

// The second point; RETURN without Multiple takes the first point as the displacement. 0 when the
// operation ends.
int second_point(const ads_point base, int multiple, displacement& d) {
    ads_point second;
    ads_point_set(base, second);
    int none = 0;
    if (!prompt_point(0, nullptr, base, "\nSecond point of displacement: ", second, nullptr, &none, nullptr)) return 0;
    // RETURN ends a Multiple run. Otherwise the first point is itself the displacement: (5,3,0)
    // shifts by 5 and 3. Both ends are converted to the WCS, so a UCS origin lying elsewhere does
    // not alter the shift.
    if (none) {
        if (multiple) return 0;
        const ads_point origin = {0, 0, 0};
        d.set(origin, base);
        return 1;
    }
    d.set(base, second);
    return 1;
}

// The openings of the source wall copied onto its copy; with move the sources are erased.
void copy_openings(const wall_line& source, const std::string& handle, baseline_group& whole,
                   const ads_point from, const ads_point to, double distance, int move) {
    for (const wall_intersection& x : source.intersections) {
        if (x.kind != WALL_MEETS_OPENING) continue;
        if (!opening_copy_displaced(x.entity, whole.set, handle.c_str(), from, to, distance)) {
            ads_printf("%s", move ? "\nERROR: Could not move an opening." : "\nERROR: Could not copy an opening.");
            continue;
        }
        // The marker is the source of the copy, so it is erased after the copy has been made.
        if (move) marker_erase(x.entity, whole.set);
    }
}

// The ends (UCS) of the baselines a displaced wall must not lie along: every baseline of the
// group as it stands, apart from the ones a move takes away.
struct standing_baseline {
    ads_point from, to;
};

std::vector<standing_baseline> standing_baselines(const baseline_group& whole, const baseline_group& moving, int move) {
    std::vector<standing_baseline> out;
    for (const ename_id& id : group_baselines(whole.set)) {
        const ads_name b = {id[0], id[1]};
        // Baselines that move away do not block the move: a wall from 0 to 10 moved by 4 along
        // itself lands on 4 to 14, over its own old place, and would otherwise be refused. A copy
        // is refused there, since its source stays.
        if (move && ads_ssmemb(b, moving.set) == RTNORM) continue;
        wall_baseline w;
        if (!wall_baseline_read(b, w, COORD_UCS) || w.kind != wall_kind_baseline) continue;
        standing_baseline s;
        ads_point_set(w.line.r.start, s.from);
        ads_point_set(w.line.r.end, s.to);
        out.push_back(s);
    }
    return out;
}

// Whether the baseline, displaced, would lie along one that stands.
bool lands_along(const ads_name b, const std::vector<standing_baseline>& standing, const ads_point from,
                 const ads_point to, double distance) {
    line_rec rec;
    int found = 0;
    // An unreadable baseline gives false here; baseline_copy_displaced then reads it in the same
    // way and fails, and displace_group prints the error.
    if (!ent_read_line(b, rec.r, COORD_UCS, "*", &found) || !found) return false;
    ads_point p, q;
    polar_along_line(rec.r.start, from, to, distance, p);
    polar_along_line(rec.r.end, from, to, distance, q);
    const double tol = planx::settings().fuzzpt_tol;
    for (const standing_baseline& s : standing)
        if (baselines_overlap(p, q, s.from, s.to, tol)) return true;
    return false;
}

// Copies (or moves) one group's baselines. 0 when a wall_line cannot be built.
int displace_group(const baseline_group& g, const displacement& d, int openings, int move, wall_update_step& update) {
    const char* verb = move ? "Moving" : "Copying";
    const char* word = move ? "move" : "copy";
    // The group gathered around the walls displaced and where they go, when windows can see it:
    // the walls redrawn (the copies, and the walls meeting them or the sources) have their joints
    // resolved with two rings of walls beyond them.
    struct local_end {
        bool on = false;
        // As a destructor this also runs on the early returns below, so a local gathering that was
        // begun is ended on those paths too.
        ~local_end() {
            if (on) baseline_groups_local_end();
        }
    } local;
    const ads_point shift = {d.to[0] - d.from[0], d.to[1] - d.from[1], d.to[2] - d.from[2]};
    local.on = wall_current_session->scan_due && baselines_scan_local(g.set, 3, shift, 0);
    baseline_group* whole = baseline_group_get(g.layer, g.normal);
    // Returning 1 lets displace_groups go on with the remaining groups; 0 would stop it.
    if (!whole) {
        ads_printf("%s", ("\nERROR: Could not " + std::string(word) + " walls from baseline layer \"" + g.layer +
                          "\" ...").c_str());
        return 1;
    }
    ads_printf("%s", ("\n" + std::string(verb) + " walls from baseline layer \"" + g.layer + "\" ...").c_str());
    wall_lines_clear();
    wall_current_session->current = whole;
    // Has to come before in_ucs and standing_baselines, which give their points in the current
    // UCS. displace_groups restores the UCS after the last group or a failure.
    ucs_set_zaxis(g.normal, 1);
    ads_point from, to;
    d.in_ucs(from, to);
    const double distance = ads_distance(from, to);
    ss_owner update_set, copies;
    ss_new(update_set.ss);
    ss_new(copies.ss);
    long counted = 0;
    const std::vector<standing_baseline> standing = standing_baselines(*whole, g, move);
    for (const ename_id& id : group_baselines(g.set)) {
        const ads_name b = {id[0], id[1]};
        progress_count(move ? "Moving baselines:" : "Copying baselines:", &counted);
        // A wall landing along another would lose or cover both walls' faces: it stays where it is.
        if (lands_along(b, standing, from, to, distance)) {
            wall_overlap_refused();
            continue;
        }
        ads_name made;
        std::string handle;
        if (!baseline_copy_displaced(b, made, handle, from, to, distance)) {
            ads_printf("%s", move ? "\nERROR: Could not move a baseline." : "\nERROR: Could not copy a baseline.");
            continue;
        }
        // The new baseline goes into three sets: update_set to be redrawn, copies to be joined in
        // the second pass, and whole->set, which the opening copies and the joins are given.
        ads_ssadd(made, update_set.ss, update_set.ss);
        ads_ssadd(made, copies.ss, copies.ss);
        ads_ssadd(made, whole->set, whole->set);
        wall_line* source = wall_line_get(b, whole->set);
        if (!source) return 0;
        // A wall that met the source but stays behind loses that joint, so it is redrawn and b is
        // taken out of its wall_line. Walls of g.set are passed over, as this loop handles them in
        // their own turn.
        if (move) {
            for (const wall_intersection& x : source->intersections) {
                if (x.kind != WALL_MEETS_WALL || ads_ssmemb(x.entity, g.set) == RTNORM) continue;
                ads_ssadd(x.entity, update_set.ss, update_set.ss);
                if (wall_line* other = wall_line_find(x.entity)) wall_intersection_remove(*other, b);
            }
        }
        // Done before the source is erased, since the openings are found through its
        // intersections.
        if (openings) copy_openings(*source, handle, *whole, from, to, distance, move);
        if (move) {
            baseline_erase_wall(b);
            ads_ssdel(b, whole->set);
            ads_entdel(b);
            wall_current_session->index.clear();
        }
    }
    // The erased sources may still be named by wall_lines.
    if (move) wall_lines_clear();
    counted = 0;
    int32_t n = 0;
    ss_length(copies.ss, &n);
    // Joining waits for the first pass to finish, so that walls copied together can meet one
    // another as well as the walls already standing.
    for (int32_t i = 0; i < n; ++i) {
        ads_name c;
        if (ads_ssname(copies.ss, i, c) != RTNORM) continue;
        progress_count("Processing walls:", &counted);
        if (!new_wall_join(c, whole->set, update_set.ss, copies.ss)) {
            wall_lines_clear();
            return 0;
        }
    }
    update.run(update_set.ss, *whole);
    wall_lines_clear();
    return 1;
}

int displace_groups(baseline_groups& groups, const displacement& d, int openings, int move) {
    wall_update_step update;
    int ok = 1;
    for (const baseline_group& g : groups)
        if (!(ok = displace_group(g, d, openings, move, update))) break;
    work_ucs_restore();
    return ok;
}

}  // namespace

int baseline_copy_displaced(const ads_name baseline, ads_name made, std::string& handle, const ads_point from,
                            const ads_point to, double distance) {
    line_rec rec;
    int found = 0;
    if (!ent_read_line(baseline, rec.r, COORD_UCS, "*", &found) || !found) return 0;
    ads_point moved;
    // Shifts a point by distance in the direction of from to to: with (0,0), (3,4) and distance 5,
    // a start at (10,0) becomes (13,4). Going through moved keeps input and output apart.
    polar_along_line(rec.r.start, from, to, distance, moved);
    ads_point_set(moved, rec.r.start);
    polar_along_line(rec.r.end, from, to, distance, moved);
    ads_point_set(moved, rec.r.end);
    // ads_entlast gives the newest entity, so it has to follow the making of the line directly.
    if (!entmake_line(rec.r, ENT_MAKE, COORD_UCS) || ads_entlast(made) != RTNORM || !ent_handle(made, handle))
        return 0;
    wall_baseline_made(made);
    // The line was made from the source's record, so the handle tag is set to the copy's own
    // handle and the list of generated handles is emptied: those belong to the source wall.
    return baseline_xdata_update(made, [&](resbuf** x) {
        xtag_set_handle(x, WALL_TAG_BASELINE, handle.c_str(), wall_baseline_app);
        generated_handles_write(x, {});
    });
}

int walls_copy(baseline_groups& groups) {
    std::string copy_openings;
    if (!prompt_kword_default(0, "Yes No", "\nCopy openings? ", "Y", copy_openings, nullptr)) return 0;
    const int openings = copy_openings == "Yes";
    ads_point base = {0, 0, 0};
    std::string kw;
    if (!prompt_point(1, "Multiple", nullptr, "\n<Base point or displacement>/Multiple: ", base, &kw, nullptr,
                      nullptr))
        return 0;
    const int multiple = kw == "Multiple";
    // Answering Multiple gives a keyword and no point, so the base is asked for separately.
    if (multiple && !prompt_point(1, nullptr, nullptr, "\nBase point: ", base, nullptr, nullptr, nullptr)) return 0;
    // The rounds share one base point and the groups first selected, so a later round copies the
    // original walls again, not the copies made before it.
    do {
        displacement d;
        if (!second_point(base, multiple, d)) return 1;
        if (!displace_groups(groups, d, openings, 0)) return 0;
    } while (multiple);
    return 1;
}

int walls_move(baseline_groups& groups) {
    ads_point base = {0, 0, 0};
    if (!prompt_point(1, nullptr, nullptr, "\nBase point or displacement: ", base, nullptr, nullptr, nullptr))
        return 0;
    displacement d;
    if (!second_point(base, 0, d)) return 0;
    // Openings go along with a moved wall without a question, unlike in walls_copy.
    return displace_groups(groups, d, 1, 1);
}
