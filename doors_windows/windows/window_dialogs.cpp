/*
 * Connects the add and modify dialogs to the window record. The callbacks take no record of their
 * own but fetch the current one, and typed sizes live in its size boxes until accept checks them
 * and moves them into the sizes. A pick button closes the dialog with a status, which
 * window_pick_value turns into a prompt or a pick in the drawing. The result goes back into the
 * same record, where window_size_fill finds it when it fills the tiles.
 */
#include "doors_windows/windows/window_dialogs.h"

#include "core/dlg.h"
#include "core/help.h"
#include "core/names.h"
#include "core/prompt.h"
#include "core/settings.h"
#include "doors_windows/dw_dialog.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_modify.h"
#include "doors_windows/windows/window_preview.h"
#include "doors_windows/windows/window_style.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"

#include <cstdlib>
#include <cstring>

namespace {

// Serves both as text shown in a tile and as the name of a list entry that stands for no single
// style, so window_current_style is compared with it before a style's data is used.
constexpr const char* varies = "*VARIES*";

// Modifying uses one box fewer, which relies on the box that belongs to adding alone being the
// last in size_eb.
int box_count(const window_work& rec) {
    return rec.dialog_mode == WINDOW_MODE_ADD ? window_size_box_count : window_size_box_count - 1;
}

// Spring only for a style of its own whose shape has a rise of its own.
void spring_tiles(ads_hdlg dlg, const window_work& rec) {
    static constexpr int fixed_rise[] = {1, 3, 4, 6, 7, 10, 11};
    bool on = window_current_style != varies;
    for (int s : fixed_rise)
        if (rec.top_type == s) on = false;
    tile_enable(dlg, {"edit8", "button8"}, on);
}

void offset_tiles(ads_hdlg dlg, const window_work& rec) {
    tile_enable(dlg, {"edit5", "button5"}, rec.offset_tog);
}

void description_and_preview(ads_hdlg dlg, const window_work& rec) {
    ads_set_tile(dlg, "text2", window_description_line(rec, window_current_style).c_str());
    window_preview(dlg);
}

void cb_edit(ads_callback_packet* cpkt) {
    // Other reasons, such as the tile losing the focus, are not a new value and are passed over.
    if (cpkt->reason != CBR_SELECT) return;
    window_work& rec = window_tool_current();
    opening_size_edited(rec, cpkt->dialog, callback_key(cpkt), box_count(rec), WINDOW_EB_HEADER, &rec.style_changed());
}

void cb_style(ads_callback_packet* cpkt) {
    window_work& rec = window_tool_current();
    const std::string chosen = cpkt->value ? cpkt->value : "";
    if (chosen == rec.kind.list_pos) return;
    const std::string before = rec.kind.list_pos;
    // The tile gives the position as text, counted from 0, so "2" is the third style. Empty text
    // is caught first because atoi would turn it into 0 and choose the first style.
    style_entry* node = chosen.empty() ? nullptr : rec.styles.at(std::atoi(chosen.c_str()));
    if (node) {
        rec.kind.list_pos = chosen;
        rec.style_changed() = 1;
        window_current_style = node->name;
        // The *VARIES* entry has no style data to read, so choosing it sets the flag and leaves
        // the record's style values alone.
        if (window_current_style != varies) {
            window_style_from_xdata(rec, node->xdata.get());
            rec.style_varies() = 0;
        } else {
            rec.style_varies() = 1;
        }
        description_and_preview(cpkt->dialog, rec);
    } else {
        // No such entry: the list goes back to the position it had, which the record still holds.
        ads_set_tile(cpkt->dialog, "list1", before.c_str());
    }
    // Done last because a new style can bring another top_type, which decides whether the spring
    // can be edited.
    spring_tiles(cpkt->dialog, rec);
}

void cb_pick(ads_callback_packet* cpkt) {
    const std::string key = callback_key(cpkt);
    // button1 ... button8 close with 104 ... 111.
    ads_done_dialog(cpkt->dialog, WINDOW_PICK_STYLE + std::atoi(key.c_str() + std::strlen("button")) - 1);
}

void cb_header_mode(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    window_work& rec = window_tool_current();
    opening_header_mode(rec, cpkt->dialog, cpkt->value, WINDOW_EB_HEADER, rec.dialog_mode == WINDOW_MODE_MODIFY);
}

void cb_toggle1(ads_callback_packet* cpkt) {
    window_work& rec = window_tool_current();
    if (opening_first_toggle(rec, cpkt->value, rec.dialog_mode == WINDOW_MODE_ADD, rec.style_changed()))
        offset_tiles(cpkt->dialog, rec);
}

void cb_toggle2(ads_callback_packet* cpkt) {
    window_work& rec = window_tool_current();
    opening_second_toggle(rec, cpkt->value, rec.style_changed());
}

void cb_justification(ads_callback_packet* cpkt) {
    window_work& rec = window_tool_current();
    opening_justification_chosen(rec, cpkt->value, rec.style_changed());
}

void cb_accept(ads_callback_packet* cpkt) {
    window_work& rec = window_tool_current();
    // A bad entry leaves the dialog open, with nothing stored by the steps below.
    if (!valid_eb_dist_all(cpkt->dialog, rec.size_eb, box_count(rec), &rec.style_changed())) return;
    window_header_store(rec);
    window_sizes_from_boxes(rec);
    // A size still *VARIES* has no value of its own to adjust.
    eb_dist* b = rec.size_eb;
    // The && chain keeps window_size_adjust from running when one of the three sizes varies. When
    // it returns 0, the record's height and spring are copied back, since the boxes were read
    // before the adjustment.
    if (!b[WINDOW_EB_HEIGHT].varies && !b[WINDOW_EB_WIDTH].varies && !b[WINDOW_EB_SPRING].varies &&
        !window_size_adjust(rec, 1)) {
        b[WINDOW_EB_HEIGHT].value = rec.height;
        b[WINDOW_EB_SPRING].value = rec.spring;
    }
    ads_done_dialog(cpkt->dialog, DLGOK);
}

void cb_help(ads_callback_packet*) {
    std::string topic = window_tool_current().dialog_mode == WINDOW_MODE_ADD ? "WINDOWS,Add" : "WINDOWS,Modify";
    show_help(nullptr, &topic);
}

struct pick_row {
    // The status with which the button closed the dialog.
    int status;
    // Null for the header, whose wording depends on the header mode and is chosen when the prompt
    // is made.
    const char* prompt;
    int bits;
};

// There is no row for 110, the status of button7, because that button does not ask for a single
// size.
constexpr pick_row size_picks[] = {
    {105, "\nWindow height ", RSG_NOZERO | RSG_NONEG},  {106, "\nWindow width ", RSG_NOZERO | RSG_NONEG},
    {107, nullptr, 0},                                  {108, "\nWindow offset along wall ", RSG_NONEG},
    {109, "\nWindow offset in wall ", RSG_NONEG},      {111, "\nWindow spring ", RSG_NOZERO | RSG_NONEG},
};

constexpr int size_box_of(int status) {
    switch (status) {
    case 105: return WINDOW_EB_HEIGHT;
    case 106: return WINDOW_EB_WIDTH;
    case 107: return WINDOW_EB_HEADER;
    case 108: return WINDOW_EB_OFFSET;
    case 109: return WINDOW_EB_OFFSET_IW;
    default: return WINDOW_EB_SPRING;
    }
}

// The picked window's style made current; 0 when it is not loaded (after the alert) or cannot be
// applied.
int take_style(window_work& rec, const std::string& style) {
    // Counts along the list so that the position found can be stored as list_pos, in the same
    // numbering that cb_style reads from the tile.
    int at = 0;
    const style_entry* n = nullptr;
    for (const style_entry& s : rec.styles) {
        if (name_icmp(s.name, style) == 0) {
            n = &s;
            break;
        }
        ++at;
    }
    if (!n) {
        style_message(-3012, nullptr, nullptr, 0);
        return 0;
    }
    window_current_style = n->name;
    rec.kind.list_pos = std::to_string(at);
    return style_apply(window_current_style, rec);
}

// Style and sizes from a picked window.
void window_match_all(window_work& rec) {
    opening_values v;
    // Nothing is copied unless a window was picked and its style could be applied. The sizes
    // follow the style, so the picked window's own values are the ones that stay.
    if (!window_select_match(v, WINDOW_MATCH_ALL, "Window") || !take_style(rec, v.style)) return;
    rec.height = v.height;
    rec.width = v.width;
    rec.offset_iw = v.offset_in_wall;
    rec.spring = v.spring;
    // A picked window gives each of these sizes one definite value. The offset along the wall is
    // not taken over, so its box is not in the list.
    for (int i : {WINDOW_EB_HEIGHT, WINDOW_EB_WIDTH, WINDOW_EB_OFFSET_IW, WINDOW_EB_SPRING}) rec.size_eb[i].varies = 0;
    // Both header fields get the height, and hdr_tog is set to 1 below so that it is read as a
    // height and not as an elevation.
    rec.header_height = rec.header_elevation = v.header_height;
    rec.header_height_varies = rec.header_elevation_varies = 0;
    if (rec.dialog_mode != WINDOW_MODE_MODIFY) {
        rec.justification = v.justification;
        rec.justification_varies = 0;
    }
    rec.hdr_tog = 1;
    rec.style_varies() = 0;
    // Has to come last, as it carries the values set above into the boxes that the dialog shows.
    window_sizes_to_boxes(rec);
}

}  // namespace

