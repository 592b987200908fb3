/*
 * Places the items of the stair in plan and carries changed main values into the list.
 * stair_layout walks from the first item, keeping the running direction, and next_start finds each
 * following start from the item before it. stair_items_from_main compares the record with its
 * snapshot and passes on a new rise, run or riser count, which may resize, add or cut items. The
 * turn tests are shared with the landing blocks, so both treat the same angles as equal.
 */
#include "stairs/stair_layout.h"

#include "core/report.h"
#include "core/settings.h"
#include "drawing/ucs.h"
#include "stairs/stair_builder.h"
#include "stairs/stair_item.h"
#include "stairs/stair_work.h"

#include <cmath>
#include <numbers>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

// The start point of item n after the item c (p the one before c, null for the first item).
stair_pt next_start(const nlist* p, const nlist* c, const nlist* n, double a, bool first) {
    stair_pt at{c->POINT[0], c->POINT[1]};
    double cw = stair_item_width(c), nw = stair_item_width(n), len = stair_item_length(c);
    double r = c->REAL, rn = n->REAL;
    if (!stair_item_is_landing(c) || (stair_angle_shows_as(r, 0.0) && stair_angle_shows_as(rn, 0.0))) {
        stair_pt e = stair_polar(at, a, len);
        // Starts lie on the left edge, so an item on the right shifts by the difference in width
        // to line up the right edges: from width 4 to 6 its start moves 2 to the left.
        if (stair_item_is_right(n)) e = stair_polar(e, a + pi / 2, nw - cw);
        return e;
    }
    bool prev_flight = !first && p && !stair_item_is_landing(p);
    bool next_landing = stair_item_is_landing(n);
    double hw = cw / 2;
    double h = prev_flight ? -r - pi / 2 : -pi / 2;
    stair_pt q1 = stair_polar(at, a + h, hw);
    double s1 = stair_turn_span(hw, first ? 0.0 : r);
    stair_pt q3 = prev_flight ? stair_polar(stair_polar(q1, a - r, s1), a, s1) : q1;
    double s2 = stair_turn_span(hw, rn);
    // The spans are counted as in the landing block, and the two must agree or the next item would
    // not meet the drawn slab.
    double d = 2 * s1 + 2 * s2;
    if (!prev_flight) d -= s1;
    if (next_landing) d -= s2;
    stair_pt q4 = stair_polar(q3, a, len - d);
    stair_pt q5 = stair_polar(q4, a, s2);
    stair_pt q6 = stair_polar(q5, a + rn, s2);
    stair_pt e = stair_polar(q6, a + rn + pi / 2, hw);
    if (next_landing && std::fabs(nw - cw) > settings().fuzzreal_tol && rn > pi && rn < 2 * pi)
        e = stair_polar(e, a + rn, stair_turn_span(nw, rn) - 2 * s2);
    if (stair_item_is_right(n)) {
        double dw = nw - cw;
        // Between landings the joint is a mitre, so the shift runs along it and is longer than the
        // difference in width: at a right angle 2 becomes 2 / cos 45 = 2.83. The reverse test
        // keeps the cosine away from zero.
        if (next_landing && !stair_angle_shows_as(rn, -r) && !stair_turn_is_reverse(rn))
            e = stair_polar(e, a + rn / 2 + pi / 2, dw / std::cos(rn / 2));
        else
            e = stair_polar(e, a + rn + pi / 2, dw);
    }
    return e;
}

// One walk over the items adding the change of each flight's run to the items ahead of it.
void carry_run(double run) {
    double r = 0.0;
    bool first = true;
    for (nlist* n = stair_rec().items.get(); n; n = n->NEXT) {
        if (!first) n->POINT[0] += r;
        first = false;
        if (stair_item_is_landing(n)) continue;
        // The change must be taken before the length is overwritten. A run going from 10 to 11
        // stretches a flight of 5 risers from 50 to 55, so the items ahead move 5 further.
        r += run * n->INT1 - stair_item_length(n);
        stair_item_length(n) = run * n->INT1;
    }
}

// A new tread rise: every flight rises its risers, and every item stands where its riser puts
// it (a flight on the one below its first, a landing on its own), the landing risers included.
void carry_rise(double rise) {
    for (nlist* n = stair_rec().items.get(); n; n = n->NEXT) {
        if (stair_item_is_landing(n)) {
            n->POINT[2] = rise * n->INT2;
        } else {
            stair_item_rise(n) = rise * n->INT1;
            n->POINT[2] = rise * (n->INT2 - 1);
        }
    }
}

// Cuts the list after the item.
void cut_after(nlist* item) {
    if (!item || !item->NEXT) return;
    // rest takes over the tail and frees it on return; the links are cleared so that the kept list
    // does not point at freed items.
    nlist_ptr rest{item->NEXT};
    item->NEXT = nullptr;
    rest->PREV = nullptr;
}

