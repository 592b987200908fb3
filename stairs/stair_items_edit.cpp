/*
 * Works on one shared record, stair_rec(), which holds the items list, the selected row, the edit
 * fields and the dialog handle. stair_item_select copies an item into the fields, the snapping
 * functions bring them to whole risers, and stair_item_apply writes them back. Edits that change
 * the list's structure go on to stair_items_refresh, which drops the selection. For a new riser
 * count stair_item_apply must run before stair_risers_redistribute, because the second reads the
 * new count from the item.
 */
#include "stairs/stair_items_edit.h"

#include "core/report.h"
#include "stairs/stair_item.h"
#include "stairs/stair_layout.h"
#include "stairs/stair_text.h"
#include "stairs/stair_tiles.h"
#include "stairs/stair_work.h"

#include <cstdlib>
#include <string>

namespace {

stair_work& rec() { return stair_rec(); }
ads_hdlg dlg() { return rec().dlg; }

// Compares text, not pointers. A null key matches nothing, so the snapping functions then leave
// the record alone.
bool key_is(const char* key, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (key && std::string(key) == k) return true;
    return false;
}

void show_int(const char* key, int v) { stair_set_tile(dlg(), key, stair_printf("%d", v)); }

// The row of the item in the list tile, rebuilt.
void show_row(nlist* item) {
    // INDEX is the zero-based row given out by stair_items_show_list, so after items are inserted
    // or removed the whole list has to be shown again before a single row can be changed.
    if (ads_start_list(dlg(), "list1", LIST_CHANGE, static_cast<short>(item->INDEX)) != RTNORM) return;
    ads_add_list(item->STR3 ? item->STR3 : "");
    ads_end_list();
}

// The flight that can give or take a risers, searched from the selected item in one direction.
nlist* donor(nlist* from, int a, bool up) {
    // A giver must keep at least one riser: when the selected flight grows from 5 to 8, a is -3
    // and only a flight with more than 3 risers qualifies. When a is positive the nearest flight
    // will do, whatever its size.
    for (nlist* n = up ? from->NEXT : from->PREV; n; n = up ? n->NEXT : n->PREV) {
        if (stair_item_is_landing(n)) continue;
        if (a > 0 || n->INT1 > -a) return n;
    }
    return nullptr;
}

}  // namespace

void stair_items_show_list() {
    stair_work& w = rec();
    ads_start_list(dlg(), "list1", LIST_NEW, 0);
    int i = 0;
    for (nlist* n = w.items.get(); n; n = n->NEXT) {
        n->INDEX = i++;
        ads_add_list(n->STR3 ? n->STR3 : "");
    }
    ads_end_list();
    stair_set_tile(dlg(), "list1", w.sel_row);
}

void stair_items_show_landing_fields() {
    stair_work& w = rec();
    for (int b : {STAIR_EB_ELEV, STAIR_EB_TURN, STAIR_EB_WIDTH, STAIR_EB_LENGTH, STAIR_EB_THICK})
        stair_show_box(dlg(), w.items_eb[b]);
    show_int("edit5", w.riser_number);
    stair_set_tile(dlg(), "pop1", w.item_side == "1" ? "1" : "0");
}

void stair_items_show_flight_fields() {
    stair_work& w = rec();
    for (int b : {STAIR_EB_TURN, STAIR_EB_WIDTH, STAIR_EB_ITEM_RISE}) stair_show_box(dlg(), w.items_eb[b]);
    show_int("edit9", w.item_risers);
    stair_set_tile(dlg(), "text7", stair_rtos(w.item_run));
    stair_set_tile(dlg(), "pop1", w.item_side == "1" ? "1" : "0");
}

void stair_items_modes() {
    stair_work& w = rec();
    bool selected = !w.sel_row.empty();
    nlist* item = stair_item_selected();
    tile_enable(dlg(), "button11", !selected);
    tile_enable(dlg(), "button12", selected && stair_item_is_landing(item));
    // stair_items_no_selection sets item_landing to 1 as well, so the landing fields stay enabled
    // with no row chosen.
    bool landing = w.item_landing != 0;
    for (const char* k : {"edit5", "button6", "edit6", "button7", "edit7", "button8", "edit8", "text8"})
        tile_enable(dlg(), k, landing);
    for (const char* k : {"text9", "edit9", "button10", "edit10", "text6", "text7"}) tile_enable(dlg(), k, !landing);
}