void window_header_store(window_work& rec) { opening_header_store(rec, WINDOW_EB_HEADER); }

std::string window_description_line(const window_work& rec, const std::string& style) {
    return dw_description_line(rec.description, style);
}

void window_size_fill(ads_hdlg dlg) {
    window_work& rec = window_tool_current();
    const bool modify = rec.dialog_mode == WINDOW_MODE_MODIFY;
    for (int i = 0; i < box_count(rec); ++i) eb_dist_show(dlg, rec.size_eb[i]);
    if (modify) dw_modify_style_fill(dlg, rec.style_varies(), window_current_style, rec, rec.sel_style);
    window_preview(dlg);
    if (modify) {
        // An odd value reads as End, so 1 and 3 both do; otherwise the bit of 2 gives Center, and
        // 0 leaves the text empty.
        const char* j = rec.justification_varies ? varies : rec.justification % 2 ? "End" : rec.justification & 2 ? "Center" : "";
        ads_set_tile(dlg, "text1", j);
    } else {
        ads_set_tile(dlg, "rrow2", rec.justification % 2 ? "rb4" : "rb3");
    }
    if (opening_dialog_tiles(dlg, rec, rec.styles, rec.kind.list_pos, modify)) offset_tiles(dlg, rec);
    // Follows the general tile setup so that the state of the spring tiles is settled by the
    // style's shape.
    spring_tiles(dlg, rec);
    ads_set_tile(dlg, "text2", window_description_line(rec, window_current_style).c_str());
}

