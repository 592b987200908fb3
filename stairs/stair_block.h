// The stair block: one anonymous block holding, for every item of the stair, inserts of the
// item's component blocks (tread and riser units, stringers, landing), each built once in the
// item's own frame. Works on the stair_work hung and the style made current in it.
#pragma once

#include "core/nlist.h"
#include "drawing/style_kind.h"
#include "stairs/stair_builder.h"

#include <string>

// Item kinds of the context.
enum { STAIR_KIND_FLIGHT = 0, STAIR_KIND_LANDING = 1, STAIR_KIND_NONE = 2 };

// What the component blocks of one item are built from; lengths in drawing units, angles in
// radians.
struct stair_item_context {
    // From the style and the main values (taken with the first item).
    double tread_rise = 0, tread_run = 0;
    double tread_t = 0, nosing_w = 0, nosing_t = 0, riser_t = 0, riser_angle = 0;
    double support_w = 0, support_d = 0, finish_w = 0, finish_d = 0, finish_e = 0;
    int support_count = 0;
    // The item.
    double direction = 0;  // A, the sum of the turns up to and including this item
    double turn = 0;       // the item's own turn
    stair_pt location;
    double width = 0, clear_width = 0;
    int risers = 0;
    double length = 0, thickness = 0;
    int landing = 0, side = 0;
    // The items around it.
    int prev_kind = STAIR_KIND_NONE;
    double prev_direction = 0, prev_elevation = 0, prev_width = 0;
    int next_kind = STAIR_KIND_NONE;
    double next_turn = 0, next_elevation = 0, next_width = 0;
};

// The resolved copy of the style's components and the six part pointers.
void stair_props_prepare();
// 1 with the stair block's name; its entry {name, style} goes in front of the style node's
// block list.
int stair_block_build(std::string& name, style_entry* style_node);

// The component blocks (stair_unit.cpp, stair_stringer.cpp, stair_landing.cpp); each 1 with
// the block's name in the builder, or 0.
int stair_unit_block(stair_builder& b, const stair_item_context& c, int last, const nlist* treads, const nlist* nosing,
                     const nlist* risers);
int stair_support_stringer_block(stair_builder& b, const stair_item_context& c, const nlist* component);
int stair_finish_stringer_block(stair_builder& b, const stair_item_context& c, const nlist* component);
int stair_landing_block(stair_builder& b, const stair_item_context& c, const nlist* component);
