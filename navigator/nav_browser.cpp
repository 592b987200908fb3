/*
 * Runs the dialogs in which a user picks a block or function from an index of divisions, groups
 * and views, and then acts on the choice. cmd_nav fills a nav_session from the command's arguments
 * and hangs it in a work_scope, and the dialog callbacks reach it there through cur(). nav_browse
 * loads the index and runs the main dialog, repeatedly if asked; the dialog's status and s.kind
 * together tell it what to do next. Names in the session are resolved to positions by fill_main,
 * and s.list points into s.index, so replacing the index requires resetting the choice.
 */
#include "navigator/nav_browser.h"

#include "app/lifecycle.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/hostcmd.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "navigator/nav_insert.h"
#include "navigator/nav_state.h"

#include <cstdlib>
#include <cstring>
#include <string>

using planx::settings;

namespace {

// The order matches the views array of a group: nav_view_list uses the position of a name here as
// its index there. The names are also the keys of the radio buttons in rrow2.
const char* const view_names[] = {"plan", "elevation", "quick_3d", "full_3d"};

// Callbacks receive nothing but the packet, so they fetch the session here; this works only while
// the work_scope of cmd_nav is in place.
nav_session& cur() { return work_current<nav_session>(); }

// Image tiles count from 1; image_cb reads the number back from the sixth character on.
std::string image_key(int n) { return "image" + std::to_string(n); }

void spy(const std::string& label, const std::string& value) {
    if (settings().spy) ads_printf("%s", ("\nSPY: " + label + "\"" + value + "\"").c_str());
}

nav_division* division_of(nav_session& s) {
    return s.division >= 0 && s.division < static_cast<int>(s.index.size()) ? &s.index[static_cast<std::size_t>(s.division)]
                                                                             : nullptr;
}

// The group position is looked up within the current division, so it means nothing until the
// division is set.
nav_group* group_of(nav_session& s) {
    nav_division* d = division_of(s);
    if (!d || s.group < 0 || s.group >= static_cast<int>(d->groups.size())) return nullptr;
    return &d->groups[static_cast<std::size_t>(s.group)];
}

int list_size(const nav_session& s) { return s.list ? static_cast<int>(s.list->size()) : 0; }

// Doubles as the range test for positions: callers pass a position one step too far and check for
// null.
const nav_item* item_at(const nav_session& s, int n) {
    return n >= 0 && n < list_size(s) ? &(*s.list)[static_cast<std::size_t>(n)] : nullptr;
}

// The list tile of a vector of names.
void fill_names(ads_hdlg dlg, const char* key, const std::vector<std::string>& names) {
    ads_start_list(dlg, key, LIST_NEW, 0);
    for (const std::string& n : names) ads_add_list(n.c_str());
    ads_end_list();
}

std::vector<std::string> group_names(const nav_division& d) {
    std::vector<std::string> out;
    for (const nav_group& g : d.groups) out.push_back(g.name);
    return out;
}

std::vector<std::string> division_names(const nav_index& index) {
    std::vector<std::string> out;
    for (const nav_division& d : index) out.push_back(d.name);
    return out;
}

// The division must be set first, because the name is looked up through it. A negative position
// means no group; its list position is then "0", since the tile needs a valid text.
void set_current_group(nav_session& s, int g) {
    s.group = g;
    nav_group* grp = group_of(s);
    s.group_name = grp ? grp->name : "";
    s.group_pos = std::to_string(g < 0 ? 0 : g);
}

// Leaves the group as it was, so callers follow up with set_current_group.
void set_current_division(nav_session& s, int d) {
    s.division = d;
    nav_division* div = division_of(s);
    s.division_name = div ? div->name : "";
    s.division_pos = std::to_string(d < 0 ? 0 : d);
}

// Without a selection the line is cleared.
void show_selected(ads_hdlg dlg, const nav_session& s) {
    const nav_item* it = item_at(s, s.selected);
    std::string text;
    if (it) text = (it->view == NAV_VIEW_FUNC ? "Function: " : "Block: ") + it->block;
    ads_set_tile(dlg, "text1", text.c_str());
}

// Draws the items of the current page and clears the tiles left over. s.page counts from 1, so
// page 3 starts at item 2 * nav_page_size.
void draw_page(ads_hdlg dlg, nav_session& s) {
    const int first = (s.page - 1) * nav_page_size;
    // After paging, the selection moves to the first item of the new page. In other redraws it
    // stays, which lets image_cb return to the item the user had chosen.
    if (s.page_moved) s.selected = item_at(s, first) ? first : (list_size(s) ? 0 : -1);
    s.page_moved = 0;
    int tile = 0;
    for (int n = first; n < list_size(s) && tile < nav_page_size; ++n, ++tile) {
        image_slide(dlg, image_key(tile + 1).c_str(), item_at(s, n)->slide_path.c_str());
        s.drawn[static_cast<std::size_t>(tile)] = true;
    }
    // Only tiles that still show something are cleared; s.drawn carries that knowledge from one
    // page to the next.
    for (; tile < nav_page_size; ++tile)
        if (s.drawn[static_cast<std::size_t>(tile)]) {
            image_clear(dlg, image_key(tile + 1).c_str(), -15);
            s.drawn[static_cast<std::size_t>(tile)] = false;
        }
    // Remembered for page_cb, which refuses to page forward when it is false.
    s.more = first + nav_page_size < list_size(s);
    tile_enable(dlg, "button4", s.more);
    tile_enable(dlg, "button3", s.page > 1);
}

void show_view(ads_hdlg dlg, nav_session& s) {
    nav_group* g = group_of(s);
    if (!g) s.list = nullptr;
    else if (const std::vector<nav_item>* l = nav_view_list(*g, s.view)) s.list = l;
    s.selected = list_size(s) ? 0 : -1;
    // Positions and pages belong to the list shown; the lists are the session's own.
    if (s.list)
        for (std::size_t i = 0; i < s.list->size(); ++i) {
            // The cast is valid because the items lie in the non-const s.index; s.list merely
            // views them as const.
            auto& it = const_cast<nav_item&>((*s.list)[i]);
            it.index = static_cast<int>(i);
            // Pages count from 1: the item at position nav_page_size is the first on page 2.
            // image_cb uses the number to find its way back to the selected item.
            it.page = static_cast<int>(i) / nav_page_size + 1;
        }
    s.page = 1;
    draw_page(dlg, s);
}

std::string index_base_name(const std::string& path) {
    std::string p = path, dir, name;
    path_split(p, dir, name);
    return fname_strip_ext(name);
}

// Keeps the requested division and group as names only; fill_main turns them into positions once
// the index is loaded. The list pointer is dropped because it may refer to an index being
// replaced.
void reset_choice(nav_session& s, const std::string& division, const std::string& group, const std::string& view) {
    s.division = s.group = -1;
    s.selected = -1;
    s.list = nullptr;
    s.division_name = division;
    s.group_name = group;
    s.page = 1;
    s.mode = NAV_USE_ENTRY;
    s.view = view.empty() ? "plan" : view;
    s.division_pos = s.group_pos = "0";
}

// Fills the whole main dialog from the session. It runs each time the dialog opens and after a new
// index is taken, so the division and group names in the session bring back the former place.
void fill_main(ads_hdlg dlg, nav_session& s) {
    // The state of the tiles is unknown here, so all count as drawn and draw_page clears those it
    // does not use.
    s.drawn.fill(true);
    if (s.index.empty()) {
        show_alert("There is no Navigator information in this file.");
        return;
    }
    // An unknown division name falls back to the first division. The group does the same within
    // it, or becomes -1 when the division has no groups.
    int d = 0;
    for (std::size_t i = 0; i < s.index.size(); ++i)
        if (s.index[i].name == s.division_name) {
            d = static_cast<int>(i);
            break;
        }
    const std::string wanted_group = s.group_name;
    set_current_division(s, d);
    const nav_division& div = s.index[static_cast<std::size_t>(d)];
    int g = div.groups.empty() ? -1 : 0;
    for (std::size_t i = 0; i < div.groups.size(); ++i)
        if (div.groups[i].name == wanted_group) {
            g = static_cast<int>(i);
            break;
        }
    set_current_group(s, g);
    fill_names(dlg, "list1", group_names(div));
    ads_set_tile(dlg, "edit1", index_base_name(s.index_path).c_str());
    ads_set_tile(dlg, "edit2", s.division_name.c_str());
    ads_set_tile(dlg, "list1", s.group_pos.c_str());
    ads_set_tile(dlg, "rrow1", s.mode == NAV_MODE_DATA ? "rb2" : s.mode == NAV_MODE_MAGNIFY ? "rb3" : "rb1");
    ads_set_tile(dlg, "text1", "");
    ads_set_tile(dlg, "rrow2", s.view.c_str());
    tile_enable(dlg, "button3", 0);
    show_view(dlg, s);
    ads_mode_tile(dlg, "list1", MODE_SETFOCUS);
    // Drops the kind left by an earlier entry, so that closing the dialog now is not taken for
    // that entry by nav_browse.
    s.kind = 0;
}

// A new index read in place of the old one; the old one stays when reading fails.
void take_index(ads_hdlg dlg, nav_session& s, const std::string& path) {
    nav_index fresh;
    if (!nvx_read(path, fresh)) return;
    s.index = std::move(fresh);
    s.index_path = path;
    // The old positions and list pointer belong to the replaced index and must go before fill_main
    // reads the session.
    reset_choice(s, "", "", "plan");
    fill_main(dlg, s);
}

// Reads the item's entry into the session and returns 1 on success. On failure the partly read
// entry is emptied and the dialog stays open, since callers close it only on 1.
int load_entry(nav_session& s, const nav_item& it) {
    s.entry.clear_lists();
    s.entry.items.clear();
    s.entry.slide = it.slide;
    if (nvi_read_entry(it.data_file, it.tag, it.block, s.entry, it.view, &s.kind, s.lisp)) return 1;
    s.entry.clear_lists();
    s.entry.items.clear();
    return 0;
}

// The help of a function item's description reference: its file with "win" and HLP, its tag.
void function_help(const nav_item& it) {
    nav_display d;
    if (!nvi_read_display(d, it.data_file, it.tag, 1)) return;
    std::string file = d.description.size() > 0 ? d.description[0] : "";
    std::string topic = d.description.size() > 1 && !d.description[1].empty() ? d.description[1] : "???";
    std::string base;
    path_base_name(file, base);
    fname_strip_ext(base);
    // No file name, or planx itself, means the default help, which show_help opens for a null
    // file.
    if (base.empty() || name_icmp(base, "planx") == 0) {
        show_help(nullptr, &topic);
        return;
    }
    // A description that names steel.hlp leads to steelwin.hlp.
    const std::string help = base + "win.hlp";
    std::string found;
    if (!find_acad_file(help.c_str(), found, 0)) {
        const std::string text = "Cannot find help file \"" + help + "\".";
        show_alert(text.c_str());
        return;
    }
    show_help(found.c_str(), &topic);
}

// Declared ahead because image_cb opens the dialog, while the definition needs the callbacks
// further down.
int run_magnify(nav_session& s);

// A single click only selects. A double click acts by mode: it uses the entry, magnifies the
// slide, or shows the help of a function or the data of a block. The dialog closes when an entry
// was loaded or a paste was requested.
void image_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    const std::string key = callback_key(p);
    const int n = std::atoi(key.c_str() + 5);
    // Turns the tile number, which counts from 1, into a list position: image3 on page 2 is 3 +
    // nav_page_size - 1, the third item after the first page.
    const int pos = n + nav_page_size * (s.page - 1) - 1;
    const nav_item* it = item_at(s, pos);
    if (!it) return;
    s.selected = pos;
    show_selected(p->dialog, s);
    if (p->reason != CBR_DOUBLE_CLICK) return;
    // Set before load_entry, which passes a pointer to s.kind on to the reader.
    s.kind = NAV_KIND_FUNC;
    if (s.mode == NAV_USE_ENTRY) {
        if (load_entry(s, *it)) ads_done_dialog(p->dialog, NAV_USE_ENTRY);
        return;
    }
    if (s.mode == NAV_MODE_MAGNIFY) {
        if (run_magnify(s) == NAV_USE_ENTRY) {
            // The magnify dialog can move the selection, so the item is looked up again instead of
            // using the one clicked.
            if (const nav_item* chosen = item_at(s, s.selected); chosen && load_entry(s, *chosen)) {
                ads_done_dialog(p->dialog, NAV_USE_ENTRY);
                return;
            }
        }
    } else if (it->view == NAV_VIEW_FUNC) {
        ads_set_tile(p->dialog, "error", "Calling Help ...");
        function_help(*it);
        ads_set_tile(p->dialog, "error", "");
    } else {
        ads_set_tile(p->dialog, "error", "Searching Data File ...");
        s.display = nav_display{};
        s.display.block = it->block;
        s.display.slide_path = it->slide_path;
        // Position and list go together: s.display.item is an index into s.display_list, and the
        // item used afterwards is looked up by it.
        s.display.item = pos;
        s.display_list = s.list;
        s.display_title = s.view == "elevation" ? "Elevation" : s.view == "quick_3d" ? "Quick 3D"
                          : s.view == "full_3d" ? "Full 3D" : "Plan";
        if (nvi_read_display(s.display, it->data_file, it->tag, 0)) {
            const int status = nav_data_dialog(s, 1);
            ads_set_tile(p->dialog, "error", "");
            if (status == NAV_PASTE) {
                ads_done_dialog(p->dialog, NAV_PASTE);
                return;
            }
            if (status == NAV_USE_ENTRY) {
                // The position shown last in the data dialog becomes the selection only when its
                // entry could be loaded; otherwise the clicked item stays selected.
                if (const nav_item* chosen = item_at(s, s.display.item); chosen && load_entry(s, *chosen)) {
                    s.selected = s.display.item;
                    ads_done_dialog(p->dialog, NAV_USE_ENTRY);
                    return;
                }
            }
        }
        ads_set_tile(p->dialog, "error", "");
    }
    // Back from a dialog of its own: the selected item's page again.
    if (const nav_item* sel = item_at(s, s.selected)) {
        // The page number was stored in the item by show_view. page_moved is 0 at this point, so
        // draw_page keeps the selection.
        s.page = sel->page;
        draw_page(p->dialog, s);
        show_selected(p->dialog, s);
    }
}