void stair_items_fill(int lists) {
    stair_work& w = rec();
    ads_hdlg d = dlg();
    stair_set_tile(d, "text1", stair_rtos(w.total_rise()));
    stair_set_tile(d, "text2", stair_rtos(w.tread_rise()));
    stair_set_tile(d, "text3", stair_printf("%d", w.total_risers));
    stair_set_tile(d, "text4", stair_rtos(w.total_run));
    stair_set_tile(d, "text5", stair_rtos(w.tread_run()));
    if (lists) stair_items_show_list();
    for (const eb_dist& box : w.items_eb) stair_show_box(d, box);
    show_int("edit5", w.riser_number);
    show_int("edit9", w.item_risers);
    stair_set_tile(d, "text7", stair_rtos(w.item_run));
    stair_set_tile(d, "pop1", w.item_side == "1" ? "1" : "0");
    stair_items_modes();
}

void stair_items_no_selection() {
    stair_work& w = rec();
    w.sel_row.clear();
    w.item_landing = 1;
}

void stair_elevation_snap(const char* key, int show) {
    stair_work& w = rec();
    // Here the riser number leads and the elevation follows. In the next branch the elevation is
    // rounded to a riser and recomputed: with a tread rise of 7, 50 gives riser 7 and becomes 49.
    // A zero tread rise gives riser 0 instead of a division by zero.
    if (key_is(key, {"edit5", "button11", "accept"})) {
        w.elevation() = w.tread_rise() * w.riser_number;
    } else if (key_is(key, {"edit6", "button6"})) {
        w.riser_number = w.tread_rise() != 0.0 ? stair_round(w.elevation() / w.tread_rise()) : 0;
        w.elevation() = w.tread_rise() * w.riser_number;
        if (show) show_int("edit5", w.riser_number);
    } else {
        return;
    }
    if (show) stair_show_box(dlg(), w.items_eb[STAIR_EB_ELEV]);
}

void stair_item_rise_to_risers(const char* key, int show) {
    stair_work& w = rec();
    // A given rise is first turned into a count, then rise and run are both rebuilt from it: with
    // a tread rise of 7 and a run of 10, a rise of 36 gives 5 risers, a rise of 35 and a run of
    // 50.
    if (key_is(key, {"edit10", "button10"})) {
        w.item_risers = w.tread_rise() != 0.0 ? stair_round(w.item_rise() / w.tread_rise()) : 0;
        if (show) show_int("edit9", w.item_risers);
    } else if (!key_is(key, {"edit9", "accept"})) {
        return;
    }
    w.item_rise() = w.tread_rise() * w.item_risers;
    w.item_run = w.tread_run() * w.item_risers;
    if (show) {
        stair_show_box(dlg(), w.items_eb[STAIR_EB_ITEM_RISE]);
        stair_set_tile(dlg(), "text7", stair_rtos(w.item_run));
    }
}

void stair_item_apply(int code, int show) {
    stair_work& w = rec();
    nlist* item = stair_item_selected();
    if (!item) return;
    switch (code) {
    case STAIR_APPLY_RISERS:
        // The old count is lost here, so a caller that goes on to stair_risers_redistribute must
        // have kept it.
        item->INT1 = w.item_risers;
        stair_item_length(item) = w.item_run;
        stair_item_rise(item) = w.item_rise();
        [[fallthrough]];
    case STAIR_APPLY_SIDE:
        nlist_set_str(&item->STR5, w.item_side == "1" ? "1" : "0");
        stair_items_shift(item, 5, 0, 0.0);
        break;
    case STAIR_APPLY_TURN: item->REAL = w.item_turn(); break;
    case STAIR_APPLY_WIDTH: stair_item_width(item) = w.item_width(); break;
    case STAIR_APPLY_LENGTH: stair_items_shift(item, 9, 0, 0.0); break;
    // Thickness shares its slot with the rise of a flight, so this code fits landings; on a flight
    // it would overwrite the rise.
    case STAIR_APPLY_THICKNESS: stair_item_rise(item) = w.item_thickness(); break;
    default: return;
    }
    stair_item_row(item);
    if (show) show_row(item);
}

