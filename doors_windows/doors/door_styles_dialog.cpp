/*
 * Handles the door styles dialog and its hardware dialog. The callbacks edit the hung door tool
 * record and raise its changed mark, but the loaded style is untouched until door_style_commit
 * checks the boxes and writes the record back to the entry named by door_current_style. Switching,
 * taking, creating, importing and accepting therefore commit first and stop when that is refused.
 * After a switch or an import door_styles_fill shows the record again. The hardware dialog edits
 * the same record and relies on a backup for cancelling.
 */
#include "app/objprops.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/report.h"
#include "core/settings.h"
#include "doors_windows/doors/door_dialogs.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/dw_state.h"
#include "drawing/style_impexp.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_new.h"
#include "drawing/style_unit.h"

#include <cstdlib>
#include <cstring>

namespace {

std::string tile_text(ads_hdlg dlg, const char* key) {
    char text[TILE_STR_LIMIT + 1] = "";
    ads_get_tile(dlg, key, text, sizeof text);
    return text;
}

// The precision of -1 leaves the number of decimals to the drawing's LUPREC setting.
std::string box_text(const eb_dist& b) {
    char text[64] = "";
    ads_rtos(b.value, b.units, -1, text);
    return text;
}

// The position of a code in a code list; a missing code shows "0" and becomes the list's first.
std::string code_position(const nlist* list, int& code) {
    // A pop-up works with zero-based positions, the record with codes. For a list of codes 1, 4, 6
    // the code 4 gives "1", while 9 gives "0" and is itself changed to 1. A caller that must keep
    // its code has to pass a copy. An empty list leaves the code alone.
    int at = 0;
    for (const nlist* n = list; n; n = n->NEXT, ++at)
        if (n->INT1 == code) return std::to_string(at);
    if (list) code = list->INT1;
    return "0";
}

void fill_codes(ads_hdlg dlg, const char* key, const nlist* list) {
    ads_start_list(dlg, key, LIST_NEW, 0);
    for (const nlist* n = list; n; n = n->NEXT) ads_add_list(n->STR1 ? n->STR1 : "");
    ads_end_list();
}

int chosen_code(const nlist* list, const char* value, int fallback) {
    // The reverse of code_position: the tile value is a position, and the code at that place is
    // returned. An empty value or a position without a node gives the fallback.
    const nlist* n = value && *value ? nlist_nth(const_cast<nlist*>(list), std::atoi(value)) : nullptr;
    return n ? n->INT1 : fallback;
}

// The shape pop-up for the door type; a shape the type does not offer becomes Rectangular when it
// is offered, else the first shape.
void shape_popup_refresh(ads_hdlg dlg, door_tool_rec& rec) {
    rec.shape_list = door_shape_list(rec.door_type, 0);
    fill_codes(dlg, "pop2", rec.shape_list.get());
    // A copy is passed because code_position replaces a code it does not find; a difference from
    // top_type afterwards shows that the door type does not offer the present shape.
    int shape = rec.top_type;
    std::string at = code_position(rec.shape_list.get(), shape);
    if (shape != rec.top_type) {
        // The same trick asks whether code 1 is offered: it stays 1 only when the list holds it.
        // Otherwise the first shape, already in shape and at, stands.
        int rectangular = 1;
        const std::string one = code_position(rec.shape_list.get(), rectangular);
        if (rectangular == 1) {
            shape = 1;
            at = one;
        }
    }
    rec.top_type = shape;
    ads_set_tile(dlg, "pop2", at.c_str());
}

void show_style_boxes(ads_hdlg dlg, door_tool_rec& rec) {
    // The format has to be set before the text is made, since box_text writes the value in the
    // box's own units.
    for (eb_dist& b : rec.style_boxes) {
        b.units = rec.style_unit_format;
        ads_set_tile(dlg, b.key.c_str(), box_text(b).c_str());
    }
    // The hardware boxes have no tiles in this dialog, so only their format is brought into line.
    for (eb_dist& b : rec.hardware_boxes) b.units = rec.style_unit_format;
}

void cb_style_box(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    door_tool_rec& rec = door_tool_current();
    char key[TILE_STR_LIMIT + 1] = "";
    ads_get_attr_string(cpkt->tile, "key", key, sizeof key);
    // The box is looked up by the key of its tile, which lets one callback serve edit2 to edit6.
    valid_eb_dist_one(cpkt->dialog, key, rec.style_boxes, door_style_box_count, &rec.changed());
}

// Changes to another style. The edits are committed while door_current_style still names the old
// entry; only then do the position, the record and the name move on. If the commit is refused or
// the position holds no style, the list goes back to the old row.
void cb_list(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    door_tool_rec& rec = door_tool_current();
    const std::string chosen = cpkt->value ? cpkt->value : "";
    // Choosing the row already shown must not reload it, or uncommitted edits would be lost.
    if (chosen == rec.kind.list_pos) return;
    if (!door_style_commit(cpkt->dialog, rec)) {
        ads_set_tile(cpkt->dialog, "list1", rec.kind.list_pos.c_str());
        return;
    }
    style_entry* node = chosen.empty() ? nullptr : rec.styles.at(std::atoi(chosen.c_str()));
    if (!node) {
        ads_set_tile(cpkt->dialog, "list1", rec.kind.list_pos.c_str());
        return;
    }
    rec.kind.list_pos = chosen;
    door_style_from_xdata(rec, node->xdata.get());
    // The record now equals the stored style. A mark left set would make the next commit rewrite
    // the entry and flag it for rebuilding.
    rec.changed() = 0;
    door_current_style = node->name;
    door_styles_fill(cpkt->dialog, 0, 0);
}

void cb_take_style(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    // A refused box keeps the dialog open, so the status is given only once the edits are stored.
    if (door_style_commit(cpkt->dialog, door_tool_current())) ads_done_dialog(cpkt->dialog, DOOR_PICK_STYLE);
}

void cb_pick(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    char key[TILE_STR_LIMIT + 1] = "";
    ads_get_attr_string(cpkt->tile, "key", key, sizeof key);
    // button2 ... button6 close with 100 ... 104.
    ads_done_dialog(cpkt->dialog, DOOR_PICK_FIRST + std::atoi(key + std::strlen("button")) - 2);
}

void cb_components(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    door_tool_rec& rec = door_tool_current();
    // The component list is edited through its slot in the record, and the mark is raised only
    // when the editor reports a change.
    if (object_props_edit("Doors", slot_of(rec.props))) rec.changed() = 1;
}

void cb_import_export(ads_callback_packet* cpkt) {
    door_tool_rec& rec = door_tool_current();
    // Stores the shown edits first, so that the import and export work on a style list that
    // includes them.
    if (!door_style_commit(cpkt->dialog, rec)) return;
    style_imp_exp(rec);
    // The styles may have changed by now, so the standard style is ensured and the current style
    // applied again before the list and pop-ups are refilled.
    style_ensure_standard(rec);
    style_apply(door_current_style, rec);
    door_styles_fill(cpkt->dialog, 1, 0);
}

void cb_new_style(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    door_tool_rec& rec = door_tool_current();
    // Edits made so far belong to the old style and are stored there; the new style then starts as
    // a copy of the same record under another name.
    if (!door_style_commit(cpkt->dialog, rec)) return;
    std::string name;
    if (!style_new(rec.styles, name)) return;
    resbuf* xdata = nullptr;
    door_style_to_xdata(rec, name.c_str(), &xdata, nullptr);
    rec.changed() = 0;
    style_entry& node = rec.styles.insert(style_entry(name, rb_ptr(xdata)));
    // The entry carries the changed mark while the record's own is cleared: the record and the
    // entry's data agree.
    node.changed = true;
    door_current_style = name;
    // The position is asked for after the insert, because the list decides where the entry goes.
    const int at = rec.styles.position(&node);
    rec.kind.list_pos = std::to_string(at);
    style_list_fill(cpkt->dialog, "list1", rec.styles, at, nullptr);
}

void cb_unit(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    door_tool_rec& rec = door_tool_current();
    double factor = 1.0;
    int format = rec.style_unit_format;
    // On a refusal the pop-up is put back to the old unit and no size is touched.
    if (!style_change_unit(rec.style_unit, cpkt->value ? cpkt->value : "", &factor, &format)) {
        ads_set_tile(cpkt->dialog, "pop1", rec.style_unit.c_str());
        return;
    }
    rec.changed() = 1;
    rec.style_unit_format = format;
    // Sizes are scaled to the new unit: a factor of 25.4 turns a thickness of 1.75 into 44.45. The
    // hardware sizes must follow although they are not shown here, as they share the style's unit.
    for (eb_dist& b : rec.style_boxes) b.value *= factor;
    for (eb_dist& b : rec.hardware_boxes) b.value *= factor;
    show_style_boxes(cpkt->dialog, rec);
}

void cb_shape(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    door_tool_rec& rec = door_tool_current();
    const int shape = chosen_code(rec.shape_list.get(), cpkt->value, 1);
    if (door_shape_allowed(rec.door_type, shape)) {
        rec.top_type = shape;
        rec.changed() = 1;
        door_image_show(cpkt->dialog);
        return;
    }
    // A copy again, so that finding the old position cannot alter the shape in the record.
    int kept = rec.top_type;
    ads_set_tile(cpkt->dialog, "pop2", code_position(rec.shape_list.get(), kept).c_str());
    show_alert("This door shape cannot be used with the current door type.");
}

void cb_door_type(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    door_tool_rec& rec = door_tool_current();
    rec.door_type = chosen_code(rec.door_type_list.get(), cpkt->value, DOOR_SINGLE);
    rec.changed() = 1;
    // The new type may not offer the present shape. The refresh rebuilds the shape list and
    // settles top_type, so it has to come before the image is drawn.
    shape_popup_refresh(cpkt->dialog, rec);
    door_image_show(cpkt->dialog);
}

void cb_leaf_type(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    door_tool_rec& rec = door_tool_current();
    rec.type_type = chosen_code(rec.leaf_type_list.get(), cpkt->value, LEAF_FLUSH);
    rec.changed() = 1;
    door_image_show(cpkt->dialog);
}

void cb_hardware_toggle(ads_callback_packet* cpkt) {
    door_tool_rec& rec = door_tool_current();
    rec.hardware = cpkt->value ? std::atoi(cpkt->value) : 0;
    rec.changed() = 1;
    // Button11 opens the hardware dialog and is usable only while hardware is on. The settings of
    // the two sides are kept when it is turned off.
    tile_enable(cpkt->dialog, "button11", rec.hardware);
    door_image_show(cpkt->dialog);
}

void cb_hardware(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    door_hardware_run(cpkt->dialog);
}

void cb_accept(ads_callback_packet* cpkt) {
    // The dialog closes only when the commit succeeds; a refused box leaves it open for
    // correction.
    if (door_style_commit(cpkt->dialog, door_tool_current())) ads_done_dialog(cpkt->dialog, DLGOK);
}

void cb_help(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    std::string topic = "DOORS,Styles";
    show_help(nullptr, &topic);
}

// door_hardware.
void hardware_sides(ads_hdlg dlg, const door_tool_rec& rec) {
    // Only the tiles are disabled. The code and sizes of a side that is off stay in the record.
    for (const char* key : {"edit1", "edit2", "pop1", "text1", "text2", "text3", "image1"})
        tile_enable(dlg, key, rec.push_hardware);
    for (const char* key : {"edit3", "edit4", "pop2", "text4", "text5", "text6", "image2"})
        tile_enable(dlg, key, rec.pull_hardware);
}

void cb_hw_box(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    door_tool_rec& rec = door_tool_current();
    char key[TILE_STR_LIMIT + 1] = "";
    ads_get_attr_string(cpkt->tile, "key", key, sizeof key);
    valid_eb_dist_one(cpkt->dialog, key, rec.hardware_boxes, door_hardware_box_count, &rec.changed());
}

void cb_hw_code(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    door_tool_rec& rec = door_tool_current();
    char key[TILE_STR_LIMIT + 1] = "";
    ads_get_attr_string(cpkt->tile, "key", key, sizeof key);
    const bool push = std::strcmp(key, "pop1") == 0;
    // The reference lets the same lines serve both sides: pop1 goes with push_code and image1,
    // pop2 with pull_code and image2.
    int& code = push ? rec.push_code : rec.pull_code;
    code = chosen_code(rec.hardware_list.get(), cpkt->value, HARDWARE_ROUND_KNOB);
    rec.changed() = 1;
    door_hardware_image(cpkt->dialog, push ? "image1" : "image2", code);
}

void cb_hw_toggle(ads_callback_packet* cpkt) {
    door_tool_rec& rec = door_tool_current();
    char key[TILE_STR_LIMIT + 1] = "";
    ads_get_attr_string(cpkt->tile, "key", key, sizeof key);
    (std::strcmp(key, "toggle1") == 0 ? rec.push_hardware : rec.pull_hardware) =
        cpkt->value ? std::atoi(cpkt->value) : 0;
    rec.changed() = 1;
    hardware_sides(cpkt->dialog, rec);
}

void cb_hw_accept(ads_callback_packet* cpkt) {
    door_tool_rec& rec = door_tool_current();
    // All the boxes are checked together before closing, and one that is refused keeps the dialog
    // open.
    if (valid_eb_dist_all(cpkt->dialog, rec.hardware_boxes, door_hardware_box_count, &rec.changed()))
        ads_done_dialog(cpkt->dialog, DLGOK);
}

void cb_hw_help(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    std::string topic = "DOORS,Hardware";
    show_help(nullptr, &topic);
}

}  // namespace

