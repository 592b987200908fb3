// C:NRV_PLANX_SLDSHOW: the drawing's slide shows edited in sldshow (new, delete, output folder
// and view, the cameras of a show in cam_add_del, Make), saved on OK. A Make saves the shows
// before it runs; a later Cancel puts the shows back as the command found them.
#include "views/sld_show.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/infodlg.h"
#include "core/names.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/selset.h"
#include "core/settings.h"
#include "drawing/ent_read.h"
#include "drawing/layer.h"
#include "drawing/owned_rec.h"
#include "drawing/xtag.h"
#include "views/cam_geom.h"
#include "views/mat_state.h"

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

using planx::settings;

namespace {

// Edits slide shows kept as a linked list, with one sldshow_tool on the command's stack that the
// dialog callbacks reach through the current work object. Both dialogs run in loops: a callback
// closes its dialog with a status of 100 or more when work has to be done outside it, the loop
// does that work and opens the dialog again, so whatever must survive is kept in the tool and not
// in the tiles. Camera edits go to a working copy until OK; show edits go to the list in the tool
// and reach the drawing on OK or Make.
sldshow_tool& tool() { return work_current<sldshow_tool>(); }

// --- the drawing's cameras

// A camera insert's entry ("name\thandle", handle), or false when it is no named camera.
bool camera_entry(const ads_name e, std::string& entry, std::string& handle) {
    insert_rec ins;
    int found = 0;
    std::string kind, name;
    if (!ent_read_insert(e, ins.r, COORD_STORED, camera_app, &found) || !found || !ins.r.xdata ||
        !xtag_get_string(ins.r.xdata, CAM_KIND, kind, 0) || kind != camera_kind)
        return false;
    if (!camera_name_attrib(e, nullptr, &name) || !ent_handle(e, handle)) return false;
    // The handle follows the name, so two cameras of one name still give different entries.
    entry = name + "\t" + handle;
    return true;
}

void camera_list_all(nlist** out) {
    // Taking the old list out first leaves *out null, so the caller gets an empty list when the
    // search finds nothing.
    const nlist_ptr previous{std::exchange(*out, nullptr)};  // the list is made anew
    int found = 0;
    ads_name ss = {0, 0};
    camera_find_all(&found, ss);
    if (!found) return;
    int32_t n = 0;
    ss_length(ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        std::string entry, handle;
        if (ads_ssname(ss, i, e) == RTNORM && camera_entry(e, entry, handle))
            nlist_insert(out, nlist_new(entry.c_str(), handle.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr),
                         NLIST_STR1_UP);
    }
    ss_free(ss);
}

// A list tile's value is its highlighted positions as words, counted from 0: "0 3 5" gives 0, 3
// and 5.
std::vector<int> indexes(const std::string& selection) {
    std::vector<int> out;
    nlist_ptr words;
    nlist_from_words(selection, slot_of(words));
    for (const nlist* w = words.get(); w; w = w->NEXT)
        if (w->STR1) out.push_back(std::atoi(w->STR1));
    return out;
}

// Puts the entries into the show's copy after its anchor: each appears once, in the given order.
void add_cameras(sldshow_tool& t, const std::vector<std::pair<std::string, std::string>>& adding, bool lowest) {
    // Handles, not names, decide what is the same camera. With A B C listed, C highlighted and C
    // and X being added, the anchor is B and the result A B C X; with lowest set the anchor is A
    // and the result A C X B.
    std::set<std::string> handles;
    for (const auto& a : adding) handles.insert(a.second);
    // The anchor: the last highlighted item, or one before it that is not being added.
    std::string anchor;
    const std::vector<int> sel = indexes(t.sel2);
    if (!sel.empty()) {
        const int last = sel.back();
        std::vector<std::string> before;
        int i = 0;
        for (const nlist* n = t.work_cameras.get(); n && i <= last; n = n->NEXT, ++i)
            before.emplace_back(n->STR2 ? n->STR2 : "");
        // An index past the end of the list yields fewer entries than asked for; no anchor is set
        // then and the cameras go to the front.
        if (static_cast<int>(before.size()) == last + 1) {
            if (!handles.count(before.back())) {
                anchor = before.back();
            } else if (lowest) {
                for (int k = 0; k < last; ++k)
                    if (!handles.count(before[static_cast<std::size_t>(k)])) {
                        anchor = before[static_cast<std::size_t>(k)];
                        break;
                    }
            } else {
                for (int k = last - 1; k >= 0; --k)
                    if (!handles.count(before[static_cast<std::size_t>(k)])) {
                        anchor = before[static_cast<std::size_t>(k)];
                        break;
                    }
            }
        }
    }
    for (nlist* n = t.work_cameras.get(); n;) {
        // Read before the delete, which takes the node away.
        nlist* next = n->NEXT;
        if (n->STR2 && handles.count(n->STR2)) nlist_delete_node(slot_of(t.work_cameras), n, nullptr, nullptr, 0);
        n = next;
    }
    int pos = 0;
    if (!anchor.empty()) {
        // Counting from 1 makes pos the place just after the anchor; 0 is left for the front of
        // the list.
        int i = 1;
        for (const nlist* n = t.work_cameras.get(); n; n = n->NEXT, ++i)
            if (n->STR2 && anchor == n->STR2) {
                pos = i;
                break;
            }
    }
    int at = pos;
    for (const auto& a : adding) {
        nlist_insert_at(slot_of(t.work_cameras),
                        nlist_new(a.first.c_str(), a.second.c_str(), nullptr, 0, 0, 0.0, nullptr, nullptr), at);
        ++at;
    }
    // The anchor becomes the highlighted item, so a further addition goes directly after it, ahead
    // of the cameras just put in.
    t.sel2 = pos > 0 ? std::to_string(pos - 1) : "";
}

// --- cam_add_del

void cam_enable(ads_hdlg d, const sldshow_tool& t) {
    tile_enable(d, {"button2", "button3"}, !t.sel1.empty());
    tile_enable(d, "button4", t.work_cameras != nullptr);
    tile_enable(d, {"button5", "button6"}, !t.sel2.empty());
}

void cam_list_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT && p->reason != CBR_DOUBLE_CLICK) return;
    sldshow_tool& t = tool();
    (callback_key(p) == "list1" ? t.sel1 : t.sel2) = p->value ? p->value : "";
    cam_enable(p->dialog, t);
}

