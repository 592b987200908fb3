/*
 * Asks for a new wall layer and moves the baselines of the given groups, with the markers on them,
 * to the baseline layer derived from it. The name is asked until it is usable, then the groups are
 * worked through in turn, each with its own UCS axis and its whole group as the session's current
 * one. Walls that meet a moved wall keep their layer but are collected with it, so that the caller
 * can update their joints.
 */
#include "walls/wall_layer_change.h"

#include "app/nameask.h"
#include "app/pick.h"
#include "core/dlg.h"
#include "core/mem.h"
#include "core/names.h"
#include "core/report.h"
#include "core/tables.h"
#include "core/varstack.h"
#include "drawing/dwgstate.h"
#include "drawing/tbl.h"
#include "drawing/ucs.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_layers.h"
#include "wall_engine/wall_session.h"
#include "walls/wall_group_baselines.h"

#include <cstdlib>
#include <string>

namespace {

// The entity's layer (group 8) changed in place. 1/0.
int entity_to_layer(const ads_name e, const std::string& layer) {
    const rb_ptr list{ads_entget(e)};
    if (!list) return 0;
    int done = 0;
    for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
        if (rb->restype != 8) continue;
        // The list owns its strings, so the old name is freed and a heap copy takes its place, to
        // be freed with the list.
        std::free(rb->resval.rstring);
        rb->resval.rstring = safe_strdup(layer.c_str());
        done = ads_entmod(list.get()) == RTNORM;
        break;
    }
    return done;
}

// The new wall layer and its baseline layer, asked until the baseline layer is usable. 0 on cancel.
int ask_wall_layer(std::string& wall_layer, std::string& baseline_layer) {
    const wall_layer_formats& formats = wall_current_session->formats;
    // Gives a wildcard for names that already have the baseline form. If the format added "-B" to
    // a name, the pattern would be "*-B" and a typed "A-B" would need confirming.
    const std::string pattern = wall_layer_format_apply(formats.baseline, "*");
    for (;;) {
        std::string current;
        getvar_str("CLAYER", current);
        wall_layer = current;
        if (!ask_layer_name("New layer for wall assembly ", current.c_str(), wall_layer, LAYER_NEW_OK)) return 0;
        if (!wall_layer_name(formats, wall_layer, baseline_layer, WALL_LAYER_BASELINE)) return 0;
        if (layer_is_locked(baseline_layer.c_str())) {
            show_alert(("Layer \"" + baseline_layer + "\" is locked.").c_str());
            continue;
        }
        if (ads_wcmatch(wall_layer.c_str(), pattern.c_str()) == RTNORM) {
            const std::string quoted = "\"" + baseline_layer + "\".";
            // Anything but a yes goes back to the question, which starts again from the current
            // layer and not from the refused name.
            if (yes_no_box("Baseline Layer", 2, 0, "WARNING: This will create a baseline layer called", quoted.c_str(),
                           "Are you sure you want to use this layer name?") != 1)
                continue;
        }
        return 1;
    }
}

}  // namespace

int walls_change_layer(baseline_groups& groups, ads_name moved) {
    std::string wall_layer, baseline_layer;
    if (!ask_wall_layer(wall_layer, baseline_layer)) return 0;
    upcase(wall_layer);
    if (ss_new(moved) != 1) return 0;
    for (baseline_group& g : groups) {
        baseline_group* whole = baseline_group_get(g.layer, g.normal);
        if (!whole) return 0;
        ads_printf("%s",
                   ("\nChanging wall baselines from \"" + g.layer + "\" to \"" + baseline_layer + "\" ...").c_str());
        // Wall lines held from the group before must go before the session is switched to this
        // one.
        wall_lines_clear();
        wall_current_session->current = whole;
        ucs_set_zaxis(g.normal, 1);
        long counted = 0;
        for (const ename_id& id : group_baselines(g.set)) {
            const ads_name b = {id[0], id[1]};
            wall_baseline rec;
            if (!wall_baseline_read(b, rec, COORD_UCS)) return 0;
            progress_count("Changing baselines:", &counted);
            ads_ssadd(b, moved, moved);
            // The wall line is fetched before the baseline is rewritten, so its intersections are
            // those it has on the old layer.
            wall_line* w = wall_line_get(b, whole->set);
            if (!w) return 0;
            for (const wall_intersection& x : w->intersections) {
                if (x.kind == WALL_MEETS_WALL) ads_ssadd(x.entity, moved, moved);
                else if (!entity_to_layer(x.entity, baseline_layer)) return 0;
            }
            ent_set_text(rec.line.r.h.layer, baseline_layer.c_str());
            // Two layers are written: the entity itself sits on the baseline layer, while the
            // record's layer field names the wall layer.
            rec.layer = wall_layer;
            if (!wall_baseline_write(rec, ENT_MODIFY, COORD_UCS)) return 0;
        }
        wall_lines_clear();
    }
    work_ucs_restore();
    return 1;
}