// The callbacks find the record through door_tool_current, so it must already hang here and go on
// hanging while the dialog runs.
void door_styles_callbacks(ads_hdlg dlg) {
    door_tool_current().dialog = dlg;
    for (const char* key : {"edit2", "edit3", "edit4", "edit5", "edit6"}) ads_action_tile(dlg, key, cb_style_box);
    ads_action_tile(dlg, "list1", cb_list);
    ads_action_tile(dlg, "button1", cb_take_style);
    for (const char* key : {"button2", "button3", "button4", "button5", "button6"}) ads_action_tile(dlg, key, cb_pick);
    ads_action_tile(dlg, "button9", cb_components);
    ads_action_tile(dlg, "button10", cb_import_export);
    ads_action_tile(dlg, "button11", cb_hardware);
    ads_action_tile(dlg, "button12", cb_new_style);
    ads_action_tile(dlg, "pop1", cb_unit);
    ads_action_tile(dlg, "pop2", cb_shape);
    ads_action_tile(dlg, "pop3", cb_door_type);
    ads_action_tile(dlg, "pop4", cb_leaf_type);
    ads_action_tile(dlg, "toggle1", cb_hardware_toggle);
    ads_action_tile(dlg, "accept", cb_accept);
    ads_action_tile(dlg, "help", cb_help);
}