// A new group changes the list, so show_view starts again at its first page with no text for a
// selection.
void list1_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    if (!p->value) return;
    set_current_group(s, std::atoi(p->value));
    show_view(p->dialog, s);
    tile_enable(p->dialog, "button3", 0);
    ads_set_tile(p->dialog, "text1", "");
}

void button1_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    std::string path;
    if (!file_dialog("Select an Index File", s.index_path.c_str(), "nvx", path, 0, 0, 0)) return;
    // Choosing the index already loaded, in whatever case, keeps the current division, group and
    // page.
    if (name_icmp(path, s.index_path) == 0) return;
    take_index(p->dialog, s, path);
}

// Accepts a bare index name, gives it the NVX extension and looks for it among the nav support
// files. An empty name brings the current one back, and a name that resolves to the loaded index
// changes nothing.
void edit1_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    std::string name = p->value ? p->value : "";
    if (name.empty()) {
        show_alert("An index name must be entered.");
        ads_set_tile(p->dialog, "edit1", index_base_name(s.index_path).c_str());
        ads_mode_tile(p->dialog, "edit1", MODE_SETFOCUS);
        return;
    }
    fname_set_ext(name, "NVX");
    std::string path;
    if (!support_file("nav", name.c_str(), path, 0)) {
        ads_mode_tile(p->dialog, "edit1", MODE_SETFOCUS);
        return;
    }
    if (name_icmp(path, s.index_path) != 0) take_index(p->dialog, s, path);
}

