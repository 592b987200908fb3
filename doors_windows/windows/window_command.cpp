/*
 * Runs the window tool's menu, or a single predefined window when a name is given. One work record
 * lives for the whole command, and each action runs in its own UNDO group with the styles loaded
 * for it. The actions share the selection set of walls, and the walls and casings are updated
 * once, after the menu has ended. The two entry points at the end differ in whether they pass a
 * name.
 */
#include "doors_windows/windows/window_command.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "doors_windows/windows/window_actions.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/dwgstate.h"
#include "drawing/layer.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "opening_model/opening_ops.h"
#include "wall_engine/wall_update.h"

#include <string>

using planx::settings;

namespace {

// Unlocked before an action and locked again after it by run_action.
constexpr const char* control_layer = "_NRV_CONTROL";
constexpr int window_cmd_flags = 26;  // no UNDO group of its own, the application, handles

// One action of the menu, as one UNDO group with the control layer open.
void run_action(window_work& work, const std::string& answer, const char* name, const ads_name walls) {
    undo_mark(0);
    control_layer_state(control_layer, CTRL_LAYER_UNLOCK);
    // A failed load skips the action but not the lines after it: the layer must be locked again
    // and the UNDO group closed on every path, so no branch here may return early.
    if (style_load(work)) {
        if (answer == "Add") {
            window_add(walls);
        } else if (answer == "Modify") {
            window_modify(walls);
        } else if (answer == "Remove") {
            window_remove(walls);
        } else if (answer == "Update") {
            window_update_set(walls);
        } else if (answer == "Styles") {
            // The material lists are held just for the time of the styles action.
            material_lists_load();
            window_styles(walls);
            material_lists_free();
        } else if (answer == "Debug") {
            window_spy_blocks();
        } else if (answer == "Predefined") {
            window_predefined(walls, name);
        }
    }
    // Emptied after each action, as style_load runs again for the next one.
    work.styles.clear();
    control_layer_state(control_layer, CTRL_LAYER_LOCK);
    undo_mark(1);
}

// The list has to agree with the prompt's keywords and the branches of run_action, so a new action
// must be added in all three. Exit and X are absent because the loop tests them first.
bool known(const std::string& answer) {
    for (const char* k : {"Add", "Modify", "Remove", "Update", "Styles", "Debug", "Predefined"})
        if (answer == k) return true;
    return false;
}

}  // namespace

void window_command(const char* name) {
    // Stands before cmd_entry, so this return needs no cmd_exit; the later ones do.
    if (no_paper_space(1)) return;
    cmd_entry(window_cmd_flags);
    opening_rename_old_blocks();
    window_work work;
    work_scope hang(work);
    work.api_mode = 0;
    if (settings().record_pl) {
        nlist_ptr styles;
        if (recobmap_get_styles("WINDOW", slot_of(styles)))
            rec_load_default_records(styles.get(), slot_of(work.default_records));
    }
    if (!dcl_load("windows.dcl", &work.dcl_id)) {
        cmd_exit();
        return;
    }
    // Two zeros mean that no set was made, which the test at the end relies on when
    // window_init_mode fails.
    ads_name walls = {0, 0};
    if (window_init_mode(work, WINDOW_MODE_TABLES)) {
        ss_new(walls);
        ss_new(work.recase_set);
        for (;;) {
            // With a name the prompt is skipped by the && below and this preset answer is run.
            // Without one the prompt overwrites it.
            std::string answer = "Predefined";
            if (!name && !prompt_kword_default(0, "Exit X Add Modify Remove Update Styles Debug Predefined",
                                               "\nAdd/Modify/Predefined/Remove/Update/Styles/", "Exit", answer,
                                               nullptr))
                break;
            if (answer == "X" || answer == "Exit") break;
            if (!known(answer)) {
                report_u_error(msg_code::unknown_keyword, answer.c_str(), 0);
                continue;
            }
            run_action(work, answer, name, walls);
            if (name) break;
        }
    }
    // The dialog id and the casing set are still read from the record below, so window_work_free
    // must leave both alone.
    window_work_free(work);
    ads_unload_dialog(work.dcl_id);
    if (work.recase_set[0] || work.recase_set[1]) {
        casings_update(work.recase_set);
        ss_free(work.recase_set);
    }
    if (walls[0] || walls[1]) {
        walls_update(walls, 1, 0);
        ss_free(walls);
    }
    cmd_exit();
}

int cmd_windows() {
    window_command(nullptr);
    return RSRSLT;
}

int nrv_planx_qwindow() {
    const resbuf* args = ads_getargs();
    if (settings().spy) spy_api_args(args);
    // The order of the tests matters: the pointer first, then the type, and the string last, since
    // resval.rstring has meaning for RTSTR alone.
    if (!args || args->restype != RTSTR || !args->resval.rstring) {
        report_u_error(msg_code::lisp_few_args, nullptr, 0);
        ads_retvoid();
        return RSRSLT;
    }
    const std::string name = args->resval.rstring;
    window_command(name.c_str());
    ads_retvoid();
    return RSRSLT;
}
