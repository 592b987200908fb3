/*
 * Turns picked entities into baseline groups, for a whole selection or for one pick. Both paths
 * trace an entity to its baseline, put the baseline in a selection set and hand that set to the
 * grouping code. A selection has its locked layers dropped after grouping; a single pick is
 * checked before it and asked for again.
 */
#include "wall_engine/wall_select.h"

#include "app/pick.h"
#include "core/report.h"
#include "drawing/ent_read.h"
#include "drawing/style_guard.h"
#include "drawing/tbl.h"
#include "wall_engine/baseline_key.h"
#include "wall_engine/wall_baseline.h"

#include <string>

namespace {

// The notice needs more than this many entities: 200 print nothing, 201 print it.
constexpr long scan_notice_above = 200;

}  // namespace

int walls_select(baseline_groups& groups) {
    ss_owner picked;
    if (!ss_get(nullptr, nullptr, nullptr, nullptr, picked.ss, 0, nullptr)) return 0;
    int32_t n = 0;
    ss_length(picked.ss, &n);
    if (n > scan_notice_above) ads_printf("%s", "\nScanning entities for walls ...");
    ss_owner baselines;
    if (!ss_new(baselines.ss)) return 0;
    long found = 0;
    // The keys of the baselines selected as themselves, read with them: nothing changes before
    // they are grouped.
    baseline_key_memo keys;
    for (int32_t i = 0; i < n; ++i) {
        ads_name e, b;
        // An entity listed by a baseline found already leads to it: nothing to add.
        if (ads_ssname(picked.ss, i, e) != RTNORM || keys.listed(e) || !wall_get_baseline_keyed(e, b, keys)) continue;
        // Several entities of one wall can lead to the same baseline, so a repeat is neither added
        // nor counted in found.
        if (ads_ssmemb(b, baselines.ss) == RTNORM) continue;
        ads_ssadd(b, baselines.ss, baselines.ss);
        ++found;
    }
    if (found == 0) {
        ads_printf("%s", "\nNo walls were in that selection set.");
        return 0;
    }
    baseline_groups_add_keyed(baselines.ss, groups, keys);
    long kept = 0;
    baseline_groups_drop_locked(groups, &kept);
    if (kept == 0) {
        ads_printf("%s", "\nNo unlocked walls found.");
        return 0;
    }
    // The temporary string lives until the whole call ends, so its c_str() is still valid while it
    // is printed.
    ads_printf("%s", kept == 1 ? "\n1 wall found." : ("\n" + std::to_string(kept) + " walls found.").c_str());
    return 1;
}

int wall_pick(const char* prompt, baseline_groups& groups, ads_point pick_point) {
    for (;;) {
        ads_name e, b;
        if (!pick_entity(nullptr, prompt, e, pick_point, nullptr, nullptr, 0, nullptr)) return 0;
        if (!wall_get_baseline(e, b)) {
            ads_printf("%s", "\nSelected entity is not a wall.");
            continue;
        }
        char layer[ent_name_max + 1] = "";
        // The lock is judged by the baseline's layer, not by that of the entity picked.
        ent_get_layer(b, layer);
        if (layer_is_locked(layer)) {
            show_alert(("Selected wall is on layer \"" + std::string(layer) + "\" which is locked.").c_str());
            continue;
        }
        ss_owner one;
        if (!ss_new(one.ss)) return 0;
        ads_ssadd(b, one.ss, one.ss);
        baseline_groups_add(one.ss, groups);
        return groups.empty() ? 0 : 1;
    }
}
