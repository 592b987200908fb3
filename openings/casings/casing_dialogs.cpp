/*
 * Drives the styles, add and modify dialogs of the casing tool. The callbacks work on the current
 * casing record: the styles dialog edits its sizes and stores them in the xdata of the style node,
 * while the other two choose a style and a face for the casings. A pick in the drawing closes the
 * dialog with a code, changes the record and shows the dialog again from it. The actions need a
 * hung record, loaded styles and a loaded dialog file, and they change the drawing only after OK.
 */
#include "openings/casings/casing_dialogs.h"

#include "app/objprops.h"
#include "app/pick.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "drawing/style_blocks.h"
#include "drawing/style_guard.h"
#include "drawing/style_impexp.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "drawing/style_new.h"
#include "drawing/style_select.h"
#include "drawing/style_unit.h"
#include "openings/casings/casing_insert.h"
#include "openings/casings/casing_preview.h"
#include "openings/casings/casing_style.h"
#include "openings/casings/casing_style_ops.h"
#include "openings/op_state.h"

#include <cstdlib>
#include <cstring>
#include <functional>

using planx::settings;

namespace {

constexpr const char* kind_name = "Casing";
// Stands in the style list for a selection of casings with differing styles. casing_addmod_init
// adds the entry without xdata, so no sizes can be read from it.
constexpr const char* varies = "*VARIES*";

// Callbacks receive only the tile packet and reach the record this way, so one must be hung as
// long as a dialog is open.
casing_work& rec() { return casing_work_current(); }

// The position is kept as text, as the list tile delivers it; an empty text counts as 0.
int list_pos() { return std::atoi(rec().kind.list_pos.c_str()); }

// Takes the style at a list position; 0 when there is none.
style_entry* style_at(const char* pos) { return pos && *pos ? rec().styles.at(std::atoi(pos)) : nullptr; }

void description_show(ads_hdlg dlg) {
    ads_set_tile(dlg, "text2", casing_description_line(rec().description, casing_current_style).c_str());
}

// The dialog loop shared by the three actions: 1 OK, 0 Cancel or a dialog that cannot be shown.
int run_dialog(const char* name, int mode, const std::function<void(ads_hdlg)>& init) {
    casing_work& w = rec();
    // The dialog has to close before the user can pick in the drawing. Status 0 or 1 leaves the
    // loop; a pick code, which must therefore be 2 or more, runs the pick and opens a new dialog.
    // Callbacks and init are repeated each time because they belong to the new handle.
    for (;;) {
        ads_hdlg dlg = nullptr;
        if (ads_new_dialog(name, w.dcl_id, nullptr, &dlg) != RTNORM || !dlg) return 0;
        w.dlg = dlg;
        casing_dialog_callbacks(dlg, mode);
        init(dlg);
        int status = 0;
        if (ads_start_dialog(dlg, &status) != RTNORM) return 0;
        w.dlg = nullptr;
        if (status < 2) return status;
        casing_dialog_pick(status);
    }
}

// Callbacks of casing_styles.

void cb_edit(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    casing_work& w = rec();
    // The preview is redrawn only for a valid entry; the check also raises style_changed when the
    // value differs.
    if (valid_eb_dist_one(cpkt->dialog, callback_key(cpkt).c_str(), w.style_eb, casing_eb_count, &w.style_changed()))
        casing_preview(cpkt->dialog);
}

void cb_styles_list(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    casing_work& w = rec();
    const std::string chosen = cpkt->value ? cpkt->value : "";
    if (chosen == w.kind.list_pos) return;
    // The style being left is stored first, while casing_current_style still names it. If a value
    // is invalid, the list is set back and the user stays on that style.
    if (!casing_style_store(cpkt->dialog)) {
        ads_set_tile(cpkt->dialog, "list1", w.kind.list_pos.c_str());
        return;
    }
    style_entry* node = style_at(chosen.c_str());
    if (!node) {
        ads_set_tile(cpkt->dialog, "list1", w.kind.list_pos.c_str());
        return;
    }
    w.kind.list_pos = chosen;
    casing_style_from_xdata(w, node->xdata.get());
    // The sizes now match the stored style. A flag left set would make the next store mark this
    // style as changed.
    w.style_changed() = 0;
    casing_current_style = node->name;
    casing_styles_init(cpkt->dialog, 0, 0);
}

void cb_styles_button(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    const std::string key = callback_key(cpkt);
    // The number in the key chooses the pick: "button4" gives 4, thus CASING_PICK_WIDTH + 2. The
    // pick codes must follow the order of buttons 2 to 7.
    const int n = std::atoi(key.c_str() + std::strlen("button"));
    if (n == 1) {
        // The style pick replaces the sizes in the record, so the current ones are stored before
        // the dialog closes.
        if (!casing_style_store(cpkt->dialog)) {
            ads_set_tile(cpkt->dialog, "list1", rec().kind.list_pos.c_str());
            return;
        }
        ads_done_dialog(cpkt->dialog, CASING_PICK_STYLE);
    } else if (n >= 2 && n <= 7) {
        ads_done_dialog(cpkt->dialog, CASING_PICK_WIDTH + n - 2);
    }
}

void cb_props(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    casing_work& w = rec();
    if (object_props_edit("Casings", slot_of(w.props))) w.style_changed() = 1;
}

void cb_imp_exp(ads_callback_packet* cpkt) {
    casing_work& w = rec();
    // Open edits go into their style before the import or export. Afterwards the list may differ,
    // so Standard is ensured, the current style is read again and the list tile is refilled.
    if (!casing_style_store(cpkt->dialog)) return;
    style_imp_exp(w);
    style_ensure_standard(w);
    style_apply(casing_current_style, w);
    casing_styles_init(cpkt->dialog, 1, 0);
}

void cb_new_style(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    casing_work& w = rec();
    if (!casing_style_store(cpkt->dialog)) return;
    std::string name;
    if (!style_new(w.styles, name)) return;
    resbuf* xdata = nullptr;
    // The new style starts with the sizes now in the record. No block list is passed, unlike in
    // casing_style_store, since the new style has no blocks yet.
    casing_style_to_xdata(w, name.c_str(), &xdata, nullptr);
    w.style_changed() = 0;
    style_entry* node = &w.styles.insert(style_entry(name, rb_ptr(xdata)));
    casing_current_style = name;
    style_list_fill(cpkt->dialog, "list1", w.styles, -1, name.c_str());
    // The position is taken from the node after insertion, so that it agrees with the list just
    // filled.
    w.kind.list_pos = std::to_string(node->index);
}

void cb_unit(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    casing_work& w = rec();
    double factor = 1.0;
    int mode = w.style_unit_mode;
    // A refused unit puts the old one back in the tile and leaves the sizes untouched.
    if (!style_change_unit(w.style_unit, cpkt->value ? cpkt->value : "", &factor, &mode)) {
        ads_set_tile(cpkt->dialog, "pop1", w.style_unit.c_str());
        return;
    }
    w.style_unit_mode = mode;
    w.style_changed() = 1;
    for (eb_dist& b : w.style_eb) {
        // Angles have no length unit and keep their value. For the others the value and its unit
        // mode change together: with a factor of 25.4, a width of 2 becomes 50.8.
        if (b.flags & EB_ANGLE) continue;
        b.value *= factor;
        b.units = mode;
        eb_dist_show(cpkt->dialog, b);
    }
}

void cb_back_face(ads_callback_packet* cpkt) {
    casing_work& w = rec();
    w.style_changed() = 1;
    w.back_face = cpkt->value ? std::atoi(cpkt->value) : 0;
    casing_preview(cpkt->dialog);
}

void cb_styles_accept(ads_callback_packet* cpkt) {
    // OK closes the dialog only after a successful store, so status 1 tells casing_styles that the
    // style node is up to date.
    if (casing_style_store(cpkt->dialog)) ads_done_dialog(cpkt->dialog, DLGOK);
}

// Callbacks of casing_add and casing_mod.

void cb_flip(ads_callback_packet* cpkt) {
    casing_work& w = rec();
    w.style_changed() = 1;
    w.flip = cpkt->value ? std::atoi(cpkt->value) : 0;
}

void cb_addmod_list(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    casing_work& w = rec();
    const std::string chosen = cpkt->value ? cpkt->value : "";
    if (chosen == w.kind.list_pos) return;
    style_entry* node = style_at(chosen.c_str());
    if (!node) {
        ads_set_tile(cpkt->dialog, "list1", w.kind.list_pos.c_str());
        return;
    }
    w.kind.list_pos = chosen;
    w.style_changed() = 1;
    casing_current_style = node->name;
    // The placeholder has no sizes of its own, so the record keeps the ones it had and only the
    // flag is set. A real style loads its sizes and clears the flag.
    if (casing_current_style == varies) {
        w.style_varies() = 1;
    } else {
        casing_style_from_xdata(w, node->xdata.get());
        w.style_varies() = 0;
    }
    description_show(cpkt->dialog);
    casing_preview(cpkt->dialog);
}

void cb_addmod_button(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    ads_done_dialog(cpkt->dialog, callback_key(cpkt) == "button1" ? CASING_PICK_STYLE : CASING_PICK_MATCH);
}

void cb_accept(ads_callback_packet* cpkt) { ads_done_dialog(cpkt->dialog, DLGOK); }

void cb_help(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    const int mode = rec().dialog_mode;
    std::string topic = mode == CASING_MODE_STYLES ? "CASINGS,Styles"
                        : mode == CASING_MODE_ADD  ? "CASINGS,Add"
                                                   : "CASINGS,Modify";
    show_help(nullptr, &topic);
}

// The picked casing's style made current; the alert when the list lacks it.
bool take_picked_style(int code) {
    casing_work& w = rec();
    std::string style;
    if (!casing_pick(style, code)) return false;
    if (!w.styles.find(style.c_str())) {
        style_message(-3012, nullptr, nullptr, 0);
        return false;
    }
    // Set only once the style is known to be in the list, so a failed pick leaves the current
    // style alone.
    casing_current_style = style;
    style_apply(casing_current_style, w);
    return true;
}

}  // namespace

