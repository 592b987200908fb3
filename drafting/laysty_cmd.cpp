// LAYSTY_SAV and LAYSTY_RST: the dialogs "ls_save" and "ls_restore" of laystyle.dcl, the
// restore's choice of layers and the one LAYER command that applies them.
#include "drafting/laysty.h"

#include "core/context.h"
#include "core/dfl.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/hostcmd.h"
#include "core/infodlg.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "core/tables.h"
#include "core/tool_hooks.h"
#include "core/varstack.h"
#include "core/work_record.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/laysty_file.h"
#include "drafting/ut_common.h"
#include "drawing/layer.h"
#include "drawing/picker.h"
#include "drawing/tbl.h"
#include "platform/fs/fs_file.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// Dialog status passed by save_ddlmodes_cb and tested in cmd_laysty_sav, which then runs DDLMODES
// and opens the save dialog again.
constexpr int reopen_after_ddlmodes = 20;

// ---- saving ----

struct ls_save_rec : work_record {
    // The rows shown in "list1". A row's INDEX, written as text, is what save_cb looks for among
    // the words of the tile's value.
    nlist_ptr rows;
    std::string xref_text, locked_text;
    int button2_on = 0;
};

// Works only while save_dialog's work_scope holds the record, which is how the callbacks reach the
// dialog's state.
ls_save_rec& save_rec() { return work_current<ls_save_rec>(); }

// The tile's value is the selected row indexes as words in one string. The buffer allows 12
// characters a row, an index of up to 11 digits and its separator, plus 16 so that an empty list
// still has room: 3 rows give 52.
std::string selection(ads_hdlg dlg, const nlist* rows) {
    std::vector<char> buf(16 + 12 * static_cast<std::size_t>(nlist_count(rows)), '\0');
    ads_get_tile(dlg, "list1", buf.data(), static_cast<int>(buf.size()));
    return buf.data();
}

// Reads the selection back from the tile, so callers must change the list before calling it.
// Clearing "text2" removes the "Saved" message as soon as the selection is touched.
void save_update_button2(ads_hdlg dlg) {
    ls_save_rec& r = save_rec();
    r.button2_on = word_count_class(selection(dlg, r.rows.get())) != 0;
    tile_enable(dlg, "button2", r.button2_on);
    ads_set_tile(dlg, "text2", "");
}

void save_list_cb(ads_callback_packet* cb) {
    if (cb->reason == 1) save_update_button2(cb->dialog);
}
void save_all_cb(ads_callback_packet* cb) {
    list_tile_select_all(cb->dialog, "list1", save_rec().rows.get(), nullptr);
    save_update_button2(cb->dialog);
}
void save_clear_cb(ads_callback_packet* cb) {
    list_tile_clear(cb->dialog, "list1", nullptr);
    save_update_button2(cb->dialog);
}
void save_ddlmodes_cb(ads_callback_packet* cb) { ads_done_dialog(cb->dialog, reopen_after_ddlmodes); }
void save_help_cb(ads_callback_packet* cb) {
    if (cb->reason != 1) return;
    std::string topic = "LAYER_STYLE,Save";
    show_help(nullptr, &topic);
}

// Gives "*" when materials are switched off, the name is null or the layer has no row.
// layer_style_apply skips "*", so such a layer keeps its material on restore.
std::string material_of(const char* layer) {
    if (!planx::settings().materials) return "*";
    const layer_material_row* n = layer ? layer_material_find(material_layers(), layer) : nullptr;
    return n ? n->material : "*";
}

