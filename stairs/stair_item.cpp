/*
 * Builds and edits the linked list of flights and landings held in the shared stair record. A
 * landing is made from the dialog fields and inserted by its elevation, which trims, splits or
 * replaces the flight it meets; removing it hands its riser back to a neighbour or turns it into a
 * short flight. Both rely on the same helpers for resizing flights and shifting the items that
 * follow. Insertion ends with stair_layout, while removal leaves that to the caller. Rows and
 * labels are separate passes over the finished list.
 */
#include "stairs/stair_item.h"

#include "core/dlg.h"
#include "core/report.h"
#include "core/settings.h"
#include "stairs/stair_layout.h"
#include "stairs/stair_text.h"
#include "stairs/stair_work.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

using planx::settings;

namespace {

resbuf* size_rb(double width, double length, double rise) {
    resbuf* rb = ads_newrb(RT3DPOINT);
    rb->resval.rpoint[0] = width;
    rb->resval.rpoint[1] = length;
    rb->resval.rpoint[2] = rise;
    return rb;
}

// Gives an item without a size point a zero one, so that the references returned by the width,
// length and rise accessors can be written through.
double* size_of(nlist* item) {
    if (!item->RB) item->RB = size_rb(0.0, 0.0, 0.0);
    return item->RB->resval.rpoint;
}

// The read-only form leaves the item untouched and answers with shared zeros when it has no size
// point.
const double* size_of(const nlist* item) {
    static const double none[3] = {0.0, 0.0, 0.0};
    return item->RB ? item->RB->resval.rpoint : none;
}

// Elevations are sums of floating-point tread rises, so they are compared within the tolerance and
// not for equality.
bool same_elevation(const nlist* a, const nlist* b) {
    return std::fabs(stair_item_elevation(a) - stair_item_elevation(b)) <= settings().fuzzreal_tol;
}

void link_at(nlist* item, int pos) { nlist_insert_at(slot_of(stair_rec().items), item, pos); }

// Replaces a landing in the list with a one-riser flight made in place from it.
void landing_to_flight(nlist* landing) {
    stair_work& w = stair_rec();
    // The shift comes first and moves the landing as well; stair_flight_new then adds the same
    // distance back. With a landing at x 100, length 96 and tread run 10, the landing goes to 14
    // and the flight is made at 14 + 86 = 100, while an item that stood at 196 now starts at 110,
    // the flight's end. The landing stays linked, and the caller deletes it.
    stair_items_shift(landing, 0, -1, -w.tread_run());
    int pos = stair_item_index(landing);
    nlist* flight = stair_flight_new(landing, pos, 1, 1);
    link_at(flight, pos);
}

}  // namespace

bool stair_item_is_landing(const nlist* item) { return item && item->STR4 && item->STR4[0] == '1'; }
bool stair_item_is_right(const nlist* item) { return item && item->STR5 && std::atoi(item->STR5) != 0; }

double& stair_item_width(nlist* item) { return size_of(item)[0]; }
double& stair_item_length(nlist* item) { return size_of(item)[1]; }
double& stair_item_rise(nlist* item) { return size_of(item)[2]; }
double stair_item_width(const nlist* item) { return size_of(item)[0]; }
double stair_item_length(const nlist* item) { return size_of(item)[1]; }
double stair_item_rise(const nlist* item) { return size_of(item)[2]; }

nlist* stair_item_new(const char* label, int landing, const char* side, int risers, int first_riser, double turn,
                      const ads_point position, double width, double length, double rise) {
    nlist* n = nlist_new(label, nullptr, nullptr, risers, first_riser, turn, position, size_rb(width, length, rise));
    nlist_set_str(&n->STR4, landing ? "1" : "0");
    nlist_set_str(&n->STR5, side && std::atoi(side) != 0 ? "1" : "0");
    return n;
}

void stair_item_row(nlist* item) {
    // A landing takes one riser and shows a single number; a flight shows its span, so first riser
    // 5 with 4 risers reads "5-8".
    std::string risers = stair_item_is_landing(item) ? stair_printf("%d", item->INT2)
                                                     : stair_printf("%d-%d", item->INT2, stair_item_last_riser(item));
    std::string row = std::string(item->STR1 ? item->STR1 : "") + "\t" +
                      stair_cut(stair_rtos(stair_item_elevation(item)), 11) + "\t" +
                      stair_cut(stair_angtos(item->REAL), 9) + "\t" + (stair_item_is_right(item) ? "Right" : "Left") +
                      "\t" + stair_cut(stair_rtos(stair_item_width(item)), 11) + "\t" +
                      stair_cut(stair_rtos(stair_item_length(item)), 11) + "\t" + stair_cut(risers, 8);
    nlist_set_str(&item->STR3, row.c_str());
}