// Division names must match exactly, including case, unlike index names. A match goes to the
// division's first group; a name not found leaves the session as it was and puts the cursor back
// on the text.
void edit2_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    const std::string name = p->value ? p->value : "";
    if (name.empty()) {
        show_alert("A division name must be entered.");
        ads_set_tile(p->dialog, "edit2", s.division_name.c_str());
        return;
    }
    if (name == s.division_name) return;
    for (std::size_t i = 0; i < s.index.size(); ++i)
        if (s.index[i].name == name) {
            set_current_division(s, static_cast<int>(i));
            set_current_group(s, s.index[i].groups.empty() ? -1 : 0);
            fill_names(p->dialog, "list1", group_names(s.index[i]));
            ads_set_tile(p->dialog, "list1", s.group_pos.c_str());
            show_view(p->dialog, s);
            return;
        }
    const std::string text = "Division \"" + name + "\" not found.";
    show_alert(text.c_str());
    ads_mode_tile(p->dialog, "edit2", MODE_SETFOCUS);
    ads_mode_tile(p->dialog, "edit2", MODE_SETSEL);
}

// nav_division: the chosen positions, kept on accept.
struct division_choice {
    int division = 0, group = 0;
};
// Points to the local choice in button2_cb while the nav_division dialog runs. The division
// callbacks use it without a null test, so they must not be attached to another dialog.
division_choice* choice_slot = nullptr;

