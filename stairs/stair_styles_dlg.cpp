// The dialog stair_styles: the stair styles of the drawing, the current one's unit, description,
// treads, nosing, risers and stringers, its components, new styles and the style files. OK
// rebuilds the stairs of the changed styles and saves all stair styles in the drawing.
#include "app/objprops.h"
#include "core/dlg.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/style_impexp.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "drawing/style_new.h"
#include "drawing/style_unit.h"
#include "stairs/stair_dialogs.h"
#include "stairs/stair_state.h"
#include "stairs/stair_storage.h"
#include "stairs/stair_style.h"
#include "stairs/stair_text.h"
#include "stairs/stair_tiles.h"
#include "stairs/stair_work.h"

#include <cstdlib>
#include <string>

using planx::settings;

namespace {

constexpr const char* kind_name = "Stair";
// The description tile is read into a buffer of this size plus the terminator. The style file's
// codec has the same limit, so the two change together.
constexpr std::size_t description_max = 255;

stair_work& rec() { return stair_rec(); }

// The position of the entry with this code in a choice list; the first entry's code is taken
// when no entry has it.
int choice_index(nlist* list, int& code) {
    // The code is changed in the record itself: with choices 1 and 2, a nosing shape of 5 becomes
    // 1 and position 0 is shown. An empty list gives code 1.
    nlist* hit = nlist_find_int1(list, code);
    if (!hit) {
        code = list ? list->INT1 : 1;
        return 0;
    }
    int i = 0;
    for (nlist* n = list; n != hit; n = n->NEXT) ++i;
    return i;
}

// The code of the entry at a popup's value, 1 when none.
int chosen_code(nlist* list, const char* value) {
    nlist* n = value && *value ? nlist_nth(list, std::atoi(value)) : nullptr;
    return n ? n->INT1 : 1;
}

void style_modes(ads_hdlg dlg) {
    stair_work& w = rec();
    for (const char* k : {"button5", "edit5", "button6", "edit6"}) tile_enable(dlg, k, w.risers != 0);
    tile_enable(dlg, "button7", w.stringers != 0);
}

// The stringer boxes are not shown here, but they get the style's format too, because the
// stringers dialog's table is copied from them.
void show_style_boxes(ads_hdlg dlg) {
    stair_work& w = rec();
    for (int i = 0; i < stair_style_eb_count; ++i) {
        if (i != STAIR_EB_RISER_ANGLE) w.style_eb[i].units = w.unit_format;
        stair_show_box(dlg, w.style_eb[i]);
    }
    for (eb_dist& box : w.stringer_eb) box.units = w.unit_format;
}

// Storing the dialog handle lets stair_style_commit read the tiles. Pass lists as false when list1
// already holds the right rows and only the fields need refilling.
void styles_fill(ads_hdlg dlg, bool lists) {
    stair_work& w = rec();
    w.dlg = dlg;
    if (lists) style_list_fill(dlg, "list1", w.styles, -1, stair_current_style.c_str());
    list_tile_fill(dlg, "pop1", settings().baseunits.get(), std::atoi(w.unit.c_str()), nullptr);
    list_tile_fill(dlg, "pop2", w.nosing_shapes.get(), choice_index(w.nosing_shapes.get(), w.nosing_shape), nullptr);
    show_style_boxes(dlg);
    toggle_set(dlg, "toggle1", w.risers);
    toggle_set(dlg, "toggle2", w.stringers);
    stair_set_tile(dlg, "edit1", w.description);
    stair_style_preview(dlg);
    style_modes(dlg);
}

void restore_list(ads_hdlg dlg) { style_list_fill(dlg, "list1", rec().styles, -1, stair_current_style.c_str()); }

void cb_style_edit(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    stair_work& w = rec();
    std::string key = stair_tile_key(cpkt);
    if (valid_eb_dist_one(cpkt->dialog, key.c_str(), w.style_eb, stair_style_eb_count, &w.kind.flag2))
        stair_style_preview(cpkt->dialog);
}

void cb_style_list(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    stair_work& w = rec();
    ads_hdlg dlg = cpkt->dialog;
    style_entry* chosen = cpkt->value && *cpkt->value ? w.styles.find_index(std::atoi(cpkt->value)) : nullptr;
    if (!chosen) {
        restore_list(dlg);
        return;
    }
    if (stair_current_style == chosen->name.c_str()) return;
    // The record holds one style at a time, so the edits go to the old style's node before the
    // chosen style overwrites them. An invalid field refuses the switch.
    if (!stair_style_commit()) {
        restore_list(dlg);
        return;
    }
    stair_style_from_xdata(chosen->xdata.get());
    // Loading is not an edit: a flag left set would make the next commit mark the chosen style as
    // changed.
    w.kind.flag2 = 0;
    stair_current_style = chosen->name;
    w.kind.list_pos = cpkt->value;
    styles_fill(dlg, false);
}

void cb_new_style(ads_callback_packet* cpkt) {
    stair_work& w = rec();
    if (!stair_style_commit()) return;
    std::string name;
    if (!style_new(w.styles, name)) return;
    resbuf* xdata = nullptr;
    // The record is not reset, so the new style starts as a copy of the current one under its own
    // name, with no block list yet.
    stair_style_to_xdata(name.c_str(), &xdata, nullptr);
    w.kind.flag2 = 0;
    style_entry* node = &w.styles.insert(style_entry(name, rb_ptr(xdata)));
    stair_current_style = name;
    restore_list(cpkt->dialog);
    w.kind.list_pos = std::to_string(node->index);
}

void cb_unit(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    stair_work& w = rec();
    ads_hdlg dlg = cpkt->dialog;
    double factor = 1.0;
    int format = w.unit_format;
    if (!cpkt->value || !style_change_unit(w.unit, cpkt->value, &factor, &format)) {
        stair_set_tile(dlg, "pop1", w.unit);
        return;
    }
    w.unit_format = format;
    // Sizes stay the same in the new unit: with a factor of 25.4 a tread of 1.5 becomes 38.1. The
    // riser angle is no length and is left alone.
    for (int i = 0; i < stair_style_eb_count; ++i)
        if (i != STAIR_EB_RISER_ANGLE) w.style_eb[i].value *= factor;
    for (eb_dist& box : w.stringer_eb) box.value *= factor;
    w.kind.flag2 = 1;
    show_style_boxes(dlg);
    stair_style_preview(dlg);
}

void cb_nosing(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    stair_work& w = rec();
    w.nosing_shape = chosen_code(w.nosing_shapes.get(), cpkt->value);
    w.kind.flag2 = 1;
    stair_style_preview(cpkt->dialog);
}

void cb_risers(ads_callback_packet* cpkt) {
    stair_work& w = rec();
    w.risers = cpkt->value && std::string(cpkt->value) == "1";
    w.kind.flag2 = 1;
    style_modes(cpkt->dialog);
    stair_style_preview(cpkt->dialog);
}

void cb_stringers(ads_callback_packet* cpkt) {
    stair_work& w = rec();
    w.stringers = cpkt->value && std::string(cpkt->value) == "1";
    w.kind.flag2 = 1;
    style_modes(cpkt->dialog);
}

void cb_props(ads_callback_packet*) {
    stair_work& w = rec();
    if (object_props_edit("Stairs", slot_of(w.props))) w.kind.flag2 = 1;
}

void cb_imp_exp(ads_callback_packet* cpkt) {
    stair_work& w = rec();
    // The edits are stored first and the current style is applied again afterwards, because an
    // import can change the loaded styles. The tiles are refilled last, from the record.
    if (!stair_style_commit()) return;
    style_imp_exp(w);
    style_ensure_standard(w);
    style_apply(stair_current_style, w);
    restore_list(cpkt->dialog);
    styles_fill(cpkt->dialog, false);
}

void cb_styles_pick(ads_callback_packet* cpkt) {
    std::string key = stair_tile_key(cpkt);
    if (key.rfind("button", 0) != 0) return;
    int n = std::atoi(key.c_str() + 6);
    if (n < 1 || n > 6) return;
    // A key such as button3 closes with STAIR_PICK_STYLE + 2. Only button1, whose status is
    // STAIR_PICK_STYLE itself, stores the current style first.
    if (n == 1 && !stair_style_commit()) {
        restore_list(cpkt->dialog);
        return;
    }
    ads_done_dialog(cpkt->dialog, STAIR_PICK_STYLE + n - 1);
}

void cb_stringers_button(ads_callback_packet* cpkt) { ads_done_dialog(cpkt->dialog, STAIR_STATUS_STRINGERS); }

void cb_styles_accept(ads_callback_packet* cpkt) {
    if (stair_style_commit()) ads_done_dialog(cpkt->dialog, 1);
}

}  // namespace

