/*
 * Runs the window style editor and its nested divided-lites dialog over one window record.
 * Callbacks put accepted tile values straight into that record, and window_style_commit later
 * packs the record into the extended data of the current style's node. Choosing another row,
 * creating a style, import and export, picking a style and OK commit first and stop if the commit
 * fails. The style_changed mark tells the commit that a callback altered something.
 * window_styles_dialog loads the current style, runs the dialog and reopens it after a pick.
 */
#include "doors_windows/windows/window_style_dialog.h"

#include "app/objprops.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/support.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/windows/window_dialogs.h"
#include "doors_windows/windows/window_preview.h"
#include "doors_windows/windows/window_style.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/style_impexp.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_new.h"
#include "drawing/style_unit.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

window_work& rec() { return window_tool_current(); }

// The style sizes behind the edit boxes of win_styles and win_divlite, in box order.
std::vector<double*> style_sizes(window_work& w) {
    // The order must match the style_eb rows set in window_eb_init, edit2 sash width to edit5
    // frame depth. Sizes and boxes are paired by index alone, so a reorder on one side would swap
    // values without an error.
    return {&w.sash_width, &w.sash_depth, &w.frame_width, &w.frame_depth};
}
std::vector<double*> lite_sizes(window_work& w) {
    // Height stands before width, as in window_divlite_eb_init; the WIN file lists them the other
    // way round.
    return {&w.muntin_width, &w.muntin_depth, &w.lite_height, &w.lite_width};
}

void boxes_from_sizes(eb_dist* boxes, const std::vector<double*>& sizes) {
    // The box array must have at least as many entries as the size list. Only the numbers move
    // here; the tiles keep their text until show_boxes runs.
    for (std::size_t i = 0; i < sizes.size(); ++i) boxes[i].value = *sizes[i];
}
void sizes_from_boxes(const eb_dist* boxes, const std::vector<double*>& sizes) {
    for (std::size_t i = 0; i < sizes.size(); ++i) *sizes[i] = boxes[i].value;
}

void show_boxes(ads_hdlg dlg, eb_dist* boxes, int count, int units) {
    for (int i = 0; i < count; ++i) {
        // The format is stored in the box as well as used for the text, so box and tile stay in
        // the same format after a unit change. Precision -1 makes ads_rtos use the drawing's own
        // LUPREC.
        boxes[i].units = units;
        char text[64] = "";
        ads_rtos(boxes[i].value, units, -1, text);
        ads_set_tile(dlg, boxes[i].key.c_str(), text);
    }
}

void show_style_boxes(ads_hdlg dlg) {
    window_work& w = rec();
    // The record is the source: box values are overwritten from it before they are shown, so text
    // not yet accepted is lost.
    boxes_from_sizes(w.style_eb, style_sizes(w));
    show_boxes(dlg, w.style_eb, window_style_box_count, w.style_unit_mode);
}

std::string tile_key(const ads_callback_packet* cpkt) {
    char key[TILE_STR_LIMIT + 1] = "";
    // Reading the key from the tile lets one callback serve several edit boxes, toggles or
    // buttons.
    ads_get_attr_string(cpkt->tile, "key", key, sizeof key);
    return key;
}

int value_int(const ads_callback_packet* cpkt) { return cpkt->value ? std::atoi(cpkt->value) : 0; }

// The position of the first node with the code, or -1.
int position_of(nlist* list, int code) {
    // Positions count from 0, like the values of dialog list tiles, so the result can be used as a
    // tile value directly. An empty list gives -1.
    int at = 0;
    for (const nlist* n = list; n; n = n->NEXT, ++at)
        if (n->INT1 == code) return at;
    return -1;
}

void lites_tiles(ads_hdlg dlg) { tile_enable(dlg, "button13", rec().divided_lites); }

void save_lites(window_work& w) {
    // The boxes are first refreshed from the sizes, so the snapshot holds the record's present
    // values and not what an earlier run left in the boxes.
    boxes_from_sizes(w.divlite_eb, lite_sizes(w));
    w.divlite_saved.dlg = w.divlite_dlg;
    for (int i = 0; i < window_divlite_box_count; ++i) w.divlite_saved.boxes[i] = w.divlite_eb[i];
    w.divlite_saved.toggle1 = w.divlite_toggle1;
    w.divlite_saved.toggle2 = w.divlite_toggle2;
    w.divlite_saved.toggle3 = w.divlite_toggle3;
}