// Shows the record in the tiles. The flags cover lists that stay the same when only the style
// changes, so cb_list passes 0 for both. The shape pop-up is outside them and is refilled on each
// call, because its content depends on the door type.
void door_styles_fill(ads_hdlg dlg, int fill_list, int fill_popups) {
    door_tool_rec& rec = door_tool_current();
    if (fill_list) style_list_fill(dlg, "list1", rec.styles, std::atoi(rec.kind.list_pos.c_str()), nullptr);
    if (fill_popups) {
        ads_start_list(dlg, "pop1", LIST_NEW, 0);
        for (const nlist* n = planx::settings().baseunits.get(); n; n = n->NEXT) ads_add_list(n->STR1 ? n->STR1 : "");
        ads_end_list();
        fill_codes(dlg, "pop3", rec.door_type_list.get());
        fill_codes(dlg, "pop4", rec.leaf_type_list.get());
    }
    // The unit's index text is used as the pop-up position, so the index of a base unit has to
    // match its zero-based place in the list.
    ads_set_tile(dlg, "pop1", rec.style_unit.c_str());
    shape_popup_refresh(dlg, rec);
    // These two pass the record's own fields, so a code missing from its list is replaced in the
    // record by the first one there.
    ads_set_tile(dlg, "pop3", code_position(rec.door_type_list.get(), rec.door_type).c_str());
    ads_set_tile(dlg, "pop4", code_position(rec.leaf_type_list.get(), rec.type_type).c_str());
    show_style_boxes(dlg, rec);
    toggle_set(dlg, "toggle1", rec.hardware);
    tile_enable(dlg, "button11", rec.hardware);
    door_image_show(dlg);
    ads_set_tile(dlg, "edit10", rec.description.c_str());
}

