// Breaking a wall: a cut between two points on its baseline (or a trim when only one lies on
// it), and gluing two aligned walls of one group into one.
#pragma once

#include "ads.h"
#include "wall_engine/baseline_group.h"

// Breaks the baseline between the feet of p1 and p2 (UCS): a split when both lie on it (made_new
// 1, the new baseline and its handle out), a trim when one does. Openings in the removed part are
// erased, those on the new part rebound. 0 after the alert when neither point is on the wall or a
// piece would be shorter than fuzzpt_tol. Erased markers leave the group set.
int baseline_break(const ads_name baseline, ads_name group_set, ads_name made, const ads_point p1, const ads_point p2,
                   int* made_new);
// The wall of the group (one baseline) broken at p1 and p2 (null: asked); the broken baseline and
// the new one (zero names when none) out. 1/0.
int walls_break(baseline_group& group, const ads_point p1, const ads_real* p2, ads_name out1, ads_name out2);

// Which end of the first baseline gluing replaces, and by which point and height of the second.
struct glue_plan {
    int replace_start = 0;
    ads_point point = {0, 0, 0};
    double height = 0.0;
};
// 1 with the plan when the two baselines (points and heights, UCS) are parallel and collinear.
int baselines_glue_check(const ads_point s1, const ads_point e1, const ads_point s2, const ads_point e2, double h2s,
                         double h2e, glue_plan& plan);
// Glues the second wall (picked when second is null; from_lisp: refusals end instead of asking
// again) onto the first. The two baselines out. 1/0.
int walls_glue(baseline_group& first, const ads_point p1, baseline_group* second, const ads_point p2,
               ads_name out1, ads_name out2, int from_lisp);