void restore_lites(window_work& w) {
    const window_divlite_values& s = w.divlite_saved;
    w.divlite_dlg = s.dlg;
    for (int i = 0; i < window_divlite_box_count; ++i) w.divlite_eb[i] = s.boxes[i];
    w.divlite_toggle1 = s.toggle1;
    w.divlite_toggle2 = s.toggle2;
    w.divlite_toggle3 = s.toggle3;
    // The nested callbacks write accepted sizes to the record at once, so restoring the boxes
    // alone would leave cancelled sizes in force.
    sizes_from_boxes(w.divlite_eb, lite_sizes(w));
}

// One of the window dialogs: from the record's loaded windows.dcl, else from the file itself.
dlg_form window_form(const window_work& w, const char* name) {
    dlg_form spec;
    if (w.dcl_id >= 0)
        spec.dcl_id = w.dcl_id;
    else
        spec.file = "windows.dcl";
    spec.name = name;
    return spec;
}

void show_help_topic(const char* topic) {
    std::string t = topic;
    show_help(nullptr, &t);
}

// win_divlite

void cb_lite_edit(ads_callback_packet* cpkt) {
    // Other reasons, such as the box losing focus, are ignored.
    if (cpkt->reason != CBR_SELECT) return;
    window_work& w = rec();
    // The sizes are copied only when the box accepts its text, so a refused entry leaves the
    // record as it was.
    if (valid_eb_dist_one(cpkt->dialog, tile_key(cpkt).c_str(), w.divlite_eb, window_divlite_box_count,
                          &w.style_changed()))
        sizes_from_boxes(w.divlite_eb, lite_sizes(w));
}

void cb_lite_toggle(ads_callback_packet* cpkt) {
    window_work& w = rec();
    const std::string key = tile_key(cpkt);
    int* toggles[] = {&w.divlite_toggle1, &w.divlite_toggle2, &w.divlite_toggle3};
    // The digits after the word give the toggle: "toggle2" yields 2 and so index 1. A number
    // outside 1 to 3 returns before anything is written or marked.
    const int n = std::atoi(key.c_str() + std::strlen("toggle"));
    if (n < 1 || n > 3) return;
    *toggles[n - 1] = value_int(cpkt);
    w.style_changed() = 1;
}

void cb_lite_accept(ads_callback_packet* cpkt) {
    window_work& w = rec();
    // All boxes are checked again before closing; if one refuses its text the dialog stays open.
    if (!valid_eb_dist_all(cpkt->dialog, w.divlite_eb, window_divlite_box_count, &w.style_changed())) return;
    sizes_from_boxes(w.divlite_eb, lite_sizes(w));
    ads_done_dialog(cpkt->dialog, DLGOK);
}

void divlite_fill(ads_hdlg dlg) {
    window_work& w = rec();
    w.divlite_dlg = dlg;
    boxes_from_sizes(w.divlite_eb, lite_sizes(w));
    show_boxes(dlg, w.divlite_eb, window_divlite_box_count, w.style_unit_mode);
    toggle_set(dlg, "toggle1", w.divlite_toggle1);
    toggle_set(dlg, "toggle2", w.divlite_toggle2);
    toggle_set(dlg, "toggle3", w.divlite_toggle3);
    std::string library;
    expand_path(planx::dirs().sld_dirs.get(), "^/windcl.slb", library);
    // A slide in a library is named as path(slide) without the extension, so a library found as
    // dir/windcl.slb becomes dir/windcl(divlites).
    fname_strip_ext(library);
    image_slide(dlg, "image1", (library + "(divlites)").c_str());
}

// win_styles

void restore_list(ads_hdlg dlg) {
    // kind.list_pos moves only after a switch has succeeded, so after a refused one this puts the
    // highlight back on the style still being edited.
    style_list_fill(dlg, "list1", rec().styles, std::atoi(rec().kind.list_pos.c_str()), nullptr);
}

void cb_style_edit(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    window_work& w = rec();
    if (valid_eb_dist_one(cpkt->dialog, tile_key(cpkt).c_str(), w.style_eb, window_style_box_count,
                          &w.style_changed()))
        sizes_from_boxes(w.style_eb, style_sizes(w));
}