// Leaves the dialog open on every path, so several styles can be saved in one session.
void save_cb(ads_callback_packet* cb) {
    ls_save_rec& r = save_rec();
    int all = 0;
    toggle_get(cb->dialog, "toggle1", &all);
    nlist_ptr chosen;
    nlist_from_words(selection(cb->dialog, r.rows.get()), slot_of(chosen));
    // With "toggle1" set the selection is ignored, so an empty one is refused only when the toggle
    // is clear.
    if (!chosen.get() && !all) {
        show_alert("No layers have been selected.");
        return;
    }
    std::string dir, path;
    if (!support_dir("styles\\layer", dir)) return;
    if (!get_restricted_file("Save Layer Style As", dir, "LAY", nullptr, 1, 1, path)) return;
    // The whole style is composed in memory first, so the file is not opened until every layer has
    // been read.
    std::ostringstream text;
    dfl_header(text);
    for (nlist* row = r.rows.get(); row; row = row->NEXT) {
        // Compares indexes as text: with "0 4" selected, the row whose INDEX is 4 is found by the
        // word "4". A row with a negative INDEX is written only when all layers are saved.
        if (!all && (row->INDEX < 0 || !nlist_find_str(chosen.get(), std::to_string(row->INDEX).c_str(), 1))) continue;
        tbl_layer l;
        // A row whose layer can't be read is left out and the save goes on with the others.
        if (!tbl_read_layer(row->STR1, l, 0, nullptr)) continue;
        // Owns the layer's xdata chain, which is not written to the style, so that it is released
        // at the end of each pass.
        const rb_ptr unused_xdata{l.xdata};
        text << laysty_line(l.name, l.color, l.ltype, material_of(l.name).c_str(), l.frozen ? 1 : 0, l.off ? 1 : 0,
                            l.locked ? 1 : 0);
    }
    std::ofstream out = planx::fs::open_out(path);
    const std::string whole = text.str();
    // The flush is part of the test because a buffered write can appear to succeed and fail only
    // when the data goes out.
    if (!out || !out.write(whole.data(), static_cast<std::streamsize>(whole.size())) || !out.flush()) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return;
    }
    ads_set_tile(cb->dialog, "text2", ("Saved \"" + path_abbrev(path, 50) + "\"").c_str());
}

// Returns the dialog's status. The rows are built anew on each call, so a reopened dialog shows
// what DDLMODES changed.
int save_dialog(int dcl_id) {
    ls_save_rec r;
    layer_rows(slot_of(r.rows), LAYER_PICK_XREF | LAYER_PICK_LOCKED, r.xref_text, r.locked_text, 1);
    // Must come before dlg_run, since the setup and the callbacks call save_rec.
    work_scope hang(r);
    dlg_form form;
    form.dcl_id = dcl_id;
    form.name = "ls_save";
    form.actions = {{"list1", save_list_cb},     {"button1", save_all_cb}, {"button2", save_clear_cb},
                    {"button3", save_ddlmodes_cb}, {"button4", save_cb},   {"help", save_help_cb}};
    form.setup = [&](ads_hdlg dlg) {
        list_tile_fill_visible(dlg, "list1", r.rows.get(), 1);
        std::string clayer;
        getvar_str("clayer", clayer);
        ads_set_tile(dlg, "text1", clayer.c_str());
        ads_set_tile(dlg, "text3", r.xref_text.c_str());
        ads_set_tile(dlg, "text4", r.locked_text.c_str());
        save_update_button2(dlg);
    };
    return dlg_run(form);
}

// ---- restoring ----

enum { from_style = 0, from_listing = 1 };

// The restore's choices, filled by the callbacks and read by layer_style_restore after the dialog
// has closed.
struct ls_restore_rec : work_record {
    std::string path;
    int source = from_style;
    // 1 takes the property from the file; 0 makes layer_style_restore overwrite the file's value
    // with the one that means keep.
    int colour = 1, ltype = 1, material = 1, frozen = 1, off = 1, locked = 1;
    // The key of the chosen radio button: "rb1" creates missing layers without asking, "rb2"
    // restores existing layers only, any other key asks for each missing layer.
    std::string mode;
};

ls_restore_rec& restore_rec() { return work_current<ls_restore_rec>(); }

void choose_file(ads_hdlg dlg, const char* title, const char* sub, const char* ext, int source) {
    std::string dir, path;
    // Giving up the file choice leaves the earlier path and source as they were. The two are set
    // together below because the source decides how the path's lines are read.
    if (!support_dir(sub, dir) || !get_restricted_file(title, dir, ext, nullptr, 0, 1, path)) return;
    ls_restore_rec& r = restore_rec();
    r.path = path;
    r.source = source;
    ads_set_tile(dlg, "text2", path_abbrev(path, 40).c_str());
}

