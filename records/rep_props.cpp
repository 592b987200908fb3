/*
 * Runs the dialog that edits the components of the working report_def in place: the list picks a
 * component, and the chooser callbacks write their results straight into its nlist fields. The
 * component shown is known only by the position text in props_selection, and the callbacks look it
 * up again from there. The two edit boxes work differently, as their text reaches the component
 * only through rep_props_accept_edits, which runs before the selection moves and before OK ends
 * the dialog. rep_props_show writes the tiles from the stored component and leaves the enabling of
 * the layer choosers to rep_props_enable.
 */
#include "records/rep_props.h"

#include "core/dlg.h"
#include "core/help.h"
#include "core/report.h"
#include "drawing/al_menu.h"
#include "drawing/al_props.h"
#include "drawing/color.h"
#include "drawing/picker.h"
#include "drawing/tbl.h"

#include <string>

namespace {

std::string tile(ads_hdlg dlg, const char* key) {
    char value[TILE_STR_LIMIT + 1] = "";
    ads_get_tile(dlg, key, value, sizeof value);
    return value;
}

enum component_kind { KIND_BLOCK, KIND_TEXT, KIND_LINE };

// The kind is read from the RB chain: no chain means a block, a first integer of 1001 a text, and
// any other integer a line.
component_kind kind_of(const nlist* c) {
    if (!c->RB) return KIND_BLOCK;
    return c->RB->resval.rint == 1001 ? KIND_TEXT : KIND_LINE;
}

bool is_block(const nlist* c) {
    constexpr double id = REP_PROP_ASSEMBLY;
    // The id is held as a real number, so it is matched within half a unit on either side instead
    // of by equality.
    return c->REAL > id - 0.5 && c->REAL < id + 0.5;
}

// Counts from 0 along NEXT. A position past the end or below 0 gives null, which the callers take
// as nothing to show or change.
nlist* component_at(nlist* list, int position) {
    int i = 0;
    for (nlist* n = list; n; n = n->NEXT, ++i)
        if (i == position) return n;
    return nullptr;
}

report_def& def_of() { return work_current<report_def>(); }

// Both boxes refuse zero and negative sizes through their flags. A fresh one is made for each
// check, because the checked number is read back out of its value.
eb_dist height_box() { return {.key = "edit1", .label = "text height", .value = 1.0, .units = -1, .flags = EB_POSITIVE | EB_NONZERO}; }
eb_dist gap_box() { return {.key = "edit2", .label = "line gap", .value = 1.0, .units = -1, .flags = EB_POSITIVE | EB_NONZERO}; }

std::string distance_text(double v) {
    char buf[ADS_MAXFMT + 1] = "";
    // Mode and precision -1 make ads_rtos use the drawing's current linear units.
    ads_rtos(v, -1, -1, buf);
    return buf;
}

std::string colour_text(int colour) {
    std::string out;
    color_to_text(colour, out, 1);
    return out;
}

void swatch(ads_hdlg dlg, int colour) { image_clear(dlg, "image1", colour); }

void list_cb(ads_callback_packet* p) {
    report_def& def = def_of();
    if (!rep_props_accept_edits(p->dialog)) {
        // The list has already moved to the new line, so the highlight is put back on the
        // component whose edit box failed.
        ads_set_tile(p->dialog, "list1", def.props_selection.c_str());
        return;
    }
    // The selection may change only after the check above, which stores the edit box into the
    // component that props_selection still names.
    def.props_selection = tile(p->dialog, "list1");
    rep_props_show(p->dialog, def.components.get(), std::atoi(def.props_selection.c_str()));
}

void mode_cb(ads_callback_packet* p) {
    nlist* c = component_at(def_of().components.get(), std::atoi(def_of().props_selection.c_str()));
    if (!c) return;
    const std::string rb = tile(p->dialog, "rrow1");
    if (rb == "rb1" && !is_block(c)) {
        show_alert("Autolayer cannot be used for this component.");
    } else {
        c->INT1 = rb == "rb1" ? PROPS_MODE_AUTO : rb == "rb2" ? PROPS_MODE_FIXED : rb == "rb3" ? PROPS_MODE_KEEP : PROPS_MODE_CURRENT;
    }
    // Runs after a refusal too: INT1 is then unchanged, and redrawing puts the radio button back
    // on the stored mode.
    rep_props_show(p->dialog, def_of().components.get(), std::atoi(def_of().props_selection.c_str()));
}

nlist* current() { return component_at(def_of().components.get(), std::atoi(def_of().props_selection.c_str())); }

void group_cb(ads_callback_packet* p) {
    nlist* c = current();
    if (!c) return;
    nlist_ptr names;
    std::string path;
    al_group_names(slot_of(names), path, 0);
    // With no groups to offer, the selection list is not opened and STR2 stays as it is.
    if (names) {
        std::string out;
        if (get_generic("Select an Autolayer Group", names.get(), nullptr, 0, -1, c->STR2, out)) {
            nlist_set_str(&c->STR2, out.c_str());
            ads_set_tile(p->dialog, "text2", out.c_str());
        }
    }
}

void layer_cb(ads_callback_packet* p) {
    nlist* c = current();
    if (!c) return;
    std::string name = c->STR3 ? c->STR3 : "";
    if (!get_layer(name, 0)) return;
    nlist_set_str(&c->STR3, name.c_str());
    // A full redraw is needed, because in the fixed mode the colour and linetype shown are read
    // from the layer just chosen.
    rep_props_show(p->dialog, def_of().components.get(), std::atoi(def_of().props_selection.c_str()));
}

void colour_cb(ads_callback_packet* p) {
    nlist* c = current();
    if (!c) return;
    // The dialog works on a copy, so a cancelled choice leaves INT2 alone.
    int colour = c->INT2;
    if (!color_dialog(&colour, 1)) return;
    c->INT2 = colour;
    ads_set_tile(p->dialog, "text4", colour_text(colour).c_str());
    swatch(p->dialog, colour);
}

void ltype_cb(ads_callback_packet* p) {
    nlist* c = current();
    if (!c) return;
    std::string name = c->STR4 ? c->STR4 : "";
    if (!get_ltype(name, 1, 0)) return;
    nlist_set_str(&c->STR4, name.c_str());
    ads_set_tile(p->dialog, "text5", name.c_str());
}

void style_cb(ads_callback_packet* p) {
    nlist* c = current();
    if (!c) return;
    std::string out;
    if (!get_textstyle(c->STR5, out)) return;
    nlist_set_str(&c->STR5, out.c_str());
    ads_set_tile(p->dialog, "text6", out.c_str());
}

void height_cb(ads_callback_packet* p) {
    // Reason 1 is a value the user has entered. Other reasons, such as leaving the box, are passed
    // over, since rep_props_accept_edits checks the text again before it is stored.
    if (p->reason != 1) return;
    eb_dist box = height_box();
    valid_eb_dist(p->dialog, &box, nullptr);
}

void gap_cb(ads_callback_packet* p) {
    if (p->reason != 1) return;
    eb_dist box = gap_box();
    valid_eb_dist(p->dialog, &box, nullptr);
}

void double_cb(ads_callback_packet* p) {
    nlist* c = current();
    if (!c) return;
    int on = 0;
    toggle_get(p->dialog, "toggle1", &on);
    // On a line component POINT[1] is the on/off flag and POINT[2] the gap. Switching off leaves
    // the gap stored, so it is there again when switched back on.
    c->POINT[1] = on;
    tile_enable(p->dialog, {"edit2", "text8"}, on);
}

void accept_cb(ads_callback_packet* p) {
    if (rep_props_accept_edits(p->dialog)) ads_done_dialog(p->dialog, 1);
}

void help_cb(ads_callback_packet*) {
    std::string topic = "REPORTS,Properties";
    show_help(nullptr, &topic);
}

}  // namespace