void cam_button_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    sldshow_tool& t = tool();
    ads_hdlg d = p->dialog;
    const std::string key = callback_key(p);
    if (key == "button1") {
        list_tile_select_all(d, "list1", t.all_cameras.get(), &t.sel1);
    } else if (key == "button2") {
        list_tile_clear(d, "list1", &t.sel1);
    } else if (key == "button3") {
        if (t.sel1.empty()) {
            show_alert("No items in the drawing list are highlighted.");
            return;
        }
        std::vector<std::pair<std::string, std::string>> adding;
        for (int i : indexes(t.sel1))
            if (const nlist* n = nlist_nth(t.all_cameras.get(), i); n && i >= 0)
                adding.emplace_back(n->STR1 ? n->STR1 : "", n->STR2 ? n->STR2 : "");
        add_cameras(t, adding, false);
        list_tile_fill(d, "list2", t.work_cameras.get(), -1, nullptr);
        // add_cameras has moved the highlight to the anchor, so the tile is set from the new
        // value.
        if (!t.sel2.empty()) ads_set_tile(d, "list2", t.sel2.c_str());
        list_tile_clear(d, "list1", &t.sel1);
    } else if (key == "button4") {
        list_tile_select_all(d, "list2", t.work_cameras.get(), &t.sel2);
    } else if (key == "button5") {
        list_tile_clear(d, "list2", &t.sel2);
    } else if (key == "button6") {
        std::vector<int> sel = indexes(t.sel2);
        // From the back, so the positions still to come stay valid: with "1 3", removing 1 first
        // would make 3 name the item that was 4.
        for (auto it = sel.rbegin(); it != sel.rend(); ++it)
            if (nlist* n = nlist_nth(t.work_cameras.get(), *it); n && *it >= 0)
                nlist_delete_node(slot_of(t.work_cameras), n, nullptr, nullptr, 0);
        t.sel2.clear();
        list_tile_fill(d, "list2", t.work_cameras.get(), -1, nullptr);
    } else if (key == "button7") {
        // Picking needs the screen, so the dialog closes with 101 and sldshow_edit_cameras opens
        // it again; both highlights wait in the tool.
        ads_done_dialog(d, 101);
        return;
    } else if (key == "help") {
        std::string topic = "SLIDE_SHOW,Camera_Add/Delete";
        show_help(nullptr, &topic);
        return;
    }
    cam_enable(d, t);
}

