/*
 * Runs the dialog that edits the walls of a selection. The values common to the selection are
 * collected once, the callbacks change them in the shared tool record, and OK passes the groups on
 * to be modified if something changed. A pick button closes the dialog so that the user can work
 * in the drawing; it is then shown again from the same record, which is why entered values
 * survive.
 */
#include "drawing/style_kind.h"
#include "wall_engine/wall_state.h"
#include "walls/wall_dialog_fill.h"
#include "walls/wall_dialogs.h"
#include "walls/wall_modify.h"
#include "walls/wall_style_pick.h"

#include <string>

namespace {

constexpr std::size_t mod_description_width = 69;

void on_box(ads_callback_packet* p) {
    wall_tool_rec& rec = wall_tool_current();
    wall_box_checked(p, rec, rec.modify_eb, wall_eb_modify_count);
}

void on_style(ads_callback_packet* p) { wall_style_chosen(p, wall_tool_current(), mod_description_width); }

void on_flip(ads_callback_packet* p) { toggle_get(p->dialog, "toggle1", &wall_tool_current().flip); }

void on_accept(ads_callback_packet* p) {
    wall_tool_rec& rec = wall_tool_current();
    // An invalid box keeps the dialog open. A flip alone must count as a change, or OK would leave
    // the walls untouched.
    if (!valid_eb_dist_all(p->dialog, rec.modify_eb, wall_eb_modify_count, nullptr)) return;
    if (rec.flip) rec.style_changed() = 1;
    ads_done_dialog(p->dialog, DLGOK);
}

void on_help(ads_callback_packet*) { wall_dialog_help("WALLS,Modify"); }

void mod_fill(ads_hdlg dlg, wall_tool_rec& rec) {
    for (const eb_dist& e : rec.modify_eb) wall_box_show(dlg, e);
    if (rec.various_styles()) {
        // The fill runs again after each pick, so the mark for various styles is inserted only if
        // it is not in the list yet.
        if (!rec.styles.find(wall_varies))
            rec.styles.insert(style_entry(wall_varies));
        wall_current_style = wall_varies;
        ads_set_tile(dlg, "error", "Various styles in selection set.");
    } else {
        wall_style_make_current(rec, wall_current_style);
        ads_set_tile(dlg, "error", ("Style from selection set: \"" + wall_current_style + "\"").c_str());
    }
    toggle_set(dlg, "toggle1", rec.flip);
    wall_style_tiles_fill(dlg, rec, mod_description_width);
}

// The list mark of various styles is the dialog's own: it leaves with the dialog, and the tool's
// current style is a real one again.
struct varies_entry_guard {
    wall_tool_rec& rec;
    std::string before = wall_current_style;
    ~varies_entry_guard() {
        if (style_entry* n = rec.styles.find(wall_varies)) rec.styles.erase(n);
        // A real style chosen in the dialog is kept. Only the mark is replaced, by the style that
        // was current when the guard was made.
        if (wall_current_style == wall_varies) wall_current_style = before;
    }
};

}  // namespace

void wall_mod_dialog(baseline_groups& groups) {
    wall_tool_rec& rec = wall_tool_current();
    wall_tool_prepare(rec, WALL_DLG_MODIFY);
    if (!wall_style_make_current(rec, wall_current_style)) return;
    // Made before the dialog can put the mark in place, and alive until the function returns, so
    // it also covers the modification after OK.
    varies_entry_guard varies{rec};
    wall_mod_collect(groups);
    // Cleared once, outside the loop, so that a change made before a pick is still known when the
    // dialog comes back.
    rec.style_changed() = 0;
    for (;;) {
        dlg_form spec;
        spec.dcl_id = rec.dcl_id;
        spec.name = "wall_mod";
        spec.actions = {{"list1", on_style},  {"toggle1", on_flip}, {"button1", wall_pick_button},  {"button2", wall_pick_button},
                        {"button3", wall_pick_button}, {"button4", wall_pick_button}, {"button5", wall_pick_button},  {"accept", on_accept},
                        {"help", on_help}};
        for (const char* key : {"edit2", "edit3", "edit4", "edit5", "edit6", "edit7", "edit8", "edit9"})
            spec.actions.push_back({key, on_box});
        spec.setup = [&](ads_hdlg dlg) {
            rec.dialog = dlg;
            mod_fill(dlg, rec);
        };
        int ran = 0;
        const int status = dlg_run(spec, &ran);
        // The handle is valid only while the dialog is up, so it is dropped before a pick or the
        // modification runs.
        rec.dialog = nullptr;
        if (!ran) return;
        if (status >= WALL_PICK_OFFSET && status <= WALL_PICK_END_PT) {
            wall_dialog_pick(rec, status);
            continue;
        }
        if (status != DLGOK) return;
        if (rec.style_changed()) walls_modify(groups);
        else ads_printf("%s", "\nNo changes were made, so no walls were updated.");
        return;
    }
}