void cb_style_list(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    window_work& w = rec();
    ads_hdlg dlg = cpkt->dialog;
    const std::string chosen = cpkt->value ? cpkt->value : "";
    // Selecting the current row again must not reload the node, which would throw away edits not
    // yet committed.
    if (chosen == w.kind.list_pos) return;
    // The commit has to come before the record and window_current_style change, because it stores
    // the record in the node of that name.
    if (!window_style_commit()) {
        restore_list(dlg);
        return;
    }
    style_entry* node = chosen.empty() ? nullptr : w.styles.find_index(std::atoi(chosen.c_str()));
    if (!node) {
        restore_list(dlg);
        return;
    }
    w.kind.list_pos = chosen;
    window_style_from_xdata(w, node->xdata.get());
    // A commit leaves the mark set. Without this reset the next commit would flag the newly loaded
    // style as changed although nobody edited it.
    w.style_changed() = 0;
    window_current_style = node->name;
    // The list and the popup contents are the same for every style, so only the values are shown
    // again.
    window_styles_fill(dlg, 0, 0);
}

void cb_unit(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    window_work& w = rec();
    ads_hdlg dlg = cpkt->dialog;
    double factor = 1.0;
    int format = w.style_unit_mode;
    // A refused unit puts the old one back in the popup before any size has been scaled.
    if (!cpkt->value || !style_change_unit(w.style_unit, cpkt->value, &factor, &format)) {
        ads_set_tile(dlg, "pop1", w.style_unit.c_str());
        return;
    }
    w.style_unit_mode = format;
    // Scaling rewrites all stored sizes, so the style counts as changed: with a factor of 25.4 a
    // sash width of 2 becomes 50.8.
    w.style_changed() = 1;
    // The lite sizes are lengths in the style's unit too: they keep their length as well.
    for (double* size : style_sizes(w)) *size *= factor;
    // The lite boxes need no refresh here, since divlite_fill reloads them from these sizes when
    // win_divlite opens.
    for (double* size : lite_sizes(w)) *size *= factor;
    show_style_boxes(dlg);
}

void cb_shape(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    window_work& w = rec();
    w.style_changed() = 1;
    // The null type pointer leaves window_type alone; only the shape is read.
    window_type_shape_read(cpkt->dialog, nullptr, &w.top_type);
    window_preview(cpkt->dialog);
}

void cb_type(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    window_work& w = rec();
    w.style_changed() = 1;
    // The new type must be in the record before window_shape_popup runs, because the shape list is
    // built from it and the present shape may not be in that list.
    window_type_shape_read(cpkt->dialog, &w.window_type, nullptr);
    window_shape_popup(cpkt->dialog);
    window_preview(cpkt->dialog);
}

void cb_lites(ads_callback_packet* cpkt) {
    window_work& w = rec();
    w.style_changed() = 1;
    // Switching the lites off keeps their sizes in the record, so switching them on again brings
    // the same values back.
    w.divided_lites = value_int(cpkt);
    lites_tiles(cpkt->dialog);
    window_preview(cpkt->dialog);
}

void cb_props(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    window_work& w = rec();
    if (object_props_edit("Windows", slot_of(w.props))) w.style_changed() = 1;
}

void cb_imp_exp(ads_callback_packet* cpkt) {
    window_work& w = rec();
    // Committing first lets an export see the latest edits; a refused box cancels the whole
    // operation.
    if (!window_style_commit()) return;
    style_imp_exp(w);
    style_ensure_standard(w);
    // An import can change the style list and the current style, so the record is loaded again
    // from its node and the list refilled.
    if (style_apply(window_current_style, w)) window_styles_fill(cpkt->dialog, 1, 0);
}

void cb_new_style(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    window_work& w = rec();
    // The old style gets its own edits before the record is reused for the new one.
    if (!window_style_commit()) return;
    std::string name;
    if (!style_new(w.styles, name)) return;
    resbuf* xdata = nullptr;
    // The new style is packed from the record as it stands, so it begins as a copy of the style
    // being edited. That is why the value tiles need no refill below.
    window_style_to_xdata(w, name.c_str(), &xdata, nullptr);
    // The new node equals the record at this point; a mark left over from the commit would flag it
    // as changed next time.
    w.style_changed() = 0;
    // The list entry takes ownership of the packed data through rb_ptr.
    style_entry* node = &w.styles.insert(style_entry(name, rb_ptr(xdata)));
    window_current_style = name;
    style_list_fill(cpkt->dialog, "list1", w.styles, -1, name.c_str());
    w.kind.list_pos = std::to_string(node->index);
}

