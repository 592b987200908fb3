// The rule of the main values: total rise = tread rise x risers, with the tread rise kept inside
// its range; and the riser count's range.
#include "core/dlg.h"
#include "core/report.h"
#include "stairs/stair_dialogs.h"
#include "stairs/stair_text.h"
#include "stairs/stair_tiles.h"
#include "stairs/stair_work.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int most_risers = 32767;

bool is(const std::string& key, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

std::string in_rise_units(double v) { return stair_rtos(v, stair_rec().main_eb[STAIR_EB_TOTAL_RISE].units); }

int validate(ads_hdlg dlg, int box) {
    stair_work& w = stair_rec();
    return valid_eb_dist(dlg, &w.main_eb[box], &w.kind.flag2);
}

int check_risers(ads_hdlg dlg) {
    stair_work& w = stair_rec();
    return valid_eb_int(dlg, &w.total_risers, "edit1", "total risers", w.min_risers, w.max_risers, 0, nullptr,
                        &w.kind.flag2);
}

// The count's tile is left alone when the count was the input, as in the "edit1" rule.
void show(ads_hdlg dlg, bool risers) {
    stair_work& w = stair_rec();
    stair_show_box(dlg, w.main_eb[STAIR_EB_TREAD_RISE]);
    if (risers) stair_set_tile(dlg, "edit1", stair_printf("%d", w.total_risers));
    stair_set_tile(dlg, "text1", in_rise_units(w.total_run));
}

// A total rise that needs more risers than a stair holds, even at the largest tread rise: told, and
// refused.
bool rise_fits() {
    stair_work& w = stair_rec();
    const double most = w.max_tread_rise.value;
    // Without a largest tread rise there is nothing to test. With one of 8, the highest total rise
    // that passes is 32767 x 8 = 262136.
    if (!(most > 0) || std::ceil(w.total_rise() / most) <= most_risers) return true;
    show_alert(stair_printf("The total rise (%s) needs more than %d risers\nof the largest tread rise (%s).",
                            in_rise_units(w.total_rise()).c_str(), most_risers, in_rise_units(most).c_str())
                   .c_str());
    return false;
}

}  // namespace

// Copies the limits kept in the record into the boxes, whose own min and max are what typed values
// are checked against.
void stair_main_ranges() {
    stair_work& w = stair_rec();
    w.main_eb[STAIR_EB_TREAD_RISE].min = w.min_tread_rise.value;
    w.main_eb[STAIR_EB_TREAD_RISE].max = w.max_tread_rise.value;
    w.main_eb[STAIR_EB_TREAD_RUN].min = w.min_tread_run.value;
    w.main_eb[STAIR_EB_TREAD_RUN].max = w.max_tread_run.value;
}

// The largest tread rise gives the fewest risers and the smallest gives the most. A total rise of
// 100 with tread rises of 4 to 8 gives ceil(12.5) = 13 and floor(25) = 25. A limit of zero or less
// leaves its end at 1 or at most_risers.
void stair_risers_range() {
    stair_work& w = stair_rec();
    double most = w.max_tread_rise.value, least = w.min_tread_rise.value, rise = w.total_rise();
    double lo = most > 0 ? std::ceil(rise / most) : 1.0;
    double hi = least > 0 ? std::floor(rise / least) : most_risers;
    // The bounds are tested as doubles before the cast, because converting a double too large for
    // int is undefined. A total rise of 0 gives 1 for both ends.
    w.min_risers = lo >= 1.0 && lo <= most_risers ? static_cast<int>(lo) : (lo > most_risers ? most_risers : 1);
    w.max_risers = hi >= 1.0 && hi <= most_risers ? static_cast<int>(hi) : (hi > most_risers ? most_risers : 1);
}