// The riser count made smaller; 0 when the list holds too few risers.
int fewer_risers(int total) {
    stair_work& w = stair_rec();
    int sum = 0;
    nlist* last = nullptr;
    nlist* last_flight = nullptr;
    // A flight counts its risers, a landing one unless its riser is 0. For a new total of 10 over
    // 5 + 1 + 6 the walk stops at 12 and the last flight is resized by -2. Since a landing adds
    // only one, an overshoot always ends on a flight.
    for (nlist* n = w.items.get(); n && sum < total; n = n->NEXT) {
        if (!stair_item_is_landing(n)) {
            sum += n->INT1;
            last_flight = n;
        } else if (n->INT2 != 0) {
            sum += 1;
        }
        last = n;
    }
    if (sum < total || !last) {
        show_alert("The riser count is off.  The items cannot be adjusted.");
        return 0;
    }
    if (sum == total) {
        if (stair_item_is_landing(last)) {
            while (last->NEXT && stair_item_is_landing(last->NEXT) &&
                   stair_item_elevation(last->NEXT) == stair_item_elevation(last))
                last = last->NEXT;
            cut_after(last);
        } else {
            cut_after(last->NEXT ? last->NEXT : last);
        }
    } else if (last_flight) {
        stair_flight_resize(last_flight, total - sum);
        cut_after(last_flight);
    }
    return 1;
}

}  // namespace

bool stair_angle_shows_as(double a, double b) { return angles_equal_shown(a, b, 2, 4) != 0; }

bool stair_turn_is_reverse(double g) { return std::fabs(std::cos(g / 2)) < 1e-9 || stair_angle_shows_as(g, pi); }

double stair_turn_span(double hw, double g) {
    if (stair_angle_shows_as(g, pi / 2)) return hw;
    if (stair_turn_is_reverse(g)) return 0.0;
    double c = std::cos(g / 2);
    // For hw 2 and a turn of 60 degrees the result is sqrt(5.33 - 4) = 1.15. Near a zero turn
    // rounding could push the difference below zero, hence the test before the root.
    double s = (hw / c) * (hw / c) - hw * hw;
    return s > 0.0 ? std::sqrt(s) : 0.0;
}

bool stair_turn_allowed(const nlist* item, double turn) {
    // An item's turn is made at its start, so for a flight it is the exit of the landing before it
    // that counts.
    bool at_landing = stair_item_is_landing(item) || (item && stair_item_is_landing(item->PREV));
    return !at_landing || !stair_turn_is_reverse(turn);
}

void stair_reverse_turn_alert() {
    show_alert("A landing cannot turn the stair by 180 degrees.\nUse two landings that turn 90 degrees each.");
}

int stair_items_turns_drawable() {
    for (const nlist* n = stair_rec().items.get(); n; n = n->NEXT)
        if (!stair_turn_allowed(n, n->REAL)) {
            stair_reverse_turn_alert();
            return 0;
        }
    return 1;
}

void stair_layout() {
    stair_work& w = stair_rec();
    nlist* first = w.items.get();
    if (!first) return;
    first->POINT[0] = first->POINT[1] = 0.0;
    first->POINT[2] = stair_item_is_landing(first) && first->INT2 == 1 ? w.tread_rise() : 0.0;
    double a = first->REAL;
    if (stair_item_is_right(first)) {
        stair_pt p = stair_polar({}, a + pi / 2, stair_item_width(first));
        first->POINT[0] = p.x;
        first->POINT[1] = p.y;
    }
    for (nlist* c = first; c->NEXT; c = c->NEXT) {
        nlist* n = c->NEXT;
        // next_start wants the direction of c and adds n's own turn itself, so a is advanced only
        // afterwards.
        stair_pt e = next_start(c->PREV, c, n, a, c == first);
        n->POINT[0] = e.x;
        n->POINT[1] = e.y;
        a += n->REAL;
    }
}

int stair_items_from_main() {
    stair_work& w = stair_rec();
    if (w.tread_rise() != w.snap.tread_rise) carry_rise(w.tread_rise());
    if (w.tread_run() != w.snap.tread_run) carry_run(w.tread_run());
    if (w.total_risers == w.snap.total_risers) return 1;
    if (w.total_risers < w.snap.total_risers) {
        if (!fewer_risers(w.total_risers)) return 0;
    } else {
        int d = w.total_risers - w.snap.total_risers;
        nlist* last = w.items.get();
        while (last && last->NEXT) last = last->NEXT;
        if (!last) return 0;
        // Added risers lengthen a flight at the top but need a new flight on a landing: going from
        // 12 to 15 makes d 3.
        if (stair_item_is_landing(last)) {
            nlist* flight = stair_flight_new(last, stair_item_index(last) + 1, d, 0);
            nlist_insert(slot_of(w.items), flight, NLIST_LAST);
            stair_items_shift(last, 0, 1, 0.0);
        } else {
            stair_flight_resize(last, d);
        }
    }
    stair_items_label();
    stair_items_rows();
    return 1;
}
