/*
 * Moves a door style between the tool record and its extended data, and supplies the built-in
 * starting values. The writer lays out each group in a fixed order and the reader takes the items
 * in that same order, so the two must change together. Reading begins with the reset, and what the
 * data holds is laid over it.
 */
#include "doors_windows/doors/door_style.h"

#include "doors_windows/dw_style.h"
#include "opening_model/style_group_reader.h"

#include "core/report.h"
#include "core/settings.h"
#include "drawing/props.h"
#include "drawing/style_blocks.h"
#include "drawing/style_kind.h"
#include "drawing/xitems.h"
#include "drawing/xtag.h"

#include <cstdlib>

using planx::settings;

namespace {

// The rows from which dw_default_props builds the component list at a reset. The last value is the
// part id, and the first row carries DOOR_PART_MAIN, the id that is also passed in that call.
constexpr dw_component components[] = {
    {"*ASSEMBLY*", "Doors", 0, 7, DOOR_PART_MAIN},  {"Door", "NONE", 2, 0, DOOR_PART_DOOR},
    {"Frame", "NONE", 2, 0, DOOR_PART_FRAME},       {"Glass", "NONE", 2, 0, DOOR_PART_GLASS},
    {"Hardware", "NONE", 2, 0, DOOR_PART_HARDWARE}, {"Stop", "NONE", 2, 0, DOOR_PART_STOP},
    {"Swing", "NONE", 2, 0, DOOR_PART_SWING},
};

using group_reader = dw_group_reader;

}  // namespace

// The unit is kept as its index in text, which the styles dialog uses directly as the value of the
// unit pop-up, together with the number format that belongs to it. When no unit comes back, both
// stay as they were.
void door_style_set_unit(door_tool_rec& rec, const char* abbreviation) {
    const nlist* unit = find_baseunit(abbreviation, 1);
    if (!unit) return;
    rec.style_unit = std::to_string(unit->INDEX);
    rec.style_unit_format = unit->INT2;
}

// Turns the index text back into an abbreviation. The fallback covers an index without a unit and
// a unit without a text.
std::string door_style_unit(const door_tool_rec& rec) {
    const nlist* unit = nlist_find_index(settings().baseunits.get(), std::atoi(rec.style_unit.c_str()));
    return unit && unit->STR2 ? unit->STR2 : "in";
}

void door_style_reset(door_tool_rec& rec) {
    const bool metric = settings().metric != 0;
    // Chooses between two sets of sizes and converts nothing: the stop width is 1.5 in inches or
    // 20 in millimetres, not 38.1.
    auto by_unit = [metric](double inches, double millimetres) { return metric ? millimetres : inches; };
    rec.top_type = 1;
    rec.door_type = DOOR_SINGLE;
    rec.type_type = LEAF_FLUSH;
    door_style_set_unit(rec, metric ? "mm" : "in");
    rec.description.clear();
    rec.style_boxes[DOOR_SB_STOP_WIDTH].value = by_unit(1.5, 20);
    rec.style_boxes[DOOR_SB_STOP_DEPTH].value = by_unit(1.5, 50);
    rec.style_boxes[DOOR_SB_FRAME_WIDTH].value = by_unit(1.5, 20);
    rec.style_boxes[DOOR_SB_FRAME_DEPTH].value = by_unit(5.5, 300);
    rec.style_boxes[DOOR_SB_THICKNESS].value = by_unit(1.75, 50);
    rec.hardware = rec.push_hardware = rec.pull_hardware = 1;
    rec.push_code = rec.pull_code = HARDWARE_ROUND_KNOB;
    rec.hardware_boxes[DOOR_HB_PUSH_OFFSET].value = rec.hardware_boxes[DOOR_HB_PULL_OFFSET].value = by_unit(2, 60);
    rec.hardware_boxes[DOOR_HB_PUSH_HEIGHT].value = rec.hardware_boxes[DOOR_HB_PULL_HEIGHT].value = by_unit(41, 1100);
    dw_default_props(rec.props, components, DOOR_PART_MAIN);
}

