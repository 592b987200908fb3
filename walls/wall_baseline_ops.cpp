/*
 * Removes, re-binds or dimensions walls one baseline group at a time. For each group the cached
 * wall lines are cleared, the group becomes the session's current one and the UCS is turned to its
 * normal, because the wall data is read and written in that UCS. Afterwards the lines are cleared
 * again, and the working UCS is restored once the groups are done.
 */
#include "walls/wall_baseline_ops.h"

#include "app/pick.h"
#include "core/prompt.h"
#include "core/settings.h"
#include "drawing/dwgstate.h"
#include "drawing/entmake.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_ops.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_generated.h"
#include "wall_engine/wall_regen.h"
#include "wall_engine/wall_session.h"
#include "walls/wall_dim.h"
#include "walls/wall_group_baselines.h"
#include "walls/wall_update_step.h"

#include <string>
#include <vector>

using planx::settings;

namespace {

// A plain LINE on the current layer in place of a removed baseline.
void keep_as_line(const wall_line& w) {
    ent_line l;
    ent_init_line(l);
    ads_point_set(w.start, l.start);
    ads_point_set(w.end, l.end);
    ent_use_current_props(l.h, 1, 1, 1);
    if (!entmake_line(l, ENT_MAKE, COORD_UCS)) ads_printf("%s", "\nERROR: Could not convert a baseline to a line.");
}

}  // namespace

// Works in two passes for each group: first the wall lines of all selected baselines are
// collected, then the walls are erased and the neighbours left standing are gathered for one
// update at the end.
int walls_remove(baseline_groups& groups) {
    std::string keep;
    // Cancelling here returns before anything in the drawing has changed.
    if (!prompt_kword_default(0, "Yes No", "\nSave baselines (on current layer)? ", "N", keep, nullptr)) return 0;
    wall_update_step update;
    int ok = 1;
    for (baseline_group& g : groups) {
        // g holds only the selected walls; whole is the full group, needed to find the neighbours
        // that stay.
        baseline_group* whole = baseline_group_get(g.layer, g.normal);
        if (!whole) continue;
        wall_lines_clear();
        wall_current_session->current = whole;
        ucs_set_zaxis(g.normal, 1);
        ss_owner update_set;
        ss_new(update_set.ss);
        // The baselines to remove, read before any goes: a removed one must not join the update.
        std::vector<wall_line*> removed;
        for (const ename_id& id : group_baselines(g.set)) {
            const ads_name b = {id[0], id[1]};
            // A selected baseline that is not a member of the full group is passed over.
            if (ads_ssmemb(b, whole->set) != RTNORM) continue;
            if (wall_line* w = wall_line_get(b, whole->set)) removed.push_back(w);
        }
        for (wall_line* w : removed) {
            if (!baseline_erase_wall(w->baseline)) {
                ok = 0;
                break;
            }
            for (const wall_intersection& x : w->intersections) {
                if (x.kind == WALL_MEETS_OPENING) {
                    marker_erase(x.entity, whole->set);
                    continue;
                }
                // A neighbour that is itself selected is on its way out, so it needs no update.
                if (ads_ssmemb(x.entity, g.set) == RTNORM) continue;
                ads_ssadd(x.entity, update_set.ss, update_set.ss);
                // The neighbour must forget this wall, or its cached intersections would still
                // name an erased baseline.
                if (wall_line* other = wall_line_find(x.entity)) wall_intersection_remove(*other, w->baseline);
            }
            // Drawn while w still holds the end points, and before the lines are cleared below.
            if (keep == "Yes") keep_as_line(*w);
            // Taken out of the sets before the entity is deleted, so that no later step meets an
            // erased name there.
            ads_ssdel(w->baseline, whole->set);
            ads_ssdel(w->baseline, update_set.ss);
            ads_entdel(w->baseline);
        }
        // The index and the lines describe walls that are now gone, so both are emptied before the
        // neighbours are updated.
        wall_current_session->index.clear();
        wall_lines_clear();
        if (ok) update.run(update_set.ss, *whole);
        wall_lines_clear();
        if (!ok) break;
    }
    work_ucs_restore();
    return ok;
}

// Rebuilds the walls from their baselines alone: the generated entities are erased first, then
// each opening marker is bound to the baseline whose line meets it, and the group is regenerated.
int walls_resolve() {
    rb_owner filter(ads_buildlist(-3, 1001, xtag_default_app, 0));
    ss_owner all;
    int none = 0;
    // A drawing without walls is no failure: there is nothing to rebuild, and the result is 1.
    if (!ss_get("_X", nullptr, nullptr, filter.get(), all.ss, 1, &none) || none) {
        if (settings().spy || settings().verbose) ads_printf("%s", "\nNo existing walls found ...");
        return 1;
    }
    int32_t n = 0;
    ss_length(all.ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        rb_ptr x;
        if (ads_ssname(all.ss, i, e) != RTNORM || !xdata_get(e, xtag_default_app, slot_of(x))) continue;
        std::string kind;
        // The filter matches on the application name alone, so the kind is checked before erasing;
        // other entities carrying the same application's data stay.
        if (xtag_get_string(x.get(), WALL_TAG_KIND, kind, 0) && kind == wall_kind_wall) ads_entdel(e);
    }
    for (baseline_group& g : baseline_groups_whole()) {
        wall_lines_clear();
        wall_current_session->current = &g;
        ucs_set_zaxis(g.normal, 1);
        ss_owner update_set;
        ss_new(update_set.ss);
        for (const ename_id& id : group_baselines(g.set)) {
            const ads_name b = {id[0], id[1]};
            // Every baseline goes into the update, as all wall entities were erased above.
            ads_ssadd(b, update_set.ss, update_set.ss);
            wall_line* w = wall_line_build(b, g.set);
            if (!w) {
                work_ucs_restore();
                return 0;
            }
            // An opening met by this line takes this wall's handle, replacing whichever baseline
            // it was bound to before.
            for (const wall_intersection& x : w->intersections)
                if (x.kind == WALL_MEETS_OPENING && !opening_rebind_baseline(x.entity, w->handle.c_str())) {
                    work_ucs_restore();
                    return 0;
                }
        }
        wall_session_progress(g.layer);
        // Runs after the whole group is re-bound, so the walls are generated with their openings
        // already in place.
        walls_regenerate(update_set.ss, g.set);
        wall_lines_clear();
    }
    work_ucs_restore();
    return 1;
}

// Only the selected walls are dimensioned; the full group is passed along so that the walls around
// them are known. A group that cannot be had is skipped and the others still run.
void walls_dimension_groups(baseline_groups& groups, const wall_dim_options& options) {
    for (baseline_group& g : groups) {
        baseline_group* whole = baseline_group_get(g.layer, g.normal);
        if (!whole) continue;
        ads_printf("%s", ("\nDimensioning with baseline layer \"" + g.layer + "\" ... ").c_str());
        wall_lines_clear();
        wall_current_session->current = whole;
        ucs_set_zaxis(g.normal, 1);
        walls_dimension(options, g.set, whole->set);
        wall_lines_clear();
    }
    work_ucs_restore();
}
