/*
 * Runs the wall styles dialog on the one current tool record. Callbacks change the record and
 * refresh the tiles, while style_commit packs the record into the loaded node of
 * wall_current_style. Choosing, adding or exchanging styles, picking a wall's style and OK all
 * commit first. Picks from the drawing close the dialog with a status, and wall_styles_dialog
 * makes the pick and opens it again. On OK the walls of changed styles are regenerated and the
 * style mesh is written. A wall session must be open by then, because walls_update_by_style
 * dereferences it.
 */
#include "app/objprops.h"
#include "core/dlg.h"
#include "core/settings.h"
#include "drawing/style_impexp.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "drawing/style_new.h"
#include "drawing/style_size.h"
#include "drawing/style_unit.h"
#include "wall_engine/wall_state.h"
#include "wall_engine/wall_style.h"
#include "wall_engine/wall_update_ask.h"
#include "walls/wall_components_edit.h"
#include "walls/wall_dialog_fill.h"
#include "walls/wall_dialogs.h"
#include "walls/wall_pouche_dlg.h"
#include "walls/wall_preview.h"
#include "walls/wall_style_ops.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Edit boxes also call back when they merely lose focus; only a final selection passes.
bool selected(const ads_callback_packet* p) { return p->reason == CBR_SELECT; }

// The extra character is for the ending null, so limit must not go above 511, one less than the
// buffer.
std::string tile_text(ads_hdlg dlg, const char* key, int limit) {
    char text[512] = "";
    ads_get_tile(dlg, key, text, limit + 1);
    return text;
}

// The swatch of the one selected component: the colour its outline has in the preview.
void component_swatch(ads_hdlg dlg, const wall_tool_rec& rec) {
    const std::vector<int> chosen = wall_selected_positions(rec);
    ads_set_tile(dlg, "text1", chosen.size() > 1 ? "VARIES" : "");
    int color = -15;
    if (chosen.size() == 1) {
        // Positions count from 0 and colours from 1, and the colours repeat after 255: position 0
        // gives 1, position 254 gives 255, and position 255 gives 256, which wraps to 1.
        color = chosen.front() + 1;
        while (color >= 256) color -= 255;
    }
    image_clear(dlg, "image2", color);
}

void refresh_components(ads_hdlg dlg, wall_tool_rec& rec) {
    wall_component_buttons_mode(dlg, rec);
    wall_component_edit_show(dlg, rec);
    wall_section_preview(dlg, rec);
    component_swatch(dlg, rec);
}

// The flags choose which lists are rebuilt; the component boxes, preview and description are shown
// afresh on every call. The edit fields are loaded or cleared before refresh_components, which
// displays them.
void styles_fill(ads_hdlg dlg, wall_tool_rec& rec, bool styles, bool components, bool units) {
    if (styles) wall_style_list_fill(dlg, rec);
    if (units) list_tile_fill(dlg, "pop1", planx::settings().baseunits.get(), std::atoi(rec.unit_pos.c_str()), nullptr);
    else ads_set_tile(dlg, "pop1", rec.unit_pos.c_str());
    if (components) wall_components_list_fill(dlg, rec, nullptr);
    if (rec.components.get() && !rec.comp_selection.empty()) wall_components_edit_load(rec);
    else wall_component_edit_clear(rec);
    refresh_components(dlg, rec);
    ads_set_tile(dlg, "edit10", rec.description.c_str());
}

// Edits of the current style written into its loaded node; 1 unless the node is missing or the
// style grew too large for the drawing (the loaded style then stays as it was).
int style_commit(ads_hdlg dlg, wall_tool_rec& rec) {
    // No action is tied to edit10, so its text is fetched here, before the record is packed.
    std::string text = tile_text(dlg, "edit10", static_cast<int>(wall_description_max));
    const bool described = text != rec.description;
    if (described) rec.description = text;
    if (!rec.style_changed() && !described) return 1;
    style_entry* node = rec.styles.find(wall_current_style.c_str());
    if (!node) return 0;
    rb_ptr data;
    wall_style_to_xdata(rec, wall_current_style.c_str(), slot_of(data));
    if (!style_fits(rec.kind, wall_current_style.c_str(), data.get())) return 0;
    node->xdata = std::move(data);
    // A new description alone does not mark the node as changed, so no walls are regenerated for
    // it.
    if (rec.style_changed()) node->changed = true;
    return 1;
}