void stair_item_select(nlist* item, int show) {
    stair_work& w = rec();
    w.sel_label = item->STR1 ? item->STR1 : "";
    w.item_landing = stair_item_is_landing(item) ? 1 : 0;
    w.item_side = stair_item_is_right(item) ? "1" : "0";
    w.item_turn() = item->REAL;
    w.item_width() = stair_item_width(item);
    // For a flight INT2 is its first riser, so selecting one overwrites the landing's riser
    // number. remembered_riser is set for landings alone, which lets stair_items_refresh bring
    // that number back.
    w.riser_number = item->INT2;
    w.elevation() = stair_item_elevation(item);
    if (w.item_landing) {
        w.item_length() = stair_item_length(item);
        w.item_thickness() = stair_item_rise(item);
        w.remembered_riser = w.riser_number;
    } else {
        w.item_risers = item->INT1;
        w.item_run = stair_item_length(item);
        w.item_rise() = stair_item_rise(item);
    }
    if (!show) return;
    if (w.item_landing)
        stair_items_show_landing_fields();
    else
        stair_items_show_flight_fields();
    stair_items_modes();
}

int stair_landing_add(const char* key, int show) {
    stair_work& w = rec();
    stair_elevation_snap(key, show);
    nlist* landing = stair_landing_new();
    // The copy is the way back when the insertion fails. Restoring it replaces the nodes, so item
    // pointers taken before the call must not be used after a return of 0.
    nlist_ptr copy{nlist_copy(w.items.get())};
    if (!stair_landing_insert(landing)) {
        w.items = std::move(copy);
        return 0;
    }
    w.remembered_riser = w.riser_number;
    stair_items_refresh(show, 0);
    return 1;
}

int stair_landing_delete(nlist* landing, int keep_selection, int show) {
    stair_work& w = rec();
    nlist_ptr copy{nlist_copy(w.items.get())};
    if (!stair_landing_remove(landing)) {
        w.items = std::move(copy);
        return 0;
    }
    if (!keep_selection) w.sel_row.clear();
    w.item_landing = 1;
    if (w.items) stair_items_refresh(show, 0);
    return 1;
}

int stair_landing_move(const char* key, int show) {
    nlist* landing = stair_item_selected();
    if (!landing) return 0;
    // Snapping comes before the delete, and the delete refreshes with restore off, so the new
    // riser number survives for the landing that is added back.
    stair_elevation_snap(key, show);
    if (!stair_landing_delete(landing, 1, 0)) return 0;
    return stair_landing_add(key, show);
}

int stair_risers_redistribute(int old_risers, int show) {
    stair_work& w = rec();
    nlist* sel = stair_item_selected();
    if (!sel) {
        show_alert("Could not find the selected stair in the items list.");
        return 0;
    }
    // The number of risers the selected flight gave up, negative when it took some. A return of 0
    // leaves the list as it was on entry, with the new count still in the selected flight.
    int a = old_risers - sel->INT1;
    nlist* found = donor(sel, a, true);
    bool above = found != nullptr;
    if (!found) found = donor(sel, a, false);
    if (found) {
        // A donor above starts where the risers below it end, so its first riser moves too: if the
        // selected flight grows by 3, a is -3 and INT2 goes up by 3.
        if (above) found->INT2 -= a;
        stair_flight_resize(found, a);
        stair_items_move(found, a);
        stair_items_move(sel, -a);
    } else if (a < 0) {
        show_alert("There are no stairs above or below the current stair\nfrom which extra risers can be taken.");
        return 0;
    } else {
        // With a positive a the search accepts any other flight, so here the selected one is the
        // only flight. The risers it gave up need a new flight, which must stand on a landing at
        // the top.
        nlist* last = w.items.get();
        while (last->NEXT) last = last->NEXT;
        if (!stair_item_is_landing(last)) {
            show_alert(w.items->NEXT ? "The last item should be a landing, but it is a stair instead."
                                     : "When there is a single stairway,\nthe number of risers/item rise can be "
                                       "changed only\nby adding or deleting a landing or by changing\nthe riser "
                                       "values in the main dialogue.");
            return 0;
        }
        // The items above the flight come down with its risers, so that the new flight on top
        // keeps the numbering from 1 to the total.
        stair_items_move(sel, -a);
        nlist* flight = stair_flight_new(last, stair_item_index(last) + 1, a, 0);
        nlist_insert(slot_of(w.items), flight, NLIST_LAST);
    }
    stair_items_refresh(show, 1);
    return 1;
}

void stair_items_refresh(int show, int restore) {
    stair_work& w = rec();
    stair_items_label();
    stair_items_rows();
    stair_items_no_selection();
    if (restore) {
        w.riser_number = w.remembered_riser;
        w.elevation() = w.tread_rise() * w.riser_number;
    }
    if (!show || !dlg()) return;
    stair_items_show_landing_fields();
    stair_items_modes();
    stair_items_show_list();
    stair_set_tile(dlg(), "list1", "");
}
