// Wall baselines: the LINE from which a wall's visible entities are generated, and the lookup
// from any entity of a wall to its baseline.
#pragma once

#include "ads.h"

#include <string>

// The application of baselines and opening markers.
inline constexpr const char* wall_baseline_app = "_NRV_PLANX_BASELINE";

// Tags of the wall data.
enum {
    WALL_TAG_KIND = 12000,      // the object's kind: "BASELINE" on a baseline
    WALL_TAG_BASELINE = 13000,  // on a wall entity: the handle of its baseline
    WALL_TAG_LAYER = 13007,     // on a baseline: the wall's layer name
};

// The baseline of the wall the entity belongs to (the entity itself when it is one). 1 with the
// baseline's name, 0 for an entity that is not part of a wall or whose baseline is gone.
int wall_get_baseline(const ads_name entity, ads_name baseline_out);
// The layer the baseline of the entity's wall keeps for the wall. 1 with it, else 0.
int wall_baseline_layer(const ads_name entity, std::string& layer_out);
