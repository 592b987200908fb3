/*
 * Runs the stair command and its subcommands on one stair_work record that the functions reach
 * through stair_rec. Each choice from the menu goes through action, which brackets it with undo
 * marks, unlocks the style control layer, loads the styles and undoes the last two afterwards. Add
 * and Modify loop over a main dialog whose status asks for the items dialog, for a pick in the
 * drawing or for the stair to be written. Update and stair_swap rewrite whole selection sets
 * through stair_update_set.
 */
#include "stairs/stair_command.h"

#include "adsdlg.h"
#include "app/pick.h"
#include "core/context.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/tool_hooks.h"
#include "drawing/al_props.h"
#include "drawing/dwgstate.h"
#include "drawing/layer.h"
#include "drawing/style_blocks.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "drawing/style_select.h"
#include "stairs/stair_defaults.h"
#include "stairs/stair_dialogs.h"
#include "stairs/stair_item.h"
#include "stairs/stair_state.h"
#include "stairs/stair_storage.h"
#include "stairs/stair_style.h"
#include "stairs/stair_text.h"
#include "stairs/stair_work.h"

#include <memory>

namespace {

constexpr const char* kind_name = "Stair";
constexpr const char* cannot_extract = "Could not extract the style and values from the selected stair.";

// The dialog statuses from STAIR_PICK_FIRST to STAIR_PICK_LAST, both included, ask for a pick in
// the drawing with the dialog closed.
bool is_pick(int status) { return status >= STAIR_PICK_FIRST && status <= STAIR_PICK_LAST; }

// Add and Modify start from the running defaults and the values they imply.
void start_from_defaults() {
    stair_work& w = stair_rec();
    stair_defaults_reset();
    stair_defaults_read();
    stair_defaults_to_values();
    // The rise follows from the total and the riser count: 126 over 18 risers gives 7. Without
    // risers the minimum rise is used, which avoids dividing by zero.
    w.tread_rise() = w.total_risers ? w.total_rise() / w.total_risers : w.min_tread_rise.value;
    // Every riser counts one run, so 18 risers with a run of 10 give 180. The ranges are worked
    // out after this, from the finished values.
    w.total_run = w.tread_run() * w.total_risers;
    stair_main_ranges();
    stair_risers_range();
}

// The items dialog run from the add or modify dialog; a cancelled one leaves the items as they
// were.
void run_items(int caller, int* fresh) {
    stair_work& w = stair_rec();
    // fresh is cleared only by an accepted dialog, so after a cancelled one the next call still
    // treats the items as new.
    if (stair_items_dialog(caller, *fresh))
        *fresh = 0;
    else
        stair_items_restore();
    // Taken after both outcomes, so a later restore comes back to this state and not to an older
    // one.
    stair_snapshot();
    w.stair_mode = caller;
}

void save_styles_after_add() {
    stair_work& w = stair_rec();
    if (w.styles.standard_created)
        stair_style_save_mesh(w);
    else
        style_update_block_lists(stair_rec());
}

// The properties of a new stair's insert: the style's own component, resolved.
void new_insert_header(ent_header& h) {
    ent_init_header(h, "INSERT");
    // The resolved copy lives only in this function. The header keeps its own text through
    // ent_set_text, so nothing in h depends on the copy after the return.
    const nlist_ptr resolved{nlist_copy(stair_rec().props.get())};
    if (const nlist* main = props_resolve_id(resolved.get(), STAIR_COMP_ASSEMBLY)) {
        if (main->STR3 && *main->STR3) ent_set_text(h.layer, main->STR3);
        h.color = main->INT2;
        if (main->STR4 && *main->STR4) ent_set_text(h.ltype, main->STR4);
        if (main->STR5) ent_set_text(h.material, main->STR5);
    }
}

// Holds the setup and cleanup for all subcommands, which may therefore return early at any point.
// When the styles fail to load, the subcommand is skipped but the list is still cleared, the layer
// locked and the undo group closed.
void action(const std::string& kw) {
    stair_work& w = stair_rec();
    undo_mark(0);
    control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
    if (style_load(w)) {
        if (kw == "Add") {
            stair_add();
        } else if (kw == "Modify") {
            stair_modify();
        } else if (kw == "Remove") {
            stair_remove();
        } else if (kw == "Update") {
            stair_update();
        } else if (kw == "Debug") {
            // Debug is accepted as a keyword but left out of the text shown at the prompt.
            stair_list_style_blocks();
        } else {
            // Reached only for Styles, since the caller has already filtered the keywords. The
            // material lists are needed just for this dialog.
            material_lists_load();
            stair_styles_dialog();
            material_lists_free();
        }
    }
    w.styles.clear();
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
    undo_mark(1);
}

}  // namespace

int cmd_stairs() {
    if (no_paper_space(1)) return RSRSLT;
    cmd_entry(CMD_NO_UNDO | CMD_XDATA | CMD_HANDLES);
    auto rec = std::make_unique<stair_work>();
    work_scope hang(*rec);
    if (!dcl_load("stairs.dcl", &rec->dcl_id)) {
        cmd_exit();
        return RSRSLT;
    }
    // When the setup fails the menu is skipped, but the cleanup below still runs.
    if (stair_init(0)) {
        for (;;) {
            std::string kw;
            if (!prompt_kword_default(0, "Exit X Add Modify Remove Update Styles Debug",
                                      "\nAdd/Modify/Remove/Update/Styles/", "Exit", kw, nullptr))
                break;
            if (kw == "Exit" || kw == "X") break;
            if (kw == "Add" || kw == "Modify" || kw == "Remove" || kw == "Update" || kw == "Styles" || kw == "Debug")
                action(kw);
            else
                report_u_error(msg_code::unknown_keyword, kw.c_str(), 0);
        }
    }
    // Lists and dialog file are released while the record is still held by the scope; rec itself
    // goes at the return.
    stair_free_lists();
    ads_unload_dialog(rec->dcl_id);
    hang.end();
    cmd_exit();
    return RSRSLT;
}

