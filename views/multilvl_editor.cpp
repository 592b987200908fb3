// The template editor "multilvl_editor": templates made, opened, saved and made current, levels
// added, changed and removed, and the selected level's overlay, UCS, elevation and ceiling
// height, two of them picked on the command line.
#include "views/multilvl_editor.h"

#include "core/context.h"
#include "core/help.h"
#include "core/infodlg.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/report.h"
#include "drawing/picker.h"
#include "drawing/tbl.h"
#include "platform/fs/fs_file.h"
#include "views/multilvl.h"

#include <cstdlib>

namespace {

// Callbacks receive just a packet, so they reach the editor's state through the record that
// cmd_level_ed hangs for its run; it is valid only within that scope.
multilvl_editor_state& rec() { return multilvl_record(); }

// A tile that cannot be read counts as empty text.
std::string tile(ads_hdlg dlg, const char* key) {
    char buf[512] = {};
    if (ads_get_tile(dlg, key, buf, sizeof buf) != RTNORM) return {};
    return buf;
}

std::string file_name(const std::string& path) {
    // The unnamed marker is not a path, so it is returned whole instead of being split.
    if (name_icmp(path, multilvl_unnamed) == 0) return multilvl_unnamed;
    std::string p = path, dir, name;
    path_split(p, dir, name);
    return name;
}

void show_edited(ads_hdlg dlg) { ads_set_tile(dlg, "text3", rec().edited ? "(edited)" : ""); }

void show_current_template(ads_hdlg dlg) {
    std::string shown;
    if (!multilvl_template_name.empty()) {
        shown = multilvl_template_name;
        fname_set_ext(shown, "LVL");
        path_upper(shown);
    }
    ads_set_tile(dlg, "text6", path_abbrev(shown, 20).c_str());
}

// Runs as the dialog's setup and again after a template is made or opened. r.dlg has to be set
// before multilvl_show_level, which does nothing without it.
void show_all(ads_hdlg dlg) {
    multilvl_editor_state& r = rec();
    r.dlg = dlg;
    ads_set_tile(dlg, "text1", path_abbrev(r.dir, 25).c_str());
    std::string name = file_name(r.path);
    ads_set_tile(dlg, "text2", path_abbrev(path_upper(name), 15).c_str());
    show_edited(dlg);
    ads_set_tile(dlg, "edit1", r.tmpl.description.c_str());
    show_current_template(dlg);
    multilvl_show_level(r);
}

void read_description(ads_hdlg dlg) {
    multilvl_editor_state& r = rec();
    const std::string text = tile(dlg, "edit1").substr(0, multilvl_description_max);
    // Comparing after the cut to the maximum length means that merely leaving the box does not
    // mark the template as edited.
    if (text != r.tmpl.description) {
        r.tmpl.description = text;
        r.edited = 1;
    }
}

// The boxes checked and the description read; with need_level a template without levels is
// refused too.
bool validate(ads_hdlg dlg, bool need_level) {
    multilvl_editor_state& r = rec();
    int changed = 0;
    // A refused box does not end the work at once: accepted changes, the description and the
    // edited mark are brought up to date before the result is returned.
    const bool ok = valid_eb_dist_all(dlg, r.boxes, 2, &changed) != 0;
    if (changed) r.edited = 1;
    read_description(dlg);
    show_edited(dlg);
    if (!ok) return false;
    if (need_level && r.tmpl.levels.empty()) {
        show_alert("The template must contain one or more levels.");
        return false;
    }
    return true;
}

void take_list_value(ads_hdlg dlg) {
    const std::string v = tile(dlg, "list1");
    // An empty tile value keeps the previous selection.
    if (!v.empty()) rec().selection = v;
}

int write_template(ads_hdlg dlg, int save_as) {
    multilvl_editor_state& r = rec();
    if (!validate(dlg, true)) return 0;
    take_list_value(dlg);
    // The boxes and r.edit are working copies, so they must go back into the selected level before
    // the file is written.
    multilvl_store_level(r, multilvl_selected(r));
    // The file dialog works on a copy, so cancelling it or failing to write leaves the record's
    // path as it was.
    std::string path = r.path;
    const bool asking = save_as || name_icmp(r.path, multilvl_unnamed) == 0;
    if (asking && !get_restricted_file("Save Multilevel Template As", r.dir, "LVL", nullptr, 1, 0, path)) return 0;
    if (!multilvl_save_template(path, r.tmpl)) return 0;
    r.edited = 0;
    if (asking) r.path = path_upper(path);
    std::string name = file_name(r.path);
    ads_set_tile(dlg, "text2", path_abbrev(path_upper(name), 15).c_str());
    show_edited(dlg);
    return 1;
}

// 1 to go on: nothing to save, saved, or not wanted.
int ask_save(ads_hdlg dlg, int save_as) {
    if (!rec().edited) return 1;
    switch (yes_no_cancel_box("Save", 1, 0, "Save changes to existing file?", nullptr, nullptr)) {
    // A refused, cancelled or failed save returns 0, which makes the calling button stop before it
    // discards anything.
    case 1: return write_template(dlg, save_as);
    case 2: return 1;
    default: return 0;
    }
}

// Passed to ask_save so that a template without a file name is saved through the file dialog.
int unnamed() { return name_icmp(rec().path, multilvl_unnamed) == 0 ? 1 : 0; }

// The containers are emptied here because reset does not touch them.
void clear_template(multilvl_editor_state& r) {
    r.tmpl.levels.clear();
    r.tmpl.overlays.clear();
    r.default_entries.clear();
    r.reset();
}

void new_cb(ads_callback_packet* p) {
    // Called for its effect, not its result: it brings pending box and description changes into
    // the record, so that ask_save sees the true edited mark.
    validate(p->dialog, false);
    if (!ask_save(p->dialog, unnamed())) return;
    multilvl_editor_state& r = rec();
    clear_template(r);
    r.path = multilvl_unnamed;
    show_all(p->dialog);
}

void open_cb(ads_callback_packet* p) {
    validate(p->dialog, false);
    if (!ask_save(p->dialog, unnamed())) return;
    multilvl_editor_state& r = rec();
    std::string chosen;
    if (!get_restricted_file("Open Multilevel Template", r.dir, "LVL", nullptr, 0, 1, chosen)) return;
    // The file is tested before the present template is cleared, so choosing one that cannot be
    // opened costs nothing.
    if (!planx::fs::open_in(chosen, true).is_open()) {
        report_warning(msg_code::file_read, chosen.c_str(), 0);
        return;
    }
    r.path = path_upper(chosen);
    clear_template(r);
    // If the content cannot be read as a template, the path becomes unnamed, so a later save asks
    // for a file instead of overwriting the chosen one.
    if (!multilvl_read_template(r.path, r.tmpl)) r.path = multilvl_unnamed;
    r.edited = 0;
    show_all(p->dialog);
}

void set_current_cb(ads_callback_packet*) { multilvl_make_current(rec(), 1); }
void save_cb(ads_callback_packet* p) { write_template(p->dialog, 0); }
void save_as_cb(ads_callback_packet* p) { write_template(p->dialog, 1); }

void overlays_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = rec();
    if (!validate(p->dialog, false)) return;
    take_list_value(p->dialog);
    // The overlay dialog works on the template, so the selected level has to be up to date first.
    multilvl_store_level(r, multilvl_selected(r));
    multilvl_overlay_dialog(r);
    // Points the record back at this dialog after the nested one has run; multilvl_show_level
    // draws into whatever r.dlg holds.
    r.dlg = p->dialog;
    show_edited(p->dialog);
}

