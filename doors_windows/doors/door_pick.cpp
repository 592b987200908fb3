/*
 * Fills the door tool's record from what the user picks in the drawing. A status number selects
 * the work: take a style from a door, match a whole door, or ask for one distance listed in a
 * table. Size distances go straight into their boxes in drawing units, while style distances are
 * converted to the style's unit and mark the style as changed. Cancelling a pick or a prompt
 * leaves the values as they were.
 */
#include "app/pick.h"
#include "core/prompt.h"
#include "doors_windows/doors/door_dialogs.h"
#include "doors_windows/doors/door_read.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/dw_state.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"

#include <strings.h>

namespace {

// The position of a loaded style by name, or -1.
int style_position(const door_tool_rec& rec, const std::string& name) {
    int at = 0;
    for (const style_entry& s : rec.styles) {
        // Case is ignored, and the first of several equal names wins.
        if (strcasecmp(s.name.c_str(), name.c_str()) == 0) return at;
        ++at;
    }
    return -1;
}

// Makes the picked door's style current. 0 after -3012 when it is not loaded.
int take_style(door_tool_rec& rec, const std::string& style) {
    const int at = style_position(rec, style);
    if (at < 0) {
        style_message(-3012, nullptr, nullptr, 0);
        return 0;
    }
    // The name is taken from the loaded entry, not from the door's data, so its spelling matches
    // the list.
    door_current_style = rec.styles.at(at)->name;
    rec.kind.list_pos = std::to_string(at);
    style_apply(door_current_style, rec);
    return 1;
}

void door_match(door_tool_rec& rec) {
    opening_values v;
    // A cancelled pick or a style that is not loaded ends here, before any size is touched. The
    // sizes are written after the style is applied, so the picked door's own values have the last
    // word.
    if (!door_select_one("\nSelect a Door to match: ", v) || !take_style(rec, v.style)) return;
    eb_dist* b = rec.size_eb;
    b[DOOR_EB_HEIGHT].value = v.height;
    b[DOOR_EB_WIDTH].value = v.width;
    b[DOOR_EB_LEAF_WIDTH].value = v.leaf_width;
    b[DOOR_EB_OFFSET_IN_WALL].value = v.offset_in_wall;
    b[DOOR_EB_SPRING].value = v.spring;
    b[DOOR_EB_HEADER].value = rec.header_height = rec.header_elevation = v.header_height;
    // A fraction is cut off, not rounded: 45.9 becomes 45.
    b[DOOR_EB_PERCENT_OPEN].value = static_cast<int>(v.percent_open);
    // When changing doors, the justification already in the record is kept.
    if (rec.mode != DOOR_MODE_CHANGE) rec.justification = v.justification;
    for (int i = 0; i < door_size_box_count; ++i) b[i].varies = 0;
    rec.header_height_varies = rec.header_elevation_varies = 0;
    rec.justification_varies = 0;
    rec.style_varies() = 0;
}

// One distance the user can be asked for. A null prompt means the wording depends on hdr_tog and
// is chosen when asking; bits limits which answers are accepted.
struct pick_row {
    int status;
    const char* prompt;
    int bits;
    int box;  // size box, or -1 for a style box
};

// A status without a row here is ignored. Rows with box -1 must also have a place in style_box_of.
// Stop and frame sizes may be zero, whereas thickness, height, widths and spring may not.
constexpr pick_row picks[] = {
    {100, "\nStop width ", RSG_NONEG, -1},
    {101, "\nStop depth ", RSG_NONEG, -1},
    {102, "\nFrame width ", RSG_NONEG, -1},
    {103, "\nDoor thickness ", RSG_NONEG | RSG_NOZERO, -1},
    {104, "\nFrame depth ", RSG_NONEG, -1},
    {106, "\nDoor height ", RSG_NONEG | RSG_NOZERO, DOOR_EB_HEIGHT},
    {107, "\nDoor width ", RSG_NONEG | RSG_NOZERO, DOOR_EB_WIDTH},
    {108, nullptr, 0, DOOR_EB_HEADER},
    {109, "\nOffset along wall ", RSG_NONEG, DOOR_EB_OFFSET_ALONG},
    {111, "\nOffset in wall ", RSG_NONEG, DOOR_EB_OFFSET_IN_WALL},
    {113, "\nDoor spring ", RSG_NONEG | RSG_NOZERO, DOOR_EB_SPRING},
    {114, "\nLeaf door width ", RSG_NONEG | RSG_NOZERO, DOOR_EB_LEAF_WIDTH},
};

// The style boxes of statuses 100 to 104, in the order of the stop, frame and leaf sizes.
eb_dist& style_box_of(door_tool_rec& rec, int status) {
    static constexpr int boxes[] = {DOOR_SB_STOP_WIDTH, DOOR_SB_STOP_DEPTH, DOOR_SB_FRAME_WIDTH, DOOR_SB_THICKNESS,
                                    DOOR_SB_FRAME_DEPTH};
    // The index is the status less DOOR_PICK_FIRST, so the array must follow the status order
    // without gaps, and no other status may be passed in.
    return rec.style_boxes[boxes[status - DOOR_PICK_FIRST]];
}

}  // namespace

// Asks until a door is picked, returning 1 with out filled, or until the pick is given up,
// returning 0 with out untouched.
int door_select_one(const char* prompt, opening_values& out) {
    for (;;) {
        ads_name e;
        ads_point pt;
        if (!pick_entity(nullptr, prompt, e, pt, "INSERT", nullptr, 0, nullptr)) return 0;
        rb_ptr xdata;
        xdata_get(e, xtag_default_app, slot_of(xdata));
        std::string kind;
        // An insert without this data leaves kind empty and is turned down with a message like any
        // other non-door, after which the prompt returns.
        if (xdata) xtag_get_string(xdata.get(), 12000, kind, 0);
        if (kind == opening_kind_custom) {
            style_message(-3022, nullptr, nullptr, 0);
        } else if (kind != opening_kind_door) {
            style_message(-3023, "Door", nullptr, 0);
        } else {
            door_read_xdata(xdata.get(), out);
            return 1;
        }
    }
}

void door_pick_value(int status) {
    door_tool_rec& rec = door_tool_current();
    if (status == DOOR_PICK_STYLE) {
        style_message(-3010, nullptr, nullptr, 0);
        opening_values v;
        if (door_select_one("\nSelect a Door to set the style: ", v)) take_style(rec, v.style);
        return;
    }
    if (status == DOOR_PICK_MATCH) {
        door_match(rec);
        return;
    }
    for (const pick_row& p : picks) {
        if (p.status != status) continue;
        // The hint is kept quiet when the tool runs from a host call.
        if (!rec.api) style_message(-3011, nullptr, nullptr, 0);
        // Held by reference, so the box supplies the default and its units and then receives the
        // answer.
        eb_dist& b = p.box < 0 ? style_box_of(rec, status) : rec.size_eb[p.box];
        const char* prompt = p.prompt ? p.prompt : rec.hdr_tog == 1 ? "\nHeader height " : "\nHeader elevation ";
        double v = 0.0;
        if (!prompt_dist_default(p.bits, nullptr, nullptr, prompt, b.value, b.units, -1, &v, nullptr, nullptr))
            return;
        if (p.box < 0) {
            // The answer is in drawing units; the style keeps its own.
            unit_convert(unit_base().c_str(), door_style_unit(rec).c_str(), v, &b.value);
            rec.changed() = 1;
        } else {
            b.value = v;
            // One definite value now replaces the differing ones of the doors being changed.
            if (rec.mode == DOOR_MODE_CHANGE) b.varies = 0;
        }
        return;
    }
}
