/*
 * Builds a stair as nested blocks in two passes over the item list. The first pass makes the
 * component blocks of each item and keeps their names in the item's NESTED node; the second opens
 * the stair block and inserts those names at their places. Both passes derive the same
 * stair_item_context from the shared stair_work and add up the turns from zero, so they agree on
 * directions. The component pointers set by stair_props_prepare must be in place before the first
 * pass.
 */
#include "stairs/stair_block.h"

#include "core/report.h"
#include "core/settings.h"
#include "drawing/al_props.h"
#include "stairs/stair_item.h"
#include "stairs/stair_layout.h"
#include "stairs/stair_state.h"
#include "stairs/stair_style.h"
#include "stairs/stair_work.h"

#include <numbers>

using planx::settings;

namespace {

constexpr double pi = std::numbers::pi;

// Fills the part of the context that is the same for all items, so it runs once per pass. Style
// sizes are multiplied by the unit factor; the rise and run of the treads are main values and are
// taken as they stand.
void style_values(stair_item_context& c) {
    stair_work& w = stair_rec();
    double f = stair_style_unit_factor();
    c.tread_rise = w.tread_rise();
    c.tread_run = w.tread_run();
    c.tread_t = w.tread_thickness() * f;
    c.nosing_w = w.nosing_width() * f;
    c.nosing_t = w.nosing_thickness() * f;
    c.riser_t = w.riser_thickness() * f;
    c.support_w = w.support_width() * f;
    c.support_d = w.support_depth() * f;
    c.finish_w = w.finish_width() * f;
    c.finish_d = w.finish_depth() * f;
    c.finish_e = w.finish_extension() * f;
    c.support_count = w.support_stringer_count;
    c.riser_angle = w.riser_angle();
}

int item_kind(const nlist* n) {
    if (!n) return STAIR_KIND_NONE;
    return stair_item_is_landing(n) ? STAIR_KIND_LANDING : STAIR_KIND_FLIGHT;
}

// The context of one item; direction is the running direction A before the item.
void item_values(stair_item_context& c, const nlist* n, double direction) {
    int sides = stair_rec().finish_stringer_sides;
    c.turn = n->REAL;
    // The item's own turn is included, so callers pass c.direction on as the direction for the
    // next item. Turns of 0, pi/2 and pi/2 give directions 0, pi/2 and pi.
    c.direction = direction + n->REAL;
    c.location = {n->POINT[0], n->POINT[1], n->POINT[2]};
    c.width = stair_item_width(n);
    c.clear_width = c.width;
    // The clear width is what the finish stringers leave for the treads. A width of 48 with
    // stringers 2 wide leaves 44 with both sides, 46 with one and 48 with none.
    if (sides == STAIR_SIDES_BOTH)
        c.clear_width -= 2 * c.finish_w;
    else if (sides == STAIR_SIDES_LEFT || sides == STAIR_SIDES_RIGHT)
        c.clear_width -= c.finish_w;
    c.risers = n->INT1;
    c.length = stair_item_length(n);
    c.thickness = stair_item_rise(n);
    c.landing = stair_item_is_landing(n) ? 1 : 0;
    c.side = stair_item_is_right(n) ? 1 : 0;
    const nlist* p = n->PREV;
    c.prev_kind = item_kind(p);
    // With an item before it, this works back to the direction passed in; the first item takes its
    // own direction, so no bend shows at the start.
    c.prev_direction = p ? c.direction - c.turn : c.direction;
    // A missing neighbour gives 0 here, which is also a possible elevation, so prev_kind and
    // next_kind are what tell whether there is one.
    c.prev_elevation = p ? p->POINT[2] : 0.0;
    c.prev_width = p ? stair_item_width(p) : 0.0;
    const nlist* x = n->NEXT;
    c.next_kind = item_kind(x);
    c.next_turn = x ? x->REAL : 0.0;
    c.next_elevation = x ? x->POINT[2] : 0.0;
    c.next_width = x ? stair_item_width(x) : 0.0;
}

// Slots: 0 the repeated tread unit, 1 the last unit, 2 the support stringer, 3 the finish
// stringer, 4 the landing. The field order here and in name_at must stay the same.
void set_name(nlist* names, int slot, const std::string& name) {
    char** field[] = {&names->STR1, &names->STR2, &names->STR3, &names->STR4, &names->STR5};
    nlist_set_str(field[slot], name.c_str());
}

const char* name_at(const nlist* names, int slot) {
    const char* const field[] = {names->STR1, names->STR2, names->STR3, names->STR4, names->STR5};
    // An unfilled slot reads as an empty string, because the result is turned into a std::string,
    // which must not be made from null.
    return field[slot] ? field[slot] : "";
}

// Pass one: the component blocks of every item.
int build_components() {
    stair_work& w = stair_rec();
    stair_item_context c;
    style_values(c);
    double a = 0.0;
    stair_builder b;
    for (nlist* n = w.items.get(); n; n = n->NEXT) {
        // A new name node for each item, so that no block name from an earlier build is picked up
        // in the second pass.
        nlist_set_nested(n, nlist_new(nullptr, nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr));
        item_values(c, n, a);
        a = c.direction;
        if (c.landing) {
            if (!stair_landing_block(b, c, w.comp_landings)) return 0;
            // The name is taken straight after each build, as the one builder is used again for
            // the next block and name() keeps only the latest.
            set_name(n->NESTED, 4, b.name());
            continue;
        }
        for (int last = 0; last <= 1; ++last) {
            if (!stair_unit_block(b, c, last, w.comp_treads, w.comp_nosing, w.comp_risers)) return 0;
            set_name(n->NESTED, last, b.name());
        }
        if (!w.stringers) continue;
        if (c.support_count != 0) {
            if (!stair_support_stringer_block(b, c, w.comp_support)) return 0;
            set_name(n->NESTED, 2, b.name());
        }
        if (w.finish_stringer_sides != STAIR_SIDES_NONE) {
            if (!stair_finish_stringer_block(b, c, w.comp_finish)) return 0;
            set_name(n->NESTED, 3, b.name());
        }
    }
    return 1;
}

// Places one flight's units and stringers in the open stair block. Offsets run along the flight
// (ahead) and from its left edge towards the right, starting at the item's location.
int insert_flight(stair_builder& b, const stair_item_context& c, const nlist* names) {
    stair_work& w = stair_rec();
    bool in_3d = settings().draw_3d != 0;
    int sides = w.finish_stringer_sides;
    double ahead = c.direction, right = c.direction - pi / 2;
    stair_pt p0 = c.location;
    if (!in_3d) p0.z = 0.0;
    stair_pt p = p0;
    // A finish stringer on the left takes up the first finish_w of the width, so the units start
    // beside it.
    if (sides == STAIR_SIDES_BOTH || sides == STAIR_SIDES_LEFT) p = stair_polar(p, right, c.finish_w);
    // The last riser has its own block, so the loop places one unit fewer. With 4 risers, a run of
    // 10 and a rise of 7, units stand at 0, 10 and 20, and the last at 30, raised by 21 in 3D.
    // With 1 riser only the last unit is placed.
    for (int i = 0; i < c.risers - 1; ++i) {
        if (!b.insert(name_at(names, 0), p, ahead)) return 0;
        p = stair_polar(p, ahead, c.tread_run);
        if (in_3d) p.z += c.tread_rise;
    }
    if (!b.insert(name_at(names, 1), p, ahead)) return 0;
    if (!w.stringers) return 1;
    if (c.support_count != 0 && in_3d) {
        stair_pt s = stair_polar(c.location, ahead, c.riser_t);
        if (sides != STAIR_SIDES_NONE && sides != STAIR_SIDES_RIGHT) s = stair_polar(s, right, c.finish_w);
        int n = c.support_count;
        double span = c.clear_width - c.support_w;
        for (int k = 0; k < n; ++k) {
            // Spreads the stringers evenly with the outer ones flush with the clear width. For a
            // clear width of 44 and stringers 2 wide the span is 42: three stand at 0, 21 and 42,
            // a single one at 21. The separate case for one also avoids dividing by zero.
            double off = n >= 2 ? k * span / (n - 1) : span / 2;
            if (!b.insert(name_at(names, 2), stair_polar(s, right, off), ahead)) return 0;
        }
    }
    if (sides == STAIR_SIDES_BOTH || sides == STAIR_SIDES_LEFT)
        if (!b.insert(name_at(names, 3), p0, ahead)) return 0;
    if (sides == STAIR_SIDES_BOTH || sides == STAIR_SIDES_RIGHT) {
        // Both cases come to the full width less one stringer: for a width of 48 and a stringer of
        // 2, that is 2 + 44 or just 46.
        double off = sides == STAIR_SIDES_BOTH ? c.finish_w + c.clear_width : c.clear_width;
        if (!b.insert(name_at(names, 3), stair_polar(p0, right, off), ahead)) return 0;
    }
    return 1;
}

// Pass two: the stair block of the component inserts.
int build_stair(std::string& name) {
    stair_work& w = stair_rec();
    stair_item_context c;
    style_values(c);
    stair_builder b;
    if (!b.begin()) return 0;
    double a = 0.0;
    for (const nlist* n = w.items.get(); n; n = n->NEXT) {
        item_values(c, n, a);
        a = c.direction;
        if (c.landing) {
            stair_pt p = c.location;
            if (!settings().draw_3d) p.z = 0.0;
            if (!b.insert(name_at(n->NESTED, 4), p, c.direction)) return 0;
        } else if (!insert_flight(b, c, n->NESTED)) {
            return 0;
        }
    }
    if (!b.end()) return 0;
    name = b.name();
    return 1;
}

}  // namespace