void add_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = rec();
    if (!validate(p->dialog, false)) return;
    take_list_value(p->dialog);
    // Stored before the levels change, because the redraw below reloads r.edit from the selected
    // level and would lose unsaved box values.
    multilvl_store_level(r, multilvl_selected(r));
    multilvl_add_dialog(r);
    r.dlg = p->dialog;
    multilvl_show_level(r);
    show_edited(p->dialog);
}

void modify_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = rec();
    if (r.tmpl.levels.empty()) {
        show_alert("There are no levels to modify.");
        return;
    }
    // What the boxes hold goes with the level first, so that reloading it loses nothing.
    int changed = 0;
    // Boxes with a bad value are not stored, but the modify dialog still opens.
    if (valid_eb_dist_all(p->dialog, r.boxes, 2, &changed)) {
        if (changed) r.edited = 1;
        multilvl_store_level(r, multilvl_selected(r));
    }
    take_list_value(p->dialog);
    multilvl_modify_dialog(r);
    r.dlg = p->dialog;
    multilvl_show_level(r);
    show_edited(p->dialog);
}

void delete_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = rec();
    if (r.tmpl.levels.empty()) return;
    take_list_value(p->dialog);
    const int at = multilvl_selected(r);
    // A copy is needed, since the erase destroys the string it comes from and the overlays are
    // searched for it afterwards.
    const std::string id = r.tmpl.levels[static_cast<std::size_t>(at)].id;
    r.tmpl.levels.erase(r.tmpl.levels.begin() + at);
    for (multilvl_overlay& o : r.tmpl.overlays)
        std::erase_if(o.entries, [&](const multilvl_level_state& s) { return name_icmp(s.id, id) == 0; });
    const int size = static_cast<int>(r.tmpl.levels.size());
    // The selection stays on the same row, which now shows the next level, or moves up at the end:
    // deleting row 2 of three selects row 1. An empty list gives "0".
    r.selection = std::to_string(size == 0 ? 0 : std::min(at, size - 1));
    r.edited = 1;
    if (!r.tmpl.levels.empty()) multilvl_load_level(r);
    multilvl_show_level(r);
    show_edited(p->dialog);
}

