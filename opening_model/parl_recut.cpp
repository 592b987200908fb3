/*
 * Closes an opening's cut in plain parallel LINEs and makes the new one, as a chain of erase, meld
 * and break. Each step runs only if the one before it succeeded, and the step that fails shows its
 * own alert.
 */
#include "opening_model/parl_recut.h"

#include "core/report.h"
#include "core/settings.h"
#include "opening_model/opening_read.h"
#include "opening_model/parl_cut.h"

using planx::settings;

namespace {

int close_cut(const ads_point box[4]) {
    if (!parl_opening_erase(box[0], box[1], box[2], box[3])) {
        show_alert("ERROR: Erase opening failed!");
        return 0;
    }
    if (!parl_opening_meld(box[0], box[1], box[2], box[3])) {
        show_alert("ERROR: Meld opening failed!");
        return 0;
    }
    return 1;
}

int cut(const ent_insert& opening, double casing_extra, int sills) {
    const bool simple = settings().simple_2d != 0;
    ads_point box[4];
    // Simple 2D drops the casing from the box; the frame is dropped only when 3D is not drawn
    // either.
    parl_opening_box(opening, casing_extra, simple && !settings().draw_3d, simple, box);
    if (!parl_opening_break(box[0], box[1], box[2], box[3], sills)) {
        show_alert("ERROR: Break for opening failed!");
        return 0;
    }
    return 1;
}

}  // namespace

int parl_opening_update(const ent_insert& old_opening, ent_insert* new_opening, int sills) {
    const double extra = opening_casing_extra(old_opening.xdata);
    ads_point box[4];
    // Closing uses the full frame and casing, so a narrower cut made in simple 2D also lies within
    // the box.
    parl_opening_box(old_opening, extra, false, false, box);
    if (!close_cut(box)) return 0;
    // The new cut keeps the old opening's casing width.
    return !new_opening || cut(*new_opening, extra, sills);
}

int parl_opening_casing_recut(const ent_insert& opening, double old_extra, double new_extra, int sills) {
    ads_point box[4];
    parl_opening_box(opening, old_extra, false, false, box);
    return close_cut(box) && cut(opening, new_extra, sills);
}