void stair_props_prepare() {
    stair_work& w = stair_rec();
    // The comp_ pointers found below point into this copy, which props_resolved owns. Replacing it
    // frees the old one, so all of them are looked up again here. The style's own props stay
    // unresolved.
    w.props_resolved.reset(nlist_copy(w.props.get()));
    props_resolve_all(w.props_resolved.get());
    auto find = [&](double id) { return nlist_find_real(w.props_resolved.get(), id); };
    w.comp_finish = find(STAIR_COMP_FINISH);
    w.comp_risers = find(STAIR_COMP_RISERS);
    w.comp_landings = find(STAIR_COMP_LANDINGS);
    w.comp_nosing = find(STAIR_COMP_NOSING);
    w.comp_support = find(STAIR_COMP_SUPPORT);
    w.comp_treads = find(STAIR_COMP_TREADS);
    w.comp_assembly = find(STAIR_COMP_ASSEMBLY);
}

int stair_block_build(std::string& name, style_entry* style_node) {
    // Checked before anything is made, so a stair with turns that can't be drawn adds no blocks to
    // the drawing.
    if (!stair_items_turns_drawable()) return 0;
    if (!build_components() || !build_stair(name)) return 0;
    if (style_node) {
        style_block row;
        row.name = name;
        row.style = stair_current_style;
        style_node->blocks.push_front(std::move(row));
    }
    return 1;
}