void choose_style(ads_hdlg dlg, wall_tool_rec& rec, const char* value) {
    const std::string chosen = value ? value : "";
    const std::string before = rec.kind.list_pos;
    style_entry* node = chosen.empty() ? nullptr : rec.styles.at(std::atoi(chosen.c_str()));
    // The old style is committed while the record and wall_current_style still belong to it, as
    // the lines below overwrite both. A missing node or a refused commit puts the list back on the
    // old row. Choosing the row that is already current skips the commit and loads the node's data
    // again.
    if (chosen != before && (!node || !style_commit(dlg, rec))) {
        ads_set_tile(dlg, "list1", before.c_str());
        return;
    }
    if (!node) return;
    wall_style_from_xdata(rec, node->xdata.get());
    rec.style_changed() = 0;
    rec.kind.list_pos = chosen;
    wall_current_style = node->name;
    rec.comp_selection = rec.components.get() ? "0" : "";
    styles_fill(dlg, rec, false, true, false);
}

wall_tool_rec& current() { return wall_tool_current(); }

void on_style(ads_callback_packet* p) { choose_style(p->dialog, current(), p->value); }

void on_components(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    rec.comp_selection = p->value ? p->value : "";
    if (rec.comp_selection.empty()) wall_component_edit_clear(rec);
    else wall_components_edit_load(rec);
    refresh_components(p->dialog, rec);
}

void on_name(ads_callback_packet* p) {
    if (!selected(p)) return;
    wall_component_name_check(p->dialog, current(), p->value, 1);
}

void on_value(ads_callback_packet* p) {
    if (!selected(p)) return;
    wall_tool_rec& rec = current();
    char key[32] = "";
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    // The number in the key less 6 is the index into comp_eb: edit6 gives 0, edit7 gives 1 and
    // edit9 gives 3.
    const int box = std::atoi(key + 4) - 6;  // edit6 .. edit9
    if (box < 0 || box >= wall_eb_component_count) return;
    eb_dist& e = rec.comp_eb[box];
    std::string typed;
    // Spaces are dropped and letters raised, so spacing and case in the typed text do not matter
    // when it is compared with rec.tow. A match makes the height follow the wall's top instead of
    // holding a number.
    for (const char* c = p->value; c && *c; ++c)
        if (*c != ' ') typed += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    if (box == WALL_EB_HEIGHT && typed == rec.tow) {
        ads_set_tile(p->dialog, key, rec.tow.c_str());
        rec.comp_follows_top = 1;
        e.varies = 0;
        wall_components_apply_edit(p->dialog, rec, {.follows_top = 1});
        return;
    }
    // A box still marked as varying has no single value to give, so nothing is applied to the
    // components.
    if (!valid_eb_dist(p->dialog, &e, &rec.style_changed()) || e.varies) return;
    wall_components_apply_edit(p->dialog, rec, wall_component_value_edit(rec, box, e.value));
}

void on_reference(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    const bool top = p->value && std::strcmp(p->value, "rb2") == 0;
    rec.style_changed() = 1;
    rec.comp_ref_varies = 0;
    rec.comp_from_top = top;
    ads_set_tile(p->dialog, "text2", "");
    wall_components_apply_edit(p->dialog, rec, {.reference = std::string(top ? "1" : "0")});
    wall_section_preview(p->dialog, rec);
}

void show_priority(ads_hdlg dlg, const eb_dist& e) {
    const std::string v = std::to_string(static_cast<int>(e.varies ? 50 : e.value));
    ads_set_tile(dlg, "slider1", v.c_str());
    ads_set_tile(dlg, "edit11", e.varies ? wall_varies : v.c_str());
}