void cb_pick_style(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    // Picking brings in another style, so the current edits are stored first; if that fails the
    // dialog stays open on the old row.
    if (!window_style_commit()) {
        restore_list(cpkt->dialog);
        return;
    }
    ads_done_dialog(cpkt->dialog, WINDOW_PICK_STYLE);
}

// Closes without a commit: sizes the boxes accepted are already in the record, which outlives the
// dialog while window_styles_dialog loops.
void cb_pick_size(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    // button2 ... button5 close with 100 ... 103.
    const int n = std::atoi(tile_key(cpkt).c_str() + std::strlen("button"));
    ads_done_dialog(cpkt->dialog, WINDOW_PICK_FIRST + n - 2);
}

void cb_accept(ads_callback_packet* cpkt) {
    // A failed commit keeps the dialog open, so the user can correct the box that was refused.
    if (window_style_commit()) ads_done_dialog(cpkt->dialog, DLGOK);
}

std::vector<dlg_action> styles_actions() {
    std::vector<dlg_action> actions = {
        {"list1", cb_style_list},         {"pop1", cb_unit},         {"pop2", cb_shape},
        {"pop3", cb_type},                {"toggle1", cb_lites},     {"button1", cb_pick_style},
        {"button9", cb_props},            {"button10", cb_imp_exp},  {"button12", cb_new_style},
        {"button13", window_divlite_dialog}, {"accept", cb_accept},
        {"help", [](ads_callback_packet*) { show_help_topic("WINDOWS,Styles"); }}};
    for (const char* key : {"edit2", "edit3", "edit4", "edit5"}) actions.push_back({key, cb_style_edit});
    for (const char* key : {"button2", "button3", "button4", "button5"}) actions.push_back({key, cb_pick_size});
    return actions;
}

}  // namespace

void window_type_shape_index(int type_code, std::string* type_text, int shape_code, std::string* shape_text) {
    window_work& w = rec();
    if (type_code != -1 && type_text) {
        int at = position_of(w.type_list.get(), type_code);
        // The record's type is changed along with the position, so that the popup and the record
        // agree. With no list the text is still "0" and the record's code stays.
        if (at < 0) {
            at = 0;
            if (w.type_list) w.window_type = w.type_list->INT1;
        }
        *type_text = std::to_string(at);
    }
    if (shape_code != -1 && shape_text) {
        int at = position_of(w.shape_list.get(), shape_code);
        // For example, when a glider with shape 4 becomes a casement, the list is 2, 3, 9, 1, 8.
        // Code 4 is absent, so code 1 is looked up instead, giving position 3 and top_type 1.
        if (at < 0) {
            at = position_of(w.shape_list.get(), 1);
            if (at >= 0) {
                w.top_type = 1;
            } else {
                at = 0;
                if (w.shape_list) w.top_type = w.shape_list->INT1;
            }
        }
        *shape_text = std::to_string(at);
    }
}

void window_type_shape_read(ads_hdlg dlg, int* type_code, int* shape_code) {
    window_work& w = rec();
    auto code_at = [dlg](const char* key, nlist* list, int fallback) {
        char value[TILE_STR_LIMIT + 1] = "";
        ads_get_tile(dlg, key, value, sizeof value);
        const nlist* n = *value ? nlist_nth(list, std::atoi(value)) : nullptr;
        // An empty tile, a negative position or one beyond the list yields the fallback code.
        return n && std::atoi(value) >= 0 ? n->INT1 : fallback;
    };
    if (type_code) *type_code = code_at("pop3", w.type_list.get(), WINDOW_PICTURE);
    if (shape_code) *shape_code = code_at("pop2", w.shape_list.get(), 1);
}

void window_shape_popup(ads_hdlg dlg) {
    window_work& w = rec();
    // Styles mode limits the list to the shapes of window_type, where tables mode would list them
    // all. The call also replaces the old list, so positions found earlier no longer hold.
    window_shape_list(w, WINDOW_MODE_STYLES);
    std::string at;
    // This may change top_type when the new list lacks the shape, so callers draw the preview only
    // afterwards.
    window_type_shape_index(-1, nullptr, w.top_type, &at);
    list_tile_fill(dlg, "pop2", w.shape_list.get(), std::atoi(at.c_str()), nullptr);
}