void window_dialog_actions(ads_hdlg dlg, int flag) {
    if (!flag) return;
    window_work& rec = window_tool_current();
    // Kept in the record for code that is not handed the dialog.
    rec.dlg = dlg;
    for (const char* key : {"edit2", "edit3", "edit4", "edit6", "edit8"}) ads_action_tile(dlg, key, cb_edit);
    ads_action_tile(dlg, "list1", cb_style);
    // button5 is left out here because it goes with edit5, and both are connected below for
    // adding.
    for (const char* key : {"button1", "button2", "button3", "button4", "button6", "button7", "button8"})
        ads_action_tile(dlg, key, cb_pick);
    ads_action_tile(dlg, "rrow1", cb_header_mode);
    ads_action_tile(dlg, "toggle1", cb_toggle1);
    // The offset along the wall and the justification belong to adding only.
    if (rec.dialog_mode == WINDOW_MODE_ADD) {
        ads_action_tile(dlg, "edit5", cb_edit);
        ads_action_tile(dlg, "button5", cb_pick);
        ads_action_tile(dlg, "rrow2", cb_justification);
    } else {
        ads_action_tile(dlg, "toggle2", cb_toggle2);
    }
    ads_action_tile(dlg, "accept", cb_accept);
    ads_action_tile(dlg, "help", cb_help);
}

// Meant for the time when the dialog is closed, since it prompts in the drawing. A status outside
// the pick range, such as that of OK, is ignored.
void window_pick_value(int status) {
    window_work& rec = window_tool_current();
    if (status < WINDOW_PICK_FIRST || status > WINDOW_PICK_LAST) return;
    if (status == WINDOW_PICK_STYLE) {
        style_message(-3010, nullptr, nullptr, 0);
        opening_values v;
        // The varying mark is cleared only once a style has really been taken; a failed pick
        // leaves the record's mark as it was.
        if (window_select_match(v, WINDOW_MATCH_STYLE, "Window") && take_style(rec, v.style)) rec.style_varies() = 0;
        return;
    }
    if (status == WINDOW_PICK_MATCH) {
        window_match_all(rec);
        return;
    }
    if (!rec.api_mode) style_message(-3011, nullptr, nullptr, 0);
    if (status < WINDOW_PICK_STYLE) {
        static constexpr const char* prompts[] = {"\nSash width ", "\nSash depth ", "\nFrame width ",
                                                  "\nFrame depth "};
        double* sizes[] = {&rec.sash_width, &rec.sash_depth, &rec.frame_width, &rec.frame_depth};
        // One index serves the prompts and the sizes, so both arrays must keep the order of the
        // statuses that start at WINDOW_PICK_FIRST.
        double* size = sizes[status - WINDOW_PICK_FIRST];
        double v = 0.0;
        if (!prompt_dist_default(RSG_NONEG, nullptr, nullptr, prompts[status - WINDOW_PICK_FIRST], *size,
                                 rec.style_unit_mode, -1, &v, nullptr, nullptr))
            return;
        const std::string unit = window_style_unit(rec);
        // The answer is in the drawing's base unit, but these four sizes are kept in the style's
        // unit, so it is converted on the way in. A cancelled prompt returns above with the size
        // untouched.
        unit_convert(unit_base().c_str(), unit.c_str(), v, size);
        rec.style_changed() = 1;
        return;
    }
    for (const pick_row& p : size_picks) {
        if (p.status != status) continue;
        eb_dist& b = rec.size_eb[size_box_of(status)];
        const char* prompt = p.prompt ? p.prompt : rec.hdr_tog == 1 ? "\nHeader height " : "\nHeader elevation ";
        double v = 0.0;
        if (!prompt_dist_default(p.bits, nullptr, nullptr, prompt, b.value, b.units, -1, &v, nullptr, nullptr))
            return;
        // Goes into the box, not into the size itself: the record's size follows when the dialog
        // is accepted. When modifying, a value given here also ends the box's *VARIES* state.
        b.value = v;
        if (rec.dialog_mode == WINDOW_MODE_MODIFY) b.varies = 0;
    }
}