void style_cb(ads_callback_packet* cb) {
    if (cb->reason == 1) choose_file(cb->dialog, "Restore Layer Style", "styles\\layer", "LAY", from_style);
}
void listing_cb(ads_callback_packet* cb) {
    if (cb->reason == 1) choose_file(cb->dialog, "Restore from Autolayer Listing", "autolayr", "LST", from_listing);
}
void restore_help_cb(ads_callback_packet* cb) {
    if (cb->reason != 1) return;
    std::string topic = "LAYER_STYLE,Restore";
    show_help(nullptr, &topic);
}
// The tiles are read while the dialog is still open. Without a filename it stays open, so the user
// can choose one and accept again.
void restore_accept_cb(ads_callback_packet* cb) {
    ls_restore_rec& r = restore_rec();
    if (r.path.empty()) {
        show_alert("No filename has been specified.");
        return;
    }
    toggle_get(cb->dialog, "toggle1", &r.colour);
    toggle_get(cb->dialog, "toggle2", &r.ltype);
    toggle_get(cb->dialog, "toggle3", &r.material);
    toggle_get(cb->dialog, "toggle4", &r.frozen);
    toggle_get(cb->dialog, "toggle5", &r.off);
    toggle_get(cb->dialog, "toggle6", &r.locked);
    // Overrides the tile, so with materials off layer_style_apply neither reads nor writes the
    // material record.
    if (!planx::settings().materials) r.material = 0;
    r.mode = ut_tile(cb->dialog, "rrow1");
    ads_done_dialog(cb->dialog, 1);
}

void trace(const std::string& text) {
    if (ut_tracing()) ut_print(text);
}

// Decides for each layer whether it is restored; 0 when the user abandons the restore.
int choose_layers(nlist* layers, const std::string& mode, int* count) {
    // INT1 carries the verdict to layer_style_apply. It starts at 0, so each "continue" below
    // leaves the layer out.
    for (nlist* n = layers; n; n = n->NEXT) {
        n->INT1 = 0;
        int bar = 0;
        const bool valid = symbol_name_valid(n->STR1, 1, &bar) != 0;
        const bool exists = valid && tbl_exists("LAYER", n->STR1);
        if (!valid) {
            trace("\nSkipping invalid layer name " + ut_quoted(n->STR1) + " ...");
            continue;
        }
        if (mode == "rb2") {
            if (!exists) continue;
        } else if (!exists && bar) {
            trace("\nSkipping Xref dependent layer " + ut_quoted(n->STR1) + " ...");
            continue;
        } else if (!exists && mode != "rb1") {
            bool yes = true;
            const std::string q = "\nCreate new layer " + ut_quoted(n->STR1) + " ? ";
            // Abandoning here changes nothing in the drawing, as all questions are asked before
            // the LAYER command starts.
            if (!ut_yes_no(q.c_str(), "Y", yes)) return 0;
            if (!yes) continue;
        }
        // A linetype that can't be used is dropped to null, which means keep; the layer is still
        // restored with its other properties.
        if (n->STR2) {
            int lbar = 0;
            if (!symbol_name_valid(n->STR2, 1, &lbar) || lbar) {
                trace(std::string(lbar ? "\nXref dependent linetype " : "\nInvalid linetype ") + ut_quoted(n->STR2) +
                      " specified for " + ut_quoted(n->STR1) + " ... ");
                nlist_set_str(&n->STR2, nullptr);
            }
        }
        n->INT1 = 1;
        ++*count;
    }
    return 1;
}

void layer_style_restore(const ls_restore_rec& r) {
    std::ifstream in = planx::fs::open_in(r.path);
    if (!in) {
        report_warning(msg_code::file_read, r.path.c_str(), 0);
        return;
    }
    nlist_ptr layers;
    laysty_read(in, r.source == from_listing, slot_of(layers));
    // Unticked properties get the same keep values that laysty_read uses, so the later steps need
    // not know about the toggles. For example, with "toggle5" clear an off state of 1 becomes -1.
    for (nlist* n = layers.get(); n; n = n->NEXT) {
        if (!r.colour) n->INT2 = -1;
        if (!r.ltype) nlist_set_str(&n->STR2, nullptr);
        if (!r.material) nlist_set_str(&n->STR3, nullptr);
        if (!r.frozen) n->POINT[0] = -1.0;
        if (!r.off) n->POINT[1] = -1.0;
        if (!r.locked) n->POINT[2] = -1.0;
    }
    int count = 0;
    if (!choose_layers(layers.get(), r.mode, &count)) return;
    if (layer_style_apply(layers.get(), r.material)) {
        std::string shown = r.path;
        ut_print("\n" + std::to_string(count) + " layer(s) updated from " + ut_quoted(path_upper(shown)) + ".");
    } else {
        ut_print("\nERROR: Not all layers could be restored.");
    }
}