// Writes the record back to the current style's entry. It gives 1 also when there was nothing to
// store, and 0 when a box is refused or the current style is not loaded; on 0 the callers leave
// the selection and the dialog as they are.
int door_style_commit(ads_hdlg dlg, door_tool_rec& rec) {
    const std::string description = tile_text(dlg, "edit10");
    // Tracked apart from the changed mark: a new description has to be stored, but alone it does
    // not call for rebuilding any doors.
    const bool described = description != rec.description;
    if (described) rec.description = description;
    if (!valid_eb_dist_all(dlg, rec.style_boxes, door_style_box_count, &rec.changed())) return 0;
    if (!rec.changed() && !described) return 1;
    style_entry* node = rec.styles.find(door_current_style.c_str());
    if (!node) return 0;
    resbuf* xdata = nullptr;
    // The block rows go into the new data as well, so that it still lists the blocks generated for
    // the style.
    door_style_to_xdata(rec, node->name.c_str(), &xdata, &node->blocks);
    node->xdata.reset(xdata);
    // This is the mark door_style_regen looks for when it picks the styles to rebuild.
    if (rec.changed()) node->changed = true;
    return 1;
}

void door_hardware_run(ads_hdlg) {
    door_tool_rec& rec = door_tool_current();
    // The callbacks write straight into the record, so the old values must be saved before the
    // dialog opens.
    door_hardware_backup(rec);
    dlg_form form;
    form.dcl_id = rec.dcl_id;
    form.name = "door_hardware";
    form.actions = {{"edit1", cb_hw_box},       {"edit2", cb_hw_box},       {"edit3", cb_hw_box},
                    {"edit4", cb_hw_box},       {"pop1", cb_hw_code},       {"pop2", cb_hw_code},
                    {"toggle1", cb_hw_toggle}, {"toggle2", cb_hw_toggle}, {"accept", cb_hw_accept},
                    {"help", cb_hw_help}};
    // Runs within dlg_run, while the local form and the record it refers to are both alive.
    form.setup = [&](ads_hdlg dlg) {
        rec.hardware_dialog = dlg;
        fill_codes(dlg, "pop1", rec.hardware_list.get());
        fill_codes(dlg, "pop2", rec.hardware_list.get());
        ads_set_tile(dlg, "pop1", code_position(rec.hardware_list.get(), rec.push_code).c_str());
        ads_set_tile(dlg, "pop2", code_position(rec.hardware_list.get(), rec.pull_code).c_str());
        toggle_set(dlg, "toggle1", rec.push_hardware);
        toggle_set(dlg, "toggle2", rec.pull_hardware);
        for (eb_dist& b : rec.hardware_boxes) {
            b.units = rec.style_unit_format;
            ads_set_tile(dlg, b.key.c_str(), box_text(b).c_str());
        }
        // Comes after the tiles are filled, so a side that is off shows its values greyed.
        hardware_sides(dlg, rec);
        door_hardware_image(dlg, "image1", rec.push_code);
        door_hardware_image(dlg, "image2", rec.pull_code);
    };
    int ran = 0;
    const int status = dlg_run(form, &ran);
    // The handle means nothing once the dialog has ended, so it is dropped before anything else
    // can use it.
    rec.hardware_dialog = nullptr;
    // Any end other than OK undoes the edits. If the dialog never ran, nothing was edited and the
    // record is left alone.
    if (ran && status != DLGOK) door_hardware_restore(rec);
}
