// The overlay dialog "multilvl_cfg_overlays": overlays made and removed, and the on, thawed and
// unlocked states they give each level, for chosen levels or all of them.
#include "core/help.h"
#include "core/infodlg.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "views/multilvl_editor.h"

#include <cstdlib>
#include <sstream>

namespace {

multilvl_editor_state& rec() { return multilvl_record(); }

// The entries the dialog shows: the selected overlay's, or the defaults while there is none.
std::vector<multilvl_level_state>& shown() {
    // Returns a reference into the record, so set_state changes the overlay in place. It must not
    // be held across an insertion or removal of overlays. A selection outside the list falls back
    // to row 0.
    multilvl_editor_state& r = rec();
    if (r.tmpl.overlays.empty()) return r.default_entries;
    int at = std::atoi(r.overlay_selection.c_str());
    if (at < 0 || static_cast<std::size_t>(at) >= r.tmpl.overlays.size()) at = 0;
    return r.tmpl.overlays[static_cast<std::size_t>(at)].entries;
}

std::string entry_row(const multilvl_level_state& s) {
    const multilvl_editor_state& r = rec();
    // An entry whose level is not in the template still gets a row, with its bare identifier and
    // no description.
    const int at = multilvl_find_level(r.tmpl, s.id);
    std::string row = s.id, description;
    if (at >= 0) {
        const multilvl_level& l = r.tmpl.levels[static_cast<std::size_t>(at)];
        row = multilvl_level_pattern(l);
        description = l.description.substr(0, 17);
    }
    // Three tab-separated state columns. An entry that is on, frozen and unlocked ends in "On",
    // "F", "."; one that is off, thawed and locked in ".", ".", "L". The unlocked state is a real
    // cut to a whole number, so 0.5 counts as locked.
    return row + "\t" + description + "\t" + (s.on ? "On" : ".") + "\t" + (s.thawed ? "." : "F") + "\t" +
           (static_cast<long long>(s.unlocked) != 0 ? "." : "L");
}

// Called after each change of the selection. Removing needs an overlay, choosing all levels is
// offered while that is not yet in force, and clearing needs either all levels or some chosen
// rows.
void set_buttons(ads_hdlg dlg) {
    const multilvl_editor_state& r = rec();
    tile_enable(dlg, "button2", r.tmpl.overlays.empty() ? 0 : 1);
    tile_enable(dlg, "button9", r.all_levels ? 0 : 1);
    tile_enable(dlg, "button10", r.all_levels || !r.overlay_level_selection.empty() ? 1 : 0);
    ads_set_tile(dlg, "text2", r.all_levels ? "All levels selected." : "");
}

void fill_entries(ads_hdlg dlg) {
    multilvl_editor_state& r = rec();
    ads_start_list(dlg, "list2", LIST_NEW, 0);
    for (const multilvl_level_state& s : shown()) ads_add_list(entry_row(s).c_str());
    ads_end_list();
    // Refilling the list drops its highlight, so the chosen rows are set again; this lets several
    // states be changed in turn on the same rows.
    if (!r.overlay_level_selection.empty()) ads_set_tile(dlg, "list2", r.overlay_level_selection.c_str());
    set_buttons(dlg);
}

void fill_overlays(ads_hdlg dlg) {
    multilvl_editor_state& r = rec();
    ads_start_list(dlg, "list1", LIST_NEW, 0);
    for (const multilvl_overlay& o : r.tmpl.overlays) ads_add_list(o.name.c_str());
    ads_end_list();
    if (!r.tmpl.overlays.empty()) ads_set_tile(dlg, "list1", r.overlay_selection.c_str());
    // The entries depend on the selected overlay, so they are refilled with it.
    fill_entries(dlg);
}

void clear_selection(ads_hdlg dlg) {
    multilvl_editor_state& r = rec();
    r.overlay_level_selection.clear();
    ads_set_tile(dlg, "list2", "");
}

void overlay_list_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = rec();
    r.overlay_selection = p->value ? p->value : "0";
    // The rows were chosen for the overlay shown before, so the choice does not carry over.
    r.all_levels = 0;
    r.overlay_level_selection.clear();
    fill_entries(p->dialog);
}

void entry_list_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = rec();
    r.overlay_level_selection = p->value ? p->value : "";
    // Choosing single rows ends the all-levels choice; set_state would otherwise ignore the rows.
    r.all_levels = 0;
    set_buttons(p->dialog);
}

void new_overlay_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = rec();
    nlist_ptr used;
    // The names in use go to the name prompt along with the length limit.
    for (const multilvl_overlay& o : r.tmpl.overlays) nlist_add(slot_of(used), o.name.c_str(), NLIST_LAST);
    std::string name;
    const int ok = get_new_name("Overlay Name", used.get(), static_cast<int>(multilvl_overlay_max), 0, 0, 1, 1,
                                nullptr, name, nullptr);
    used.reset();
    if (!ok) return;
    // A new overlay starts as a copy of the entries on display: those of the selected overlay, or
    // the defaults when it is the first. The copy has to be made before the insertion and the new
    // selection change what shown() returns.
    multilvl_overlay o{.name = name, .entries = shown()};
    r.overlay_selection = std::to_string(multilvl_insert_overlay(r.tmpl.overlays, std::move(o)));
    r.overlays_changed = 1;
    r.overlay_level_selection.clear();
    fill_overlays(p->dialog);
}

