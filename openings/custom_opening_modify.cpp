/*
 * Collects the common values of a selected set of custom openings, applies changed values to such
 * a set, and erases one. Collecting and modifying both hand the custom_ops table to a shared
 * driver, and the functions in that table supply what is particular to this kind. They meet in the
 * record, where each value has a "varies" mark: collecting sets it when openings differ, and
 * modifying then uses the opening's own value. Removal does without the table and works on the
 * inserts directly.
 */
#include "openings/custom_opening_modify.h"

#include "app/pick.h"
#include "core/rbuf.h"
#include "drawing/blk.h"
#include "drawing/ent_read.h"
#include "drawing/entmake.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_modify.h"
#include "opening_model/opening_ops.h"
#include "opening_model/opening_record.h"
#include "opening_model/parl_recut.h"
#include "opening_model/wall_tags.h"
#include "openings/custom_opening_place.h"
#include "openings/custom_opening_read.h"

#include <cmath>
#include <iterator>

namespace {

// The value in force: the record's unless it varies.
double in_force(const eb_dist& b, double own) { return b.varies ? own : b.value; }

// The cast is unchecked; it holds because the entry points below pass a custom_opening_work along
// with custom_ops.
custom_opening_work& custom_of(opening_record& rec) { return static_cast<custom_opening_work&>(rec); }

// The block every opening goes onto: the record's user block or the opening-only block, unless
// the selection mixes them; a block that cannot be had stops the run before any change.
int custom_begin(opening_record& base, opening_modify_run& run) {
    custom_opening_work& rec = custom_of(base);
    // With opening_only set for the whole selection, block_varies no longer matters, since one
    // block serves them all. Two different user blocks with opening_only 0 leave run.block
    // unresolved.
    if (!rec.opening_only_varies && (rec.opening_only || !rec.block_varies))
        return custom_opening_block_resolve(rec, run.block);
    return 1;
}

int custom_shape_to(const opening_record& base, const opening_modify_run&) {
    const auto& rec = static_cast<const custom_opening_work&>(base);
    // While shape_varies is set, rec.shape holds the filler 18 from collecting, so -1 goes out in
    // its place.
    return rec.shape_varies ? -1 : rec.shape;
}

// The scales: a scaled block takes the width, thickness and height in force, keeping the signs of
// a mirrored insert.
int custom_scales(opening_record& base, opening_change& c) {
    custom_opening_work& rec = custom_of(base);
    const eb_dist* eb = rec.size_eb;
    ent_insert& r = c.insert.r;
    // The signs have to be read before the scales are overwritten with positive sizes.
    const bool neg_x = r.xscale < 0, neg_y = r.yscale < 0;
    const double height = in_force(eb[CUSTOM_EB_HEIGHT], c.own.height);
    const double width = in_force(eb[CUSTOM_EB_WIDTH], c.own.width);
    const double thickness = in_force(eb[CUSTOM_EB_THICKNESS], c.own.thickness);
    // With mixed scale flags each insert keeps its own: unscaled ones are left alone, and scaled
    // ones change only on the axes whose box holds a single value.
    if (rec.scale_varies) {
        if (c.own.scale_flag == 1) {
            if (!eb[CUSTOM_EB_WIDTH].varies) r.xscale = width;
            if (!eb[CUSTOM_EB_THICKNESS].varies) r.yscale = thickness;
            if (!eb[CUSTOM_EB_HEIGHT].varies) r.zscale = height;
        }
    } else {
        if (rec.scale != c.own.scale_flag) xtag_set_int(&r.xdata, OPEN_TAG_SCALE_FLAG, rec.scale, xtag_default_app);
        // For example, an insert mirrored in x with own width 36 and height 80, both varying, and
        // a thickness of 6 in the box gets 36, 6, 80 here and ends as -36, 6, 80.
        r.xscale = rec.scale == 1 ? width : 1.0;
        r.yscale = rec.scale == 1 ? thickness : 1.0;
        r.zscale = rec.scale == 1 ? height : 1.0;
    }
    // An axis left untouched above may still be negative, so the magnitude is taken first;
    // negating -36 directly would undo the mirror.
    r.xscale = neg_x ? -std::fabs(r.xscale) : std::fabs(r.xscale);
    r.yscale = neg_y ? -std::fabs(r.yscale) : std::fabs(r.yscale);
    return 1;
}

void custom_marker_scales(const opening_change& c, ent_insert& marker) {
    marker.xscale = c.now.width;
    marker.yscale = c.now.thickness;
}

// Collecting, the marks of the run: an opening on the opening-only block was seen, one on a
// block of the user's.
constexpr unsigned only_seen = 1, user_seen = 2;

// An opening's block as collected: empty for the opening-only block.
std::string collected_block(const ent_insert& r, opening_modify_run& run) {
    std::string name = r.block;
    if (custom_opening_is_only_block(name)) {
        run.marks |= only_seen;
        name.clear();
    } else {
        run.marks |= user_seen;
    }
    return name;
}

void custom_collect_first(opening_record& base, opening_modify_run& run, const opening_values& v,
                          const ent_insert& r) {
    custom_opening_work& rec = custom_of(base);
    // An empty run.block means that no user block has been met yet, which custom_collect_later
    // relies on.
    rec.block = run.block = collected_block(r, run);
    rec.shape = v.shape;
    rec.scale = v.scale_flag;
    rec.block_varies = rec.shape_varies = rec.scale_varies = rec.opening_only_varies = 0;
}

// A later opening: the first user block named is the one kept; another one marks the blocks.
void custom_collect_later(opening_record& base, opening_modify_run& run, const opening_values& v,
                          const ent_insert& r) {
    custom_opening_work& rec = custom_of(base);
    const std::string name = collected_block(r, run);
    // Openings on the opening-only block give an empty name and never count as a difference: A,
    // opening-only, B marks the blocks as varying at B and keeps A.
    if (!run.block.empty() && !name.empty() && name != run.block) rec.block_varies = 1;
    if (run.block.empty() && !name.empty()) rec.block = run.block = name;
    if (v.shape != rec.shape && !rec.shape_varies) {
        rec.shape_varies = 1;
        rec.shape = 18;
    }
    if (v.scale_flag != rec.scale) rec.scale_varies = 1;
}

void custom_collect_done(opening_record& base, const opening_modify_run& run) {
    custom_opening_work& rec = custom_of(base);
    // This has to follow the last opening, because custom_collect_later compares each scale flag
    // with rec.scale, which is forced to 1 below.
    if (!(run.marks & only_seen)) return;
    rec.held_opening_only = 1;
    rec.opening_only = 1;
    rec.scale = 1;
    // In a mixed selection this mark makes custom_begin leave the blocks alone, unless the caller
    // clears it by choosing one.
    if (run.marks & user_seen) rec.opening_only_varies = 1;
}

const opening_field_id custom_order[] = {
    OPENING_FIELD_HEIGHT,         OPENING_FIELD_WIDTH,  OPENING_FIELD_THICKNESS, OPENING_FIELD_SPRING,
    OPENING_FIELD_OFFSET_IN_WALL, OPENING_FIELD_HEADER, OPENING_FIELD_MIRROR,    OPENING_FIELD_DISPLAY};
// Mirror and display have no size box and so no slot. The along-wall offset is in neither table,
// as Modify does not take it.
constexpr opening_slot_map custom_slots = opening_slots({{OPENING_FIELD_HEIGHT, CUSTOM_EB_HEIGHT},
    {OPENING_FIELD_WIDTH, CUSTOM_EB_WIDTH}, {OPENING_FIELD_THICKNESS, CUSTOM_EB_THICKNESS},
    {OPENING_FIELD_SPRING, CUSTOM_EB_SPRING}, {OPENING_FIELD_OFFSET_IN_WALL, CUSTOM_EB_OFFSET_IW},
    {OPENING_FIELD_HEADER, CUSTOM_EB_HEADER}});
// The entries are positional, and the first and later collectors share a signature, so swapping
// them would still compile.
const opening_kind_ops custom_ops = {opening_tool::custom, custom_opening_read_xdata, custom_order,
    std::size(custom_order), &custom_slots, custom_begin, nullptr, nullptr, custom_shape_to, nullptr, custom_scales,
    nullptr, custom_marker_scales, custom_collect_first, custom_collect_later, custom_collect_done};

}  // namespace

