/*
 * Runs the layer-listing editor from command start to teardown and keeps its three lists in step.
 * cmd_autolayer holds the al_editor on its stack and publishes it through al_editor_now, because
 * the dialog callbacks are plain functions with no other way to reach it. Selection flows
 * downwards: picking a division resets the group and the layer and refills the lists below it.
 * Opening another listing and cancelling first pass ask_save; load_current then reads the new path
 * and rebuilds the selection. Changes to single divisions, groups and layers are handed on by
 * button key.
 */
#include "drawing/al_edit.h"

#include "ads.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/infodlg.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/tool_hooks.h"
#include "drawing/al_edit_ui.h"
#include "drawing/al_group.h"
#include "drawing/al_menu.h"
#include "drawing/layerlst.h"
#include "platform/fs/fs_file.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

al_editor* al_editor_now = nullptr;

// Reads at most max characters; the buffer has one more for the terminator. The result is cut at
// the first null character, so its size is the text length and not the buffer's. A failed read
// gives an empty string, which callers cannot tell from an empty tile.
std::string al_tile_text(ads_hdlg dlg, const char* key, int max) {
    std::string buf(static_cast<std::size_t>(max) + 1, '\0');
    if (ads_get_tile(dlg, key, buf.data(), max + 1) != RTNORM) return {};
    buf.resize(std::string_view(buf.c_str()).size());
    return buf;
}

// Compares node addresses, not names, so repeated names still give the right row. The result is -1
// when the node is not in the list.
int al_node_pos(const nlist* list, const nlist* node) {
    int i = 0;
    for (const nlist* n = list; n; n = n->NEXT, ++i)
        if (n == node) return i;
    return -1;
}

// The colon counts as a separator too, so "C:A.LST" gives "A.LST" just as "C:\X\A.LST" does. A
// path without separators comes back whole.
std::string al_file_part(const std::string& path) {
    auto at = path.find_last_of("\\/:");
    return at == std::string::npos ? path : path.substr(at + 1);
}

void al_mark_edited(al_editor& ed) {
    ed.edited = 1;
    if (ed.dlg != BAD_DIALOG) ads_set_tile(ed.dlg, "text4", "(edited)");
}

void al_mark_saved(al_editor& ed) {
    ed.edited = 0;
    if (ed.dlg != BAD_DIALOG) ads_set_tile(ed.dlg, "text4", "");
}

// Refills one list from the selection of the level above it, so several levels must be refilled
// from 1 to 3. A selection that is already set is kept and must belong to the list shown; a null
// one becomes the first node.
void al_refill(al_editor& ed, int level) {
    nlist* list = nullptr;
    nlist** current = nullptr;
    const char* key = nullptr;
    switch (level) {
    case 1: list = ed.tree.get(), current = &ed.division, key = "list1"; break;
    case 2: list = ed.division ? ed.division->NESTED : nullptr, current = &ed.group, key = "list2"; break;
    default: list = ed.group ? ed.group->NESTED : nullptr, current = &ed.layer, key = "list3"; break;
    }
    // Done before the dialog check, so that the selection is also right while no dialog is open.
    if (!*current) *current = list;
    if (ed.dlg == BAD_DIALOG) return;
    list_tile_fill(ed.dlg, key, list, -1, nullptr);
    if (*current) ads_set_tile(ed.dlg, key, std::to_string(al_node_pos(list, *current)).c_str());
}

namespace {

// A row number past the end falls back to the first node; the result is null just when the list is
// empty.
nlist* nth_or_first(nlist* list, int n) {
    nlist* hit = nlist_nth(list, n);
    return hit ? hit : list;
}

// The list callbacks pass set as 0, since the user's click has already moved the highlight. Code
// that moves the selection itself passes 1.
void set_value(al_editor& ed, const char* key, const nlist* list, const nlist* node, int set) {
    if (set && ed.dlg != BAD_DIALOG && node)
        ads_set_tile(ed.dlg, key, std::to_string(al_node_pos(list, node)).c_str());
}

}  // namespace

void al_select_layer(al_editor& ed, int n, int set) {
    nlist* list = ed.group ? ed.group->NESTED : nullptr;
    ed.layer = nth_or_first(list, n);
    set_value(ed, "list3", list, ed.layer, set);
    if (ed.dlg != BAD_DIALOG) ads_mode_tile(ed.dlg, "list3", MODE_SETFOCUS);
}

void al_select_group(al_editor& ed, int n, int set) {
    nlist* list = ed.division ? ed.division->NESTED : nullptr;
    ed.group = nth_or_first(list, n);
    // The old layer belongs to the group just left. It has to be replaced before al_refill, which
    // keeps any selection that is not null.
    ed.layer = ed.group ? ed.group->NESTED : nullptr;
    set_value(ed, "list2", list, ed.group, set);
    if (ed.dlg != BAD_DIALOG) ads_mode_tile(ed.dlg, "list2", MODE_SETFOCUS);
    al_refill(ed, 3);
}