void overlay_choice_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = rec();
    nlist_ptr items;
    nlist_add(slot_of(items), multilvl_current, NLIST_LAST);
    for (const multilvl_overlay& o : r.tmpl.overlays) nlist_add(slot_of(items), o.name.c_str(), NLIST_LAST);
    std::string chosen;
    if (!get_generic("Select an Overlay", items.get(), "Overlays in this template", 0, -1, r.edit.overlay.c_str(),
                     chosen))
        return;
    // Choosing the same overlay again does not mark the template as edited.
    if (chosen == r.edit.overlay) return;
    // Only the working copy changes here. It reaches the level at the next multilvl_store_level,
    // so code that redraws the level must store first.
    r.edit.overlay = chosen;
    r.edited = 1;
    ads_set_tile(p->dialog, "text4", path_abbrev(chosen, 12).c_str());
    show_edited(p->dialog);
}

void ucs_choice_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = rec();
    nlist_ptr items, named;
    tbl_ucs u{};
    for (int first = 1; tbl_read_ucs(nullptr, u, first, nullptr); first = 0) {
        // Takes over the xdata chain of this table record and frees it at the end of the pass; the
        // pointer is cleared before the next read.
        const rb_ptr unused_xdata{u.xdata};
        u.xdata = nullptr;
        nlist_add(slot_of(named), u.name, NLIST_STR1_UP);
    }
    // The named systems were gathered in a list of their own, so the two fixed choices stay on top
    // while the names keep their sorted order below them.
    nlist_add(slot_of(items), multilvl_current, NLIST_LAST);
    nlist_add(slot_of(items), multilvl_world, NLIST_LAST);
    for (const nlist* n = named.get(); n; n = n->NEXT) nlist_add(slot_of(items), n->STR1, NLIST_LAST);
    std::string chosen;
    if (!get_generic("Select a UCS", items.get(), "Named UCSes in this drawing", 0, -1, r.edit.ucs.c_str(), chosen))
        return;
    // Origin and axes return to their defaults first, so choosing the current or world system does
    // not carry over those of a previously named one.
    const multilvl_level defaults;
    for (int i = 0; i < 3; ++i) {
        r.edit.origin[i] = defaults.origin[i];
        r.edit.xdir[i] = defaults.xdir[i];
        r.edit.ydir[i] = defaults.ydir[i];
    }
    if (chosen != multilvl_current && chosen != multilvl_world) {
        tbl_ucs found{};
        if (multilvl_id_valid(chosen) && tbl_read_ucs(chosen.c_str(), found, 1, nullptr)) {
            const rb_ptr unused_xdata{found.xdata};
            for (int i = 0; i < 3; ++i) {
                r.edit.origin[i] = found.origin[i];
                r.edit.xdir[i] = found.xaxis[i];
                r.edit.ydir[i] = found.yaxis[i];
            }
        } else {
            // A name that is not a valid identifier, or is not found in the drawing, becomes the
            // current system with the default axes set above.
            chosen = multilvl_current;
        }
    }
    r.edit.ucs = chosen;
    r.edited = 1;
    ads_set_tile(p->dialog, "text5", path_abbrev(chosen, 12).c_str());
    show_edited(p->dialog);
}