int stair_flight_count() {
    int n = 0;
    for (const nlist* i = stair_rec().items.get(); i; i = i->NEXT)
        if (!stair_item_is_landing(i)) ++n;
    return n;
}

// The fields describe a landing at the very top of the stair: last riser number, full rise. Width,
// length and thickness are fixed sizes in inches or millimetres, scaled by f to the base unit.
void stair_item_defaults() {
    stair_work& w = stair_rec();
    double f = 1.0;
    unit_convert(settings().metric ? "mm" : "in", unit_base().c_str(), 1.0, &f);
    w.item_side = "0";
    w.item_turn() = 0.0;
    w.item_width() = (settings().metric ? 1200.0 : 48.0) * f;
    w.item_length() = (settings().metric ? 2450.0 : 96.0) * f;
    w.item_thickness() = (settings().metric ? 300.0 : 12.0) * f;
    w.riser_number = w.total_risers;
    w.elevation() = w.total_rise();
    w.item_risers = w.total_risers;
    w.item_rise() = w.total_rise();
    w.item_run = w.tread_run() * w.total_risers;
}

int stair_first_flight() {
    stair_work& w = stair_rec();
    const ads_point origin = {0.0, 0.0, 0.0};
    nlist* s1 = stair_item_new("S1", 0, w.item_side.c_str(), w.total_risers, 1, 0.0, origin, w.item_width(),
                               w.total_run, w.total_rise());
    stair_item_row(s1);
    nlist_insert(slot_of(w.items), s1, NLIST_LAST);
    return w.items ? 1 : 0;
}

nlist* stair_landing_new() {
    stair_work& w = stair_rec();
    const ads_point at = {0.0, 0.0, w.elevation()};
    return stair_item_new("L", 1, w.item_side.c_str(), 1, w.riser_number, w.item_turn(), at, w.item_width(),
                          w.item_length(), w.item_thickness());
}

// Side and width are copied from a reference item. In place that is the landing itself; otherwise
// it is the nearest flight below pos, then the first one at or above it, and the landing only as a
// last resort. The new flight is not linked, so the caller has to insert it.
nlist* stair_flight_new(nlist* landing, int pos, int risers, int in_place) {
    stair_work& w = stair_rec();
    const nlist* ref = nullptr;
    if (in_place) {
        ref = landing;
    } else {
        int i = 0;
        for (const nlist* n = w.items.get(); n; n = n->NEXT, ++i)
            if (!stair_item_is_landing(n) && i < pos) ref = n;
        if (!ref) {
            i = 0;
            for (const nlist* n = w.items.get(); n && !ref; n = n->NEXT, ++i)
                if (!stair_item_is_landing(n) && i >= pos) ref = n;
        }
        if (!ref) {
            show_alert(
                "A stair wasn't found above or below the landing.\nUsing the landing values to create the "
                "stair ...");
            ref = landing;
        }
    }
    ads_point at = {landing->POINT[0], landing->POINT[1], landing->POINT[2]};
    if (in_place) {
        // A flight's Z is its foot, while a landing's Z is the height reached after its riser. The
        // flight that replaces a landing therefore starts one tread rise lower and keeps the
        // landing's riser number, whereas a flight above the landing starts at its height with the
        // next number.
        at[0] += stair_item_length(landing) - w.tread_run();
        at[2] -= w.tread_rise();
    }
    nlist* f = stair_item_new("S", 0, ref->STR5, risers, in_place ? landing->INT2 : landing->INT2 + 1,
                              in_place ? landing->REAL : 0.0, at, stair_item_width(ref), w.tread_run() * risers,
                              w.tread_rise() * risers);
    stair_item_row(f);
    return f;
}

// Changes riser count, length and rise together, as the three must agree. The position and first
// riser stay, which suits a change at the top end; a change at the foot needs both corrected by
// the caller.
void stair_flight_resize(nlist* flight, int delta) {
    stair_work& w = stair_rec();
    flight->INT1 += delta;
    stair_item_length(flight) += w.tread_run() * delta;
    stair_item_rise(flight) += w.tread_rise() * delta;
}

void stair_items_move(nlist* item, int delta) {
    stair_work& w = stair_rec();
    for (nlist* n = item->NEXT; n; n = n->NEXT) {
        n->POINT[0] += w.tread_run() * delta;
        n->POINT[2] += w.tread_rise() * delta;
        // The predecessor has already been renumbered, so numbers carry up the list in one pass.
        // After a flight with first riser 1 and 8 risers comes 9; adjoining landings at one
        // elevation share their number.
        const nlist* before = n->PREV;
        if (stair_item_is_landing(n) && stair_item_is_landing(before) && same_elevation(n, before))
            n->INT2 = before->INT2;
        else
            n->INT2 = before->INT2 + before->INT1;
    }
}

