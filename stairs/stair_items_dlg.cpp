// The dialog stair_items: the flights and landings of the stair in a list, the fields of the
// selected item (or of the landing to add), and the buttons that add and delete landings or
// pause for a value.
#include "core/dlg.h"
#include "core/report.h"
#include "stairs/stair_dialogs.h"
#include "stairs/stair_item.h"
#include "stairs/stair_items_edit.h"
#include "stairs/stair_layout.h"
#include "stairs/stair_text.h"
#include "stairs/stair_tiles.h"
#include "stairs/stair_work.h"

#include <cstdlib>
#include <string>

namespace {

stair_work& rec() { return stair_rec(); }

bool selected() { return !rec().sel_row.empty(); }

// A direction for the selected item, or for the landing to add, that a landing cannot draw.
bool turn_refused(double turn) {
    // With no selection the value is meant for a landing still to be added, so only a reverse turn
    // is refused; a selected item is judged by stair_turn_allowed. The alert is given here, and
    // the caller only has to put the old value back.
    nlist* item = stair_item_selected();
    bool ok = item ? stair_turn_allowed(item, turn) : !stair_turn_is_reverse(turn);
    if (!ok) stair_reverse_turn_alert();
    return !ok;
}

// Both limits are allowed: with 17 risers of 7 the elevation may run from 7 to 119. On failure the
// focus returns to the box, but the value stays in the record.
int elevation_in_range(ads_hdlg dlg) {
    stair_work& w = rec();
    const eb_dist& box = w.items_eb[STAIR_EB_ELEV];
    if (w.elevation() > w.total_rise()) {
        show_alert(stair_printf("The landing elevation cannot be greater than the\ntotal rise (currently %s).",
                                stair_rtos(w.total_rise(), box.units).c_str())
                       .c_str());
        ads_mode_tile(dlg, box.key.c_str(), MODE_SETFOCUS);
        return 0;
    }
    if (w.elevation() < w.tread_rise()) {
        show_alert(stair_printf("The landing elevation cannot be less than the\ntread rise (currently %s).",
                                stair_rtos(w.tread_rise(), box.units).c_str())
                       .c_str());
        ads_mode_tile(dlg, box.key.c_str(), MODE_SETFOCUS);
        return 0;
    }
    return 1;
}

int valid_riser_number(ads_hdlg dlg) {
    stair_work& w = rec();
    return valid_eb_int(dlg, &w.riser_number, "edit5", "riser number", 1, w.total_risers, 0, nullptr, &w.changed2);
}

int valid_item_risers(ads_hdlg dlg) {
    stair_work& w = rec();
    return valid_eb_int(dlg, &w.item_risers, "edit9", "number of risers", 1, w.total_risers, 0, nullptr, &w.changed2);
}

int landing_validate(ads_hdlg dlg, int with_risers) {
    stair_work& w = rec();
    auto box = [&](int b) { return valid_eb_dist(dlg, &w.items_eb[b], &w.changed2); };
    // The order counts, as evaluation stops at the first bad box and the user gets one alert at a
    // time. The range check must follow the elevation box, whose value it reads from the record.
    if (!box(STAIR_EB_TURN) || !box(STAIR_EB_WIDTH) || !valid_riser_number(dlg) || !box(STAIR_EB_ELEV) ||
        !elevation_in_range(dlg) || !box(STAIR_EB_LENGTH) || !box(STAIR_EB_THICK))
        return 0;
    return !with_risers || (valid_item_risers(dlg) && box(STAIR_EB_ITEM_RISE));
}

// Keeps the selection to one row and loads that item's fields. Clearing the selection returns the
// fields to the landing-to-add state.
void cb_items_list(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    stair_work& w = rec();
    ads_hdlg dlg = cpkt->dialog;
    std::string value = cpkt->value ? cpkt->value : "";
    if (value.empty()) {
        stair_items_no_selection();
        // The riser number shown belonged to the item just deselected, so the remembered one is
        // put back for the next landing.
        w.riser_number = w.remembered_riser;
        stair_set_tile(dlg, "edit5", stair_printf("%d", w.riser_number));
        stair_items_modes();
        return;
    }
    // Picking the current row again must not reload the fields.
    if (value == w.sel_row) return;
    nlist_ptr rows;
    nlist_from_words(value, slot_of(rows));
    int count = nlist_count(rows.get());
    if (count == 0) {
        show_alert("Could not determine the number of highlighted items.");
        stair_items_no_selection();
        stair_items_modes();
        return;
    }
    std::string row = rows->STR1 ? rows->STR1 : "";
    if (count > 1) {
        // The value can name several rows, in which case the one not yet selected is preferred.
        // With row 2 current, "2 4" gives 4 and "1 2" gives 1; setting the tile then drops the
        // other highlight.
        if (row == w.sel_row && rows->NEXT->STR1) row = rows->NEXT->STR1;
        stair_set_tile(dlg, "list1", row);
    }
    rows.reset();
    // Has to be set before the lookup, because stair_item_selected reads the row from the record.
    w.sel_row = row;
    nlist* item = stair_item_selected();
    if (!item) {
        stair_items_no_selection();
        stair_items_modes();
        return;
    }
    stair_item_select(item, 1);
}

// One callback for all the distance and angle boxes. Once a value is valid, the box it came from
// decides what follows; a selected item is changed at once, otherwise most values just wait in the
// record for the next landing.
void cb_item_edit(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    stair_work& w = rec();
    ads_hdlg dlg = cpkt->dialog;
    std::string key = stair_tile_key(cpkt);
    eb_dist* box = stair_box(w.items_eb, stair_items_eb_count, key);
    if (!box) return;
    // Both old values are read before validation, which stores the new entry in the box. The first
    // is needed to undo a refused entry, the second to tell the redistribution how many risers the
    // flight had.
    double before = box->value;
    nlist* item = stair_item_selected();
    int old_risers = item ? item->INT1 : w.item_risers;
    if (!valid_eb_dist(dlg, box, &w.changed2)) return;
    if (box == &w.items_eb[STAIR_EB_ELEV]) {
        // The limits are tested on the typed elevation, before it is snapped and before any
        // landing is moved.
        if (!elevation_in_range(dlg)) return;
        stair_elevation_snap(key.c_str(), 1);
        if (item && stair_landing_move(key.c_str(), 1)) w.remembered_riser = w.riser_number;
    } else if (box == &w.items_eb[STAIR_EB_TURN]) {
        if (turn_refused(box->value)) {
            box->value = before;
            stair_show_box(dlg, *box);
            return;
        }
        if (item) {
            stair_item_apply(STAIR_APPLY_TURN, 1);
            stair_layout();
            stair_items_show_list();
        }
    } else if (box == &w.items_eb[STAIR_EB_WIDTH] || box == &w.items_eb[STAIR_EB_LENGTH]) {
        if (item) {
            stair_item_apply(box == &w.items_eb[STAIR_EB_WIDTH] ? STAIR_APPLY_WIDTH : STAIR_APPLY_LENGTH, 1);
            stair_layout();
            stair_items_show_list();
        }
    } else if (box == &w.items_eb[STAIR_EB_THICK]) {
        stair_item_apply(STAIR_APPLY_THICKNESS, 1);
    } else if (box == &w.items_eb[STAIR_EB_ITEM_RISE]) {
        // The total number of risers is fixed here, so a flight's rise can change only if another
        // flight can make up the difference. A single flight gets its old value back.
        if (stair_flight_count() > 1) {
            stair_item_rise_to_risers(key.c_str(), 1);
            stair_item_apply(STAIR_APPLY_RISERS, 1);
            stair_risers_redistribute(old_risers, 1);
        } else {
            show_alert(stair_single_rise_text);
            box->value = before;
            stair_show_box(dlg, *box);
        }
    }
}

void cb_riser_number(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    stair_work& w = rec();
    if (!valid_riser_number(cpkt->dialog)) return;
    // The key names the box that was edited, so that the elevation follows the riser number here
    // and not the reverse.
    stair_elevation_snap("edit5", 1);
    // Remembered only when a selected landing really moved, since this number returns to the box
    // once the selection is cleared.
    if (selected() && stair_landing_move("edit5", 1)) w.remembered_riser = w.riser_number;
}

void cb_item_risers(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    stair_work& w = rec();
    nlist* item = stair_item_selected();
    int old_risers = item ? item->INT1 : w.item_risers;
    // Tested before validation so that the record's count is not overwritten; only the tile has to
    // be reset. A lone flight holds all the risers, leaving none to exchange.
    if (stair_flight_count() <= 1) {
        show_alert(stair_single_risers_text);
        stair_set_tile(cpkt->dialog, "edit9", stair_printf("%d", old_risers));
        return;
    }
    if (!valid_item_risers(cpkt->dialog)) return;
    stair_item_rise_to_risers("edit9", 1);
    stair_item_apply(STAIR_APPLY_RISERS, 1);
    stair_risers_redistribute(old_risers, 1);
}

void cb_side(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    stair_work& w = rec();
    // Anything but 1, a missing value included, counts as left.
    std::string side = cpkt->value && std::atoi(cpkt->value) == 1 ? "1" : "0";
    if (side == w.item_side) return;
    w.kind.flag2 = 1;
    w.item_side = side;
    // Without a selection the side stays in the field and is used by the next landing made.
    if (!selected()) return;
    stair_item_apply(STAIR_APPLY_SIDE, 1);
    stair_items_show_list();
}

void cb_add_landing(ads_callback_packet* cpkt) {
    // The riser count and rise boxes are left out of the check, as a new landing always has one
    // riser and takes neither value.
    if (landing_validate(cpkt->dialog, 0)) stair_landing_add("button11", 1);
}

void cb_delete_landing(ads_callback_packet*) {
    nlist* item = stair_item_selected();
    if (!item)
        show_alert("No landing is selected.");
    else if (!stair_item_is_landing(item))
        show_alert("Only landings can be deleted.");
    else
        stair_landing_delete(item, 0, 1);
}

void cb_items_pick(ads_callback_packet* cpkt) {
    std::string key = stair_tile_key(cpkt);
    struct button {
        const char* key;
        int code;
    };
    const button buttons[] = {{"button3", STAIR_PICK_ITEM_TURN}, {"button4", STAIR_PICK_ITEM_WIDTH},
                              {"button6", STAIR_PICK_ELEVATION}, {"button7", STAIR_PICK_LENGTH},
                              {"button8", STAIR_PICK_THICKNESS}, {"button10", STAIR_PICK_ITEM_RISE}};
    for (const button& b : buttons) {
        if (key != b.key) continue;
        // Refused before the dialog closes, so the user is not sent to pick a rise that could not
        // be applied.
        if (b.code == STAIR_PICK_ITEM_RISE && stair_flight_count() <= 1) {
            show_alert(stair_single_rise_text);
            return;
        }
        // A value cannot be picked in the drawing while the dialog is open. The code becomes the
        // dialog's status, on which stair_items_dialog takes the value and opens the dialog again.
        ads_done_dialog(cpkt->dialog, b.code);
    }
}

void cb_items_accept(ads_callback_packet* cpkt) {
    stair_layout();
    ads_done_dialog(cpkt->dialog, 1);
}

}  // namespace