// Another division invalidates the group chosen before, so the group returns to 0 and the second
// list is refilled.
void division_list1_cb(ads_callback_packet* p) {
    if (!p->value) return;
    nav_session& s = cur();
    choice_slot->division = std::atoi(p->value);
    choice_slot->group = 0;
    if (choice_slot->division >= 0 && choice_slot->division < static_cast<int>(s.index.size()))
        fill_names(p->dialog, "list2", group_names(s.index[static_cast<std::size_t>(choice_slot->division)]));
    ads_set_tile(p->dialog, "list2", "0");
    ads_mode_tile(p->dialog, "list2", MODE_SETFOCUS);
}

void division_list2_cb(ads_callback_packet* p) {
    if (p->value) choice_slot->group = std::atoi(p->value);
}

// Status 1 is what button2_cb takes as acceptance; every other status discards the choice.
void division_accept_cb(ads_callback_packet* p) { ads_done_dialog(p->dialog, 1); }

void division_help_cb(ads_callback_packet*) {
    std::string topic = "NAVIGATOR,Division";
    show_help(nullptr, &topic);
}

void button2_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    // Works on a copy so that cancelling leaves the session untouched. A position of -1 starts as
    // 0, the first line of the list.
    division_choice choice{s.division < 0 ? 0 : s.division, s.group < 0 ? 0 : s.group};
    dlg_context<division_choice> hang(choice_slot, &choice);
    const int status = dlg_run({.dcl_id = nav_dcl_id(),
                                .name = "nav_division",
                                .actions = {{"list1", division_list1_cb},
                                            {"list2", division_list2_cb},
                                            {"accept", division_accept_cb},
                                            {"help", division_help_cb}},
                                .setup =
                                    [&](ads_hdlg dlg) {
                                        fill_names(dlg, "list1", division_names(s.index));
                                        ads_set_tile(dlg, "list1", s.division_pos.c_str());
                                        if (nav_division* d = division_of(s)) fill_names(dlg, "list2", group_names(*d));
                                        ads_set_tile(dlg, "list2", s.group_pos.c_str());
                                        ads_mode_tile(dlg, "list1", MODE_SETFOCUS);
                                    }});
    if (status != 1) return;
    // The division goes first, because the group is checked against it and looked up in it.
    set_current_division(s, choice.division);
    nav_division* d = division_of(s);
    // A group beyond the division's range falls back to the first one. In a division without
    // groups 0 < 0 fails and the result is -1, meaning no group.
    set_current_group(s, d && choice.group < static_cast<int>(d->groups.size()) ? choice.group
                                                                                 : (d && !d->groups.empty() ? 0 : -1));
    ads_set_tile(p->dialog, "edit2", s.division_name.c_str());
    if (d) fill_names(p->dialog, "list1", group_names(*d));
    ads_set_tile(p->dialog, "list1", s.group_pos.c_str());
    show_view(p->dialog, s);
}

