/*
 * Brings the walls of the touched baselines up to date. walls_update asks first unless forced,
 * opens the session and scans the baselines into it, hangs a temporary record, loads the styles
 * and then regenerates group by group. The session is a global, so a nested call does nothing and
 * still gives 1.
 */
#include "wall_engine/wall_update.h"

#include "core/context.h"
#include "drawing/layer.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/ucs.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/baseline_local.h"
#include "wall_engine/wall_regen.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_tool.h"
#include "wall_engine/wall_update_ask.h"

namespace {

// Regenerates each touched group against the session's group of its layer and normal.
void regenerate_groups(baseline_groups& touched) {
    wall_session& s = *wall_current_session;
    work_ucs_saved = 0;
    for (baseline_group& g : touched) {
        // Cleared before and after each group, so that no lines of one layer and normal reach the
        // next.
        wall_lines_clear();
        baseline_group* whole = baseline_group_get(g.layer, g.normal);
        if (!whole) continue;
        s.current = whole;
        wall_session_progress(g.layer);
        ucs_set_zaxis(g.normal, 1);
        // g.set holds only the touched baselines, whole->set those the session scanned for the
        // same layer and normal.
        walls_regenerate(g.set, whole->set);
        wall_lines_clear();
    }
    work_ucs_restore();
}

}  // namespace

int walls_update(const ads_name set, int undo_group, int force) {
    if (wall_current_session) return 1;
    if (!force) {
        long count = 0;
        if (!walls_update_ask(set, &count)) {
            walls_update_suppressed(count);
            // The count was stored before wallauto was looked at, so the notice has the set's
            // size; an empty set leaves 0 and prints nothing.
            return 1;
        }
    }
    if (!reg_app(wall_baseline_app)) return 1;
    int none = 0;
    // The groups around the touched baselines when windows can see them (two rings: the walls
    // met, whose joints are resolved with the walls meeting them), else the whole drawing's.
    if (!wall_session_begin() || !(baselines_scan_local(set, 2, nullptr, 1) || baselines_scan(&none)) || none) {
        wall_session_end();
        return 1;
    }
    wall_tool_rec rec;
    work_scope hang(rec);
    if (!wall_tool_prepare(rec, WALL_DLG_NONE)) {
        wall_session_end();
        return 1;
    }
    // Opened only after the last early return, so the closing mark at the end always pairs with
    // it.
    if (undo_group) undo_mark(0);
    control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
    // A failed load skips only the regeneration: the session end, the layer lock and the closing
    // undo mark below still run.
    if (style_load(rec)) {
        wall_session& s = *wall_current_session;
        wall_styles_load(rec, s.styles);
        baseline_groups touched;
        baseline_groups_add(set, touched);
        baseline_groups_drop_locked(touched, nullptr);
        regenerate_groups(touched);
        wall_styles_free(s.styles);
    }
    wall_session_end();
    rec.styles.clear();
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
    if (undo_group) undo_mark(1);
    return 1;
}
