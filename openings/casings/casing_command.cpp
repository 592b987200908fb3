/*
 * Runs the casing tool from its outside calls down to the set operations. An entry point hangs a
 * working record, prepares it, unlocks the style control layer, loads the styles, works on a set
 * of casings or openings, then clears the styles and locks the layer again. The menu command
 * repeats the layer and style cycle for each action, while one walls set is handed to the actions
 * and updated once at the end. The record must stay hung all that time, because the Debug listing
 * and the dialog code read the current record.
 */
#include "openings/casings/casing_command.h"

#include "app/objkind.h"
#include "app/pick.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "drawing/dwgstate.h"
#include "drawing/layer.h"
#include "drawing/style_blocks.h"
#include "drawing/style_file.h"
#include "drawing/style_guard.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "drawing/style_select.h"
#include "opening_model/opening_ops.h"
#include "openings/casings/casing_dialogs.h"
#include "openings/casings/casing_insert.h"
#include "openings/casings/casing_style.h"
#include "openings/casings/casing_style_ops.h"
#include "openings/op_state.h"
#include "wall_engine/wall_update.h"

#include <memory>
#include <optional>

using planx::settings;

namespace {

constexpr const char* kind_name = "Casing";

// What every entry point but the swap sets up: the default records and the frame table.
void common_setup(casing_work& rec, int api_mode) {
    // 1 for the LISP function, 0 for the menu command and the rebuild; casing_dialog_pick shows
    // its pick message for sizes and matches only when it is 0.
    rec.api_mode = api_mode;
    if (settings().record_pl) {
        nlist_ptr names;
        if (recobmap_get_styles("CASING", slot_of(names)))
            rec_load_default_records(names.get(), slot_of(rec.default_records));
    }
    casing_frame_table(rec.frame_table);
}

// The walls set of an entry point, updated (when asked) and freed on every way out.
struct walls_set {
    ads_name ss = {0, 0};
    walls_set() { ss_new(ss); }
    ~walls_set() { ss_free(ss); }
    // The destructor frees the set, so a copy would free the same set a second time.
    walls_set(const walls_set&) = delete;
    walls_set& operator=(const walls_set&) = delete;
    void update() { walls_update(ss, 1, 0); }
};

void modified_message(int ok, long count) {
    if (ok)
        style_message(-3003, kind_name, nullptr, count);
    else
        style_message(-3002, kind_name, nullptr, 0);
}

// Rebuilds a set of casings in place with their own styles: casings_update and the swap.
void rebuild(casing_work& rec, const ads_name casings) {
    walls_set walls;
    casing_collect_style(rec, casings);
    long count = 0;
    // The closing 1 is passed where casings keep their own styles, here and in
    // casing_update_selected; casing_modify passes 0 to apply the style chosen in its dialog.
    const int ok = casing_modify_set(rec, casings, &count, walls.ss, 1);
    modified_message(ok, count);
    style_update_block_lists(rec);
    // Comes last, so the walls are updated once, after the whole set of casings is rebuilt.
    walls.update();
}

// One action of the command's menu, in its UNDO group, with the styles loaded.
void action(casing_work& rec, const std::string& kw, const ads_name walls) {
    // The group opened here is closed at the end of the function, and the layer is locked again
    // there. A return added in between would leave both open.
    undo_mark(0);
    control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
    if (style_load(rec)) {
        if (kw == "Add") {
            casing_add(rec, walls);
        } else if (kw == "Modify") {
            casing_modify(rec, walls);
        } else if (kw == "Remove") {
            casing_remove(walls);
        } else if (kw == "Update") {
            casing_update_selected(rec, walls);
        } else if (kw == "Debug") {
            casing_spy_blocks();
        } else {
            // Only Styles is left for this branch, as cmd_casings passes on no keyword but the six
            // it knows. The material lists are held just while the styles dialog runs.
            material_lists_load();
            casing_styles(rec, walls);
            material_lists_free();
        }
    }
    // Also reached when style_load fails. The list lives for one action, and the next action loads
    // the styles anew.
    rec.styles.clear();
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
    undo_mark(1);
}

// Reads the LISP arguments: the openings set (empty when not given) and the style made current,
// imported from its style file when the drawing lacks it.
int casingadd_args(casing_work& rec, ads_name openings, int* imported) {
    const resbuf* args = ads_getargs();
    if (settings().spy) spy_api_args(args);
    const resbuf* set = args;
    // The style name is the second argument, so a caller without a set must still fill the first
    // place: nil followed by "Oak" gives an empty openings set and the style Oak.
    const resbuf* name = args ? args->rbnext : nullptr;
    if (set && set->restype == RTPICKS) {
        int32_t n = 0;
        if (!ss_keep_openings(set->resval.rlname, openings, 1)) return 0;
        ss_length(openings, &n);
        // A given set without openings ends the call, whereas a missing set goes on as an empty
        // one to casing_add_select.
        if (n == 0) {
            ss_free(openings);
            return 0;
        }
    } else {
        ss_new(openings);
    }
    // A missing or empty name leaves casing_current_style as it was.
    if (name && name->restype == RTSTR && name->resval.rstring && *name->resval.rstring)
        casing_current_style = name->resval.rstring;
    *imported = 0;
    if (!style_autoload(rec, casing_current_style, imported) ||
        !style_apply(casing_current_style, rec)) {
        ss_free(openings);
        return 0;
    }
    // On 1 the caller owns the openings set and has to free it.
    return 1;
}

// A casing command from entry to exit: the command state entered, old opening blocks renamed and
// a working record hung; all of it let go on every way out.
struct casing_command_run {
    std::unique_ptr<casing_work> rec;
    // Refers to *rec, so it is declared after it and must be let go before it.
    std::optional<work_scope> hang;

