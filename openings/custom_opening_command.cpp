/*
 * Runs the custom-opening command: a keyword loop sends each choice to Add, Modify, Update or
 * Remove, which work on the record hung for the whole command. The actions gather the walls they
 * touch in one selection set, handed down as walls, and casings to redo collect in the record's
 * recase_set. Both sets are worked off once, after the loop ends. Add and Modify reopen their
 * dialog after a value has been picked in the drawing.
 */
#include "openings/custom_opening_command.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/tool_hooks.h"
#include "drawing/dwgstate.h"
#include "drawing/layer.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/style_msg.h"
#include "drawing/style_select.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_ops.h"
#include "openings/custom_opening_defaults.h"
#include "openings/custom_opening_dialogs.h"
#include "openings/custom_opening_modify.h"
#include "openings/custom_opening_place.h"
#include "openings/custom_opening_work.h"
#include "wall_engine/wall_update.h"

#include <memory>

namespace {

// The pick buttons close the dialog with statuses from 100 up, above DLGOK; a cancelled dialog
// returns less and so is neither.
bool is_pick(int status) { return status > DLGOK; }

// The last branch takes whatever is not named above it, so a new keyword needs its own branch here
// as well as a place in the caller's test; otherwise it would remove openings.
void action(const std::string& kw, ads_name walls) {
    undo_mark(0);
    control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
    if (kw == "Add")
        custom_opening_add(walls);
    else if (kw == "Modify")
        custom_opening_modify(walls);
    else if (kw == "Update")
        custom_opening_update(walls);
    else
        custom_opening_remove(walls);
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
    undo_mark(1);
}

}  // namespace

int cmd_openings() {
    // Leaves before cmd_entry, so there is no cmd_exit to pair with it.
    if (no_paper_space(1)) return RSRSLT;
    cmd_entry(CMD_NO_UNDO | CMD_XDATA | CMD_HANDLES);
    opening_rename_old_blocks();
    auto rec = std::make_unique<custom_opening_work>();
    work_scope hang(*rec);
    if (dcl_load("custopen.dcl", &rec->dcl_id)) {
        ss_owner walls;
        ss_new(walls.ss);
        ss_new(rec->recase_set);
        for (;;) {
            std::string kw;
            // A cancelled prompt leaves the loop like Exit does, so the updates after it still run
            // for the work already done.
            if (!prompt_kword_default(0, "Exit X Add Modify Remove Update", "\nAdd/Modify/Remove/Update/", "Exit", kw,
                                      nullptr))
                break;
            if (kw == "Exit" || kw == "X") break;
            if (kw == "Add" || kw == "Modify" || kw == "Remove" || kw == "Update")
                action(kw, walls.ss);
            else
                report_u_error(msg_code::unknown_keyword, kw.c_str(), 0);
        }
        ads_unload_dialog(rec->dcl_id);
        // Casings are redone before the walls are updated, and the set is freed only after it has
        // been used.
        casings_update(rec->recase_set);
        ss_free(rec->recase_set);
        walls_update(walls.ss, 1, 0);
    }
    // The record is taken down before it is destroyed, so that nothing can reach a dead record
    // through the current one.
    hang.end();
    rec.reset();
    cmd_exit();
    return RSRSLT;
}

void custom_opening_add(ads_name walls) {
    custom_opening_work& rec = custom_opening_current();
    custom_opening_init_mode(rec, CUSTOM_MODE_ADD);
    custom_opening_shape_list(rec);
    custom_opening_defaults_read(rec);
    eb_dist_load_defaults(rec.size_eb, custom_add_box_count);
    // The defaults hold a single header distance. Both readings start from it, so switching
    // between height and elevation at first shows the same number.
    rec.header_elevation = rec.header_height = rec.header_dist();
    for (;;) {
        // OK places openings and then shows the dialog again, as does a pick; any other status
        // ends Add.
        const int status = custom_opening_dialog_run();
        if (status == DLGOK)
            custom_opening_place_loop(rec, walls);
        else if (is_pick(status))
            custom_opening_pick_value(status);
        else
            break;
    }
    // The values shown are kept for the next Add, whether this one placed openings or not.
    eb_dist_save_defaults(rec.size_eb, custom_add_box_count);
    std::string path;
    if (dfl_write_path(custom_opening_dfl_id, path)) custom_opening_defaults_write(rec, path);
    rec.shape_list.reset();
}

void custom_opening_modify(ads_name walls) {
    custom_opening_work& rec = custom_opening_current();
    custom_opening_init_mode(rec, CUSTOM_MODE_MODIFY);
    ss_owner set;
    // An empty selection returns before the shape list is built, so there is nothing to release.
    if (!select_objects_of_kind(set.ss, nullptr, opening_kind_custom, rec.kind_label.c_str(), 0)) return;
    custom_opening_collect_values(rec, set.ss);
    custom_opening_shape_list(rec);
    for (;;) {
        const int status = custom_opening_dialog_run();
        // Unlike Add, one OK ends the action whether or not the change succeeded. Cancel leaves
        // the openings as they are.
        if (status == DLGOK) {
            long count = 0;
            if (custom_opening_modify_set(rec, set.ss, &count, walls))
                style_message(-3003, rec.kind_label.c_str(), nullptr, count);
            else
                style_message(-3002, rec.kind_label.c_str(), nullptr, 0);
            break;
        }
        if (!is_pick(status)) break;
        custom_opening_pick_value(status);
    }
    rec.shape_list.reset();
}

// Goes through the same modify step as Modify, but without a dialog, so no value is edited between
// collecting and redrawing.
void custom_opening_update(ads_name walls) {
    custom_opening_work& rec = custom_opening_current();
    custom_opening_init_mode(rec, CUSTOM_MODE_MODIFY);
    ss_owner set;
    if (!select_objects_of_kind(set.ss, nullptr, opening_kind_custom, rec.kind_label.c_str(), 0)) return;
    // Each opening keeps its own values (the collected ones vary where the openings differ); what
    // changes is what the drawing's settings give, such as 2D or 3D.
    custom_opening_collect_values(rec, set.ss);
    long count = 0;
    if (custom_opening_modify_set(rec, set.ss, &count, walls))
        style_message(-3003, rec.kind_label.c_str(), nullptr, count);
    else
        style_message(-3002, rec.kind_label.c_str(), nullptr, 0);
}

void custom_opening_remove(ads_name walls) {
    custom_opening_work& rec = custom_opening_current();
    ss_owner set;
    if (!select_objects_of_kind(set.ss, nullptr, opening_kind_custom, rec.kind_label.c_str(), 0)) return;
    // Removal says what it did: how many went, and that some could not be removed.
    long removed = 0;
    // The result and the count are separate because a removal can succeed in part: with three
    // selected and one refused, the line reports 2 removed and the alert follows.
    const int all = custom_opening_remove_set(rec, set.ss, walls, &removed);
    if (removed == 1)
        ads_printf("\n1 %s was removed.", rec.kind_label.c_str());
    else
        ads_printf("\n%ld %ss were removed.", removed, rec.kind_label.c_str());
    if (!all) {
        const std::string text = "ERROR: Could not remove all selected " + rec.kind_label + "s.";
        show_alert(text.c_str());
    }
}
