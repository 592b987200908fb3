/*
 * Supplies the style manager with the window operations and carries out the style merge and the
 * rebuilding of selected windows. Both commands create their own window_work, hang it with
 * work_scope so that the window tool can find it, and prepare it in tables mode and then modify
 * mode. Rebuilding collects the affected walls in one selection set and uses the record's
 * recase_set for the casings; both are brought up to date once at the end and then freed.
 */
#include "doors_windows/windows/window_style_ops.h"

#include "app/pick.h"
#include "core/tool_hooks.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_modify.h"
#include "doors_windows/windows/window_style.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/layer.h"
#include "drawing/style_blocks.h"
#include "drawing/style_merge.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "wall_engine/wall_update.h"

int window_style_save_mesh(style_work& rec) { return style_mesh_write(rec, 1); }

int window_style_index_block(resbuf* xdata, style_block& entry) {
    // The decoded insert is needed only as an output of the call and is dropped.
    opening_insert o;
    return opening_index_row(xdata, opening_kind_window, entry, o);
}

namespace {

// Every command that changes openings ends with their walls and casings brought up to date.
void update_walls_and_casings(const ads_name walls, const ads_name casings) {
    casings_update(casings);
    walls_update(walls, 1, 0);
}

// The windows of the styles the merge changed, rebuilt; their count.
long merge_update(style_work&) {
    // The merge passes its record in the general type, so the window record is taken from where
    // window_style_merge hung it.
    window_work& rec = window_work_current();
    ads_name walls = {0, 0};
    ss_new(walls);
    ss_new(rec.recase_set);
    long count = 0;
    window_styles_update(&count, walls);
    update_walls_and_casings(walls, rec.recase_set);
    ss_free(walls);
    ss_free(rec.recase_set);
    // The freed set name is zeroed so that no later step takes it for a live selection set.
    rec.recase_set[0] = rec.recase_set[1] = 0;
    return count;
}

}  // namespace

void window_style_merge() {
    window_work rec;
    work_scope hang(rec);
    // Tables mode must run first: it frees the record's lists and sets up the style kind, while
    // modify mode then prepares the size boxes.
    if (window_init_mode(rec, WINDOW_MODE_TABLES) && window_init_mode(rec, WINDOW_MODE_MODIFY))
        style_merge_part(rec, merge_update);
}

void window_swap(const ads_name selection) {
    window_work rec;
    work_scope hang(rec);
    if (window_init_mode(rec, WINDOW_MODE_TABLES) && window_init_mode(rec, WINDOW_MODE_MODIFY)) {
        // The layer is unlocked before the styles load and locked again below, whether or not
        // loading succeeds.
        control_layer_state("_NRV_CONTROL", CTRL_LAYER_UNLOCK);
        if (style_load(rec)) {
            // The values of the selected windows are gathered and turned into sizes before the
            // rebuild uses the record.
            window_collect_values(selection);
            window_sizes_from_boxes(rec);
            ads_name walls = {0, 0};
            ss_new(walls);
            ss_new(rec.recase_set);
            long count = 0;
            if (window_modify_set(selection, &count, walls, 1))
                style_message(-3003, "Window", nullptr, count);
            else
                style_message(-3002, "Window", nullptr, 0);
            // Runs after the rebuild, while the styles are still loaded; they are cleared only at
            // the end.
            style_update_block_lists(rec);
            update_walls_and_casings(walls, rec.recase_set);
            ss_free(walls);
            ss_free(rec.recase_set);
            rec.recase_set[0] = rec.recase_set[1] = 0;
            rec.styles.clear();
        }
        control_layer_state("_NRV_CONTROL", CTRL_LAYER_LOCK);
    }
}

style_kind_ops window_style_ops() {
    style_kind_ops o = style_record_ops<window_work, window_style_reset, window_style_from_xdata, window_style_to_xdata,
                                        window_style_write_file, window_style_read_file>();
    // The template covers reset, packing, unpacking and the file operations; the entries below are
    // specific to windows.
    o.index_block = window_style_index_block;
    o.merge = window_style_merge;
    o.save_mesh = window_style_save_mesh;
    o.current_style = &window_current_style;
    return o;
}