// Turns a state held as a double into layer_set's integer: -1.0 gives -1 (keep), 0.0 gives 0 and
// 1.0 gives 1.
int state(double v) { return v < 0 ? -1 : v > 0.5 ? 1 : 0; }

}  // namespace

// Opens LAYER, lets layer_set answer it for each chosen layer, then ends it. Material changes
// gather in the table and are saved only after the command has ended, so an early return leaves
// the record unwritten.
int layer_style_apply(nlist* layers, int materials) {
    layer_material_list table;
    if (materials) {
        material_layer_list(table);
        material_read_record(table, 0);
    }
    // At 5 the host drops its confirmation questions, such as the one about turning off the
    // current layer. A question here would take the next answer meant for LAYER.
    var_push_int("expert", 5);
    if (!dr_send(ads_buildlist(RTSTR, "'_.LAYER", 0), "'_.LAYER")) return 0;
    for (nlist* n = layers; n; n = n->NEXT) {
        if (n->INT1 != 1) continue;
        if (!layer_set(1, n->STR1, n->INT2, n->STR2, state(n->POINT[0]), state(n->POINT[1]), state(n->POINT[2]))) {
            // The LAYER command still waits for answers: it must not take the next command's.
            host_cmd(nullptr);
            return 0;
        }
        if (materials && n->STR3 && *n->STR3 && std::string(n->STR3) != "*") {
            // An existing row is changed in place and a new one inserted only when none is found,
            // so a layer doesn't gain a second row.
            if (layer_material_row* m = n->STR1 ? layer_material_find(table, n->STR1) : nullptr)
                m->material = n->STR3;
            else
                layer_material_insert(table, layer_material_row{.layer = n->STR1 ? n->STR1 : "", .material = n->STR3});
        }
        trace("\nRestored layer " + ut_quoted(n->STR1) + " ...");
    }
    // The empty answer ends the LAYER command.
    if (!dr_send(ads_buildlist(RTSTR, "", 0), "'_.LAYER")) return 0;
    var_pop("expert");
    if (materials) {
        material_save_record(table);
        material_notify_record();
    }
    return 1;
}

// The material lists stay loaded across every reopening of the dialog, because material_of is
// called whenever a style is saved.
int cmd_laysty_sav() {
    cmd_entry(CMD_NO_MLSTATUS);
    material_lists_load();
    ut_dcl dcl;
    if (dcl_load("laystyle.dcl", &dcl.id)) {
        // The dialog has to be closed before DDLMODES is sent, since the host runs no command
        // while a dialog is up. Any other status ends the loop.
        while (save_dialog(dcl.id) == reopen_after_ddlmodes)
            dr_send(ads_buildlist(RTSTR, "_.DDLMODES", 0), "_.DDLMODES");
    }
    material_lists_free();
    cmd_exit();
    return RSRSLT;
}

int cmd_laysty_rst() {
    cmd_entry(CMD_NO_MLSTATUS);
    ut_dcl dcl;
    if (dcl_load("laystyle.dcl", &dcl.id)) {
        ls_restore_rec r;
        int status = 0;
        {
            // The scope ends with the dialog, while r is declared outside it so that the choices
            // outlive it.
            work_scope hang(r);
            dlg_form form;
            form.dcl_id = dcl.id;
            form.name = "ls_restore";
            form.actions = {{"button1", style_cb},
                            {"button2", listing_cb},
                            {"help", restore_help_cb},
                            {"accept", restore_accept_cb}};
            form.setup = [&](ads_hdlg dlg) { tile_enable(dlg, "toggle3", planx::settings().materials != 0); };
            status = dlg_run(form);
        }
        // restore_accept_cb closes with 1 and only after a file was chosen; any other status
        // leaves the drawing alone.
        if (status == 1) layer_style_restore(r);
    }
    cmd_exit();
    return RSRSLT;
}