void door_style_to_xdata(const door_tool_rec& rec, const char* name, resbuf** out, const style_block_list* blocks) {
    dw_style_head_to_xdata(out, name, door_style_unit(rec), rec.description);
    const char* app = xtag_default_app;
    xgroup_builder g;
    // One builder serves all the groups: take hands over the items gathered so far, and the adds
    // after it begin the next group.
    for (int v : {rec.top_type, rec.door_type, rec.type_type}) g.add(xitem_int(v));
    xtag_put(out, DOOR_STYLE_TAG_TYPES, g.take(), app);
    g.add(xitem_real(rec.style_boxes[DOOR_SB_STOP_WIDTH].value));
    g.add(xitem_real(rec.style_boxes[DOOR_SB_STOP_DEPTH].value));
    xtag_put(out, DOOR_STYLE_TAG_STOP, g.take(), app);
    for (int b : {DOOR_SB_FRAME_WIDTH, DOOR_SB_FRAME_DEPTH, DOOR_SB_THICKNESS})
        g.add(xitem_real(rec.style_boxes[b].value));
    xtag_put(out, DOOR_STYLE_TAG_FRAME, g.take(), app);
    // Both sides are written in full even when hardware is off, so their codes, offsets and
    // heights come back when it is turned on again.
    g.add(xitem_int(rec.hardware));
    g.add(xitem_int(rec.push_hardware));
    g.add(xitem_int(rec.push_code));
    g.add(xitem_real(rec.hardware_boxes[DOOR_HB_PUSH_OFFSET].value));
    g.add(xitem_real(rec.hardware_boxes[DOOR_HB_PUSH_HEIGHT].value));
    g.add(xitem_int(rec.pull_hardware));
    g.add(xitem_int(rec.pull_code));
    g.add(xitem_real(rec.hardware_boxes[DOOR_HB_PULL_OFFSET].value));
    g.add(xitem_real(rec.hardware_boxes[DOOR_HB_PULL_HEIGHT].value));
    xtag_put(out, DOOR_STYLE_TAG_HARDWARE, g.take(), app);
    props_to_xdata(out, STYLE_TAG_PROPS, rec.props.get());
    // cb_new_style passes null here, because a style just made has no generated blocks yet.
    if (blocks && !blocks->empty()) style_put_blocks(out, blocks);
}

void door_style_from_xdata(door_tool_rec& rec, resbuf* xdata) {
    // The readers below overwrite only what the data holds; without the reset, values of the style
    // loaded before would show through.
    door_style_reset(rec);
    std::string unit;
    if (xtag_get_string(xdata, STYLE_TAG_UNIT, unit, 1)) door_style_set_unit(rec, unit.c_str());
    dw_style_description_from_xdata(xdata, rec.description, door_description_max);
    {
        // With only two integers in the group, the top type and door type are loaded and the leaf
        // type stays LEAF_FLUSH from the reset.
        group_reader g(xdata, DOOR_STYLE_TAG_TYPES);
        g.integer(rec.top_type);
        g.integer(rec.door_type);
        g.integer(rec.type_type);
    }
    {
        group_reader g(xdata, DOOR_STYLE_TAG_STOP);
        g.real(rec.style_boxes[DOOR_SB_STOP_WIDTH].value);
        g.real(rec.style_boxes[DOOR_SB_STOP_DEPTH].value);
    }
    {
        group_reader g(xdata, DOOR_STYLE_TAG_FRAME);
        for (int b : {DOOR_SB_FRAME_WIDTH, DOOR_SB_FRAME_DEPTH, DOOR_SB_THICKNESS}) g.real(rec.style_boxes[b].value);
    }
    {
        group_reader g(xdata, DOOR_STYLE_TAG_HARDWARE);
        g.integer(rec.hardware);
        g.integer(rec.push_hardware);
        g.integer(rec.push_code);
        g.real(rec.hardware_boxes[DOOR_HB_PUSH_OFFSET].value);
        g.real(rec.hardware_boxes[DOOR_HB_PUSH_HEIGHT].value);
        g.integer(rec.pull_hardware);
        g.integer(rec.pull_code);
        g.real(rec.hardware_boxes[DOOR_HB_PULL_OFFSET].value);
        g.real(rec.hardware_boxes[DOOR_HB_PULL_HEIGHT].value);
    }
    props_from_xdata(xdata, STYLE_TAG_PROPS, slot_of(rec.props), 1);
}
