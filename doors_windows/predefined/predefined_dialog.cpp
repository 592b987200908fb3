/*
 * Lets the user choose, delete or make predefined files in one dialog, with a second dialog that
 * asks a new file's name and description. The callbacks receive no more than a packet, so each run
 * keeps its state in a local record that they reach through a file-level pointer. The list is the
 * shared state: filling the tile numbers its nodes, and a tile position is turned back into a node
 * by that number. Save As ends the main dialog, runs the caller's pick and the name dialog, then
 * opens the main dialog again on the new file.
 */
#include "doors_windows/predefined/predefined_dialog.h"

#include "core/dlg.h"
#include "core/help.h"
#include "core/paths.h"
#include "core/report.h"
#include "platform/fs/fs_file.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

namespace {

// Dialog results of predfn_main beside DLGOK and DLGCANCEL, so that choose can tell Save As and a
// chosen file from leaving.
enum { STATUS_SAVE_AS = 200, STATUS_CHOSEN = 201 };

// One run of predfn_main, reached by its callbacks.
struct predefined_rec {
    int dcl_id = 0;
    predefined_place place;
    nlist_ptr list;  // STR1 the name, STR2 the description, INDEX the list position
    std::string chosen;
    // Kept as text because the list tile takes and gives its position so; it outlives one showing
    // of the dialog, and the next one selects it again.
    std::string position = "0";
};

// The state of one predfn_get_name_desc.
struct name_rec {
    // Place and list are borrowed from the caller and must outlive the dialog; name and
    // description are the record's own copies, handed back on accept.
    const predefined_place* place = nullptr;
    nlist* list = nullptr;
    std::string name, description;
};

// The callbacks use these without a null test, so the matching record must be set before dlg_run.
// save_picked does test current, since Save As can also be called with no predfn_main running.
predefined_rec* current = nullptr;
name_rec* current_name = nullptr;

// The tile's text, at most TILE_STR_LIMIT characters; the buffer starts empty, so a tile that
// yields nothing reads as "".
std::string tile_text(ads_hdlg dlg, const char* key) {
    char text[TILE_STR_LIMIT + 1] = "";
    ads_get_tile(dlg, key, text, sizeof text);
    return text;
}

// The list positions and the lines of the list tile.
void fill_list(ads_hdlg dlg, nlist* list) {
    ads_start_list(dlg, "list1", LIST_NEW, 0);
    int i = 0;
    for (nlist* n = list; n; n = n->NEXT) {
        // Renumbers the nodes from 0 in list order. node_at relies on these numbers, so the list
        // must be filled again after a node is added or removed.
        n->INDEX = i++;
        // The tab parts the name column from the description column; a node without a description
        // gets an empty one.
        ads_add_list((std::string(n->STR1) + "\t" + (n->STR2 ? n->STR2 : "")).c_str());
    }
    ads_end_list();
}

nlist* node_at(nlist* list, const std::string& position) {
    // Tested first because atoi gives 0 for empty text, which would pick the first file when
    // nothing is selected.
    if (position.empty()) return nullptr;
    const int at = std::atoi(position.c_str());
    for (nlist* n = list; n; n = n->NEXT)
        if (n->INDEX == at) return n;
    return nullptr;
}

void headers(ads_hdlg dlg, const std::string& title, const predefined_place& place) {
    ads_set_tile(dlg, "dbox", title.c_str());
    ads_set_tile(dlg, "text1", ("*." + place.extension).c_str());
    std::string folder = place.folder;
    ads_set_tile(dlg, "text2", path_upper(folder).c_str());
}

// The help key is the kind's word, a comma and the topic: kind 11 with "Predefined" gives
// "DOORS,Predefined".
void help_topic(const predefined_place& place, const char* topic) {
    std::string t = std::string(place.kind == 11 ? "DOORS," : "WINDOWS,") + topic;
    show_help(nullptr, &t);
}

void cb_save_as(ads_callback_packet* cpkt) {
    // The selection is read before the dialog closes, while the tile can still be asked; an empty
    // list has none, so "0" stands in.
    current->position = current->list ? tile_text(cpkt->dialog, "list1") : "0";
    ads_done_dialog(cpkt->dialog, STATUS_SAVE_AS);
}

// With an empty list or no selection it returns without closing, so the dialog stays open until a
// file is selected or the user leaves.
void cb_accept(ads_callback_packet* cpkt) {
    if (!current->list) return;
    const nlist* n = node_at(current->list.get(), tile_text(cpkt->dialog, "list1"));
    if (!n) return;
    current->chosen = n->STR1;
    ads_done_dialog(cpkt->dialog, STATUS_CHOSEN);
}

void cb_delete(ads_callback_packet* cpkt) {
    predefined_rec& r = *current;
    nlist* n = node_at(r.list.get(), tile_text(cpkt->dialog, "list1"));
    if (!n) return;
    const std::string line = "Delete Predefined " + r.place.word + " file \"" + n->STR1 + "\"?";
    // Any answer but 1 leaves both the file and the list as they were.
    if (yes_no_box("Delete File", 1, 0, line.c_str(), nullptr, nullptr) != 1) return;
    // The path and the list position are taken from the node before it is deleted; n must not be
    // used after that.
    std::string path = path_join(r.place.folder, n->STR1);
    fname_set_ext(path, r.place.extension);
    const int at = n->INDEX;
    nlist_delete_node(slot_of(r.list), n, nullptr, nullptr, 0);
    planx::fs::remove_file(path);
    const int count = nlist_count(r.list.get());
    // Selects the entry that moved into the gap, or the new last one. With 5 files, deleting
    // position 1 keeps 1, while deleting position 4 leaves 4 files and selects 3; an empty list
    // gives 0.
    r.position = std::to_string(count == 0 ? 0 : at >= count ? count - 1 : at);
    fill_list(cpkt->dialog, r.list.get());
    if (r.list) ads_set_tile(cpkt->dialog, "list1", r.position.c_str());
}

void cb_help(ads_callback_packet*) { help_topic(current->place, "Predefined"); }

// Selecting a file copies its name and description into the edit boxes, as a start for a new name
// or to overwrite that file.
void cb_name_list(ads_callback_packet* cpkt) {
    const nlist* n = node_at(current_name->list, cpkt->value ? cpkt->value : "");
    if (!n) return;
    ads_set_tile(cpkt->dialog, "edit1", n->STR1);
    ads_set_tile(cpkt->dialog, "edit2", n->STR2 ? n->STR2 : "");
}

void cb_name_help(ads_callback_packet*) { help_topic(*current_name->place, "Define_Predefined"); }

// The name typed: not blank, without extension, a plain base name of at most 8 characters; an
// existing file only when the user lets it be overwritten.
int check_name(ads_hdlg dlg) {
    const predefined_place& place = *current_name->place;
    std::string name = tile_text(dlg, "edit1");
    const char* refusal = nullptr;
    // The extension goes before the tests, so it does not count towards the 8 characters and its
    // dot is not refused by predefined_name_ok.
    fname_strip_ext(name);
    if (word_count_class(name) == 0)
        refusal = "A filename must be entered.";
    else if (name.size() > 8)
        refusal = "The filename cannot be longer than 8 characters.";
    else if (!predefined_name_ok(name))
        refusal = "The filename may hold only letters, digits, \"_\" and \"-\".";
    if (refusal) show_alert(refusal);
    if (!refusal) {
        // Reached with a name that passed the tests, so predefined_path neither alerts nor
        // shortens it.
        const std::string path = predefined_path(place, name);
        const std::string line = "The file \"" + name + "\" already exists.";
        // Declining sets an empty refusal, not a null one: the alert above is already past, yet
        // the test below still keeps the dialog open and returns to the name box.
        if (path_exists(path) && yes_no_box("Overwrite File", 1, 0, line.c_str(), "Overwrite?", nullptr) != 1)
            refusal = "";
    }
    if (refusal) {
        ads_mode_tile(dlg, "edit1", MODE_SETFOCUS);
        return 0;
    }
    current_name->name = name;
    return 1;
}

// The dialog closes only after check_name has stored the name; a refused name leaves it open with
// what was typed.
void cb_name_accept(ads_callback_packet* cpkt) {
    if (!check_name(cpkt->dialog)) return;
    current_name->description = tile_text(cpkt->dialog, "edit2");
    ads_done_dialog(cpkt->dialog, DLGOK);
}

}  // namespace