void on_priority(ads_callback_packet* p) {
    if (!selected(p)) return;
    wall_tool_rec& rec = current();
    eb_dist& e = rec.priority_eb[0];
    // The check works on a local copy, so e.value is replaced only when the entry passes and the
    // box no longer varies.
    int value = static_cast<int>(e.value);
    if (!valid_eb_int(p->dialog, &value, "edit11", e.label.c_str(), 1, 100, 1, &e.varies, nullptr)) return;
    show_priority(p->dialog, e);
    if (e.varies) return;
    e.value = value;
    wall_components_apply_edit(p->dialog, rec, {.priority = value});
    show_priority(p->dialog, e);
}

// The callback reason is not tested, so values sent while the slider is dragged are applied too.
// Moving it also ends the varies state.
void on_slider(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    eb_dist& e = rec.priority_eb[0];
    e.value = std::atoi(p->value ? p->value : "50");
    e.varies = 0;
    rec.style_changed() = 1;
    wall_components_apply_edit(p->dialog, rec, {.priority = static_cast<int>(e.value)});
    show_priority(p->dialog, e);
}

void on_unit(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    double factor = 1.0;
    int format = rec.units_mode;
    if (!style_change_unit(rec.unit_pos, p->value ? p->value : "", &factor, &format)) {
        ads_set_tile(p->dialog, "pop1", rec.unit_pos.c_str());
        return;
    }
    rec.units_mode = format;
    // Boxes and stored components are scaled together, so they stay in the same unit: with a
    // factor of 12, a thickness of 0.5 becomes 6. A height of 0 stays 0 and goes on following the
    // wall's top.
    for (eb_dist& e : rec.comp_eb) e.value *= factor;
    for (nlist* c = rec.components.get(); c; c = c->NEXT) {
        for (int i = 0; i < 3; ++i) c->POINT[i] *= factor;
        c->REAL *= factor;
    }
    rec.style_changed() = 1;
    wall_components_list_fill(p->dialog, rec, nullptr);
    refresh_components(p->dialog, rec);
}

void on_style_from_wall(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    if (style_commit(p->dialog, rec)) ads_done_dialog(p->dialog, WALL_PICK_STYLE);
    else ads_set_tile(p->dialog, "list1", rec.kind.list_pos.c_str());
}

void on_add(ads_callback_packet* p) { wall_component_add(p->dialog, current()); }

void on_delete(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    wall_components_delete(rec);
    styles_fill(p->dialog, rec, false, true, false);
}

void on_select_all(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    list_tile_select_all(p->dialog, "list2", rec.components.get(), &rec.comp_selection);
    wall_components_edit_load(rec);
    refresh_components(p->dialog, rec);
}

void on_clear(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    list_tile_clear(p->dialog, "list2", &rec.comp_selection);
    wall_component_edit_clear(rec);
    refresh_components(p->dialog, rec);
}

void on_pick_value(ads_callback_packet* p) {
    char key[32] = "";
    // Nothing is committed here, since the record keeps its edits while the dialog is closed for
    // the pick.
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    // button6 to button9: edge offset, thickness, elevation, height.
    ads_done_dialog(p->dialog, WALL_PICK_OFFSET + std::atoi(key + std::strlen("button")) - 6);
}

void on_properties(ads_callback_packet*) {
    wall_tool_rec& rec = current();
    if (!rec.components.get()) return;
    if (object_props_edit("Walls", slot_of(rec.props))) rec.style_changed() = 1;
}

void on_import_export(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    // Committed first so that the exchange finds the edits in the nodes. Afterwards the current
    // style is loaded again, as an import may have changed its node.
    if (!style_commit(p->dialog, rec)) return;
    style_imp_exp(rec);
    style_ensure_standard(rec);
    wall_style_make_current(rec, wall_current_style);
    styles_fill(p->dialog, rec, true, true, false);
}