void stair_items_shift(nlist* item, int code, int kind, double x) {
    stair_work& w = stair_rec();
    if (code != 0 && code != 5 && code != 9) {
        show_alert(stair_printf("Unknown update code:  %d.", code).c_str());
        return;
    }
    if (code == 9) {
        // The difference is taken before the field overwrites the old length: from 96 to 120,
        // everything after the item moves 24 ahead.
        double diff = w.item_length() - stair_item_length(item);
        stair_item_length(item) = w.item_length();
        for (nlist* n = item->NEXT; n; n = n->NEXT) n->POINT[0] += diff;
        return;
    }
    // The distance for kinds -1 and 2, which close the gap a landing leaves. An x of minus one
    // tread run leaves room for the tread that replaces it: length 96 and run 10 give -86.
    double d = -(stair_item_length(item) + x);
    int i = 1;
    for (nlist* n = item; n; n = n->NEXT, ++i) {
        if (code == 5) {
            double before = n->PREV ? stair_item_width(static_cast<const nlist*>(n->PREV)) : 0.0;
            n->POINT[1] += stair_item_is_right(n) ? stair_item_width(n) : stair_item_width(n) - before;
        } else if (kind == 1) {
            // The first item keeps its place and anchors the chain; each later one starts where
            // its predecessor ends.
            if (i >= 2) n->POINT[0] = n->PREV->POINT[0] + stair_item_length(static_cast<const nlist*>(n->PREV));
        } else if (kind == -1) {
            n->POINT[0] += d;
        } else if (kind == 2) {
            // Serves a landing whose riser goes to the foot of the next flight. That flight moves
            // back the full distance, but it is now one tread longer, so the items beyond it move
            // one run less: 96 and 86 for a landing of 96 and a run of 10.
            n->POINT[0] += i <= 2 ? d : d + w.tread_run();
        }
    }
}

int stair_landing_insert(nlist* landing) {
    stair_work& w = stair_rec();
    const double tol = settings().fuzzreal_tol;
    double z = stair_item_elevation(landing);
    int pos = 0;
    const nlist* n = w.items.get();
    // Passes everything that starts below the landing, then any landings already at its height.
    // The new landing thus follows its equals but comes before a flight that starts at this
    // elevation.
    for (; n && stair_item_elevation(n) < z - tol; n = n->NEXT) ++pos;
    for (; n && stair_item_is_landing(n) && std::fabs(stair_item_elevation(n) - z) <= tol; n = n->NEXT) ++pos;
    link_at(landing, pos);
    nlist* before = landing->PREV;
    if (before && !stair_item_is_landing(before)) {
        // f and c are the first and last riser of the flight below, b the riser the landing takes
        // over.
        int f = before->INT2, c = stair_item_last_riser(before), b = landing->INT2;
        // A landing at the total rise with nothing after it has no flight to continue above it, so
        // it never causes a split.
        bool top = !landing->NEXT && std::fabs(z - w.total_rise()) <= tol;
        if (!top) {
            if (b == c) {
                stair_flight_resize(before, -1);
            } else if (b != f) {
                // The landing falls inside the flight. For risers 1-17 and a landing at 9, the
                // lower flight shrinks by 9 to 1-8 and a new flight takes 17 - 9 = 8 risers,
                // 10-17.
                stair_flight_resize(before, (b - 1 - f + 1) - before->INT1);
                nlist* upper = stair_flight_new(landing, pos + 1, c - b, 0);
                link_at(upper, pos + 1);
            } else if (before->INT1 == 1) {
                nlist_delete_node(slot_of(w.items), before, nullptr, nullptr, 0);
            } else {
                // The landing takes the flight's first riser, so the flight has to move above it.
                // It is unlinked and not deleted because the same node goes back in: 1-17 with a
                // landing at riser 1 becomes 2-17, starting at the landing's height.
                nlist_unlink_node(slot_of(w.items), before, nullptr, nullptr, 0);
                before->POINT[2] = z;
                stair_flight_resize(before, -1);
                before->INT2 = f + 1;
                link_at(before, stair_item_index(landing) + 1);
            }
        } else if ((stair_item_elevation(before) > tol || std::fabs(z - w.tread_rise()) > tol) && before->INT1 > 1) {
            stair_flight_resize(before, -1);
        } else {
            nlist_delete_node(slot_of(w.items), before, nullptr, nullptr, 0);
        }
    }
    stair_layout();
    return 1;
}