void pick_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = rec();
    if (!validate(p->dialog, false)) return;
    // Storing matters here because reopening the dialog reloads the boxes from the level. Without
    // levels the values simply stay in the boxes.
    if (!r.tmpl.levels.empty()) {
        take_list_value(p->dialog);
        multilvl_store_level(r, multilvl_selected(r));
    }
    // The dialog has to close before the command line can prompt; the status tells the loop in
    // cmd_level_ed which distance to ask for.
    ads_done_dialog(p->dialog, callback_key(p) == "button11" ? MULTILVL_PICK_ELEVATION : MULTILVL_PICK_CEILING);
}

void accept_cb(ads_callback_packet* p) {
    if (!validate(p->dialog, false)) return;
    take_list_value(p->dialog);
    multilvl_store_level(rec(), multilvl_selected(rec()));
    // Cancelling the save question, or a save that fails, keeps the dialog open.
    if (ask_save(p->dialog, unnamed())) ads_done_dialog(p->dialog, DLGOK);
}

void description_cb(ads_callback_packet* p) {
    read_description(p->dialog);
    show_edited(p->dialog);
}

void box_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = rec();
    int changed = 0;
    if (!valid_eb_dist_one(p->dialog, callback_key(p).c_str(), r.boxes, 2, &changed)) return;
    // Marks the edit only; the new value goes into the level when that is next stored.
    if (changed) r.edited = 1;
    show_edited(p->dialog);
}

void list_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = rec();
    int changed = 0;
    if (!valid_eb_dist_all(p->dialog, r.boxes, 2, &changed)) {
        // A bad box value puts the highlight back on the old row, so the user stays with the level
        // whose value needs correcting.
        ads_set_tile(p->dialog, "list1", r.selection.c_str());
        return;
    }
    if (changed) r.edited = 1;
    // Must run before the selection changes: the boxes still belong to the old row, and storing
    // them afterwards would write its values into the newly chosen level.
    multilvl_store_level(r, multilvl_selected(r));
    r.selection = p->value ? p->value : "0";
    multilvl_load_level(r);
    multilvl_show_level(r);
    show_edited(p->dialog);
}

void help_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string topic = "MULTILEVEL,Editor";
    show_help(nullptr, &topic);
}

// The distance asked on the command line; a new value goes with the selected level.
void pick_distance(int status) {
    multilvl_editor_state& r = rec();
    double& value = status == MULTILVL_PICK_ELEVATION ? r.elevation() : r.ceiling();
    // The prompt writes to a copy, so the record is untouched if it is cancelled, and an unchanged
    // answer does not mark an edit.
    double v = value;
    if (!prompt_dist_default(0, nullptr, nullptr, status == MULTILVL_PICK_ELEVATION ? "\nElevation " : "\nCeiling height ",
                             value, -1, -1, &v, nullptr, nullptr))
        return;
    if (v == value) return;
    value = v;
    r.edited = 1;
    // The dialog's setup reloads the boxes from the level when it reopens, so a picked value that
    // was not stored would be lost.
    if (!r.tmpl.levels.empty()) multilvl_store_level(r, multilvl_selected(r));
}

}  // namespace

void multilvl_load_level(multilvl_editor_state& r) {
    const int at = multilvl_selected(r);
    // With no levels r.edit and the boxes keep what they hold.
    if (at < 0) return;
    const multilvl_level& l = r.tmpl.levels[static_cast<std::size_t>(at)];
    r.edit = l;
    r.elevation() = l.elevation;
    r.ceiling() = l.ceiling;
}

