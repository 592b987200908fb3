/*
 * Hooks doors into the shared code for changing openings, and erases doors. The door_ops table
 * hands opening_collect and opening_modify_set the door's own steps, and both work on the record
 * that door_tool_current returns. Besides that record the steps share door_current_style, which
 * names one style or holds the varies mark. A selection is loaded first, which sets that style,
 * and door_apply then puts the record on the doors. door_erase does not use the table: it follows
 * each door's links and deletes the entities itself.
 */
#include "doors_windows/doors/door_changes.h"

#include "app/pick.h"
#include "core/settings.h"
#include "doors_windows/doors/door_block.h"
#include "doors_windows/doors/door_read.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/dw_state.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/style_kind.h"
#include "drawing/style_msg.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_modify.h"
#include "opening_model/opening_ops.h"
#include "opening_model/opening_record.h"
#include "opening_model/parl_recut.h"
#include "opening_model/wall_tags.h"

#include <cmath>
#include <iterator>

namespace {

// Takes the place of a style name in door_current_style when the selected doors differ in style;
// door_begin copies it into the run, where door_shape_to and door_end test for it.
constexpr const char* varies = "*VARIES*";


// The door's wall baseline when its link still resolves.
int door_baseline(const ads_name door, ads_name baseline) {
    return xtag_entity(door, WALL_TAG_BASELINE, baseline, xtag_default_app);
}

// A door stands in plain parallel lines only when it was placed there (its line distance or base
// elevation is stored); a door whose wall link is dead is not one.
bool in_parallel_lines(resbuf* xdata) {
    return xtag_find(xdata, OPEN_TAG_PARL_DIST, nullptr) || xtag_find(xdata, OPEN_TAG_PARL_BASE, nullptr);
}

}  // namespace

// Moves the point in plan; walls along the axes keep exact coordinates.
void door_move_along(ads_point p, double angle, double distance) { opening_move_along(p, angle, distance, true); }

int door_block_for_record(door_tool_rec& rec, std::string& name) {
    const eb_dist* b = rec.size_eb;
    // The percent open is cut to a whole number, so 45.8 looks for a block built at 45.
    if (door_find_block(door_current_style.c_str(), b[DOOR_EB_HEIGHT].value, b[DOOR_EB_WIDTH].value,
                        b[DOOR_EB_LEAF_WIDTH].value, static_cast<int>(b[DOOR_EB_PERCENT_OPEN].value), name,
                        b[DOOR_EB_SPRING].value, &rec.frame_width))
        return 1;
    style_entry* style = rec.styles.find(door_current_style.c_str());
    if (!style) return -1;
    // The style's components must be in the record before door_autolayer_nodes copies and resolves
    // them, and both steps come before the block is built.
    door_style_from_xdata(rec, style->xdata.get());
    door_autolayer_nodes();
    if (!door_make_block(name, style)) {
        style_message(-3004, rec.kind.display_name.c_str(), nullptr, 0);
        return 0;
    }
    return 1;
}