void al_select_division(al_editor& ed, int n, int set) {
    ed.division = nth_or_first(ed.tree.get(), n);
    ed.group = ed.division ? ed.division->NESTED : nullptr;
    ed.layer = ed.group ? ed.group->NESTED : nullptr;
    set_value(ed, "list1", ed.tree.get(), ed.division, set);
    if (ed.dlg != BAD_DIALOG) ads_mode_tile(ed.dlg, "list1", MODE_SETFOCUS);
    al_refill(ed, 2);
    al_refill(ed, 3);
}

namespace {

bool is_standard(const al_editor& ed) { return name_icmp(ed.path, ed.std_path) == 0; }
bool is_unnamed(const al_editor& ed) { return ed.path == al_unnamed_listing; }

// Before the listing is replaced or the editor closed: false when the action must stop.
bool ask_save(al_editor& ed) {
    // Nothing to lose, so no question. Otherwise Yes goes on only if the listing was really
    // written: a cancelled file dialog stops the action as well. The standard and the unnamed
    // listing are saved under a name the user is asked for.
    if (!ed.edited) return true;
    switch (yes_no_box("Save", 1, PAD_CENTER, "Save changes to existing file?", nullptr, nullptr)) {
    case 1: return al_write_listing(is_standard(ed) || is_unnamed(ed)) == 1;
    case 2: return true;
    default: return false;
    }
}

// Reads ed.path into the tree, as loading and opening do.
void load_current(al_editor& ed) {
    // The callers have already released the old tree, so these pointers must be cleared before
    // anything compares or follows them.
    ed.division = ed.group = ed.layer = nullptr;
    if (al_read_listing(ed.path, ed.tree, 1)) {
        al_refill(ed, 1);
        al_select_division(ed, 0, 1);
        al_mark_saved(ed);
        ads_set_tile(ed.dlg, "text3", al_file_part(ed.path).c_str());
        return;
    }
    // A listing that cannot be read leaves the editor running on the unnamed one, with the three
    // lists refilled and no file name shown.
    ed.path = al_unnamed_listing;
    al_refill(ed, 1);
    al_refill(ed, 2);
    al_refill(ed, 3);
    al_mark_saved(ed);
    ads_set_tile(ed.dlg, "text3", "");
}

// Valid only while cmd_autolayer has al_editor_now set, which covers the whole run of the dialogs.
al_editor& editor() { return *al_editor_now; }
bool selected(const ads_callback_packet* p) { return p->reason == CBR_SELECT; }
// A missing or empty value counts as row 0, the first row.
int value_number(const ads_callback_packet* p) { return p->value && *p->value ? std::atoi(p->value) : 0; }

void list1_cb(ads_callback_packet* p) {
    if (selected(p)) al_select_division(editor(), value_number(p), 0);
}
void list2_cb(ads_callback_packet* p) {
    if (selected(p)) al_select_group(editor(), value_number(p), 0);
}
void list3_cb(ads_callback_packet* p) {
    if (selected(p)) al_select_layer(editor(), value_number(p), 0);
}

void standard_cb(ads_callback_packet* p) {
    al_editor& ed = editor();
    // The question comes before the reset, because the reset drops the edits for good.
    if (!selected(p) || !ask_save(ed)) return;
    ed.tree.reset();
    ed.path = ed.std_path;
    load_current(ed);
}

void open_cb(ads_callback_packet* p) {
    al_editor& ed = editor();
    if (!selected(p) || !ask_save(ed)) return;
    std::string chosen;
    if (!get_restricted_file("Open Layer Listing", ed.dir, "LST", nullptr, 0, 1, chosen)) return;
    {
        // Opened only as a test, so that an unreadable file is reported while the current listing
        // is still intact. The inner block closes the stream before load_current reads the file.
        std::ifstream in = planx::fs::open_in(chosen, true);
        if (!in.is_open()) {
            report_warning(msg_code::file_read, chosen.c_str(), 0);
            return;
        }
    }
    ed.tree.reset();
    ed.path = path_upper(chosen);
    load_current(ed);
}

void tie_cb(ads_callback_packet* p) {
    al_editor& ed = editor();
    if (!selected(p)) return;
    // A listing without a file would tie the menu to a name no resolution can read.
    if (is_unnamed(ed)) {
        show_alert("This layer listing has no file yet.\nSave it under a name before it is tied to the menu.");
        return;
    }
    al_set_menu_listing(ed.tree.get(), ed.path, ed.dlg);
}

void save_cb(ads_callback_packet* p) {
    if (selected(p)) al_write_listing(0);
}
void save_as_cb(ads_callback_packet* p) {
    if (selected(p)) al_write_listing(1);
}

void print_cb(ads_callback_packet* p) {
    al_editor& ed = editor();
    if (!selected(p)) return;
    // The suggested name follows the listing: "X\A.LST" offers "X\A.TXT", and the unnamed listing
    // offers UNNAMED.TXT in the folder of the menu's listing.
    std::string def = is_unnamed(ed) ? path_join(ed.dir, "UNNAMED") : ed.path;
    fname_set_ext(def, "TXT");
    std::string chosen;
    if (!file_dialog("Save Print File As", def.c_str(), "TXT", chosen, 1, 0, 0)) return;
    al_listing_print_file(chosen, ed.tree.get());
}

// One callback serves nine buttons; the key of the pressed tile picks the action. Each action
// checks for itself whether the selection it needs exists.
void button_cb(ads_callback_packet* p) {
    if (!selected(p)) return;
    char key[32] = {};
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    std::string_view k = key;
    al_editor& ed = editor();
    if (k == "button7") al_new_division(ed);
    else if (k == "button8") al_rename_division(ed);
    else if (k == "button9") al_delete_division(ed);
    else if (k == "button10") al_new_group(ed);
    else if (k == "button11") al_rename_group(ed);
    else if (k == "button12") al_delete_group(ed);
    else if (k == "button13") al_new_layer(ed);
    else if (k == "button14") al_edit_layers(ed);
    else if (k == "button15") al_delete_layer(ed);
}

void cancel_cb(ads_callback_packet* p) {
    // The dialog stays open when the user backs out of the save question or the save fails.
    if (selected(p) && ask_save(editor())) ads_done_dialog(p->dialog, 0);
}

void help_cb(ads_callback_packet* p) {
    if (!selected(p)) return;
    std::string topic = "AUTOLAYER";
    show_help(nullptr, &topic);
}

// A converted old-format listing is saved as the editor saves.
int save_converted(const std::string&, const nlist*) { return al_write_listing(0); }

void run_main(al_editor& ed, const std::string& menu_listing) {
    dlg_run({.dcl_id = ed.dcl_id,
             .name = "al_main",
             .actions = {{"list1", list1_cb},     {"list2", list2_cb},    {"list3", list3_cb},
                         {"button1", standard_cb}, {"button2", open_cb},   {"button3", tie_cb},
                         {"button4", save_cb},     {"button5", save_as_cb}, {"button6", print_cb},
                         {"button7", button_cb},   {"button8", button_cb}, {"button9", button_cb},
                         {"button10", button_cb},  {"button11", button_cb}, {"button12", button_cb},
                         {"button13", button_cb},  {"button14", button_cb}, {"button15", button_cb},
                         {"cancel", cancel_cb},    {"help", help_cb}},
             .setup = [&](ads_hdlg dlg) {
                 // Set first, because the selection and mark helpers skip their tiles while dlg is
                 // BAD_DIALOG.
                 ed.dlg = dlg;
                 ads_set_tile(dlg, "text1", path_abbrev(ed.dir, 30).c_str());
                 ads_set_tile(dlg, "text2", al_file_part(menu_listing).c_str());
                 ads_set_tile(dlg, "text3", is_unnamed(ed) ? "" : al_file_part(ed.path).c_str());
                 list_tile_fill(dlg, "list1", ed.tree.get(), -1, nullptr);
                 al_select_division(ed, 0, 0);
             }});
    // From here on the helpers must not touch tiles of the closed dialog.
    ed.dlg = BAD_DIALOG;
}

}  // namespace

