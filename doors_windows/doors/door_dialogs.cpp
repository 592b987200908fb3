/*
 * Fills the door_add and door_mod dialogs from the current tool record and writes the user's edits
 * back into it. door_size_fill puts the record into the tiles, and door_dialog_callbacks ties the
 * tiles to callbacks that fetch the same record through door_tool_current, so no state is passed
 * between them. The chosen style name lives apart from the record, in door_current_style. A pick
 * button closes the dialog with a status number, while accept closes it only after the boxes pass
 * their checks. The small predicates on door type and shape decide which boxes are enabled.
 */
#include "doors_windows/doors/door_dialogs.h"

#include "core/dlg.h"
#include "core/help.h"
#include "doors_windows/doors/door_adjust.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/dw_dialog.h"
#include "doors_windows/dw_state.h"
#include "drawing/style_kind.h"

#include <cstdlib>
#include <cstring>

namespace {

// Besides being shown in a box, this text serves as a style name: door_current_style holds it when
// the doors have different styles, so it is compared as well as displayed.
constexpr const char* varies = "*VARIES*";

bool adding(const door_tool_rec& rec) { return rec.mode == DOOR_MODE_ADD; }
// door_mod has no offset along wall: its boxes are the first six; door_add's the first seven.
int length_box_count(const door_tool_rec& rec) { return adding(rec) ? 7 : 6; }

// The cast drops any fraction, so 49.9 shows as 49. A slider has no way to show differing values,
// so it rests at 50 while the box reads *VARIES*.
void show_percent(ads_hdlg dlg, const eb_dist& b) {
    const std::string pct = std::to_string(static_cast<int>(b.value));
    ads_set_tile(dlg, "edit7", b.varies ? varies : pct.c_str());
    ads_set_tile(dlg, "slider1", b.varies ? "50" : pct.c_str());
}

// The spring box needs one known style, because with various styles the record's shape and type do
// not speak for all the doors. The leaf width box follows the door type alone.
void spring_and_leaf_tiles(ads_hdlg dlg, const door_tool_rec& rec) {
    const bool spring = door_current_style != varies && door_spring_used(rec.top_type, rec.door_type);
    tile_enable(dlg, {"edit8", "button8"}, spring);
    const bool leaf = door_leaf_width_used(rec.door_type);
    tile_enable(dlg, {"edit9", "button9"}, leaf);
}

void offset_tiles(ads_hdlg dlg, const door_tool_rec& rec) {
    tile_enable(dlg, {"edit5", "button5"}, rec.offset_tog);
}

void cb_size_box(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    door_tool_rec& rec = door_tool_current();
    opening_size_edited(rec, cpkt->dialog, callback_key(cpkt), length_box_count(rec), DOOR_EB_HEADER, &rec.changed());
}

// The list reports its position as text. Choosing the same entry again ends early, so the record
// is not marked changed. A position without a style puts the list back to the stored one and
// leaves the record alone.
void cb_style(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    door_tool_rec& rec = door_tool_current();
    const std::string chosen = cpkt->value ? cpkt->value : "";
    if (chosen == rec.kind.list_pos) return;
    style_entry* node = chosen.empty() ? nullptr : rec.styles.at(std::atoi(chosen.c_str()));
    if (!node) {
        ads_set_tile(cpkt->dialog, "list1", rec.kind.list_pos.c_str());
    } else {
        rec.kind.list_pos = chosen;
        rec.changed() = 1;
        door_current_style = node->name;
        // *VARIES* can itself be an entry of the list. Picking it loads no extended data, so the
        // record keeps its previous types and only the varies mark is set.
        if (door_current_style != varies) {
            door_style_from_xdata(rec, node->xdata.get());
            rec.style_varies() = 0;
        } else {
            rec.style_varies() = 1;
        }
        ads_set_tile(cpkt->dialog, "text2", door_description_line(rec, door_current_style).c_str());
        door_image_show(cpkt->dialog);
    }
    spring_and_leaf_tiles(cpkt->dialog, rec);
}

void cb_pick(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    // The statuses do not run in step with the button numbers, since 110 is left out: button5
    // gives 109 but button6 gives 111. That is why they are looked up instead of computed.
    static constexpr struct {
        const char* key;
        int status;
    } picks[] = {{"button1", 105}, {"button2", 106}, {"button3", 107}, {"button4", 108}, {"button5", 109},
                 {"button6", 111}, {"button7", 112}, {"button8", 113}, {"button9", 114}};
    const std::string key = callback_key(cpkt);
    for (const auto& p : picks)
        if (key == p.key) ads_done_dialog(cpkt->dialog, p.status);
}

void cb_header_mode(ads_callback_packet* cpkt) {
    opening_header_mode(door_tool_current(), cpkt->dialog, cpkt->value, DOOR_EB_HEADER, true);
}

// There is no early return on the callback reason, so the box follows the slider while it is
// dragged. A missing value counts as 0.
void cb_slider(ads_callback_packet* cpkt) {
    door_tool_rec& rec = door_tool_current();
    eb_dist& b = rec.size_eb[DOOR_EB_PERCENT_OPEN];
    b.value = cpkt->value ? std::atoi(cpkt->value) : 0;
    // A select or a drag gives the doors one common value, so the varies mark goes and the box
    // below shows the number instead of *VARIES*.
    if (cpkt->reason == CBR_SELECT || cpkt->reason == CBR_DRAG) b.varies = 0;
    rec.changed() = 1;
    const std::string pct = std::to_string(static_cast<int>(b.value));
    ads_set_tile(cpkt->dialog, "edit7", b.varies ? varies : pct.c_str());
}

void cb_percent(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    door_tool_rec& rec = door_tool_current();
    // A refused value stays in the box with the focus on it.
    if (valid_eb_dist_one(cpkt->dialog, "edit7", rec.size_eb, door_size_box_count, &rec.changed()))
        show_percent(cpkt->dialog, rec.size_eb[DOOR_EB_PERCENT_OPEN]);
}

// Either failed check returns before ads_done_dialog, which keeps the dialog open for correction.
// The adjustment runs after both checks, so it works on accepted values, and the header is stored
// last so that it takes what the box holds after the adjustment.
void cb_accept(ads_callback_packet* cpkt) {
    door_tool_rec& rec = door_tool_current();
    if (!valid_eb_dist_one(cpkt->dialog, "edit7", rec.size_eb, door_size_box_count, &rec.changed())) return;
    if (!valid_eb_dist_all(cpkt->dialog, rec.size_eb, length_box_count(rec), &rec.changed())) return;
    door_size_adjust(rec, 1);
    door_header_store(rec);
    ads_done_dialog(cpkt->dialog, DLGOK);
}

void cb_help(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    std::string topic = adding(door_tool_current()) ? "DOORS,Add" : "DOORS,Modify";
    show_help(nullptr, &topic);
}

void cb_toggle1(ads_callback_packet* cpkt) {
    door_tool_rec& rec = door_tool_current();
    if (opening_first_toggle(rec, cpkt->value, adding(rec), rec.changed())) offset_tiles(cpkt->dialog, rec);
}

void cb_toggle2(ads_callback_packet* cpkt) {
    door_tool_rec& rec = door_tool_current();
    opening_second_toggle(rec, cpkt->value, rec.changed());
}

void cb_justification(ads_callback_packet* cpkt) {
    door_tool_rec& rec = door_tool_current();
    opening_justification_chosen(rec, cpkt->value, rec.changed());
}

}  // namespace