void pick_cameras(sldshow_tool& t) {
    const rb_ptr filter = camera_filter();
    ads_name ss = {0, 0};
    int none = 0;
    ads_printf("%s", "\nSelect cameras: ");
    const int got = ss_get(nullptr, nullptr, nullptr, filter.get(), ss, 1, &none);
    // A cancel or an empty answer keeps the show's list and its highlights.
    if (!got || none) return;
    std::vector<std::pair<std::string, std::string>> picked;
    int32_t n = 0;
    ss_length(ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        std::string entry, handle;
        if (ads_ssname(ss, i, e) == RTNORM && camera_entry(e, entry, handle)) picked.emplace_back(entry, handle);
    }
    ss_free(ss);
    if (picked.empty()) {
        show_alert("No valid PLANX or RDX-90 cameras were selected.");
        return;
    }
    add_cameras(t, picked, true);
}

}  // namespace

void sldshow_edit_cameras(sldshow_tool& t) {
    // The search is done once and its result kept for later visits, as long as listed stays set.
    if (!t.listed) {
        ads_printf("%s", "\nSearching for cameras ...");
        camera_list_all(slot_of(t.all_cameras));
        t.listed = true;
    }
    if (!t.all_cameras) {
        show_alert("No cameras were found in the drawing.");
        return;
    }
    // The dialog works on a copy; t.cameras takes it over only on OK.
    t.work_cameras.reset(nlist_copy(t.cameras.get()));
    t.sel1.clear();
    t.sel2.clear();
    for (;;) {
        const int status = dlg_run({.dcl_id = t.dcl_id,
                                    .name = "cam_add_del",
                                    .actions = {{"list1", cam_list_cb},
                                                {"list2", cam_list_cb},
                                                {"button1", cam_button_cb},
                                                {"button2", cam_button_cb},
                                                {"button3", cam_button_cb},
                                                {"button4", cam_button_cb},
                                                {"button5", cam_button_cb},
                                                {"button6", cam_button_cb},
                                                {"button7", cam_button_cb},
                                                {"help", cam_button_cb}},
                                    .setup =
                                        [&](ads_hdlg d) {
                                            ads_set_tile(d, "text1", t.name.c_str());
                                            // With nothing highlighted, the first item of a filled
                                            // list is chosen; after a pick this also covers
                                            // cameras added at the front, which leaves sel2 empty.
                                            if (t.sel1.empty() && t.all_cameras) t.sel1 = "0";
                                            if (t.sel2.empty() && t.work_cameras) t.sel2 = "0";
                                            list_tile_fill(d, "list1", t.all_cameras.get(), -1, nullptr);
                                            list_tile_fill(d, "list2", t.work_cameras.get(), -1, nullptr);
                                            if (!t.sel1.empty()) ads_set_tile(d, "list1", t.sel1.c_str());
                                            if (!t.sel2.empty()) ads_set_tile(d, "list2", t.sel2.c_str());
                                            cam_enable(d, t);
                                        }});
        if (status == 101) {
            pick_cameras(t);
            continue;
        }
        if (status == 1) {
            t.cameras = std::move(t.work_cameras);
        }
        t.work_cameras.reset();
        return;
    }
}

