/*
 * Takes on the command line the values that the "<" buttons of the wall dialogs ask for, and loads
 * and unloads the dialog file. wall_dialog_pick sends a close code to one of four helpers, which
 * write the answer into the edit box entries of the shared record, where the reopened dialog can
 * find it. A cancelled prompt leaves the record as it was.
 */
#include "walls/wall_dialogs.h"

#include "core/dlg.h"
#include "core/prompt.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "wall_engine/wall_state.h"
#include "wall_engine/wall_style.h"
#include "walls/wall_components_edit.h"
#include "walls/wall_dialog_fill.h"
#include "walls/wall_style_pick.h"

#include <string>

namespace {

// 104: the style of a picked wall made current.
void pick_style(wall_tool_rec& rec) {
    style_message(-3010, nullptr, nullptr, 0);
    std::string style;
    if (!wall_pick_style(style)) return;
    // Only a style already loaded in the record can be made current; a wall naming another one
    // gets a message and changes nothing.
    if (!rec.styles.find(style.c_str())) {
        style_message(-3012, nullptr, nullptr, 0);
        return;
    }
    wall_style_make_current(rec, style);
    // When modifying, the pick is itself a change to the selected walls, so it needs the mark.
    // When adding, making the style current is enough.
    if (rec.dialog_mode == WALL_DLG_MODIFY) rec.style_changed() = 1;
}

// 105, 106: a height as entered, in drawing units.
void pick_height(wall_tool_rec& rec, int code) {
    const int box = code == WALL_PICK_START_HT ? WALL_EB_START_HT : WALL_EB_END_HT;
    eb_dist& e = rec.dialog_mode == WALL_DLG_MODIFY ? rec.modify_eb[box] : rec.add_eb[box];
    const char* prompt = code == WALL_PICK_START_HT ? "\nStarting height " : "\nEnding height ";
    double value = e.value;
    if (!prompt_dist_default(RSG_NONEG, nullptr, nullptr, prompt, e.value, -1, -1, &value, nullptr, nullptr))
        return;
    e.value = value;
    // One entered value now stands for all the walls, so the box must stop showing "*VARIES*".
    e.varies = 0;
    rec.style_changed() = 1;
}

// 107, 108: a picked end point's coordinates.
void pick_point(wall_tool_rec& rec, int code) {
    const bool start = code == WALL_PICK_START_PT;
    ads_point p;
    int none = 0;
    if (!prompt_point(0, nullptr, nullptr, start ? "\nStartpoint: " : "\nEndpoint: ", p, nullptr, &none, nullptr) ||
        none)
        return;
    // The coordinates lie side by side in modify_eb: entries 2 to 4 are the start's x, y and z,
    // entries 5 to 7 the end's.
    eb_dist* xyz = rec.modify_eb + (start ? 2 : 5);
    for (int i = 0; i < 3; ++i) {
        xyz[i].value = p[i];
        xyz[i].varies = 0;
    }
    rec.style_changed() = 1;
}

// 100 to 103: a component value of the styles dialog, entered in drawing units and kept in the
// style's unit, given to the selected components.
void pick_component_value(wall_tool_rec& rec, int code) {
    static constexpr const char* prompts[] = {"\nEdge offset ", "\nThickness ", "\nElevation ", "\nHeight "};
    // The close codes, the prompts and the comp_eb entries share one order: code 103 gives box 3,
    // the "Height" prompt. Adding a code between them means changing all three.
    const int box = code - WALL_PICK_OFFSET;
    eb_dist& e = rec.comp_eb[box];
    // Thickness and height must be above zero; an offset or elevation may be zero or negative.
    const bool positive = box == WALL_EB_THICKNESS || box == WALL_EB_HEIGHT;
    double picked = e.value;
    if (!prompt_dist_default(positive ? RSG_NOZERO | RSG_NONEG : 0, nullptr, nullptr, prompts[box], e.value,
                             rec.units_mode, -1, &picked, nullptr, nullptr))
        return;
    double value = picked;
    unit_convert(unit_base().c_str(), wall_style_unit(rec).c_str(), picked, &value);
    e.value = value;
    e.varies = 0;
    rec.style_changed() = 1;
    wall_components_apply_to_record(rec, wall_component_value_edit(rec, box, value));
}

}  // namespace

int wall_dialogs_load(wall_tool_rec& rec) { return dcl_load("walls.dcl", &rec.dcl_id); }

void wall_dialogs_unload(wall_tool_rec& rec) {
    if (rec.dcl_id >= 0) ads_unload_dialog(rec.dcl_id);
    // A negative id means that nothing is loaded, so a second unload does nothing.
    rec.dcl_id = -1;
}

void wall_dialog_pick(wall_tool_rec& rec, int code) {
    if (code == WALL_PICK_STYLE) {
        pick_style(rec);
        return;
    }
    style_message(code == WALL_PICK_START_PT || code == WALL_PICK_END_PT ? -3028 : -3011, nullptr, nullptr, 0);
    if (code >= WALL_PICK_OFFSET && code <= WALL_PICK_HEIGHT) pick_component_value(rec, code);
    else if (code == WALL_PICK_START_HT || code == WALL_PICK_END_HT) pick_height(rec, code);
    else if (code == WALL_PICK_START_PT || code == WALL_PICK_END_PT) pick_point(rec, code);
}
