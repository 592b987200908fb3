/*
 * Carries out two functions called from the host, one that places new doors and one that changes
 * existing ones. Each takes its argument list first and then hands a lambda to a shared frame,
 * which prepares the record and styles, runs the lambda and cleans up after it. The walls and
 * casings touched are gathered in selection sets and updated only once the work is over. Both
 * return RSRSLT whatever the outcome.
 */
#include "app/pick.h"
#include "core/context.h"
#include "core/rundefs.h"
#include "core/tool_hooks.h"
#include "doors_windows/doors/door_changes.h"
#include "doors_windows/doors/door_command.h"
#include "doors_windows/doors/door_defaults.h"
#include "doors_windows/doors/door_lisp.h"
#include "doors_windows/doors/door_place.h"
#include "drawing/dwgstate.h"
#include "drawing/layer.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "opening_model/opening_ops.h"
#include "wall_engine/wall_update.h"

#include <functional>

namespace {

// The frame of both functions: paper space refused, the command context, the record with api set
// and its tables, the styles loaded with the control layer unlocked; body does the work.
void api_frame(int mode, const std::function<void(door_tool_rec&, const ads_name walls)>& body) {
    // Refused before cmd_entry, so this return owes no cmd_exit.
    if (no_paper_space(1)) return;
    cmd_entry(CMD_NO_UNDO | CMD_XDATA | CMD_HANDLES);
    opening_rename_old_blocks();
    door_tool_rec rec;
    if (mode == DOOR_MODE_ADD) door_load_default_records(rec);
    work_scope hang(rec);
    rec.api = 1;
    if (door_tool_init(rec, DOOR_MODE_TABLES) && door_tool_init(rec, mode)) {
        ads_name walls = {0, 0};
        ss_new(walls);
        ss_new(rec.recase_set);
        undo_mark(0);
        control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
        // A failed load skips only body; the relock, the closing undo mark and the frees below run
        // either way.
        if (style_load(rec)) {
            door_defaults_read(rec);
            body(rec, walls);
        }
        rec.styles.clear();
        control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
        undo_mark(1);
        door_tool_free(rec);
        // The set is still read here, so door_tool_free must leave recase_set alone.
        casings_update(rec.recase_set);
        ss_free(rec.recase_set);
        walls_update(walls, 1, 0);
        ss_free(walls);
    }
    cmd_exit();
}

}  // namespace

int nrv_planx_dooradd() {
    // The host owns the argument list.
    const resbuf* args = ads_getargs();
    api_frame(DOOR_MODE_ADD, [&](door_tool_rec& rec, const ads_name walls) {
        eb_dist_load_defaults(rec.size_eb, 7);
        rec.header_elevation = rec.header_height = rec.size_eb[DOOR_EB_HEADER].value;
        int imported = 0;
        // This leaves only the lambda; the cleanup in api_frame still runs.
        if (!door_api_add_args(args, &imported)) return;
        door_place_loop(rec, walls);
        door_defaults_store(rec);
        door_styles_save(rec, imported);
    });
    return RSRSLT;
}

int nrv_planx_doormod() {
    // The host owns the argument list.
    const resbuf* args = ads_getargs();
    api_frame(DOOR_MODE_CHANGE, [&](door_tool_rec& rec, const ads_name walls) {
        ads_name doors = {0, 0};
        int imported = 0;
        if (door_api_mod_args(args, doors, &imported)) {
            long count = 0;
            if (door_apply(doors, &count, walls, 0))
                style_message(-3003, rec.kind.display_name.c_str(), nullptr, count);
            else
                style_message(-3002, rec.kind.display_name.c_str(), nullptr, 0);
            // Reached whether or not door_apply succeeded, because the arguments may already have
            // imported styles.
            door_styles_save(rec, imported);
        }
        ss_free(doors);
    });
    return RSRSLT;
}
