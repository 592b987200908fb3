/*
 * Rebuilds the windows of changed styles and holds sizes to what a top shape allows. For each
 * changed style the hung record is loaded from the style, then set in turn to the size of each old
 * block still in use, adjusted, built into a new block and the inserts swapped over to it. The
 * record and window_current_style are overwritten on the way and keep the last style worked on.
 * The first failure ends the whole run and does not undo the styles finished before it.
 */
#include "doors_windows/windows/window_modify.h"

#include "app/pick.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_style.h"
#include "drawing/entmake.h"
#include "drawing/style_kind.h"
#include "drawing/style_msg.h"
#include "drawing/style_swap.h"
#include "opening_model/window_block.h"

#include <string>

using planx::settings;

namespace {

void adjusted(int report, const char* what, double value) {
    if (report) show_alert((std::string(what) + " has been adjusted to " + dist_text(value) + ".").c_str());
}

// The inserts of a block, its name matched literally; 0 when the selection fails.
int inserts_of(const char* block, ads_name ss, int* none) {
    // Anonymous block names begin with an asterisk, which the filter would read as a wild card;
    // the backquote makes that first character literal.
    const std::string name = std::string("`") + block;
    const rb_ptr filter{ads_buildlist(RTDXF0, "INSERT", 2, name.c_str(), 0)};
    return ss_get("_X", nullptr, nullptr, filter.get(), ss, 1, none);
}

// The block entries taken from a style while its windows are rebuilt go back behind the new ones.
void put_back(style_entry& style, style_block_list& detached) { style.blocks.append(std::move(detached)); }

// Rebuilds the windows on the blocks of one changed style. 1 or 0.
int update_style(window_work& work, style_entry& style, long* count, const ads_name walls_set) {
    if (settings().spy || settings().verbose) style_message(-3026, "Window", style.name.c_str(), 0);
    window_current_style = style.name;
    window_style_from_xdata(work, style.xdata.get());
    window_props_resolve(work);
    // The old entries are taken out first, so the loop walks a list of its own while the style's
    // list is free for the blocks built here.
    style_block_list detached = style.blocks.take();
    for (const style_block& row : detached) {
        const style_block* b = &row;
        ads_name ss = {0, 0};
        int none = 0;
        if (!inserts_of(b->name.c_str(), ss, &none)) {
            put_back(style, detached);
            return 0;
        }
        if (none) continue;
        work.height = b->height;
        work.width = b->width;
        work.spring = b->spring;
        // The adjustment comes before the block is built, because a changed style may bring a top
        // shape that the old block's size does not suit.
        window_size_adjust(work, 1);
        std::string made;
        if (!window_make_block(work, made, &style)) {
            entmake_cancel();
            style_message(-3004, "Window", nullptr, 0);
            ss_free(ss);
            put_back(style, detached);
            return 0;
        }
        const int ok = style_swap_opening_blocks(ss, b->name.c_str(), made.c_str(), count, work.top_type, work.width,
                                                 work.spring, work.frame_overall, walls_set, work.recase_set);
        ss_free(ss);
        if (!ok) {
            // Windows not yet swapped still stand on old blocks, so the style has to keep those
            // entries.
            put_back(style, detached);
            return 0;
        }
    }
    // Blocks no window uses any more are forgotten with detached.
    return 1;
}

}  // namespace

int window_styles_update(long* count, const ads_name walls_set) {
    window_work& work = window_work_current();
    *count = 0;
    for (style_entry& style : work.styles) {
        if (!style.changed || style.blocks.empty()) continue;
        if (!update_style(work, style, count, walls_set)) return 0;
    }
    return 1;
}

int window_size_adjust(window_work& work, int report) {
    int unchanged = 1;
    double& h = work.height;
    double& s = work.spring;
    const double w = work.width;
    const auto set_height = [&](double v) {
        h = v;
        adjusted(report, "Height", h);
        unchanged = 0;
    };
    const auto set_spring = [&](double v) {
        s = v;
        adjusted(report, "Spring distance", s);
        unchanged = 0;
    };
    // Height is settled before spring, since the spring limits below compare with it. Shape 2 at
    // width 38 and height 10: 38 / 1.9 is 20, above 10, so the height becomes 57. Shape 4 at width
    // 40 and height 30 becomes 50 high.
    switch (work.top_type) {
    case 2:
        if (w / 1.9 > h) set_height(w * 1.5);
        break;
    case 4:
        if (w > h) set_height(w / 0.8);
        break;
    case 3:
        if (w / 2 > h) set_height(w * 0.6);
        break;
    default: break;
    }
    switch (work.top_type) {
    case 2:
        if (w / 1.9 > s) set_spring(w / 1.9);
        break;
    case 5:
        // A quarter of the width is used only while it is below the height: width 40 gives 10 at
        // height 30, but at height 8 the spring becomes 4.
        if (s >= w / 2) set_spring(w / 4 < h ? w / 4 : h / 2);
        break;
    case 12:
    case 9:
    case 8:
        if (s > h) set_spring(h / 2);
        break;
    default: break;
    }
    return unchanged;
}