// Gives an empty line without a description or for the placeholder style. Text over 70 characters
// is cut to 68 plus ">": the prefix takes 13, so a description of 57 characters fits, and one of
// 58 keeps its first 55.
std::string casing_description_line(const std::string& description, const std::string& style) {
    if (description.empty() || style == varies) return {};
    std::string text = "Description: " + description;
    if (text.size() > 70) text = text.substr(0, 68) + ">";
    return text;
}

// Mode 0 wires the styles dialog, any other value the add and modify dialogs. The same key can
// differ between them: toggle1 is the back face in the first and the flip in the others, and
// button7 picks a field value or a style to match.
void casing_dialog_callbacks(ads_hdlg dlg, int mode) {
    if (mode == 0) {
        for (const char* key : {"edit2", "edit3", "edit4", "edit5", "edit6", "edit7"})
            ads_action_tile(dlg, key, cb_edit);
        ads_action_tile(dlg, "list1", cb_styles_list);
        for (const char* key : {"button1", "button2", "button3", "button4", "button5", "button6", "button7"})
            ads_action_tile(dlg, key, cb_styles_button);
        ads_action_tile(dlg, "button9", cb_props);
        ads_action_tile(dlg, "button10", cb_imp_exp);
        ads_action_tile(dlg, "button12", cb_new_style);
        ads_action_tile(dlg, "pop1", cb_unit);
        ads_action_tile(dlg, "toggle1", cb_back_face);
        ads_action_tile(dlg, "accept", cb_styles_accept);
    } else {
        ads_action_tile(dlg, "toggle1", cb_flip);
        ads_action_tile(dlg, "list1", cb_addmod_list);
        ads_action_tile(dlg, "button1", cb_addmod_button);
        ads_action_tile(dlg, "button7", cb_addmod_button);
        ads_action_tile(dlg, "accept", cb_accept);
    }
    ads_action_tile(dlg, "help", cb_help);
}

