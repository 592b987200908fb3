/*
 * Decides whether walls are regenerated now, words the notice when they are not, and reads a
 * single baseline with defaults for what it lacks.
 */
#include "wall_engine/wall_update_ask.h"

#include "app/pick.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/ent.h"
#include "wall_engine/wall_baseline.h"

using planx::settings;

int walls_update_ask(const ads_name set, long* count) {
    // Without a set or a count the empty check is skipped and the setting alone decides.
    if (set && count) {
        int32_t n = 0;
        ss_length(set, &n);
        *count = n;
        if (n == 0) {
            if (settings().spy) ads_printf("%s", "\nSPY: No walls need updating.");
            return 0;
        }
    }
    switch (settings().wallauto) {
    case 0: return 0;
    case 1: return 1;
    // Every value but 0 and 1 asks.
    default: break;
    }
    std::string answer;
    if (!prompt_kword_default(0, "Yes No", "\nUpdate walls? ", "Y", answer, nullptr)) return 0;
    return answer == "Yes" ? 1 : 0;
}

void walls_update_suppressed(long count) {
    if (count == 1) ads_printf("%s", "\nSuppressed update of 1 wall.");
    else if (count > 1) ads_printf("%s", ("\nSuppressed update of " + std::to_string(count) + " walls.").c_str());
}

int wall_read_baseline(const ads_name baseline, std::string* style, double* start_height, double* end_height,
                       ads_point start, ads_point end) {
    // Either end point asked for makes the read convert to the UCS; with neither, the cheaper data
    // read is enough. When the read fails, no output has been written.
    wall_baseline b;
    // Points are converted only when asked for.
    if (!(start || end ? wall_baseline_read(baseline, b, COORD_UCS) : wall_baseline_read_data(baseline, b))) return 0;
    if (start) ads_point_set(b.line.r.start, start);
    if (end) ads_point_set(b.line.r.end, end);
    // The warning comes even when the caller did not ask for the style; the heights below do the
    // same.
    if (!b.has_style) {
        report_warning(msg_code::xdata_format, nullptr, WALL_TAG_STYLE);
        b.style = "standard";
    }
    if (style) *style = b.style;
    const struct {
        int has;
        double value;
        int tag;
        double* out;
    } heights[] = {{b.has_start_height, b.start_height, WALL_TAG_START_HT, start_height},
                   {b.has_end_height, b.end_height, WALL_TAG_END_HT, end_height}};
    // A baseline with a start height of 120 and no end height gives 120 and 96.0, with one
    // warning.
    for (const auto& h : heights) {
        if (!h.has) report_warning(msg_code::xdata_format, nullptr, h.tag);
        if (h.out) *h.out = h.has ? h.value : wall_height_default;
    }
    return 1;
}
