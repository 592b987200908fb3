#include "doors_windows/windows/window_place.h"

#include "core/context.h"
#include "core/nlist.h"
#include "core/settings.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_array.h"
#include "doors_windows/windows/window_style.h"
#include "drawing/al_props.h"
#include "drawing/entmake.h"
#include "drawing/style_blocks.h"
#include "drawing/style_kind.h"
#include "drawing/style_msg.h"
#include "drawing/tbl.h"
#include "drawing/ucs.h"
#include "opening_model/opening_location.h"
#include "opening_model/opening_ops.h"
#include "opening_model/window_block.h"

#include <cmath>

using planx::settings;

namespace {

// The block entry matches the size within the real tolerance and the display settings now.
bool block_entry_fits(const style_block& b, double height, double width, double spring) {
    const double tol = settings().fuzzreal_tol;
    if (std::abs(b.height - height) > tol || std::abs(b.width - width) > tol || std::abs(b.spring - spring) > tol)
        return false;
    return style_block_look_fits(b);
}

// A fresh copy of the style's components with the main one resolved for the inserts; the part
// pointers follow the copy.
void window_main_part(window_work& work) {
    work.props_resolved.reset(nlist_copy(work.props.get()));
    work.part_frames = nlist_find_real(work.props_resolved.get(), WINDOW_PART_FRAMES);
    work.part_glass = nlist_find_real(work.props_resolved.get(), WINDOW_PART_GLASS);
    work.part_muntins = nlist_find_real(work.props_resolved.get(), WINDOW_PART_MUNTINS);
    work.part_sashes = nlist_find_real(work.props_resolved.get(), WINDOW_PART_SASHES);
    work.part_main = props_resolve_id_for(work.props_resolved.get(), WINDOW_PART_MAIN, work.api_mode);
}

// The next location: from the placement groups in LISP mode, else asked. 1 with one, 0 to stop;
// last is set when the groups are used up.
int next_location(window_work& work, ads_point base, ads_point near_pt, int* near_given, ads_name line,
                  ads_name second, int* count, int* in_wall, int* array_flag, bool* last) {
    *array_flag = 0;
    if (work.api_mode && work.api_places) {
        const resbuf* cursor = work.api_places;
        if (!opening_api_location(base, near_pt, near_given, line, in_wall, &work.offset, &cursor)) return 0;
        work.api_places = const_cast<resbuf*>(cursor);
        *last = work.api_places == nullptr;
        return 1;
    }
    return opening_pick_location(work.offset_tog, base, &work.offset, near_pt, near_given, line, second, count,
                                 in_wall, "Window", array_flag);
}

}  // namespace

int window_block_find(const char* style, double height, double width, double spring, std::string& block_out,
                      double* frame_width_out) {
    style_entry* node = style ? window_work_current().styles.find(style) : nullptr;
    if (!node) return 0;
    const style_block* b =
        style_block_reuse(*node, [&](const style_block& e) { return block_entry_fits(e, height, width, spring); });
    if (!b) return 0;
    block_out = b->name;
    if (frame_width_out) *frame_width_out = b->frame;
    return 1;
}

int window_block_get(window_work& work, std::string& block, int shape) {
    work.frame_overall = 0.0;
    if (window_block_find(window_current_style.c_str(), work.height, work.width, work.spring, block,
                          &work.frame_overall))
        return 1;
    style_entry* style = work.styles.find(window_current_style.c_str());
    if (!style) return 0;
    window_style_from_xdata(work, style->xdata.get());
    if (shape) work.top_type = shape;
    window_props_resolve(work);
    if (!window_make_block(work, block, style)) {
        entmake_cancel();
        style_message(-3004, "Window", nullptr, 0);
        return -3;
    }
    // Building replaced the resolved components, which the main part pointed into.
    window_main_part(work);
    return 1;
}

int window_place_loop(window_work& work, const ads_name walls_set) {
    std::string block;
    const int got = window_block_get(work, block, 0);
    if (got != 1) return got;
    if (!opening_make_primitive_blocks()) return 0;
    window_main_part(work);

    int count = 0;
    for (bool last = false; !last;) {
        ads_point base = {0, 0, 0}, near_pt = {0, 0, 0};
        ads_name line = {0, 0}, second = {0, 0};
        int near_given = 0, in_wall = 1, array_flag = 0;
        if (!next_location(work, base, near_pt, &near_given, line, second, &count, &in_wall, &array_flag, &last))
            return 1;
        undo_mark(0);
        work_ucs_saved = 0;
        int rc;
        if (in_wall)
            rc = array_flag ? window_array(work, base, near_pt, near_given, line, nullptr, 1)
                            : window_insert_write(block.c_str(), work, base, near_pt, near_given, line);
        else
            rc = array_flag ? window_array(work, base, near_pt, near_given, line, second, 0)
                            : window_insert_write_parl(block.c_str(), work, base, near_pt, near_given, line, second);
        if (rc == 1 && in_wall) {
            ads_name set;
            ads_name_set(walls_set, set);
            ads_ssadd(line, set, set);
        }
        work_ucs_restore();
        undo_mark(1);
        // A location the window does not fit is refused with its message: the next is asked.
        if (rc == -1) continue;
        if (rc != 1) return rc == -3 ? -3 : 0;
        ++count;
        // An array may have resized the window: the next ones need a block of the new size.
        if (array_flag) {
            const int again = window_block_get(work, block, 0);
            if (again != 1) return again;
        }
    }
    return 1;
}