void on_new_style(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    std::string name;
    // Edits so far belong to the old style, so they are committed before the name is asked, and
    // stay committed if the name is cancelled. The new style then starts as a copy of the record
    // under its own name.
    if (!style_commit(p->dialog, rec) || !style_new(rec.styles, name)) return;
    resbuf* xdata = nullptr;
    wall_style_to_xdata(rec, name.c_str(), &xdata);
    style_entry& node = rec.styles.insert(style_entry(name, rb_ptr(xdata)));
    node.changed = true;
    wall_current_style = name;
    wall_style_list_fill(p->dialog, rec);
}

void on_pouches(ads_callback_packet*) {
    wall_tool_rec& rec = current();
    if (!rec.components.get()) return;
    // The pouche dialog works on the record itself; this copy goes back when it is cancelled and
    // is freed otherwise.
    nlist_ptr kept(nlist_copy(rec.pouches.get()));
    if (wall_pouche_dialog()) rec.style_changed() = 1;
    else rec.pouches = std::move(kept);
}

void on_preview_mode(ads_callback_packet* p) {
    wall_tool_rec& rec = current();
    // The modes run 0, 1, 2 and back to 0, where the stretch also returns to 1.0.
    if (rec.preview_mode == 2) {
        rec.preview_mode = 0;
        rec.preview_stretch = 1.0;
    } else {
        ++rec.preview_mode;
    }
    wall_section_preview(p->dialog, rec);
}

void on_accept(ads_callback_packet* p) {
    if (style_commit(p->dialog, current())) ads_done_dialog(p->dialog, DLGOK);
}

void on_help(ads_callback_packet*) { wall_dialog_help("WALLS,Styles"); }

}  // namespace

void wall_styles_dialog() {
    wall_tool_rec& rec = wall_tool_current();
    wall_tool_prepare(rec, WALL_DLG_STYLES);
    if (!wall_style_make_current(rec, wall_current_style)) return;
    // Set once before the loop, so that reopening the dialog after a pick does not reset the
    // selection.
    rec.comp_selection = rec.components.get() ? "0" : "";
    for (;;) {
        dlg_form spec;
        spec.dcl_id = rec.dcl_id;
        spec.name = "wall_styles";
        spec.actions = {{"list1", on_style},       {"list2", on_components},     {"edit2", on_name},
                        {"edit6", on_value},       {"edit7", on_value},          {"edit8", on_value},
                        {"edit9", on_value},       {"rrow1", on_reference},      {"edit11", on_priority},
                        {"slider1", on_slider},    {"pop1", on_unit},            {"button1", on_style_from_wall},
                        {"button2", on_add},       {"button3", on_delete},       {"button4", on_select_all},
                        {"button5", on_clear},     {"button6", on_pick_value},   {"button7", on_pick_value},
                        {"button8", on_pick_value}, {"button9", on_pick_value},  {"button10", on_properties},
                        {"button11", on_import_export}, {"button12", on_new_style}, {"button13", on_pouches},
                        {"image1", on_preview_mode}, {"accept", on_accept},      {"help", on_help}};
        spec.setup = [&](ads_hdlg dlg) {
            rec.dialog = dlg;
            styles_fill(dlg, rec, true, true, true);
        };
        int ran = 0;
        const int status = dlg_run(spec, &ran);
        rec.dialog = nullptr;
        if (!ran) return;
        // The pick statuses form one run from WALL_PICK_OFFSET to WALL_PICK_STYLE; each makes its
        // pick with the dialog closed and then opens it again.
        if (status >= WALL_PICK_OFFSET && status <= WALL_PICK_STYLE) {
            wall_dialog_pick(rec, status);
            continue;
        }
        if (status != DLGOK) return;
        long count = 0;
        walls_update_by_style(rec, &count, 0);
        // A count of -1 means the update was declined and its notice already given. The mesh is
        // written either way.
        if (count != -1) style_message(-3001, "Wall", nullptr, count);
        wall_style_save_mesh(rec);
        return;
    }
}