// Only records the mode; image_cb consults it at the next double click.
void rrow1_cb(ads_callback_packet* p) {
    const std::string v = p->value ? p->value : "";
    cur().mode = v == "rb2" ? NAV_MODE_DATA : v == "rb3" ? NAV_MODE_MAGNIFY : NAV_USE_ENTRY;
}

// The radio button's key is itself the view name that show_view passes to nav_view_list.
void rrow2_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    s.view = p->value ? p->value : "plan";
    show_view(p->dialog, s);
    tile_enable(p->dialog, "button3", 0);
}

// Serves both paging buttons and tells them apart by key. The limits are checked here as well as
// through the enabled state of the buttons.
void page_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    const bool next = callback_key(p) == "button4";
    if (next ? !s.more : s.page <= 1) return;
    s.page += next ? 1 : -1;
    // Has to be set before draw_page, which moves the selection to the new page and clears the
    // flag.
    s.page_moved = 1;
    draw_page(p->dialog, s);
    show_selected(p->dialog, s);
}

void help_cb(ads_callback_packet*) {
    std::string topic = "NAVIGATOR";
    show_help(nullptr, &topic);
}

// nav_magnify: the selected item's slide enlarged.
void magnify_show(ads_hdlg dlg, nav_session& s) {
    const nav_item* it = item_at(s, s.selected);
    image_slide(dlg, "image1", it ? it->slide_path.c_str() : "");
    ads_set_tile(dlg, "dbox", it ? it->block.c_str() : "");
    tile_enable(dlg, "button2", s.selected > 0);
    tile_enable(dlg, "button3", s.selected + 1 < list_size(s));
}

