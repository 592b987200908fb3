/*
 * Writes the values of the modify dialog to the selected baselines and redraws the walls
 * concerned. Each group is handled in two passes: the baselines are all rewritten first, then
 * their wall lines are refreshed and gathered with the walls they meet. The set is updated while
 * the session and UCS still belong to that group.
 */
#include "walls/wall_modify.h"

#include "app/pick.h"
#include "core/report.h"
#include "drawing/style_guard.h"
#include "drawing/ucs.h"
#include "opening_model/opening_ops.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_state.h"
#include "wall_engine/wall_tool.h"
#include "walls/wall_group_baselines.h"
#include "walls/wall_update_step.h"

#include <utility>
#include <vector>

namespace {

// The record's values over the baseline's, where the dialog did not show them as varying.
void apply_values(const wall_tool_rec& rec, wall_baseline& b) {
    if (!rec.kind.flag1) b.style = wall_current_style;
    // The boxes are ordered: 0 and 1 are the heights, 2 to 4 the start point, 5 to 7 the end
    // point.
    const eb_dist* v = rec.modify_eb;
    if (!v[0].varies) b.start_height = v[0].value;
    if (!v[1].varies) b.end_height = v[1].value;
    for (int i = 0; i < 3; ++i) {
        if (!v[2 + i].varies) b.line.r.start[i] = v[2 + i].value;
        if (!v[5 + i].varies) b.line.r.end[i] = v[5 + i].value;
    }
    // Flipping comes after the values, so a typed start value ends up at the end. Start x 0 and
    // end x 10 with heights 8 and 9 become 10 and 0 with heights 9 and 8.
    if (rec.flip) {
        for (int i = 0; i < 3; ++i) std::swap(b.line.r.start[i], b.line.r.end[i]);
        std::swap(b.start_height, b.end_height);
    }
}

}  // namespace

void walls_modify(baseline_groups& groups) {
    const wall_tool_rec& rec = wall_tool_current();
    wall_update_step update;
    for (baseline_group& g : groups) {
        baseline_group* whole = baseline_group_get(g.layer, g.normal);
        if (!whole) {
            ads_printf("%s", ("\nCould not edit walls from baseline layer \"" + g.layer + "\" ...").c_str());
            continue;
        }
        wall_lines_clear();
        wall_current_session->current = whole;
        ucs_set_zaxis(g.normal, 1);
        std::vector<ename_id> changed;
        for (const ename_id& id : group_baselines(g.set)) {
            const ads_name e = {id[0], id[1]};
            wall_baseline b;
            if (!wall_baseline_read(e, b, COORD_UCS)) continue;
            apply_values(rec, b);
            // The write refuses a baseline whose ends meet; that one keeps its old values.
            if (wall_baseline_write(b, ENT_MODIFY, COORD_UCS)) changed.push_back({e[0], e[1]});
        }
        // Cleared between the passes, so that the lines below are looked up with the baselines in
        // their new places.
        wall_current_session->index.clear();
        ss_owner update_set;
        ss_new(update_set.ss);
        for (const auto& id : changed) {
            const ads_name e = {id[0], id[1]};
            wall_line* w = wall_line_get(e, whole->set);
            if (!w || !wall_line_refresh(*w)) {
                show_alert("ERROR: Could not update a wall line node!");
                // Stops gathering for this group, but the walls already in the set are still
                // updated.
                break;
            }
            ads_ssadd(e, update_set.ss, update_set.ss);
            for (const wall_intersection& x : w->intersections) {
                if (x.kind == WALL_MEETS_WALL) ads_ssadd(x.entity, update_set.ss, update_set.ss);
                else if (rec.flip) opening_flip_in_wall_offset(x.entity);
            }
        }
        update.run(update_set.ss, *whole);
    }
    work_ucs_restore();
}