// The modes open different sets of tiles: keep allows layer, colour and linetype, fixed only the
// layer, auto only the group, and any other mode none of them.
void rep_props_enable(ads_hdlg dlg, int mode) {
    tile_enable(dlg, {"button2", "text2"}, mode == PROPS_MODE_AUTO);
    tile_enable(dlg, "button3", mode == PROPS_MODE_FIXED || mode == PROPS_MODE_KEEP);
    tile_enable(dlg, {"button4", "button5"}, mode == PROPS_MODE_KEEP);
}

void rep_props_show(ads_hdlg dlg, nlist* components, int position) {
    nlist* c = component_at(components, position);
    if (!c) return;
    const bool block = is_block(c);
    // Showing can change the data: a component that is not the block cannot hold the auto mode, so
    // a stored one becomes the current mode here.
    if (!block && c->INT1 == PROPS_MODE_AUTO) c->INT1 = PROPS_MODE_CURRENT;
    ads_set_tile(dlg, "error", block ? "Autolayer = YES / Binding = INSERT" : "Autolayer = NO / Binding = STYLE");
    const std::string layer = c->STR3 ? c->STR3 : "";
    switch (c->INT1) {
        case PROPS_MODE_AUTO:
            ads_set_tile(dlg, "rrow1", "rb1");
            for (const char* k : {"text3", "text4", "text5"}) ads_set_tile(dlg, k, "");
            swatch(dlg, -15);
            break;
        case PROPS_MODE_FIXED: {
            ads_set_tile(dlg, "rrow1", "rb2");
            tbl_layer l{};
            int colour = 7;
            std::string ltype = "CONTINUOUS";
            // An empty layer name or a failed table read leaves colour 7 and CONTINUOUS as the
            // values displayed.
            if (!layer.empty() && tbl_read_layer(layer.c_str(), l, 0, nullptr)) {
                colour = l.color;
                ltype = l.ltype;
            }
            ads_set_tile(dlg, "text3", layer.c_str());
            ads_set_tile(dlg, "text4", (colour_text(colour) + "  (BYLAYER)").c_str());
            ads_set_tile(dlg, "text5", (ltype + "  (BYLAYER)").c_str());
            swatch(dlg, colour);
            break;
        }
        case PROPS_MODE_KEEP:
            ads_set_tile(dlg, "rrow1", "rb3");
            ads_set_tile(dlg, "text3", layer.c_str());
            ads_set_tile(dlg, "text4", colour_text(c->INT2).c_str());
            ads_set_tile(dlg, "text5", c->STR4 ? c->STR4 : "");
            swatch(dlg, c->INT2);
            break;
        // Takes the current mode and also any value that is none of the named modes.
        default:
            ads_set_tile(dlg, "rrow1", "rb4");
            for (const char* k : {"text3", "text4", "text5"}) ads_set_tile(dlg, k, "*");
            swatch(dlg, -15);
            break;
    }
    ads_set_tile(dlg, "text2", c->STR2 ? c->STR2 : "");
    switch (kind_of(c)) {
        case KIND_TEXT:
            tile_enable(dlg, {"button6", "edit1", "text7"}, 1);
            tile_enable(dlg, {"toggle1", "edit2", "text8"}, 0);
            ads_set_tile(dlg, "text6", c->STR5 ? c->STR5 : "");
            ads_set_tile(dlg, "edit1", distance_text(c->POINT[0]).c_str());
            ads_set_tile(dlg, "edit2", "");
            toggle_set(dlg, "toggle1", 0);
            break;
        case KIND_LINE:
            tile_enable(dlg, {"button6", "edit1", "text7"}, 0);
            tile_enable(dlg, "toggle1", 1);
            toggle_set(dlg, "toggle1", c->POINT[1] != 0.0);
            ads_set_tile(dlg, "text6", "");
            ads_set_tile(dlg, "edit1", "");
            ads_set_tile(dlg, "edit2", distance_text(c->POINT[2]).c_str());
            // The gap box follows the stored flag, so it opens only for a line whose toggle is on.
            tile_enable(dlg, {"edit2", "text8"}, c->POINT[1] != 0.0);
            break;
        case KIND_BLOCK:
            tile_enable(dlg, {"button6", "edit1", "text7", "toggle1", "edit2", "text8"}, 0);
            ads_set_tile(dlg, "edit1", "");
            ads_set_tile(dlg, "edit2", "");
            break;
    }
    rep_props_enable(dlg, c->INT1);
}