// Shows the record in the tiles without changing its sizes. The fill flags are 1 where the list
// contents must be built, as on a new dialog or after an import; with 0 only the selected position
// is set, which is enough after choosing another style.
void casing_styles_init(ads_hdlg dlg, int fill_list, int fill_units) {
    casing_work& w = rec();
    if (fill_list) style_list_fill(dlg, "list1", w.styles, list_pos(), nullptr);
    else ads_set_tile(dlg, "list1", w.kind.list_pos.c_str());
    if (fill_units) list_tile_fill(dlg, "pop1", settings().baseunits.get(), std::atoi(w.style_unit.c_str()), nullptr);
    else ads_set_tile(dlg, "pop1", w.style_unit.c_str());
    for (eb_dist& b : w.style_eb) {
        // Set again on each call, as the style's unit may have changed; -1 takes the place of a
        // length unit for angles.
        b.units = (b.flags & EB_ANGLE) ? -1 : w.style_unit_mode;
        eb_dist_show(dlg, b);
    }
    toggle_set(dlg, "toggle1", w.back_face);
    std::string library;
    expand_path(planx::dirs().sld_dirs.get(), "^/windcl.slb", library);
    fname_strip_ext(library);
    image_slide(dlg, "image1", (library + "(caseing)").c_str());
    casing_preview(dlg);
    ads_set_tile(dlg, "edit10", w.description.c_str());
}

