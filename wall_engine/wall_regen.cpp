#include "wall_engine/wall_regen.h"

#include "app/pick.h"
#include "core/varstack.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/ucs.h"
#include "wall_engine/baseline_local.h"
#include "wall_engine/wall_draw.h"
#include "wall_engine/wall_ends.h"
#include "wall_engine/wall_generated.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_update_ask.h"

#include <cstring>

namespace {

bool is_line(const ads_name e) {
    char type[ent_name_max + 1] = "";
    return ent_get_type(e, type) && std::strcmp(type, "LINE") == 0;
}

// The wall's joints resolved and the wall drawn, its old entities erased already. 1 or 0.
int draw_one(wall_line& w, const ads_name group_set) {
    if (!wall_meetings_lines_get(w, group_set)) return 0;
    if (!wall_ends_resolve_abutting(w, group_set)) return 0;
    wall_ends_resolve_oldest_first(w);
    wall_ends_resolve(&w);
    if (!wall_draw(w, group_set)) {
        ads_printf("%s", "\nERROR: Could not redraw wall.");
        return 0;
    }
    return 1;
}

int regenerate_each(const ads_name baselines, const ads_name group_set) {
    int32_t n = 0;
    ss_length(baselines, &n);
    long counted = 0;
    for (int32_t i = 0; i < n; ++i) {
        ads_name b;
        // A baseline with a wall_line already was read as a LINE.
        if (ads_ssname(baselines, i, b) != RTNORM || (!wall_line_find(b) && !is_line(b))) continue;
        progress_count("Updating walls:", &counted);
        wall_line* w = wall_line_get(b, group_set);
        // The baseline is written once, with its new list, unless the wall is not drawn.
        if (!w || (!w->lists_nothing && !baseline_erase_wall_deferred(w->baseline))) return 0;
        const int drawn = draw_one(*w, group_set);
        if (!baseline_erase_flush() || !drawn) return 0;
    }
    return 1;
}

}  // namespace

int walls_regenerate(const ads_name baselines, const ads_name group_set) {
    // The UCS stays the group's throughout. A baseline that lacks only its own handle is written
    // once, with the handles of its drawing; the ones not drawn (built for their joints, or
    // failed) get it at the end.
    wall_session& s = *wall_current_session;
    getvar_int("worlducs", &s.worlducs);
    s.regenerating = true;
    const int drawn = regenerate_each(baselines, group_set);
    s.regenerating = false;
    // Called on its own line, not inside the return expression, so that baselines still get their
    // handles after a failed drawing.
    const int named = wall_lines_regenerated();
    return drawn && named;
}

void walls_update_groups(baseline_groups& groups, int force) {
    int asked = 0, answer = 1;
    long skipped = 0;
    bool local = false;
    for (baseline_group& g : groups) {
        const long n = g.count();
        if (n == 0) continue;
        if (!force && !asked) {
            answer = walls_update_ask(nullptr, nullptr);
            asked = 1;
        }
        if (!force && !answer) {
            skipped += n;
            continue;
        }
        // The walls of one group are read from windows around them, as an edit's update reads
        // them, not from the whole plan; where windows cannot see them the whole drawing is read.
        wall_session& s = *wall_current_session;
        if (groups.size() == 1 && &groups != &s.groups && s.scan_due && !s.local)
            local = baselines_scan_local(g.set, 2, nullptr, 0) == 1;
        baseline_group* whole = baseline_group_get(g.layer, g.normal);
        if (!whole) continue;
        wall_lines_clear();
        wall_current_session->current = whole;
        wall_session_progress(g.layer);
        ucs_set_zaxis(g.normal, 1);
        walls_regenerate(g.set, whole->set);
        wall_lines_clear();
    }
    // Later reads of the session see the whole drawing again.
    if (local) baseline_groups_local_end();
    work_ucs_restore();
    walls_update_suppressed(skipped);
}
