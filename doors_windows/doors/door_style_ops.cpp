/*
 * Connects door styles to the style manager and rebuilds the generated blocks of changed styles. A
 * regeneration loads each changed style into the hung door tool record, makes a new block for each
 * old one that still has inserts, and swaps the inserts over. The record's style fields and sizes
 * are overwritten on the way, so a caller that needs them must load them again; the merge works on
 * a record of its own.
 */
#include "doors_windows/doors/door_style_ops.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/mem.h"
#include "core/settings.h"
#include "doors_windows/doors/door_adjust.h"
#include "doors_windows/doors/door_block.h"
#include "doors_windows/doors/door_defaults.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/doors/door_tool.h"
#include "doors_windows/dw_state.h"
#include "drawing/style_guard.h"
#include "drawing/style_merge.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "drawing/style_swap.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"

using planx::settings;

namespace {

// The inserts of a block; 1 when there are any.
int inserts_of(const char* block, ss_owner& set) {
    // AutoCAD matches names in a filter as wildcard patterns, and the backquote makes the first
    // character literal. With it *U12 finds that one block; without it the asterisk would also let
    // in other names ending in U12.
    const std::string name = std::string("`") + block;
    rb_owner filter(ads_buildlist(RTDXF0, "INSERT", 2, name.c_str(), 0));
    int none = 1;
    return ss_get("_X", nullptr, nullptr, filter.get(), set.ss, 1, &none) && !none;
}

// Rebuilds the blocks of one changed style, each with the entry's sizes.
int regen_style(door_tool_rec& rec, style_entry* style, long* count, const ads_name walls) {
    if (settings().verbose || settings().spy) style_message(-3026, "Door", style->name.c_str(), 0);
    door_current_style = style->name;
    door_style_from_xdata(rec, style->xdata.get());
    door_autolayer_nodes();
    // Taking the rows empties the style's list while the loop runs over the old ones; a failure
    // moves them back.
    style_block_list old = style->blocks.take();
    for (const style_block& e : old) {
        ss_owner set;
        // A block without inserts is not rebuilt, and its row drops out of the style's list.
        if (!inserts_of(e.name.c_str(), set)) continue;
        rec.size_eb[DOOR_EB_HEIGHT].value = e.height;
        rec.size_eb[DOOR_EB_WIDTH].value = e.width;
        rec.size_eb[DOOR_EB_SPRING].value = e.spring;
        // A row without a leaf width of its own takes half the width, so 72 gives 36.
        rec.size_eb[DOOR_EB_LEAF_WIDTH].value = e.extra ? *e.extra : e.width / 2;
        rec.size_eb[DOOR_EB_PERCENT_OPEN].value = e.variant;
        // The sizes as the changed style admits them.
        door_size_adjust(rec, 1);
        std::string made;
        int ok = door_make_block(made, style);
        if (!ok)
            style_message(-3004, "Door", nullptr, 0);
        else
            ok = style_swap_opening_blocks(set.ss, e.name.c_str(), made.c_str(), count, rec.top_type,
                                           rec.size_eb[DOOR_EB_WIDTH].value,
                                           static_cast<int>(rec.size_eb[DOOR_EB_SPRING].value), rec.frame_width,
                                           walls,
                                           rec.recase_set[0] || rec.recase_set[1] ? rec.recase_set : nullptr);
        if (!ok) {
            style->blocks = std::move(old);
            return 0;
        }
    }
    return 1;
}

// Called back by style_merge_part for the number of doors moved. The wall set is there because
// door_style_regen needs one, and it is freed here.
long merge_update(style_work&) {
    long count = 0;
    ads_name walls = {0, 0};
    ss_new(walls);
    door_style_regen(&count, walls);
    ss_free(walls);
    return count;
}

}  // namespace

int door_style_save_mesh(style_work& rec) { return style_mesh_write(rec); }

int door_style_index_block(resbuf* xdata, style_block& entry) {
    opening_insert o;
    if (!opening_index_row(xdata, opening_kind_door, entry, o)) return 0;
    // Doors store percent open as an integer.
    int percent = static_cast<int>(o.percent_open);
    // The value from the shared reader, cut to a whole number, stands when the integer key is
    // absent: 50.0 gives 50.
    xtag_get_int(xdata, 17406, &percent, 0);
    entry.variant = percent;
    // May be empty, in which case regen_style falls back to half the width.
    entry.extra = o.leaf2;
    return 1;
}

// Stops at the first style that fails, while styles rebuilt before it stay rebuilt. The changed
// marks are read here but not cleared.
int door_style_regen(long* count, const ads_name walls) {
    door_tool_rec& rec = door_tool_current();
    *count = 0;
    for (style_entry& s : rec.styles) {
        if (!s.changed || s.blocks.empty()) continue;
        if (!regen_style(rec, &s, count, walls)) return 0;
    }
    return 1;
}

std::string door_style_description(const char* name) {
    const style_entry* style = door_tool_current().styles.find(name);
    std::string text;
    if (style) xtag_get_string(style->xdata.get(), STYLE_TAG_DESCRIPTION, text, 0);
    return text;
}

void door_style_merge() {
    door_tool_rec rec;
    // Hangs the local record for the length of this function, so that door_style_regen, which asks
    // for the current record, works on this one.
    work_scope hang(rec);
    if (door_tool_init(rec, DOOR_MODE_TABLES) && door_tool_init(rec, DOOR_MODE_CHANGE)) {
        door_defaults_read(rec);
        style_merge_part(rec, merge_update);
    }
}

style_kind_ops door_style_ops() {
    // The template supplies the operations that reset, load and store the record; the entries that
    // need door code of their own are set below.
    style_kind_ops o = style_record_ops<door_tool_rec, door_style_reset, door_style_from_xdata, door_style_to_xdata,
                                        door_style_write_file, door_style_read_file>();
    o.index_block = door_style_index_block;
    o.merge = door_style_merge;
    o.save_mesh = door_style_save_mesh;
    o.current_style = &door_current_style;
    return o;
}