void casing_addmod_init(ads_hdlg dlg) {
    casing_work& w = rec();
    if (w.dialog_mode == CASING_MODE_MODIFY) {
        if (w.style_varies()) {
            // This runs again after every pick, so an existing placeholder is reused, with its
            // xdata dropped, instead of a second one being added.
            style_entry* node = w.styles.find(varies);
            if (!node) w.styles.push_back(style_entry(varies));
            else node->xdata.reset();
            casing_current_style = varies;
            w.styles.position_text(varies, w.kind.list_pos);
        }
        const std::string line = w.sel_style == varies ? std::string("Various styles in selection set.")
                                                       : "Style from selection set: \"" + w.sel_style + "\"";
        ads_set_tile(dlg, "error", line.c_str());
    }
    casing_preview(dlg);
    style_list_fill(dlg, "list1", w.styles, list_pos(), nullptr);
    toggle_set(dlg, "toggle1", w.flip);
    description_show(dlg);
}

// Returns 1 when the style is stored or nothing has changed, and 0 for an invalid field or a
// current style missing from the list. Callers stop on 0 so that the user can correct the entry.
int casing_style_store(ads_hdlg dlg) {
    casing_work& w = rec();
    char text[casing_description_max + 1] = "";
    ads_get_tile(dlg, "edit10", text, sizeof text);
    const bool described = w.description != text;
    if (described) w.description = text;
    if (!valid_eb_dist_all(dlg, w.style_eb, casing_eb_count, &w.style_changed())) return 0;
    if (!w.style_changed() && !described) return 1;
    style_entry* node = w.styles.find(casing_current_style.c_str());
    if (!node) return 0;
    resbuf* x = nullptr;
    // The node's block list is passed along, so the new xdata is built with the blocks the style
    // already has.
    casing_style_to_xdata(w, node->name.c_str(), &x, &node->blocks);
    node->xdata.reset(x);
    // A new description alone rewrites the xdata but does not mark the style as changed; only the
    // sizes and settings behind style_changed do.
    if (w.style_changed()) node->changed = true;
    return 1;
}

