/*
 * Finds the walls whose loaded style is marked as changed and regenerates them group by group. It
 * needs an open session, whose style list is loaded for the run and freed before the return. The
 * question is put at most once, and only when an unlocked group has changed walls.
 */
#include "wall_engine/wall_update_ask.h"

#include "core/report.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/tbl.h"
#include "drawing/ucs.h"
#include "wall_engine/wall_regen.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_tool.h"

#include <string>

namespace {

// The baselines of the group whose style changed, into the set.
void changed_walls(const wall_tool_rec& rec, const baseline_group& g, ads_name into) {
    int32_t n = 0;
    ss_length(g.set, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        std::string style;
        if (ads_ssname(g.set, i, e) != RTNORM) continue;
        if (!wall_read_baseline(e, &style, nullptr, nullptr, nullptr, nullptr)) continue;
        const style_entry* node = rec.styles.find(style.c_str());
        if (node && node->changed) ads_ssadd(e, into, into);
    }
}

}  // namespace

int walls_update_by_style(wall_tool_rec& rec, long* count, int force) {
    wall_session& s = *wall_current_session;
    wall_styles_load(rec, s.styles);
    *count = 0;
    work_ucs_saved = 0;
    int asked = 0, answer = 1;
    for (baseline_group& g : baseline_groups_whole()) {
        ss_owner set;
        if (!ss_new(set.ss)) break;
        changed_walls(rec, g, set.ss);
        int32_t n = 0;
        ss_length(set.ss, &n);
        if (n == 0) continue;
        // Tested before the count is raised, so walls on locked layers are left out of it.
        if (layer_is_locked(g.layer.c_str())) {
            show_alert(("Walls on layer \"" + g.layer + "\" are locked\nand will not be updated.").c_str());
            continue;
        }
        *count += n;
        if (!force && !asked) {
            answer = walls_update_ask(nullptr, nullptr);
            asked = 1;
        }
        // After a refusal the loop goes on only to count: groups with 3 and 2 changed walls pass 5
        // to the notice, and the caller gets -1.
        if (!force && !answer) continue;
        wall_session_progress(g.layer);
        wall_lines_clear();
        s.current = &g;
        ucs_set_zaxis(g.normal, 1);
        walls_regenerate(set.ss, g.set);
        wall_lines_clear();
    }
    wall_styles_free(s.styles);
    work_ucs_restore();
    if (!force && !answer) {
        walls_update_suppressed(*count);
        *count = -1;
    }
    return 1;
}