void stair_add() {
    stair_work& w = stair_rec();
    if (!stair_init(STAIR_MODE_ADD)) return;
    start_from_defaults();
    if (!style_apply(stair_current_style, w)) return;
    // A new stair starts with fresh items; Modify starts with 0, because its items come from the
    // picked stair.
    int fresh = 1;
    for (;;) {
        int status = stair_main_dialog("stair_add");
        if (status == 1) {
            stair_snapshot();
            ent_header h;
            new_insert_header(h);
            // No entity and a prepared header mean a new insert. Modify and Update pass the
            // existing entity and no header.
            stair_write_insert(nullptr, &h);
            break;
        }
        if (status == STAIR_STATUS_ITEMS) {
            run_items(STAIR_MODE_ADD, &fresh);
        } else if (is_pick(status)) {
            stair_pick(status);
        } else {
            break;
        }
    }
    // The values shown are kept for the next Add, whether this one was completed or cancelled.
    stair_values_to_defaults();
    std::string path;
    if (dfl_write_path(stair_defaults_id, path)) stair_defaults_write(path);
    save_styles_after_add();
}

void stair_modify() {
    stair_work& w = stair_rec();
    if (!stair_init(STAIR_MODE_MODIFY)) return;
    // The defaults go in first and stair_read_insert then lays the picked stair's values over
    // them, so the order can't be swapped.
    start_from_defaults();
    ads_name picked;
    if (!stair_pick_insert("\nSelect the stair to modify: ", picked)) return;
    ent_insert r;
    std::string style;
    if (!stair_read_insert(picked, r, style)) {
        show_alert(cannot_extract);
        return;
    }
    stair_current_style = style;
    if (!style_apply(stair_current_style, w)) return;
    // Location and riser range depend on the stair just read and on its style, so they follow
    // style_apply.
    stair_take_location(r);
    stair_risers_range();
    int fresh = 0;
    for (;;) {
        int status = stair_main_dialog("stair_mod");
        if (status == 1) {
            stair_snapshot();
            stair_write_insert(picked, nullptr);
            style_update_block_lists(w);
            break;
        }
        if (status == STAIR_STATUS_ITEMS) {
            run_items(STAIR_MODE_MODIFY, &fresh);
        } else if (is_pick(status)) {
            stair_pick(status);
        } else {
            break;
        }
    }
}

void stair_remove() {
    ss_owner set;
    if (!select_objects_of_kind(set.ss, nullptr, "STAIR", kind_name, 1)) return;
    ss_erase(set.ss);
}

// Rewrites each stair of the set with its own stored values and style. An unreadable stair or a
// style that can't be applied stops the run with 0; a failed write only clears the result and the
// loop goes on. Of 5 stairs with one failed write, count is 4 and the result 0. An empty set gives
// 1 with a count of 0.
int stair_update_set(const ads_name ss, long* count) {
    stair_work& w = stair_rec();
    *count = 0;
    int32_t n = 0;
    ss_length(ss, &n);
    int all = 1;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        ent_insert r;
        std::string style;
        if (ads_ssname(ss, i, e) != RTNORM || !stair_read_insert(e, r, style)) {
            show_alert(cannot_extract);
            return 0;
        }
        stair_current_style = style;
        if (!style_apply(stair_current_style, w)) return 0;
        stair_take_location(r);
        if (stair_write_insert(e, nullptr) == STAIR_WRITE_DONE)
            ++*count;
        else
            all = 0;
    }
    return all;
}

void stair_update() {
    stair_work& w = stair_rec();
    stair_init(STAIR_MODE_MODIFY);
    ss_owner set;
    if (!select_objects_of_kind(set.ss, nullptr, "STAIR", kind_name, 1)) return;
    long count = 0;
    if (stair_update_set(set.ss, &count))
        style_message(-3003, kind_name, nullptr, count);
    else
        style_message(-3002, kind_name, nullptr, 0);
    // Done even after a failed run, because stairs ahead of the failing one have already been
    // rewritten.
    style_update_block_lists(w);
}

// Does the work of Update for a set chosen by the caller, outside the menu. It therefore sets up
// its own work record and handles the control layer and style list itself, as action does, but
// without undo marks. The set is not freed here.
void stair_swap(const ads_name ss) {
    stair_work_scope scope;
    if (!scope.ready()) return;
    stair_work& w = stair_rec();
    control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
    if (style_load(w)) {
        long count = 0;
        if (stair_update_set(ss, &count))
            style_message(-3003, kind_name, nullptr, count);
        else
            style_message(-3002, kind_name, nullptr, 0);
        style_update_block_lists(w);
    }
    w.styles.clear();
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
}

void stair_list_style_blocks() {
    const stair_work& w = stair_rec();
    if (w.styles.empty()) {
        style_message(-3020, kind_name, nullptr, 0);
        return;
    }
    // One counter serves all styles, so paging runs on from one style's blocks to the next. A 0
    // from the pager ends the whole listing.
    int lines = 0;
    for (const style_entry& s : w.styles) {
        style_message(-3021, s.name.c_str(), nullptr, 0);
        for (const style_block& b : s.blocks) {
            stair_print(stair_printf("\nBLOCK: %6s", b.name.c_str()));
            if (!more_pager(&lines)) {
                stair_print("\n");
                return;
            }
        }
    }
    stair_print("\n");
}