    explicit casing_command_run(int api_mode) {
        cmd_entry(CMD_NO_UNDO | CMD_XDATA | CMD_HANDLES);
        opening_rename_old_blocks();
        rec = std::make_unique<casing_work>();
        hang.emplace(*rec);
        common_setup(*rec, api_mode);
    }
    ~casing_command_run() {
        // Done by hand because members are destroyed only after this body, which would put the
        // unhanging and freeing of the record after cmd_exit.
        hang.reset();
        rec.reset();
        cmd_exit();
    }
    casing_command_run(const casing_command_run&) = delete;
    casing_command_run& operator=(const casing_command_run&) = delete;
};

}  // namespace

// Sets up once, then runs one action per keyword until Exit, X or a prompt that returns 0. The
// dialog file is loaded before casing_prepare and unloaded on both of its outcomes.
int cmd_casings() {
    if (no_paper_space(1)) return RSRSLT;
    casing_command_run run(0);
    casing_work* rec = run.rec.get();
    if (dcl_load("casings.dcl", &rec->dcl_id)) {
        if (casing_prepare(*rec, CASING_MODE_SETUP)) {
            walls_set walls;
            for (;;) {
                std::string kw;
                if (!prompt_kword_default(0, "Exit X Add Modify Remove Update Styles Debug",
                                          "\nAdd/Modify/Remove/Update/Styles/", "Exit", kw, nullptr))
                    break;
                if (kw == "Exit" || kw == "X") break;
                if (kw == "Add" || kw == "Modify" || kw == "Remove" || kw == "Update" || kw == "Styles" ||
                    kw == "Debug")
                    action(*rec, kw, walls.ss);
                else
                    report_u_error(msg_code::unknown_keyword, kw.c_str(), 0);
            }
            casing_props_free(*rec);
            ads_unload_dialog(rec->dcl_id);
            // Stands after the loop, so walls touched by several actions are updated once, outside
            // the UNDO groups of the actions.
            walls.update();
        } else {
            ads_unload_dialog(rec->dcl_id);
        }
    }
    return RSRSLT;
}

// Adds casings in one pass without the menu, taking openings and style from the LISP arguments.
// Both the set-up and the Add preparation must succeed, or nothing is done.
int nrv_planx_casingadd() {
    if (no_paper_space(1)) return RSRSLT;
    casing_command_run run(1);
    casing_work* rec = run.rec.get();
    if (casing_prepare(*rec, CASING_MODE_SETUP) && casing_prepare(*rec, CASING_MODE_ADD)) {
        walls_set walls;
        undo_mark(0);
        control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
        // Stays false when the styles or the arguments fail, and the wall update at the end is
        // then skipped.
        bool update = false;
        if (style_load(*rec)) {
            ads_name openings = {0, 0};
            int imported = 0;
            if (casingadd_args(*rec, openings, &imported)) {
                update = true;
                casing_add_select(*rec, walls.ss, openings);
                ss_free(openings);
                // A Standard style just created or a style just imported calls for
                // casing_style_save_mesh; otherwise updating the block lists is enough.
                if (rec->styles.standard_created || imported)
                    casing_style_save_mesh(*rec);
                else
                    style_update_block_lists(*rec);
            }
        }
        rec->styles.clear();
        control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
        undo_mark(1);
        if (update) walls.update();
    }
    return RSRSLT;
}