void magnify_move_cb(ads_callback_packet* p) {
    nav_session& s = cur();
    const int step = callback_key(p) == "button3" ? 1 : -1;
    // At position 0 a step back asks for item -1, gets null and changes nothing.
    if (!item_at(s, s.selected + step)) return;
    s.selected += step;
    magnify_show(p->dialog, s);
}

// The status makes image_cb load the entry now selected, just as a double click in the main dialog
// would.
void magnify_image_cb(ads_callback_packet* p) {
    if (p->reason == CBR_DOUBLE_CLICK) ads_done_dialog(p->dialog, NAV_USE_ENTRY);
}

int run_magnify(nav_session& s) {
    return dlg_run({.dcl_id = nav_dcl_id(),
                    .name = "nav_magnify",
                    .actions = {{"button2", magnify_move_cb}, {"button3", magnify_move_cb}, {"image1", magnify_image_cb}},
                    .setup = [&](ads_hdlg dlg) { magnify_show(dlg, s); }});
}

int run_main(nav_session& s) {
    std::vector<dlg_action> actions = {{"list1", list1_cb},   {"button1", button1_cb}, {"edit1", edit1_cb},
                                       {"edit2", edit2_cb},   {"button2", button2_cb}, {"rrow1", rrow1_cb},
                                       {"rrow2", rrow2_cb},   {"button3", page_cb},    {"button4", page_cb},
                                       {"help", help_cb}};
    // These actions are placeholders at the end of the list; their keys are filled in below.
    for (int n = 1; n <= nav_page_size; ++n) actions.push_back({nullptr, image_cb});
    // The image keys live as long as the dialog runs.
    std::vector<std::string> keys;
    for (int n = 1; n <= nav_page_size; ++n) keys.push_back(image_key(n));
    // An action keeps a bare pointer, so the pointers are taken only once keys is complete:
    // growing the vector would move the strings. Ten fixed actions precede the images, so n of 0
    // fills actions[10] with "image1".
    for (int n = 0; n < nav_page_size; ++n) actions[actions.size() - nav_page_size + static_cast<std::size_t>(n)].key = keys[static_cast<std::size_t>(n)].c_str();
    return dlg_run({.dcl_id = nav_dcl_id(), .name = "nav_main", .actions = actions,
                    .setup = [&](ads_hdlg dlg) { fill_main(dlg, s); }});
}

}  // namespace

// Returns null for a view name not in view_names. The list belongs to the group and is not copied.
const std::vector<nav_item>* nav_view_list(const nav_group& g, const std::string& view) {
    for (std::size_t i = 0; i < 4; ++i)
        if (view == view_names[i]) return &g.views[i];
    return nullptr;
}

