// Group keys (layer and normal) of baselines read already, by entity name, for a grouping that
// follows the read with nothing changed in between: the selection reads each selected entity's
// data, a baseline's key among it, and groups the baselines right after.
#pragma once

#include "ads.h"
#include "wall_engine/baseline_group.h"
#include "wall_engine/wall_name_table.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class baseline_key_memo {
public:
    void put(const ads_name e, const char* layer, const ads_point normal);
    // 1 with the key when it is kept (the last put for the entity).
    int get(const ads_name e, std::string& layer, ads_point normal) const;
    // The entities a baseline read as itself lists as its wall's, when the baseline names itself
    // (a copy of another names the other): each names that baseline, so that a selection need
    // not read them to find it.
    void put_listed(const ads_name e);
    bool listed(const ads_name e) const;

private:
    // Keys by name and their layers once each: an edit keeps a few hundred keys on a few
    // layers, read back right after.
    struct key {
        std::size_t layer = 0;
        ads_point normal;
    };
    wall_name_table<key> keys_;
    std::vector<std::string> layers_;
    // The listed names in open addressing, {0, 0} for a free slot (no entity's name), without an
    // allocation and a release for each; the slots double when half full.
    std::vector<std::pair<int64_t, int64_t>> listed_;
    std::size_t listed_count_ = 0;
    std::size_t slot_of(const std::pair<int64_t, int64_t>& n) const;
};

// wall_get_baseline; a baseline found as itself has its key kept in keys too.
int wall_get_baseline_keyed(const ads_name entity, ads_name baseline_out, baseline_key_memo& keys);
// baseline_groups_add, the keys kept not read again.
void baseline_groups_add_keyed(const ads_name set, baseline_groups& groups, const baseline_key_memo& keys);