// An empty set returns 1 before a record is made. Otherwise the result tells of the set-up only: a
// failed style load or modification leaves it at 1. Unlike the two commands, it opens no command
// state and no UNDO group of its own.
int casings_rebuild(const ads_name casings) {
    int32_t n = 0;
    ss_length(casings, &n);
    if (n == 0) return 1;
    auto rec = std::make_unique<casing_work>();
    work_scope hang(*rec);
    common_setup(*rec, 0);
    int ok = casing_prepare(*rec, CASING_MODE_SETUP) && casing_prepare(*rec, CASING_MODE_MODIFY);
    if (ok) {
        control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
        if (style_load(*rec)) rebuild(*rec, casings);
        rec->styles.clear();
        control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
    }
    // The scope still refers to the record, so it ends before the record is freed.
    hang.end();
    rec.reset();
    return ok;
}

// Goes through the same steps as casings_rebuild but skips common_setup, so the default records
// are not loaded and api_mode keeps its initial value. It has no early way out for an empty set
// and reports nothing to the caller.
void casing_swap(const ads_name casings) {
    auto rec = std::make_unique<casing_work>();
    work_scope hang(*rec);
    casing_frame_table(rec->frame_table);
    if (casing_prepare(*rec, CASING_MODE_SETUP) && casing_prepare(*rec, CASING_MODE_MODIFY)) {
        control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
        if (style_load(*rec)) rebuild(*rec, casings);
        rec->styles.clear();
        control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
    }
    hang.end();
    rec.reset();
}

// Runs inside an action, with the styles loaded and the control layer unlocked. The walls set
// belongs to the command, which updates it when the menu ends.
void casing_update_selected(casing_work& rec, const ads_name walls) {
    casing_prepare(rec, CASING_MODE_MODIFY);
    ss_owner chosen;
    if (!select_objects_of_kind(chosen.ss, nullptr, "CASING", kind_name, 1)) return;
    casing_collect_style(rec, chosen.ss);
    long count = 0;
    const int ok = casing_modify_set(rec, chosen.ss, &count, walls, 1);
    modified_message(ok, count);
    style_update_block_lists(rec);
}

void casing_remove(const ads_name walls) {
    ss_owner chosen;
    if (!select_objects_of_kind(chosen.ss, nullptr, "CASING", kind_name, 1)) return;
    casing_remove_set(chosen.ss, walls);
}

void casing_spy_blocks() {
    const casing_work& rec = casing_work_current();
    if (rec.styles.empty()) {
        style_message(-3020, kind_name, nullptr, 0);
        return;
    }
    // One counter runs through all styles, so paging does not restart with each style. Stopping at
    // the pager leaves only the block loop; the listing goes on with the next style.
    int lines = 0;
    for (const style_entry& s : rec.styles) {
        style_message(-3021, s.name.c_str(), nullptr, 0);
        for (const style_block& b : s.blocks) {
            char line[512];
            // The mode holds the display mode plus 32 for a bottom piece and 64 for the other
            // face: 101 = 5 + 32 + 64 prints BOTTOM 1 and 3D 5. Longer text is cut to the buffer.
            std::snprintf(line, sizeof line,
                          "\nSPY: BLOCK: %6s, HEIGHT: %10s, WIDTH: %10s, SPRING: %10s, FRAME_WD: %10s, "
                          "FRAME_DP: %10s, BOTTOM: %d, 3D: %d",
                          b.name.c_str(), dist_text(b.height).c_str(), dist_text(b.width).c_str(),
                          dist_text(b.spring).c_str(), dist_text(b.extra.value_or(0.0)).c_str(),
                          dist_text(b.frame).c_str(), (b.mode & CASING_BLOCK_BOTTOM) ? 1 : 0,
                          b.mode & ~(CASING_BLOCK_BOTTOM | CASING_BLOCK_FLIP));
            // Printed through "%s" so that a percent sign in a block name is not read as a format.
            ads_printf("%s", line);
            if (!more_pager(&lines)) break;
        }
        ads_printf("\n");
    }
}