// Moves the count by one riser at most and derives the tread rise again. With a total rise of 26
// and a range of 6 to 8, 3 risers of 8.67 become 4 of 6.5. With a total rise of 10, 1 riser of 10
// becomes 2 of 5, which is too low, so it alerts and returns 0. The caller's values are changed
// even then.
int stair_risers_adjust(double* tread_rise, int* risers) {
    stair_work& w = stair_rec();
    const char* too_small = "The total rise is too small to contain a riser.";
    if (*risers == 0) {
        show_alert(too_small);
        return 0;
    }
    double lo = w.min_tread_rise.value, hi = w.max_tread_rise.value;
    if (*tread_rise < lo) {
        // Fewer risers make each one higher. Taking away the only riser means that the total rise
        // is below the smallest tread rise.
        if (--*risers == 0) {
            show_alert(too_small);
            return 0;
        }
        *tread_rise = w.total_rise() / *risers;
    } else if (*tread_rise > hi) {
        ++*risers;
        *tread_rise = w.total_rise() / *risers;
    }
    if (*tread_rise < lo || *tread_rise > hi) {
        show_alert(stair_printf("The number of risers cannot be calculated properly.\nEither adjust the total rise or "
                                "make the tread rise range\n(currently %s to %s) broader.",
                                in_rise_units(lo).c_str(), in_rise_units(hi).c_str())
                       .c_str());
        return 0;
    }
    return 1;
}

// The key names the value that changed and so decides what is derived. Changes to the total rise
// or tread rise settle the riser count, a change to the count settles the tread rise, and a new
// tread run affects just the total run. Any other key returns 1 with nothing done. The flag
// validate_boxes checks the other inputs first, shown updates the tiles, and strict turns an
// unusable tread rise into a result of 0.
int stair_main_recompute(ads_hdlg dlg, const char* key_text, int validate_boxes, int shown, int strict) {
    stair_work& w = stair_rec();
    std::string key = key_text ? key_text : "";
    bool rule = false;
    if (is(key, {"edit2", "button2", "button6", "accept"})) {
        stair_risers_range();
        if (validate_boxes && (!validate(dlg, STAIR_EB_TREAD_RISE) || !validate(dlg, STAIR_EB_TREAD_RUN))) return 0;
        rule = true;
    } else if (is(key, {"edit3", "button3"})) {
        if (validate_boxes) {
            // The total rise is read before the range is derived from it, so the limits match what
            // the dialog shows.
            if (!validate(dlg, STAIR_EB_TOTAL_RISE)) return 0;
            stair_risers_range();
            if (!validate(dlg, STAIR_EB_TREAD_RUN)) return 0;
        }
        rule = true;
    } else if (key == "edit1") {
        if (validate_boxes && !validate(dlg, STAIR_EB_TREAD_RUN)) return 0;
        // The typed count is kept and the tread rise follows from it; a count of 0 takes the
        // smallest tread rise instead of dividing by zero.
        w.tread_rise() = w.total_risers ? w.total_rise() / w.total_risers : w.min_tread_rise.value;
        int ok = 1;
        if (w.tread_rise() < w.min_tread_rise.value || w.tread_rise() > w.max_tread_rise.value) {
            show_alert(
                stair_printf("The calculated tread rise (%s) is not within the\nproper range (currently %s to %s).",
                             in_rise_units(w.tread_rise()).c_str(), in_rise_units(w.min_tread_rise.value).c_str(),
                             in_rise_units(w.max_tread_rise.value).c_str())
                    .c_str());
            // The value outside the range is stored either way; without strict the alert is the
            // only consequence.
            if (strict) ok = 0;
        }
        w.total_run = w.tread_run() * w.total_risers;
        if (shown) show(dlg, false);
        return ok;
    } else if (is(key, {"edit4", "button4"})) {
        if (validate_boxes) {
            if (!validate(dlg, STAIR_EB_TOTAL_RISE)) return 0;
            stair_risers_range();
            if (!check_risers(dlg)) return 0;
        }
        w.total_run = w.tread_run() * w.total_risers;
        if (shown) stair_set_tile(dlg, "text1", in_rise_units(w.total_run));
        return 1;
    }
    if (!rule) return 1;
    // Stands before the division below, so the count that comes out of it stays within what a
    // stair may hold.
    if (!rise_fits()) return 0;
    int risers = w.tread_rise() != 0.0 ? stair_round(w.total_rise() / w.tread_rise()) : 0;
    // The tread rise is derived back from the whole count, so that the two multiply to the total
    // rise: 100 over 14 risers gives about 7.14.
    double tread = risers ? w.total_rise() / risers : w.min_tread_rise.value;
    int ok = 1;
    // Without strict a failed adjustment still stores its values and returns 1; the alert has
    // already been shown.
    if (!stair_risers_adjust(&tread, &risers) && strict) ok = 0;
    w.tread_rise() = tread;
    w.total_risers = risers;
    w.total_run = w.tread_run() * risers;
    if (shown) show(dlg, true);
    return ok;
}