// Top types 1, 3 and 4 give no spring box, and type 2 gives one only when the door type has a free
// top. Other top types, such as 5, give one whatever the door type.
bool door_spring_used(int top_type, int door_type) {
    if (top_type == 1 || top_type == 3 || top_type == 4) return false;
    return top_type != 2 || door_type_free_top(door_type);
}

// These are the types whose layouts divide the width by a leaf width; the others work out their
// leaves from the door width itself.
bool door_leaf_width_used(int door_type) {
    return door_type == DOOR_UNEVEN || door_type == DOOR_UNEVEN_DHUNG || door_type == DOOR_UNEVEN_OPPOSING;
}

bool door_shape_allowed(int door_type, int shape) {
    const nlist_ptr shapes = door_shape_list(door_type, 0);
    bool found = false;
    // The walk stops at the first match. An empty list admits no shape.
    for (const nlist* n = shapes.get(); n && !found; n = n->NEXT) found = n->INT1 == shape;
    return found;
}

void door_header_store(door_tool_rec& rec) { opening_header_store(rec, DOOR_EB_HEADER); }

std::string door_description_line(const door_tool_rec& rec, const std::string& style) {
    return dw_description_line(rec.description, style);
}

void door_size_fill(ads_hdlg dlg) {
    door_tool_rec& rec = door_tool_current();
    rec.dialog = dlg;
    const bool modify = !adding(rec);
    for (int i = 0; i < length_box_count(rec); ++i) eb_dist_show(dlg, rec.size_eb[i]);
    if (modify) dw_modify_style_fill(dlg, rec.style_varies(), door_current_style, rec, rec.selection_style);
    door_image_show(dlg);
    // Justification is read by parity, odd for End and even for Center, so 1 gives End and 2 gives
    // Center. When modifying it is plain text; when adding it is a radio row that can be changed.
    if (modify)
        ads_set_tile(dlg, "text3", rec.justification_varies ? varies : rec.justification % 2 ? "End" : "Center");
    else
        ads_set_tile(dlg, "rrow2", rec.justification % 2 ? "rb4" : "rb3");
    if (opening_dialog_tiles(dlg, rec, rec.styles, rec.kind.list_pos, modify)) offset_tiles(dlg, rec);
    show_percent(dlg, rec.size_eb[DOOR_EB_PERCENT_OPEN]);
    spring_and_leaf_tiles(dlg, rec);
    ads_set_tile(dlg, "text2", door_description_line(rec, door_current_style).c_str());
}

void door_dialog_callbacks(ads_hdlg dlg, int flag) {
    if (!flag) {
        door_styles_callbacks(dlg);
        return;
    }
    const door_tool_rec& rec = door_tool_current();
    for (int i = 0; i < length_box_count(rec); ++i) ads_action_tile(dlg, rec.size_eb[i].key.c_str(), cb_size_box);
    ads_action_tile(dlg, "list1", cb_style);
    // button5 picks the offset along the wall, which door_mod does not have, so it gets a callback
    // only while adding.
    for (const char* key :
         {"button1", "button2", "button3", "button4", "button5", "button6", "button7", "button8", "button9"})
        if (adding(rec) || std::strcmp(key, "button5") != 0) ads_action_tile(dlg, key, cb_pick);
    ads_action_tile(dlg, "rrow1", cb_header_mode);
    ads_action_tile(dlg, "slider1", cb_slider);
    ads_action_tile(dlg, "edit7", cb_percent);
    ads_action_tile(dlg, "accept", cb_accept);
    ads_action_tile(dlg, "help", cb_help);
    ads_action_tile(dlg, "toggle1", cb_toggle1);
    if (adding(rec))
        ads_action_tile(dlg, "rrow2", cb_justification);
    else
        ads_action_tile(dlg, "toggle2", cb_toggle2);
}
