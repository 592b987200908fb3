/*
 * Reads styles and values from walls in the drawing for the wall dialogs. A picked entity is first
 * resolved to its baseline, and the baseline is then read. The modify collection walks the chosen
 * groups and compares each wall it can read with the first one. It needs an open wall session, and
 * moves the session's current group and the UCS as it goes.
 */
#include "walls/wall_style_pick.h"

#include "app/pick.h"
#include "drawing/style_msg.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_state.h"
#include "wall_engine/wall_tool.h"
#include "wall_engine/wall_update_ask.h"
#include "walls/wall_group_baselines.h"

namespace {

// The baseline itself, or the one a wall entity or opening names in its 13000.
int picked_baseline(const ads_name e, ads_name baseline) {
    rb_ptr data;
    if (xdata_get(e, wall_baseline_app, slot_of(data))) {
        std::string kind;
        const int is_baseline = xtag_get_string(data.get(), WALL_TAG_KIND, kind, 0) && kind == wall_kind_baseline;
        if (is_baseline) {
            ads_name_set(e, baseline);
            return 1;
        }
    }
    return xtag_entity(e, WALL_TAG_BASELINE, baseline, xtag_default_app);
}

}  // namespace

int wall_pick_style(std::string& style) {
    for (;;) {
        ads_name e, baseline;
        ads_point at;
        int none = 0;
        if (!pick_entity(nullptr, "\nSelect a wall to set the style: ", e, at, nullptr, nullptr, 1, &none) || none)
            return 0;
        if (picked_baseline(e, baseline) &&
            wall_read_baseline(baseline, &style, nullptr, nullptr, nullptr, nullptr))
            return 1;
        // Reached when the entity leads to no baseline, or to one that cannot be read; the loop
        // then asks again.
        style_message(-3023, "Wall", nullptr, 0);
    }
}

// When no wall can be read, the fields, their marks and the current style keep what they held
// before.
void wall_mod_collect(baseline_groups& groups) {
    wall_tool_rec& rec = wall_tool_current();
    eb_dist* v = rec.modify_eb;
    work_ucs_saved = 0;
    bool first = true;
    std::string first_style;
    for (baseline_group& g : groups) {
        baseline_group* whole = baseline_group_get(g.layer, g.normal);
        if (!whole) continue;
        wall_current_session->current = whole;
        ucs_set_zaxis(g.normal, 1);
        for (const ename_id& id : group_baselines(g.set)) {
            const ads_name b = {id[0], id[1]};
            std::string style;
            double values[8];
            ads_point start, end;
            if (!wall_read_baseline(b, &style, &values[0], &values[1], start, end)) continue;
            // Places 0 and 1 hold the heights, 2 to 4 the start point and 5 to 7 the end point, in
            // the order of modify_eb; wall_eb_modify_count must not go past 8.
            for (int i = 0; i < 3; ++i) {
                values[2 + i] = start[i];
                values[5 + i] = end[i];
            }
            if (first) {
                first = false;
                first_style = style;
                wall_current_style = style;
                for (int i = 0; i < wall_eb_modify_count; ++i) {
                    v[i].value = values[i];
                    v[i].varies = 0;
                }
                rec.various_styles() = 0;
                continue;
            }
            if (style != first_style) rec.various_styles() = 1;
            // The comparison is exact and with the first wall only: heights of 8, 9 and 8 leave 8
            // as the value and the mark set, as a later match does not clear it.
            for (int i = 0; i < wall_eb_modify_count; ++i)
                if (values[i] != v[i].value) v[i].varies = 1;
        }
    }
    work_ucs_restore();
}