void delete_overlay_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = rec();
    if (r.tmpl.overlays.empty()) return;
    int at = std::atoi(r.overlay_selection.c_str());
    if (at < 0 || static_cast<std::size_t>(at) >= r.tmpl.overlays.size()) at = 0;
    r.tmpl.overlays.erase(r.tmpl.overlays.begin() + at);
    const int size = static_cast<int>(r.tmpl.overlays.size());
    // The selection stays on its row, which now holds the next overlay, or moves up when the last
    // one went: removing row 2 of three leaves two, and min(2, 1) selects row 1. With none left it
    // is 0 and shown() turns to the defaults.
    r.overlay_selection = std::to_string(size == 0 ? 0 : std::min(at, size - 1));
    r.overlays_changed = 1;
    r.overlay_level_selection.clear();
    fill_overlays(p->dialog);
}

// One state set on every shown entry (all levels) or on the rows chosen in list2.
void set_state(ads_callback_packet* p, int multilvl_level_state::*field, double multilvl_level_state::*real,
               double value) {
    // Exactly one of field and real is given: on and thawed are int members, unlocked is a double.
    multilvl_editor_state& r = rec();
    std::vector<multilvl_level_state>& entries = shown();
    std::vector<std::size_t> rows;
    if (r.all_levels) {
        for (std::size_t i = 0; i < entries.size(); ++i) rows.push_back(i);
    } else {
        // The list tile gives the chosen rows as numbers with blanks between them: "0 2" stands
        // for the first and third entry. Numbers outside the entries are dropped.
        std::istringstream words(r.overlay_level_selection);
        int i = 0;
        while (words >> i)
            if (i >= 0 && static_cast<std::size_t>(i) < entries.size()) rows.push_back(static_cast<std::size_t>(i));
    }
    for (std::size_t i : rows) {
        if (field) entries[i].*field = static_cast<int>(value);
        else entries[i].*real = value;
    }
    // With no row chosen nothing was set, so the overlays do not count as changed.
    if (!rows.empty()) r.overlays_changed = 1;
    fill_entries(p->dialog);
}

void on_cb(ads_callback_packet* p) { set_state(p, &multilvl_level_state::on, nullptr, 1); }
void off_cb(ads_callback_packet* p) { set_state(p, &multilvl_level_state::on, nullptr, 0); }
void thaw_cb(ads_callback_packet* p) { set_state(p, &multilvl_level_state::thawed, nullptr, 1); }
void freeze_cb(ads_callback_packet* p) { set_state(p, &multilvl_level_state::thawed, nullptr, 0); }
void unlock_cb(ads_callback_packet* p) { set_state(p, nullptr, &multilvl_level_state::unlocked, 1.0); }
void lock_cb(ads_callback_packet* p) { set_state(p, nullptr, &multilvl_level_state::unlocked, 0.0); }

void all_cb(ads_callback_packet* p) {
    // The highlight is cleared because the flag now stands for the choice; set_state then takes
    // every entry without reading the rows.
    rec().all_levels = 1;
    clear_selection(p->dialog);
    set_buttons(p->dialog);
}

void clear_cb(ads_callback_packet* p) {
    rec().all_levels = 0;
    clear_selection(p->dialog);
    set_buttons(p->dialog);
}

void help_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string topic = "MULTILEVEL,Configure_Overlays";
    show_help(nullptr, &topic);
}

std::string file_name(const std::string& path) {
    // The marker of a template without a file is no path, so it is returned before the split.
    if (name_icmp(path, multilvl_unnamed) == 0) return multilvl_unnamed;
    std::string p = path, dir, name;
    path_split(p, dir, name);
    return name;
}

}  // namespace

void multilvl_overlay_dialog(multilvl_editor_state& r) {
    // The callbacks change r.tmpl.overlays directly, so closing without accepting has to put this
    // copy and the selection back.
    const std::vector<multilvl_overlay> kept = r.tmpl.overlays;
    const std::string kept_selection = r.overlay_selection;
    r.default_entries.clear();
    // Built anew on each call from the present levels, since levels may have been added or renamed
    // since the last one.
    for (const multilvl_level& l : r.tmpl.levels) r.default_entries.push_back({.id = l.id});
    r.all_levels = 0;
    r.overlays_changed = 0;
    r.overlay_level_selection.clear();
    const int status = dlg_run({.dcl_id = r.dcl_id,
                                .name = "multilvl_cfg_overlays",
                                .actions = {{"list1", overlay_list_cb},
                                            {"list2", entry_list_cb},
                                            {"button1", new_overlay_cb},
                                            {"button2", delete_overlay_cb},
                                            {"button3", on_cb},
                                            {"button4", off_cb},
                                            {"button5", thaw_cb},
                                            {"button6", freeze_cb},
                                            {"button7", unlock_cb},
                                            {"button8", lock_cb},
                                            {"button9", all_cb},
                                            {"button10", clear_cb},
                                            {"help", help_cb}},
                                .setup = [&](ads_hdlg dlg) {
                                    std::string name = file_name(r.path);
                                    ads_set_tile(dlg, "text1", path_abbrev(path_upper(name), 35).c_str());
                                    fill_overlays(dlg);
                                }});
    if (status == 1) {
        // The template is marked as edited on acceptance alone; a flag already set by another
        // dialog stays set.
        if (r.overlays_changed) r.edited = 1;
    } else {
        r.tmpl.overlays = kept;
        r.overlay_selection = kept_selection;
    }
    r.default_entries.clear();
}