namespace {

// --- sldshow

void show_values(sldshow_tool& t, ads_hdlg d, bool refill, bool with_cameras) {
    if (refill) list_tile_fill(d, "list1", t.shows.get(), -1, nullptr);
    if (t.shows) {
        if (t.index.empty()) t.index = "0";
        if (const nlist* show = nlist_nth(t.shows.get(), std::atoi(t.index.c_str()))) sldshow_from_xdata(t, show, with_cameras);
    } else {
        // Without a show the tiles display the stored defaults, and no index or name is left over
        // from a deleted one.
        sldshow_reset_values(t, 1);
        sldshow_read_defaults(t);
        t.index.clear();
        t.name.clear();
    }
    if (!t.index.empty()) ads_set_tile(d, "list1", t.index.c_str());
    ads_set_tile(d, "text1", path_abbrev(t.directory, 30).c_str());
    ads_set_tile(d, "rcol2", t.view_radio.c_str());
    if (with_cameras) list_tile_fill(d, "list2", t.cameras.get(), -1, nullptr);
    tile_enable(d, "button2", !t.index.empty());
    tile_enable(d, "button5", !t.index.empty() && t.cameras);
}

void list_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    sldshow_tool& t = tool();
    // The values in the tool belong to the show at the old index, so they are stored before the
    // index changes. If they are refused, the highlight goes back to that show.
    if (!sldshow_store_current(t, 1)) {
        if (!t.index.empty()) ads_set_tile(p->dialog, "list1", t.index.c_str());
        return;
    }
    t.index = p->value ? p->value : "";
    show_values(t, p->dialog, false, true);
}

void new_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    sldshow_tool& t = tool();
    if (!sldshow_store_current(t, 1)) return;
    std::string name;
    if (!get_new_name("Slide Show Name", t.shows.get(), 8, 0, 0, 0, 0, nullptr, name, nullptr)) return;
    // The new show starts with the values of the one edited before, as the tool still holds them.
    nlist* node = nlist_new(name.c_str(), nullptr, nullptr, 0, 0, 0.0, nullptr, sldshow_to_xdata(t, name.c_str()));
    nlist_insert(slot_of(t.shows), node, NLIST_STR1_UP);
    int pos = 0;
    // The insert is sorted, so the node's place is found by its address; with A and C present a
    // new B gets index 1.
    for (const nlist* n = t.shows.get(); n && n != node; n = n->NEXT) ++pos;
    t.index = std::to_string(pos);
    show_values(t, p->dialog, true, true);
}

void delete_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    sldshow_tool& t = tool();
    if (!t.shows || t.index.empty()) {
        show_alert("There are no slide shows to delete.");
        return;
    }
    nlist* gone = nlist_nth(t.shows.get(), std::atoi(t.index.c_str()));
    if (!gone) return;
    std::string pos;
    nlist_delete_node(slot_of(t.shows), gone, nullptr, &pos, 1);
    t.index = t.shows ? pos : "";
    // After the bottom show is deleted its position may no longer exist; with two shows left the
    // index becomes 1.
    if (t.shows && !nlist_nth(t.shows.get(), std::atoi(t.index.c_str()))) t.index = std::to_string(nlist_count(t.shows.get()) - 1);
    show_values(t, p->dialog, true, true);
}

void directory_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    sldshow_tool& t = tool();
    std::string dir;
    if (!get_directory("Output Directory", t.directory.c_str(), dir)) return;
    t.directory = dir;
    // Just the display is shortened; the full path stays in t.directory.
    ads_set_tile(p->dialog, "text1", path_abbrev(t.directory, 30).c_str());
}

void view_cb(ads_callback_packet* p) {
    sldshow_tool& t = tool();
    t.view_radio = p->value ? p->value : "rb5";
    // rb3 gives 1, rb4 gives 2 and any other value 3, the fallback rb5 included.
    t.view = t.view_radio == "rb3" ? 1 : t.view_radio == "rb4" ? 2 : 3;
}

void cameras_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    // The main dialog loads its values from the show's extended data when it opens again, so edits
    // not stored here would be lost.
    sldshow_store_current(tool(), 0);
    ads_done_dialog(p->dialog, 100);
}