int cmd_autolayer() {
    cmd_entry(CMD_NO_UNDO | CMD_NO_MLSTATUS);
    al_editor ed;
    std::string menu_listing;
    if (!al_listing_path(menu_listing)) {
        cmd_exit();
        return RSRSLT;
    }
    path_upper(menu_listing);
    std::string name;
    ed.path = menu_listing;
    path_split(ed.path, ed.dir, name);
    ed.std_path = path_join(ed.dir, al_standard_listing);
    fname_set_ext(ed.std_path, "LST");

    // Must precede the first read: a listing in an old format is saved during reading through
    // save_converted, and that path works on the published editor.
    al_editor_now = &ed;
    al_set_listing_saver(save_converted);
    if (!al_read_listing(ed.path, ed.tree, 1)) {
        bool have = false;
        // The menu's own listing is tried first, then the standard one of the same folder, unless
        // that is the one that just failed. If neither can be read, the editor starts with an
        // empty unnamed tree.
        if (!is_standard(ed)) {
            ed.path = ed.std_path;
            have = al_read_listing(ed.path, ed.tree, 1) != 0;
        }
        if (!have) {
            show_alert(("Could not initialize with layer file\n\"" + ed.std_path + "\".").c_str());
            ed.path = al_unnamed_listing;
            ed.tree.reset();
        }
    }
    material_lists_load();
    if (dcl_load("autolayr.dcl", &ed.dcl_id)) {
        run_main(ed, menu_listing);
        ads_unload_dialog(ed.dcl_id);
    }
    // The teardown also runs when the dialog file did not load. The saver is withdrawn and
    // al_editor_now cleared before ed goes out of scope, so neither leads to a dead editor.
    al_set_listing_saver(nullptr);
    ed.tree.reset();
    material_lists_free();
    al_editor_now = nullptr;
    cmd_exit();
    return RSRSLT;
}
