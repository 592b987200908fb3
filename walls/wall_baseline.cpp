/*
 * Finds the baseline behind an entity through its xdata, and from there the layer name kept for
 * the wall.
 */
#include "walls/wall_baseline.h"

#include "drawing/xtag.h"

int wall_get_baseline(const ads_name entity, ads_name baseline_out) {
    resbuf* data = nullptr;
    // An entity marked as a baseline answers for itself; one without that mark is followed through
    // its baseline tag.
    if (xdata_get(entity, wall_baseline_app, &data)) {
        std::string kind;
        int is_baseline = xtag_get_string(data, WALL_TAG_KIND, kind, 0) && kind == "BASELINE";
        ads_relrb(data);
        if (is_baseline) {
            ads_name_set(entity, baseline_out);
            return 1;
        }
    }
    return xtag_entity(entity, WALL_TAG_BASELINE, baseline_out, nullptr);
}

int wall_baseline_layer(const ads_name entity, std::string& layer_out) {
    ads_name baseline;
    resbuf* data = nullptr;
    // Works for a baseline too, since the lookup then returns the entity itself.
    if (!wall_get_baseline(entity, baseline) || !xdata_get(baseline, wall_baseline_app, &data)) return 0;
    int found = xtag_get_string(data, WALL_TAG_LAYER, layer_out, 0);
    ads_relrb(data);
    return found;
}