int predefined_get_name(int dcl_id, const std::string& title, const predefined_place& place, nlist* list,
                        std::string& name, std::string& description) {
    // The state starts with the caller's description; the caller's name and description are
    // changed only after DLGOK, so leaving the dialog keeps them.
    name_rec state{&place, list, {}, description};
    dlg_context<name_rec> hold(current_name, &state);
    dlg_form form;
    form.dcl_id = dcl_id;
    form.name = "predfn_get_name_desc";
    form.actions = {{"list1", cb_name_list}, {"help", cb_name_help}, {"accept", cb_name_accept}};
    form.setup = [&](ads_hdlg dlg) {
        fill_list(dlg, list);
        ads_set_tile(dlg, "list1", "0");
        headers(dlg, title, place);
        ads_set_tile(dlg, "edit1", "");
        ads_set_tile(dlg, "edit2", description.c_str());
        ads_mode_tile(dlg, "edit1", MODE_SETFOCUS);
    };
    if (dlg_run(form) != DLGOK) return 0;
    name = state.name;
    description = state.description;
    return 1;
}

namespace {

// Save As for an object picked from the drawing: its default description from its size and its
// style's description (or name), then the name and description asked, the file written by write
// and the list kept in step, position taking the new file's list position.
void save_picked(const predefined_place& place, nlist_ptr& list, std::string& position, double width, double height,
                 const std::string& style, std::string style_description,
                 const std::function<int(const std::string& name, const std::string& description)>& write) {
    // A style without a description is described by its name, so the default text always ends with
    // something that tells the style.
    if (style_description.empty()) style_description = style;
    char width_text[64] = "", height_text[64] = "";
    // The sizes are written in the drawing's current units and precision (-1, -1), for instance
    // 30" X 80" followed by two spaces and the style's description.
    ads_rtos(width, -1, -1, width_text);
    ads_rtos(height, -1, -1, height_text);
    std::string description = std::string(width_text) + " X " + height_text + "  " + style_description;
    description.resize(std::min<std::size_t>(description.size(), 255));
    std::string name;
    // The name dialog needs a loaded dialog file; its id comes from the running predfn_main, or is
    // 0 when there is none.
    if (!predefined_get_name(current ? current->dcl_id : 0, "Save Predefined " + place.word + " As", place, list.get(),
                             name, description))
        return;
    // The list is touched after the file is written, so a failed write adds no entry for it.
    if (!write(name, description)) return;
    nlist* node = nullptr;
    // Names are compared without case: saving "door1" over a listed "DOOR1" changes that entry's
    // description and adds no second entry.
    for (nlist* n = list.get(); n && !node; n = n->NEXT)
        if (strcasecmp(n->STR1, name.c_str()) == 0) node = n;
    if (node)
        nlist_set_str(&node->STR2, description.c_str());
    else
        nlist_insert(slot_of(list), nlist_new(name.c_str(), description.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr),
                     NLIST_STR1_UP);
    // Counted afresh because an insertion shifts the nodes behind it, and INDEX stays as it was
    // until fill_list runs again.
    int at = 0;
    for (const nlist* n = list.get(); n && strcasecmp(n->STR1, name.c_str()) != 0; n = n->NEXT) ++at;
    position = std::to_string(at);
}

// predfn_main until the user chooses a file (1) or leaves (0); Save As runs save_as.
int choose(int kind, predefined_choice& out, const std::function<void(predefined_rec& r)>& save_as) {
    predefined_rec r;
    dlg_context<predefined_rec> hold(current, &r);
    if (!dcl_load("predfn.dcl", &r.dcl_id)) return 0;
    // From here on the dialog file is loaded, so each way out has to unload it.
    if (!predefined_setup(kind, r.place)) {
        ads_unload_dialog(r.dcl_id);
        return 0;
    }
    r.list = predefined_list_files(r.place);
    r.position = "0";
    int status = 0;
    // The dialog has to be closed while the user picks in the drawing, so Save As leaves dlg_run
    // and each round builds the form anew. save_as changes r.list and r.position, which the next
    // setup shows.
    for (;;) {
        dlg_form form;
        form.dcl_id = r.dcl_id;
        form.name = "predfn_main";
        form.actions = {{"button1", cb_save_as}, {"button3", cb_delete}, {"accept", cb_accept}, {"help", cb_help}};
        form.setup = [&](ads_hdlg dlg) {
            headers(dlg, "Predefined " + r.place.word + "s", r.place);
            fill_list(dlg, r.list.get());
            // The position is set after the list is filled, as it refers to the filled lines. With
            // no files, button2 and button3 are turned off.
            if (r.list) {
                ads_set_tile(dlg, "list1", r.position.c_str());
            } else {
                tile_enable(dlg, "button2", 0);
                tile_enable(dlg, "button3", 0);
            }
        };
        status = dlg_run(form);
        if (status != STATUS_SAVE_AS) break;
        save_as(r);
    }
    ads_unload_dialog(r.dcl_id);
    if (status != STATUS_CHOSEN) return 0;
    out.name = r.chosen;
    out.place = r.place;
    return 1;
}

}  // namespace