namespace {

// The cast holds because door_ops is only passed on together with the record from
// door_tool_current.
door_tool_rec& door_of(opening_record& rec) { return static_cast<door_tool_rec&>(rec); }

// Keeps the style the run starts with, because door_own_style overwrites door_current_style on the
// way.
int door_begin(opening_record&, opening_modify_run& run) {
    run.style = door_current_style;
    return 1;
}

// After a run over mixed styles door_current_style may name the style of a single door, so the
// varies mark is put back.
void door_end(opening_record&, const opening_modify_run& run) {
    if (run.style == varies) door_current_style = varies;
}

// A door that keeps its own style works with that style's values.
void door_own_style(opening_record& base, const std::string& style) {
    door_tool_rec& rec = door_of(base);
    door_current_style = style;
    if (style_entry* s = rec.styles.find(style.c_str())) door_style_from_xdata(rec, s->xdata.get());
}

// -1 asks for no common shape, either because the styles differ or because the caller wants each
// door to keep its own.
int door_shape_to(const opening_record& rec, const opening_modify_run& run) {
    return run.style == varies || run.keep_shape ? -1 : static_cast<const door_tool_rec&>(rec).top_type;
}

int door_mirror_shape(const opening_record& rec) { return static_cast<const door_tool_rec&>(rec).top_type; }

// The block of the style for the sizes the door ends with.
int door_block_step(opening_record& base, const opening_modify_run&, opening_change& c) {
    door_tool_rec& rec = door_of(base);
    eb_dist* b = rec.size_eb;
    // door_block_for_record takes its sizes from the record, so this door's final values are
    // copied there first and stay there afterwards.
    rec.top_type = c.now.shape;
    b[DOOR_EB_HEIGHT].value = c.now.height;
    b[DOOR_EB_WIDTH].value = c.now.width;
    b[DOOR_EB_LEAF_WIDTH].value = c.now.leaf_width;
    b[DOOR_EB_SPRING].value = c.now.spring;
    b[DOOR_EB_PERCENT_OPEN].value = static_cast<int>(c.now.percent_open);
    // A style that is not loaded gives -1, which a plain truth test would take for success.
    if (door_block_for_record(rec, c.block) != 1) return 0;
    c.frame = rec.frame_width;
    return 1;
}

// Both factors come from the width, and the door's own scales pass on their sign: width 36 with
// scales 1 and -1 gives 36 and -36.
void door_marker_scales(const opening_change& c, ent_insert& marker) {
    marker.xscale = c.now.width * c.insert.r.xscale;
    marker.yscale = c.now.width * c.insert.r.yscale;
}

// Collecting: the first door's style, and whether the styles differ.
void door_collect_first(opening_record& base, opening_modify_run&, const opening_values& v, const ent_insert&) {
    door_tool_rec& rec = door_of(base);
    door_current_style = v.style;
    // Counts the style's place in the list from 0, so the third style gives "2"; a name not in the
    // list gives the number of styles, one past the last place.
    int at = 0;
    for (const style_entry& s : rec.styles) {
        if (door_current_style == s.name) break;
        ++at;
    }
    rec.kind.list_pos = std::to_string(at);
    rec.style_varies() = 0;
}

// Compares with the first door's style; one difference is enough, since no later door clears the
// mark.
void door_collect_later(opening_record& base, opening_modify_run&, const opening_values& v, const ent_insert&) {
    if (v.style != door_current_style) door_of(base).style_varies() = 1;
}

void door_collect_done(opening_record& base, const opening_modify_run&) {
    door_tool_rec& rec = door_of(base);
    // The mark may replace the name only now, because door_collect_later needs the first door's
    // style until the last door is compared.
    if (rec.style_varies()) door_current_style = varies;
    rec.selection_style = door_current_style;
}

const opening_field_id door_order[] = {
    OPENING_FIELD_HEIGHT, OPENING_FIELD_SPRING,       OPENING_FIELD_JUSTIFICATION, OPENING_FIELD_DISPLAY,
    OPENING_FIELD_WIDTH,  OPENING_FIELD_LEAF_WIDTH,   OPENING_FIELD_HEADER,        OPENING_FIELD_PERCENT_OPEN,
    OPENING_FIELD_OFFSET_IN_WALL, OPENING_FIELD_MIRROR};
// Justification, display and mirror are in door_order but have no entry here, as they are not tied
// to a size box.
constexpr opening_slot_map door_slots = opening_slots({{OPENING_FIELD_HEIGHT, DOOR_EB_HEIGHT},
    {OPENING_FIELD_WIDTH, DOOR_EB_WIDTH}, {OPENING_FIELD_LEAF_WIDTH, DOOR_EB_LEAF_WIDTH},
    {OPENING_FIELD_SPRING, DOOR_EB_SPRING}, {OPENING_FIELD_OFFSET_IN_WALL, DOOR_EB_OFFSET_IN_WALL},
    {OPENING_FIELD_HEADER, DOOR_EB_HEADER}, {OPENING_FIELD_PERCENT_OPEN, DOOR_EB_PERCENT_OPEN}});
// The entries are matched by position; nullptr holds the place of the one step that doors do not
// supply.
const opening_kind_ops door_ops = {opening_tool::door, door_read_xdata, door_order, std::size(door_order),
    &door_slots, door_begin, door_end, door_own_style, door_shape_to, door_mirror_shape, nullptr, door_block_step,
    door_marker_scales, door_collect_first, door_collect_later, door_collect_done};

}  // namespace

void door_selection_load(const ads_name doors) { opening_collect(door_tool_current(), door_ops, doors); }

int door_apply(const ads_name doors, long* count, const ads_name walls, int keep_shape) {
    return opening_modify_set(door_tool_current(), door_ops, doors, count, walls, keep_shape);
}

int door_erase(const ads_name doors, const ads_name walls) {
    int32_t n = 0;
    ads_sslength(doors, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(doors, i, e) != RTNORM) continue;
        const char* app = xtag_default_app;
        ads_name casing, marker, baseline;
        // The casing link is read while the door still exists; the casing itself goes last,
        // whichever way the door was removed.
        const int has_casing = xtag_entity(e, OPEN_TAG_CASING, casing, app);
        insert_rec door;
        const int read = ent_read_insert(e, door.r, COORD_UCS, app, nullptr);
        if (read && in_parallel_lines(door.r.xdata)) {
            // door.r keeps the values read above, so the cut can be closed after the entity is
            // gone. If that fails the function ends at once and the later doors of the set stay.
            ads_entdel(e);
            if (!parl_opening_update(door.r, nullptr, 0)) return 0;
        } else {
            if (xtag_entity(e, OPEN_TAG_MARKER, marker, app)) ads_entdel(marker);
            // The set is passed as both source and result, so the baselines gather in the caller's
            // own set; the cast is needed because the result parameter is not const.
            if (door_baseline(e, baseline)) ads_ssadd(baseline, walls, const_cast<int64_t*>(walls));
            ads_entdel(e);
        }
        if (has_casing) ads_entdel(casing);
    }
    return 1;
}