// Returns 0 when the dialog file or a readable index is missing, otherwise 1, even if the user
// cancels. The caller must have hung s as the current session, since the callbacks work on that
// one.
int nav_browse(nav_session& s, const std::string& index, const std::string& division, const std::string& group,
               const std::string& view, int repeat) {
    if (nav_dcl_id() <= 0) {
        show_alert("The Navigator is not available. No DCL file.");
        return 0;
    }
    spy("INDEX:    ", index);
    spy("DIVISION: ", division);
    spy("GROUP:    ", group);
    spy("VIEW:     ", view);
    reset_choice(s, division, group, view);
    std::string name = index.empty() ? "standard" : index;
    fname_set_ext(name, "NVX");
    std::string path;
    if (!support_file("nav", name.c_str(), path, 0)) {
        const std::string standard = "standard.NVX";
        // An index that cannot be found is replaced by the standard one; if the standard index was
        // the one asked for, there is nothing left to try.
        if (name_icmp(name, standard) == 0 || !support_file("nav", standard.c_str(), path, 0)) return 0;
    }
    if (!nvx_read(path, s.index)) {
        const std::string text = "Could not load the index file\n\"" + path + "\".";
        show_alert(text.c_str());
        return 0;
    }
    s.index_path = path;
    for (;;) {
        const int status = run_main(s);
        bool stop = false;
        if (status == NAV_USE_ENTRY && s.kind == NAV_KIND_FUNC) {
            const int rc = nav_run_entry(s.entry);
            // A result of 200 ends the browsing, and the block named in the entry is inserted
            // after the loop. With other results the entry is finished, so its lists are cleared
            // and the dialog may open again.
            if (rc == 200) {
                s.kind = NAV_KIND_INSERT;
                stop = true;
            } else {
                s.entry.clear_lists();
            }
        } else if (status == NAV_USE_ENTRY && s.kind == NAV_KIND_LISP) {
            s.entry.clear_lists();
            stop = true;
        } else if (status == NAV_PASTE) {
            nav_paste_clipboard();
        }
        // The dialog opens again only when repeat is set and the last status was a used entry or a
        // paste; closing it any other way ends the loop.
        if (stop || !repeat || status == 0 || status == 1 || (status != NAV_USE_ENTRY && status != NAV_PASTE)) break;
    }
    std::string file = s.index_path, dir, base;
    path_split(file, dir, base);
    nav_last_choice[0] = downcase(base);
    // Division and group are remembered only while they resolve to something in the index, so this
    // has to happen before the index is cleared. Names that do not resolve leave the former choice
    // in place.
    if (division_of(s)) nav_last_choice[1] = s.division_name;
    if (group_of(s)) nav_last_choice[2] = s.group_name;
    nav_last_choice[3] = s.view;
    s.index.clear();
    // The list pointed into the index just cleared.
    s.list = nullptr;
    // INSERT starts last, when the dialog is closed and the choice has been saved.
    if (s.kind == NAV_KIND_INSERT && host_cmd_texts({"_.INSERT", s.entry.block_path.c_str()}) != RTNORM)
        show_alert("ERROR: Could not start AutoCAD INSERT command.");
    return 1;
}

// Takes up to five optional arguments: index, division, group, view and a flag. The first four
// default to the last choice when they are missing, empty or not strings.
int cmd_nav() {
    cmd_entry(CMD_TRANSPARENT | CMD_NO_UNDO | CMD_XDATA);
    const resbuf* args = ads_getargs();
    const resbuf* a[5] = {};
    int count = 0;
    for (; count < 5 && args; ++count, args = args->rbnext) a[count] = args;
    std::string given[4];
    for (int i = 0; i < 4; ++i) {
        const resbuf* rb = a[i];
        given[i] = rb && rb->restype == RTSTR && rb->resval.rstring && *rb->resval.rstring ? rb->resval.rstring
                                                                                          : nav_last_choice[static_cast<std::size_t>(i)];
    }
    const bool fifth = count == 5;
    // Only a fifth argument of nil turns repetition off; without one, or with another value, the
    // dialog returns after each entry.
    const int repeat = fifth && a[4]->restype == RTNIL ? 0 : 1;
    nav_session s;
    int loaded = 0;
    {
        // The scope must cover the whole of nav_browse, whose callbacks find the session through
        // it, and it ends before the command is closed.
        work_scope hang(s);
        loaded = nav_browse(s, given[0], given[1], given[2], given[3], repeat);
    }
    cmd_exit();
    // A caller that passed the fifth argument gets a list back: 1 and the LISP text when such an
    // entry was chosen, otherwise 0 and an empty string. Nothing is returned when the index could
    // not be loaded.
    if (fifth && loaded) {
        const rb_ptr list{s.kind == NAV_KIND_LISP ? ads_buildlist(RTSHORT, 1, RTSTR, s.lisp.c_str(), 0)
                                                  : ads_buildlist(RTSHORT, 0, RTSTR, "", 0)};
        ads_retlist(list.get());
    }
    return RSRSLT;
}