// The pick comes first; without one, or when nothing was picked, no name is asked and the list
// stays unchanged. The writer refers to the local record, which is valid because save_picked calls
// it before returning.
void predefined_save_as(const predefined_place& place, nlist_ptr& list, std::string& position,
                        const predefined_window_pick& pick) {
    predefined_window rec;
    std::string style_description;
    if (!pick || !pick(rec, style_description)) return;
    save_picked(place, list, position, rec.width, rec.height, rec.style, style_description,
                [&](const std::string& name, const std::string& description) {
                    return predefined_window_write(place, name, description, rec);
                });
}

void predefined_save_as(const predefined_place& place, nlist_ptr& list, std::string& position,
                        const predefined_door_pick& pick) {
    predefined_door rec;
    std::string style_description;
    if (!pick || !pick(rec, style_description)) return;
    save_picked(place, list, position, rec.width, rec.height, rec.style, style_description,
                [&](const std::string& name, const std::string& description) {
                    return predefined_door_write(place, name, description, rec);
                });
}

int predefined_choose(int kind, predefined_choice& out, const predefined_window_pick& pick) {
    return choose(kind, out, [&](predefined_rec& r) { predefined_save_as(r.place, r.list, r.position, pick); });
}

int predefined_choose(int kind, predefined_choice& out, const predefined_door_pick& pick) {
    return choose(kind, out, [&](predefined_rec& r) { predefined_save_as(r.place, r.list, r.position, pick); });
}