// Run this before reading the user's values: it overwrites the record's block, shape and scale and
// resets their marks.
void custom_opening_collect_values(custom_opening_work& rec, const ads_name set) {
    opening_collect(rec, custom_ops, set);
}

int custom_opening_modify_set(custom_opening_work& rec, const ads_name set, long* count, ads_name walls) {
    return opening_modify_set(rec, custom_ops, set, count, walls, 0);
}

// Stops at the first failure without restoring what is already erased; removed counts the openings
// completed before it. An empty set gives 1 with a count of 0.
int custom_opening_remove_set(custom_opening_work&, const ads_name set, ads_name walls, long* removed) {
    *removed = 0;
    int32_t n = 0;
    ss_length(set, &n);
    int all = 1;
    for (int32_t i = 0; i < n && all; ++i) {
        ads_name e;
        insert_rec ins;
        int found = 0;
        if (ads_ssname(set, i, e) != RTNORM || !ent_read_insert(e, ins.r, COORD_UCS, xtag_default_app, &found) ||
            !found) {
            all = 0;
            break;
        }
        // The casing and marker are looked up through the insert, so this comes before the insert
        // is erased.
        ads_name casing;
        const bool has_casing = xtag_entity(e, OPEN_TAG_CASING, casing, xtag_default_app);
        std::string marker_handle;
        // The stored handle decides the branch, even if the marker itself is already gone.
        if (xtag_get_handle(ins.r.xdata, OPEN_TAG_MARKER, marker_handle, 0)) {
            ads_name marker, host;
            if (xtag_entity(e, OPEN_TAG_MARKER, marker, xtag_default_app)) ads_entdel(marker);
            std::string baseline_handle;
            // The host wall is only gathered in walls for the caller to update; a wall with two
            // removed openings is in the set once.
            if (xtag_get_handle(ins.r.xdata, WALL_TAG_BASELINE, baseline_handle, 1) &&
                handle_exists(baseline_handle.c_str(), host))
                ads_ssadd(host, walls, walls);
            ads_entdel(e);
        } else {
            ads_entdel(e);
            // Works from the copy in ins.r, as the insert is already erased. On failure the casing
            // is still erased, but the opening is not counted.
            if (!parl_opening_update(ins.r, nullptr, 0)) all = 0;
        }
        if (has_casing) ads_entdel(casing);
        if (all) ++*removed;
    }
    return all;
}