// Returns 1 when the current style is stored or has nothing to store, 0 when a box is invalid or
// the style is not loaded. Without an open dialog the record's own description stands and no boxes
// are checked.
int stair_style_commit() {
    stair_work& w = rec();
    char text[description_max + 1] = "";
    // edit1 has no callback, so its text is fetched here.
    if (w.dlg) ads_get_tile(w.dlg, "edit1", text, sizeof text);
    std::string description = w.dlg ? text : w.description;
    if (w.dlg && !valid_eb_dist_all(w.dlg, w.style_eb, stair_style_eb_count, &w.kind.flag2)) return 0;
    bool described = description != w.description;
    w.description = description;
    if (!w.kind.flag2 && !w.stringers_changed && !described) return 1;
    style_entry* style = stair_current_style_node();
    if (!style) return 0;
    resbuf* data = nullptr;
    stair_style_to_xdata(style->name.c_str(), &data, &style->blocks);
    style->xdata.reset(data);
    // A new description alone rewrites the extended data but leaves the style unmarked, since it
    // alters no geometry.
    if (w.kind.flag2 || w.stringers_changed) style->changed = true;
    return 1;
}

// Picks and the stringers dialog run with this dialog closed: each button ends it with a status of
// its own, and the loop opens it again from the record. OK and cancel end the loop.
void stair_styles_dialog() {
    stair_work& w = rec();
    stair_init(STAIR_MODE_STYLES);
    if (!style_apply(stair_current_style, w)) return;
    std::vector<dlg_action> actions = {
        {"list1", cb_style_list},     {"button7", cb_stringers_button}, {"button8", cb_props},
        {"button9", cb_imp_exp},      {"button12", cb_new_style},       {"pop1", cb_unit},
        {"pop2", cb_nosing},          {"toggle1", cb_risers},           {"toggle2", cb_stringers},
        {"accept", cb_styles_accept}, {"help", stair_cb_help}};
    // The actions point into the keys of style_eb, so those keys must stay put while the loop
    // runs.
    for (const eb_dist& box : w.style_eb) actions.push_back({box.key.c_str(), cb_style_edit});
    for (const char* b : {"button1", "button2", "button3", "button4", "button5", "button6"})
        actions.push_back({b, cb_styles_pick});
    for (;;) {
        int status =
            dlg_run({.dcl_id = w.dcl_id, .name = "stair_styles", .actions = actions, .setup = [](ads_hdlg dlg) {
                         styles_fill(dlg, true);
                     }});
        // The handle dies with the dialog; while it is null, stair_style_commit works from the
        // record alone.
        w.dlg = nullptr;
        if (status == 1) {
            long count = 0;
            // The mesh is saved only after the stairs were rebuilt; a failed rebuild gives message
            // -3000 and skips the save.
            if (stair_style_update_blocks(&count)) {
                style_message(-3001, kind_name, nullptr, count);
                stair_style_save_mesh(w);
            } else {
                style_message(-3000, kind_name, nullptr, 0);
            }
            return;
        }
        if (status == STAIR_STATUS_STRINGERS) {
            if (stair_stringers_dialog()) stair_stringers_commit();
            // stair_cb_help picks its topic by stair_mode, so the mode is put back before this
            // dialog reopens.
            w.stair_mode = STAIR_MODE_STYLES;
        } else if (status >= STAIR_PICK_STYLE && status <= STAIR_PICK_RISER_ANGLE) {
            stair_pick(status);
        } else {
            return;
        }
    }
}
