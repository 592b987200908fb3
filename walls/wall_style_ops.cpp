/*
 * Scans the drawing's baselines and drives the wall session on behalf of the style manager. The
 * unused test stops at the first baseline that names the style. The merge opens a session of its
 * own, looks for walls on unlocked layers, and only then prepares a record and hands it to
 * style_merge_part, with merge_update as the callback that regenerates the walls.
 */
#include "walls/wall_style_ops.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/names.h"
#include "drawing/ent_read.h"
#include "drawing/style_guard.h"
#include "drawing/style_merge.h"
#include "drawing/style_mesh.h"
#include "drawing/tbl.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_state.h"
#include "wall_engine/wall_style.h"
#include "wall_engine/wall_tool.h"
#include "wall_engine/wall_update_ask.h"

#include <string>

namespace {

// 1 when the test holds for some baseline of the drawing.
template <class Test>
int any_baseline(Test test) {
    // Extended data under wall_baseline_app is what marks a LINE as a baseline; "_X" searches the
    // whole drawing, not just what is on screen.
    rb_owner filter(ads_buildlist(RTDXF0, "LINE", -3, 1001, wall_baseline_app, 0));
    ss_owner set;
    int none = 1;
    if (!ss_get("_X", nullptr, nullptr, filter.get(), set.ss, 1, &none) || none) return 0;
    int32_t n = 0;
    ss_length(set.ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(set.ss, i, e) == RTNORM && test(e)) return 1;
    }
    return 0;
}

// The walls of the styles the merge changed, regenerated.
long merge_update(style_work& rec) {
    long count = 0;
    // Force 1 regenerates without asking, so the count is never replaced by -1.
    walls_update_by_style(work_as<wall_tool_rec>(rec), &count, 1);
    return count;
}

}  // namespace

int wall_style_save_mesh(style_work& rec) { return style_mesh_write(rec); }

int wall_style_unused(const char* name) {
    std::string wanted = name ? name : "";
    downcase(wanted);
    return any_baseline([&](const ads_name e) {
        wall_baseline b;
        // A baseline without a style is drawn in "standard"; missing heights do not matter here.
        return wall_baseline_read(e, b, COORD_STORED) && (b.has_style ? b.style : std::string("standard")) == wanted;
    }) ? 0 : 1;
}

void wall_style_merge() {
    // With a session already open the merge does nothing, since wall_session_end below would close
    // it under its owner.
    if (wall_current_session) return;
    int none = 0;
    long unlocked = 0;
    if (wall_session_begin() && baselines_scan(&none) && !none)
        baseline_groups_drop_locked(wall_current_session->groups, &unlocked);
    if (unlocked > 0) {
        wall_tool_rec rec;
        work_scope hang(rec);
        if (wall_tool_prepare(rec, WALL_DLG_NONE) && wall_tool_prepare(rec, WALL_DLG_MODIFY))
            style_merge_part(rec, merge_update);
    }
    wall_session_end();
}

style_kind_ops wall_style_ops() {
    style_kind_ops o = style_record_ops<wall_tool_rec, wall_style_reset, wall_style_from_xdata, wall_style_to_xdata,
                                        wall_style_write_file, wall_style_read_file>();
    o.unused = wall_style_unused;
    o.merge = wall_style_merge;
    o.save_mesh = wall_style_save_mesh;
    o.current_style = &wall_current_style;
    return o;
}
