/*
 * Regenerates a group's changed walls, or counts them when the user declines; the first non-empty
 * set asks, and later sets of the same step reuse the answer.
 */
#include "walls/wall_update_step.h"

#include "app/pick.h"
#include "wall_engine/wall_regen.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_update_ask.h"

void wall_update_step::run(const ads_name set, const baseline_group& whole) {
    int32_t n = 0;
    ss_length(set, &n);
    if (n == 0) return;
    if (!asked) {
        answer = walls_update_ask(set, nullptr);
        asked = 1;
    }
    if (!answer) {
        skipped += n;
        return;
    }
    walls_regenerate_now(set, whole);
}

void walls_regenerate_now(const ads_name set, const baseline_group& whole) {
    wall_lines_clear();
    wall_session_progress(whole.layer);
    walls_regenerate(set, whole.set);
    wall_lines_clear();
}

// Runs even when nothing was skipped, and then passes 0.
wall_update_step::~wall_update_step() { walls_update_suppressed(skipped); }
