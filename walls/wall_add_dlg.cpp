/*
 * Runs the dialog for adding walls in a loop around the shared tool record. Each round builds the
 * form again and fills it from the record, so values survive the closing needed to pick in the
 * drawing or to make walls. A pick or OK does its work and comes back to the dialog; another
 * ending saves the defaults and leaves.
 */
#include "core/rundefs.h"
#include "wall_engine/wall_defaults.h"
#include "wall_engine/wall_state.h"
#include "walls/wall_add.h"
#include "walls/wall_dialog_fill.h"
#include "walls/wall_dialogs.h"

#include <string>

namespace {

constexpr std::size_t add_description_width = 49;

void on_height(ads_callback_packet* p) {
    wall_tool_rec& rec = wall_tool_current();
    wall_box_checked(p, rec, rec.add_eb, wall_eb_add_count);
}

void on_style(ads_callback_packet* p) { wall_style_chosen(p, wall_tool_current(), add_description_width); }

// The dialog stays open until every edit box holds a valid value, so walls_add_select starts from
// checked numbers.
void on_accept(ads_callback_packet* p) {
    if (valid_eb_dist_all(p->dialog, wall_tool_current().add_eb, wall_eb_add_count, nullptr))
        ads_done_dialog(p->dialog, DLGOK);
}

void on_help(ads_callback_packet*) { wall_dialog_help("WALLS,Add"); }

}  // namespace

void wall_add_dialog() {
    wall_tool_rec& rec = wall_tool_current();
    wall_tool_prepare(rec, WALL_DLG_ADD);
    walladd_defaults_read(rec);
    eb_dist_load_defaults(rec.add_eb, wall_eb_add_count);
    if (!wall_style_make_current(rec, wall_current_style)) return;
    for (;;) {
        dlg_form spec;
        spec.dcl_id = rec.dcl_id;
        spec.name = "wall_add";
        spec.actions = {{"edit2", on_height},  {"edit3", on_height},  {"list1", on_style}, {"button1", wall_pick_button},
                        {"button2", wall_pick_button},  {"button3", wall_pick_button},  {"accept", on_accept}, {"help", on_help}};
        spec.setup = [&](ads_hdlg dlg) {
            rec.dialog = dlg;
            for (const eb_dist& e : rec.add_eb) wall_box_show(dlg, e);
            wall_style_tiles_fill(dlg, rec, add_description_width);
        };
        rec.various_styles() = 0;
        int ran = 0;
        const int status = dlg_run(spec, &ran);
        // The handle is dead once the dialog has ended, and the pick below runs without one.
        rec.dialog = nullptr;
        if (!ran) return;
        if (status >= WALL_PICK_OFFSET && status <= WALL_PICK_END_PT) {
            wall_dialog_pick(rec, status);
            continue;
        }
        if (status == DLGOK) {
            walls_add_select();
            continue;
        }
        // Reached on an ending other than a pick or OK; a dialog that never ran has already
        // returned without saving.
        eb_dist_save_defaults(rec.add_eb, wall_eb_add_count);
        std::string path;
        if (dfl_write_path(WALLADD_DFL_ID, path)) walladd_defaults_write(rec, path);
        return;
    }
}