int stair_landing_remove(nlist* landing) {
    stair_work& w = stair_rec();
    if (stair_item_index(landing) < 0) return 0;
    const double tol = settings().fuzzreal_tol;
    nlist* before = landing->PREV;
    nlist* after = landing->NEXT;
    nlist* also_remove = nullptr;
    // For a landing that took no riser of its own, being on the floor or sharing its height with
    // another landing: only the gap of its length has to close.
    auto shift_only = [&] { stair_items_shift(landing, 0, -1, 0.0); };
    // The flight above takes over the landing's riser at its foot, so 10-17 becomes 9-17 and
    // starts one tread rise lower.
    auto gains_front_riser = [&](nlist* flight) {
        flight->INT2 = landing->INT2;
        flight->POINT[2] -= w.tread_rise();
        stair_flight_resize(flight, 1);
    };
    if (!before && !after) {
        landing_to_flight(landing);
    } else if (std::fabs(stair_item_elevation(landing)) <= tol) {
        shift_only();
    } else if (!before) {
        if (stair_item_is_landing(after)) {
            if (same_elevation(landing, after))
                shift_only();
            else
                landing_to_flight(landing);
        } else {
            gains_front_riser(after);
            stair_items_shift(landing, 0, -1, -w.tread_run());
        }
    } else if (!after) {
        if (stair_item_is_landing(before)) {
            if (!same_elevation(landing, before)) landing_to_flight(landing);
        } else {
            stair_flight_resize(before, 1);
        }
    } else if (stair_item_is_landing(before) && stair_item_is_landing(after)) {
        if (!same_elevation(landing, before) && !same_elevation(landing, after))
            landing_to_flight(landing);
        else
            shift_only();
    } else if (stair_item_is_landing(before)) {
        if (!same_elevation(landing, before)) {
            gains_front_riser(after);
            stair_items_shift(landing, 0, 2, 0.0);
        } else {
            shift_only();
        }
    } else if (stair_item_is_landing(after)) {
        if (!same_elevation(landing, after)) {
            stair_flight_resize(before, 1);
            stair_items_shift(landing, 0, -1, -w.tread_run());
        } else {
            shift_only();
        }
    } else {
        // The flights on both sides merge into the lower one together with the landing's riser: 8
        // + 1 + 8 gives 17 again. The upper flight is marked for deletion but stays linked while
        // the shift walks the list.
        stair_flight_resize(before, 1 + after->INT1);
        stair_items_shift(landing, 0, -1, -w.tread_run());
        also_remove = after;
    }
    // Deleted last, since the shifts start from the landing and read its length and links.
    // Pointers to the landing, and to a merged upper flight, are invalid from here on.
    nlist_delete_node(slot_of(w.items), landing, nullptr, nullptr, 0);
    if (also_remove) nlist_delete_node(slot_of(w.items), also_remove, nullptr, nullptr, 0);
    return 1;
}

void stair_items_label() {
    int flights = 0, landings = 0;
    for (nlist* n = stair_rec().items.get(); n; n = n->NEXT) {
        std::string label = stair_item_is_landing(n) ? stair_printf("L%d", ++landings) : stair_printf("S%d", ++flights);
        nlist_set_str(&n->STR1, label.c_str());
    }
}

void stair_items_rows() {
    int i = 0;
    for (nlist* n = stair_rec().items.get(); n; n = n->NEXT) {
        // The selection is found by this index, so the rows must be rebuilt after each insertion
        // or removal, or sel_row would point at the wrong item.
        n->INDEX = i++;
        stair_item_row(n);
    }
}

void stair_items_save() {
    stair_work& w = stair_rec();
    // The saved list is a copy, so edits to the live nodes do not reach it.
    w.items_saved.reset(nlist_copy(w.items.get()));
    stair_items_fields& f = w.fields_saved;
    f.side = w.item_side;
    f.riser_number = w.riser_number;
    f.risers = w.item_risers;
    f.item_run = w.item_run;
    for (int i = 0; i < stair_items_eb_count; ++i) f.eb[i] = w.items_eb[i].value;
}

void stair_items_restore() {
    stair_work& w = stair_rec();
    // The saved list is moved, not copied: one save serves one restore. Node pointers taken from
    // the edited list must not be used afterwards.
    w.items = std::move(w.items_saved);
    const stair_items_fields& f = w.fields_saved;
    w.item_side = f.side;
    w.riser_number = f.riser_number;
    w.item_risers = f.risers;
    w.item_run = f.item_run;
    for (int i = 0; i < stair_items_eb_count; ++i) w.items_eb[i].value = f.eb[i];
}

nlist* stair_item_selected() {
    stair_work& w = stair_rec();
    if (w.sel_row.empty()) return nullptr;
    return nlist_find_index(w.items.get(), std::atoi(w.sel_row.c_str()));
}

int stair_item_index(const nlist* item) {
    int i = 0;
    for (const nlist* n = stair_rec().items.get(); n; n = n->NEXT, ++i)
        if (n == item) return i;
    return -1;
}
