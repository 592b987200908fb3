// The end of each group of a wall operation: the walls it changed regenerated when wallauto
// agrees (asked once per operation), else counted for the notice at the operation's end.
#pragma once

#include "ads.h"
#include "wall_engine/baseline_group.h"

// The progress line of the group's layer, then the set regenerated against the group, with the
// session's wall_lines cleared before and after.
void walls_regenerate_now(const ads_name set, const baseline_group& whole);

struct wall_update_step {
    int asked = 0, answer = 1;
    long skipped = 0;

    // walls_regenerate_now of a non-empty set when wallauto agrees.
    void run(const ads_name set, const baseline_group& whole);
    wall_update_step() = default;
    wall_update_step(const wall_update_step&) = delete;
    wall_update_step& operator=(const wall_update_step&) = delete;
    // The notice of the walls left alone.
    ~wall_update_step();
};