int rep_props_accept_edits(ads_hdlg dlg) {
    nlist* c = current();
    // Without a component there is nothing to check, and returning 0 would keep the dialog from
    // ever closing with OK.
    if (!c) return 1;
    const component_kind kind = kind_of(c);
    if (kind == KIND_TEXT) {
        eb_dist box = height_box();
        if (!valid_eb_dist(dlg, &box, nullptr)) return 0;
        c->POINT[0] = box.value;
    } else if (kind == KIND_LINE && c->POINT[1] != 0.0) {
        eb_dist box = gap_box();
        if (!valid_eb_dist(dlg, &box, nullptr)) return 0;
        c->POINT[2] = box.value;
    }
    return 1;
}

int rep_props_dialog() {
    report_def& def = def_of();
    // Must agree with position 0 shown in setup, because the callbacks find their component
    // through this text.
    def.props_selection = "0";
    return dlg_run({.dcl_id = def.dcl_id,
                    .name = "rep_props",
                    .actions = {{"list1", list_cb},
                                {"rrow1", mode_cb},
                                {"button2", group_cb},
                                {"button3", layer_cb},
                                {"button4", colour_cb},
                                {"button5", ltype_cb},
                                {"button6", style_cb},
                                {"edit1", height_cb},
                                {"edit2", gap_cb},
                                {"toggle1", double_cb},
                                {"accept", accept_cb},
                                {"help", help_cb}},
                    .setup = [&def](ads_hdlg dlg) {
                        // The list is filled before the first component is shown, so the tiles
                        // start out matching its first line.
                        list_tile_fill(dlg, "list1", def.components.get(), 0, nullptr);
                        rep_props_show(dlg, def.components.get(), 0);
                    }}) == 1
               ? 1
               : 0;
}