void multilvl_store_level(multilvl_editor_state& r, int row) {
    // The range test accepts the -1 that multilvl_selected gives for an empty template, so callers
    // can store without checking for levels.
    if (row < 0 || static_cast<std::size_t>(row) >= r.tmpl.levels.size()) return;
    multilvl_level& l = r.tmpl.levels[static_cast<std::size_t>(row)];
    // The identifier is deliberately not among the copied values; storing never renames a level.
    l.overlay = r.edit.overlay;
    l.ucs = r.edit.ucs;
    for (int i = 0; i < 3; ++i) {
        l.origin[i] = r.edit.origin[i];
        l.xdir[i] = r.edit.xdir[i];
        l.ydir[i] = r.edit.ydir[i];
    }
    l.elevation = r.elevation();
    l.ceiling = r.ceiling();
}

void multilvl_show_level(multilvl_editor_state& r) {
    ads_hdlg dlg = r.dlg;
    if (!dlg) return;
    // The rows are rebuilt before the selection is set, because filling a list anew drops its
    // highlight.
    ads_start_list(dlg, "list1", LIST_NEW, 0);
    for (const multilvl_level& l : r.tmpl.levels) ads_add_list(multilvl_level_row(l).c_str());
    ads_end_list();
    const int at = multilvl_selected(r);
    if (at >= 0) {
        r.selection = std::to_string(at);
        ads_set_tile(dlg, "list1", r.selection.c_str());
        // Overwrites r.edit and both distances from the level, so pending changes must have been
        // stored before this function is called.
        multilvl_load_level(r);
    }
    ads_set_tile(dlg, "text4", path_abbrev(r.edit.overlay, 12).c_str());
    ads_set_tile(dlg, "text5", path_abbrev(r.edit.ucs, 12).c_str());
    eb_dist_show(dlg, r.boxes[0]);
    eb_dist_show(dlg, r.boxes[1]);
    // Overlays, deletion and modification need a level to work on, so their buttons are greyed out
    // while the template has none.
    const int any = r.tmpl.levels.empty() ? 0 : 1;
    tile_enable(dlg, "button6", any);
    tile_enable(dlg, "button8", any);
    tile_enable(dlg, "button13", any);
}

int cmd_level_ed() {
    cmd_entry(CMD_NO_UNDO | CMD_NO_MLSTATUS);
    multilvl_editor_state r;
    // Makes r the record that multilvl_record returns for as long as this scope lasts; the
    // callbacks depend on it.
    work_scope hang(r);
    if (dcl_load("multilvl.dcl", &r.dcl_id)) {
        // Unnamed is allowed, so a missing current template opens an empty editor; a failing
        // template folder skips the dialog.
        if (multilvl_load_current(r, 1)) {
            const dlg_form form{.dcl_id = r.dcl_id,
                                .name = "multilvl_editor",
                                .actions = {{"button1", new_cb},
                                            {"button2", open_cb},
                                            {"button3", set_current_cb},
                                            {"button4", save_cb},
                                            {"button5", save_as_cb},
                                            {"button6", overlays_cb},
                                            {"button7", add_cb},
                                            {"button8", delete_cb},
                                            {"button9", overlay_choice_cb},
                                            {"button10", ucs_choice_cb},
                                            {"button11", pick_cb},
                                            {"button12", pick_cb},
                                            {"button13", modify_cb},
                                            {"edit1", description_cb},
                                            {"edit4", box_cb},
                                            {"edit5", box_cb},
                                            {"list1", list_cb},
                                            {"accept", accept_cb},
                                            {"help", help_cb}},
                                .setup = show_all};
            // A pick closes the dialog, asks for the distance and goes round again; show_all then
            // redraws from the record. Another status, or a dialog that did not run, ends the
            // loop.
            for (;;) {
                int ran = 0;
                const int status = dlg_run(form, &ran);
                // The dialog handle is dead once the dialog has ended, so it is cleared before
                // anything can draw with it.
                r.dlg = nullptr;
                if (!ran || (status != MULTILVL_PICK_ELEVATION && status != MULTILVL_PICK_CEILING)) break;
                pick_distance(status);
            }
        }
        ads_unload_dialog(r.dcl_id);
    }
    cmd_exit();
    return RSRSLT;
}
