#include "walls/wall_baseline.h"

#include "drawing/xtag.h"

#include <string>

int wall_get_baseline(const ads_name entity, ads_name baseline_out) {
    resbuf* data = nullptr;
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