// Carries out one pick while no dialog is shown. The result goes into the record or the current
// style, from where the next init displays it.
void casing_dialog_pick(int code) {
    casing_work& w = rec();
    if (code == CASING_PICK_STYLE) {
        style_message(-3010, nullptr, nullptr, 0);
        take_picked_style(code);
        return;
    }
    if (!w.api_mode) style_message(-3011, nullptr, nullptr, 0);
    if (code == CASING_PICK_MATCH) {
        // A matched style replaces the mixed state of the selection; after a failed pick the flag
        // stays as it was.
        if (take_picked_style(code)) w.style_varies() = 0;
        return;
    }
    if (code == CASING_PICK_ANGLE) {
        eb_dist& b = w.style_eb[CASING_EB_ANGLE];
        double v = b.value;
        if (prompt_angle_default(0, nullptr, nullptr, ("\n" + b.label + " ").c_str(), b.value, -1, -1, &v, nullptr,
                                 nullptr))
            b.value = v;
        w.style_changed() = 1;
        return;
    }
    // With the angle dealt with, five lengths remain. The offset from CASING_PICK_WIDTH is used
    // directly as an index into style_eb, so the codes and the fields must keep the same order.
    if (code < CASING_PICK_WIDTH || code > CASING_PICK_WIDTH + 4) return;
    eb_dist& b = w.style_eb[code - CASING_PICK_WIDTH];
    const int bits = code - CASING_PICK_WIDTH == CASING_EB_DP_OFFSET ? RSG_NOZERO | RSG_NONEG : RSG_NONEG;
    double v = 0.0;
    if (!prompt_dist_default(bits, nullptr, nullptr, ("\n" + b.label + " ").c_str(), b.value, b.units, -1, &v, nullptr,
                             nullptr))
        return;
    // The answer is converted from the base unit to the style's unit, in which the field keeps its
    // value.
    unit_convert(unit_base().c_str(), casing_style_unit(w).c_str(), v, &b.value);
    w.style_changed() = 1;
}

// Edits go to the style nodes while the dialog is open; casing_styles_update then brings them to
// the drawing. On Cancel nothing is updated, and the action drops the loaded list afterwards.
void casing_styles(casing_work& w, const ads_name walls) {
    if (!casing_prepare(w, CASING_MODE_STYLES) || !style_apply(casing_current_style, w)) return;
    const int status = run_dialog("casing_styles", 0, [](ads_hdlg dlg) { casing_styles_init(dlg, 1, 1); });
    if (status != 1) return;
    long count = 0;
    if (casing_styles_update(&count, walls)) {
        style_message(-3001, kind_name, nullptr, count);
        casing_style_save_mesh(w);
    } else {
        style_message(-3000, kind_name, nullptr, 0);
    }
}

void casing_add(casing_work& w, const ads_name walls) {
    if (!casing_prepare(w, CASING_MODE_ADD) || !style_apply(casing_current_style, w)) return;
    // After each OK the openings are selected and the dialog returns for the next group. Cancel or
    // a -3 from casing_add_select ends the loop.
    for (;;) {
        // Adding needs one definite style, so a mixed state left by an earlier Modify is cleared
        // before each dialog.
        w.style_varies() = 0;
        if (run_dialog("casing_add", 1, casing_addmod_init) != 1) break;
        ss_owner openings;
        ss_new(openings.ss);
        if (casing_add_select(w, walls, openings.ss) == -3) break;
    }
    // Reached after Cancel too, so casings added in earlier rounds still get their block lists
    // recorded.
    if (w.styles.standard_created)
        casing_style_save_mesh(w);
    else
        style_update_block_lists(w);
}

// The casings are selected before the dialog opens, because their common style, or the placeholder
// for several, is what it shows first. Cancel leaves them unchanged.
void casing_modify(casing_work& w, const ads_name walls) {
    casing_prepare(w, CASING_MODE_MODIFY);
    ss_owner chosen;
    if (!select_objects_of_kind(chosen.ss, nullptr, "CASING", kind_name, 1)) return;
    casing_collect_style(w, chosen.ss);
    std::string shown = casing_current_style;
    style_apply(shown, w);
    if (run_dialog("casing_mod", 1, casing_addmod_init) != 1) return;
    long count = 0;
    if (casing_modify_set(w, chosen.ss, &count, walls, 0))
        style_message(-3003, kind_name, nullptr, count);
    else
        style_message(-3002, kind_name, nullptr, 0);
    style_update_block_lists(w);
}
