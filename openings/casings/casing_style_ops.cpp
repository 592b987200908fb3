/*
 * Supplies the style manager with the casing kind's operations: the record functions come from a
 * template, and block indexing, merging and mesh saving are added here. During a merge the
 * callback collects the affected walls in merge_walls, and they are updated after it.
 */
#include "openings/casings/casing_style_ops.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/mem.h"
#include "drawing/style_guard.h"
#include "drawing/style_merge.h"
#include "drawing/style_mesh.h"
#include "openings/casings/casing_insert.h"
#include "openings/casings/casing_style.h"
#include "openings/casings/casing_style_file.h"
#include "openings/casings/casing_work.h"
#include "openings/op_state.h"
#include "wall_engine/wall_update.h"

namespace {

// The walls of the casings the merge rebuilt; the update callback has no other way to them.
ads_name merge_walls = {0, 0};

// Runs inside style_merge_part, so merge_walls must already be a live selection set.
long merge_update(style_work&) {
    long count = 0;
    casing_styles_update(&count, merge_walls);
    return count;
}

}  // namespace

int casing_style_save_mesh(style_work& rec) { return style_mesh_write(rec, 1); }

int casing_style_index_block(resbuf* xdata, style_block& entry) {
    casing_values v;
    if (!casing_read_xdata(xdata, v)) return 0;
    entry.style = v.style;
    entry.height = v.height;
    entry.width = v.width;
    entry.spring = v.spring;
    // The bottom flag shares the number with the display mode: mode 2 on a bottom piece gives 34.
    entry.mode = v.display_mode + (v.bottom ? CASING_BLOCK_BOTTOM : 0);
    entry.variant = v.shape;
    entry.frame = v.frame_depth;
    entry.extra = v.frame_width;
    return 1;
}

void casing_style_merge() {
    casing_work rec;
    work_scope hang(rec);
    // Set-up fills the kind; the second call then switches the record to Modify and clears flip.
    if (casing_prepare(rec, CASING_MODE_SETUP) && casing_prepare(rec, CASING_MODE_MODIFY)) {
        casing_frame_table(rec.frame_table);
        ss_new(merge_walls);
        style_merge_part(rec, merge_update);
        walls_update(merge_walls, 1, 0);
        ss_free(merge_walls);
        // The freed set's name is cleared, as the variable outlives the merge.
        merge_walls[0] = merge_walls[1] = 0;
    }
}

style_kind_ops casing_style_ops() {
    style_kind_ops o = style_record_ops<casing_work, casing_style_reset, casing_style_from_xdata, casing_style_to_xdata,
                                        casing_style_write_file, casing_style_read_file>();
    o.index_block = casing_style_index_block;
    o.merge = casing_style_merge;
    o.save_mesh = casing_style_save_mesh;
    o.current_style = &casing_current_style;
    return o;
}
