/*
 * Filters a selection set down to the entities that read as baselines and carry the baseline kind;
 * others are skipped without a message.
 */
#include "walls/wall_group_baselines.h"

#include "app/pick.h"
#include "wall_engine/wall_baseline.h"

std::vector<ename_id> group_baselines(const ads_name set) {
    std::vector<ename_id> out;
    int32_t n = 0;
    ss_length(set, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name b;
        wall_baseline rec;
        if (ads_ssname(set, i, b) == RTNORM && wall_baseline_read(b, rec, COORD_UCS) &&
            rec.kind == wall_kind_baseline)
            out.push_back({b[0], b[1]});
    }
    return out;
}