void make_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    sldshow_tool& t = tool();
    if (t.index.empty()) {
        show_alert("A slide show must be selected.");
        return;
    }
    if (!t.cameras) {
        show_alert("At least one camera is required.");
        return;
    }
    // Stored first because cmd_sldshow saves the list of shows, not the loose values in the tool,
    // before the slides are made.
    sldshow_store_current(t, 0);
    ads_done_dialog(p->dialog, 102);
}

void help_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string topic = "SLIDE_SHOW,Make";
    show_help(nullptr, &topic);
}

void accept_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    // Refused values keep the dialog open.
    if (!sldshow_store_current(tool(), 1)) return;
    ads_done_dialog(p->dialog, 1);
}

// Cancel after a Make: the record written then is replaced by the shows as found.
void put_back(const nlist* found) {
    if (found) {
        // The save gets a copy, as the list passed in still belongs to cmd_sldshow.
        sldshow_save_mesh(nlist_copy(found));
        return;
    }
    // The drawing had no shows when the command began, so the entity written by the save is erased
    // and the handle cleared; a handle kept would name an erased entity.
    ads_name e;
    // Lives until the function ends, as an entity on a locked layer cannot be erased.
    control_layer_unlocked unlocked;
    if (!sldshow_handle.handle.empty() && ads_handent(sldshow_handle.handle.c_str(), e) == RTNORM && ent_exists(e))
        ads_entdel(e);
    sldshow_handle = {};
}

}  // namespace

int cmd_sldshow() {
    cmd_entry(CMD_XDATA | CMD_HANDLES | CMD_NO_MLSTATUS);
    sldshow_tool t;
    work_scope hang(t);
    if (dcl_load("sldshow.dcl", &t.dcl_id)) {
        sldshow_reset_values(t, 1);
        sldshow_load_mesh(slot_of(t.shows));
        // Taken before the first edit: put_back needs the shows as they were, and the list in the
        // tool changes as the user works.
        const nlist_ptr found{nlist_copy(t.shows.get())};
        bool saved = false;
        for (bool first = true;; first = false) {
            if (first && !t.shows) sldshow_reset_values(t, 1);
            const int status = dlg_run({.dcl_id = t.dcl_id,
                                        .name = "sldshow",
                                        .actions = {{"list1", list_cb},
                                                    {"button1", new_cb},
                                                    {"button2", delete_cb},
                                                    {"button3", directory_cb},
                                                    {"rcol2", view_cb},
                                                    {"button4", cameras_cb},
                                                    {"button5", make_cb},
                                                    {"help", help_cb},
                                                    {"accept", accept_cb}},
                                        .setup =
                                            [&](ads_hdlg d) {
                                                t.dlg = d;
                                                // Only the first opening loads the cameras with the
                                                // show. Later ones keep those in the tool, so the
                                                // list tile has to be filled separately.
                                                show_values(t, d, true, first);
                                                if (!first) list_tile_fill(d, "list2", t.cameras.get(), -1, nullptr);
                                            }});
            t.dlg = nullptr;
            if (status == 1) {
                // The list is handed over for good, as the loop ends here; Make below passes a
                // copy because editing goes on.
                sldshow_save_mesh(t.shows.release());
                sldshow_write_defaults(t);
                break;
            }
            if (status == 100) {
                sldshow_edit_cameras(t);
                // Puts the camera list into the selected show, where OK and Make take it from.
                sldshow_store_current(t, 0);
                continue;
            }
            if (status == 102) {
                if (settings().verbose) ads_printf("%s", "\nAuto-saving slide shows ... ");
                sldshow_save_mesh(nlist_copy(t.shows.get()));
                saved = true;
                sldshow_make(t);
                continue;
            }
            // Without a Make this command has not written the shows to the drawing, so a Cancel
            // has nothing to undo.
            if (saved) put_back(found.get());
            break;
        }
        ads_unload_dialog(t.dcl_id);
    }
    cmd_exit();
    return RSRSLT;
}