void window_styles_fill(ads_hdlg dlg, int with_list, int with_popups) {
    window_work& w = rec();
    // window_style_commit reads the tiles through this handle, so it must be set before a callback
    // can commit.
    w.dlg = dlg;
    if (with_list) restore_list(dlg);
    if (with_popups) {
        list_tile_fill(dlg, "pop1", planx::settings().baseunits.get(), std::atoi(w.style_unit.c_str()), nullptr);
        list_tile_fill(dlg, "pop3", w.type_list.get(), -1, nullptr);
    }
    ads_set_tile(dlg, "pop1", w.style_unit.c_str());
    window_shape_popup(dlg);
    std::string type_at;
    window_type_shape_index(w.window_type, &type_at, -1, nullptr);
    ads_set_tile(dlg, "pop3", type_at.c_str());
    show_style_boxes(dlg);
    toggle_set(dlg, "toggle1", w.divided_lites);
    lites_tiles(dlg);
    window_preview(dlg);
    ads_set_tile(dlg, "edit10", w.description.c_str());
}

int window_style_commit() {
    window_work& w = rec();
    bool described = false;
    // Without an open dialog there are no tiles to read, and the record is stored as it stands.
    if (w.dlg) {
        char text[window_description_max + 1] = "";
        // The description has no callback of its own, so it is fetched and compared here.
        ads_get_tile(w.dlg, "edit10", text, sizeof text);
        if (w.description != text) {
            w.description = text;
            described = true;
        }
        if (!valid_eb_dist_all(w.dlg, w.style_eb, window_style_box_count, &w.style_changed())) return 0;
        sizes_from_boxes(w.style_eb, style_sizes(w));
    }
    // The mark is not cleared by a commit; the callers that load or create another style do that.
    if (!w.style_changed() && !described) return 1;
    style_entry* node = w.styles.find(window_current_style.c_str());
    if (!node) return 0;
    resbuf* data = nullptr;
    // Packing goes to a separate pointer, and the reset then frees the node's old data and takes
    // over the new.
    window_style_to_xdata(w, node->name.c_str(), &data, &node->blocks);
    node->xdata.reset(data);
    // A new description alone is stored without flagging the node, since it does not alter the
    // shape of any window.
    if (w.style_changed()) node->changed = true;
    return 1;
}

void window_divlite_dialog(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    window_work& w = rec();
    // The snapshot must be taken before the dialog runs, because its callbacks write directly to
    // the record.
    save_lites(w);
    dlg_form form = window_form(w, "win_divlite");
    form.actions = {{"accept", cb_lite_accept},
                    {"help", [](ads_callback_packet*) { show_help_topic("WINDOWS,Divided_Lites"); }}};
    for (const char* key : {"edit1", "edit2", "edit3", "edit4"}) form.actions.push_back({key, cb_lite_edit});
    for (const char* key : {"toggle1", "toggle2", "toggle3"}) form.actions.push_back({key, cb_lite_toggle});
    form.setup = divlite_fill;
    const int status = dlg_run(form);
    if (status != DLGOK) restore_lites(w);
    // divlite_fill replaced the handle with that of the nested dialog, which is closed by now, so
    // the earlier one returns after OK as well.
    w.divlite_dlg = w.divlite_saved.dlg;
}

int window_styles_dialog(window_work& w) {
    // Preparing the boxes comes first: it sets their labels and checks and clears the changed
    // mark, and style_apply then loads the current style.
    window_init_mode(w, WINDOW_MODE_STYLES);
    if (!style_apply(window_current_style, w)) return 0;
    dlg_form form = window_form(w, "win_styles");
    form.actions = styles_actions();
    // Each run opens a new dialog with empty lists, so everything is filled, and values picked in
    // between show up too.
    form.setup = [](ads_hdlg dlg) { window_styles_fill(dlg, 1, 1); };
    for (;;) {
        const int status = dlg_run(form);
        // The handle is dead once dlg_run returns; a commit made before the next run must not read
        // tiles through it.
        w.dlg = nullptr;
        // The pick codes form one unbroken range, and any other status ends the loop. The pick
        // happens between two runs, while the dialog is off the screen.
        if (status >= WINDOW_PICK_FIRST && status <= WINDOW_PICK_STYLE) {
            window_pick_value(status);
            continue;
        }
        return status == DLGOK ? 1 : 0;
    }
}