// Runs the dialog until OK or Cancel, reopening it after each pick. The edits go straight into the
// shared record; on 0 the copy saved here still waits for stair_items_restore, which this function
// does not call.
int stair_items_dialog(int caller, int fresh) {
    stair_work& w = rec();
    if (fresh) {
        stair_init(STAIR_MODE_ITEMS);
        w.riser_number = w.remembered_riser = w.item_risers = w.total_risers;
        w.elevation() = w.item_rise() = w.tread_rise() * w.total_risers;
        w.item_run = w.tread_run() * w.total_risers;
        // Saved after the fields are set, so a restore returns to these starting values. It also
        // stays outside the loop: saving again after a pick would make the edits made so far
        // permanent.
        stair_items_save();
    } else {
        w.stair_mode = STAIR_MODE_ITEMS;
        stair_items_save();
    }
    std::vector<dlg_action> actions = {{"list1", cb_items_list},     {"edit5", cb_riser_number},
                                       {"edit9", cb_item_risers},    {"pop1", cb_side},
                                       {"button11", cb_add_landing}, {"button12", cb_delete_landing},
                                       {"accept", cb_items_accept},  {"help", stair_cb_help}};
    for (const eb_dist& box : w.items_eb) actions.push_back({box.key.c_str(), cb_item_edit});
    for (const char* b : {"button3", "button4", "button6", "button7", "button8", "button10"})
        actions.push_back({b, cb_items_pick});
    const char* title = caller == STAIR_MODE_ADD ? "Specify Stair Items" : "Modify Stair Items";
    for (;;) {
        int status =
            dlg_run({.dcl_id = w.dcl_id, .name = "stair_items", .actions = actions, .setup = [&](ads_hdlg dlg) {
                         // Set on each opening, because every run has a new handle, and the tiles
                         // are filled again from the record, which carries the values across a
                         // pick.
                         w.dlg = dlg;
                         ads_set_tile(dlg, "dbox", title);
                         stair_items_fill(1);
                     }});
        // The handle is dead once the dialog has closed, so it is cleared before stair_pick runs
        // on the command line.
        w.dlg = nullptr;
        // Statuses 100 to 125 are picks and lead to another round. Of the rest only 1 counts as
        // accepted.
        if (status < STAIR_PICK_FIRST || status > STAIR_PICK_LAST) return status == 1 ? 1 : 0;
        stair_pick(status);
    }
}
