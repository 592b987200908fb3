// The projection's dialogs: proj2d (what is made: a block insert, a drawing file, or both, and
// whether hidden lines are removed) and options (where the insert goes, its scale, the pen-motion
// optimisation).
#include "views/proj_tool.h"

#include "core/help.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "drawing/picker.h"
#include "drawing/tbl.h"

#include <cstdlib>
#include <cstring>

using planx::dirs;

namespace {

// Callbacks receive only the packet, so they reach the record being edited through here.
proj_tool& cur() { return work_current<proj_tool>(); }

// Edit boxes also call back when they lose the focus; handlers that test this act on a real
// selection only.
bool selected(const ads_callback_packet* p) { return p->reason == CBR_SELECT; }

void help(const ads_callback_packet* p, const char* topic) {
    if (!selected(p)) return;
    std::string t = topic;
    show_help(nullptr, &t);
}

// Only the text shown is shortened to 35 characters; t.dwg_name keeps the full path.
void show_names(const proj_tool& t, ads_hdlg dlg) {
    ads_set_tile(dlg, "text1", t.insert_name.c_str());
    ads_set_tile(dlg, "text2", path_abbrev(t.dwg_name, 35).c_str());
}

// A drawing NAME.DWG is the file NAME.DXF beside it.
bool drawing_exists(const std::string& path) {
    if (path_exists(path)) return true;
    std::string ext;
    fname_get_ext(path, ext);
    // A match with "DWG" means the path ends in three extension letters, so cutting three
    // characters cannot underflow: C:\A\PLAN.DWG is also looked for as C:\A\PLAN.DXF.
    return name_icmp(ext, "DWG") == 0 && path_exists(path.substr(0, path.size() - 3) + "DXF");
}

// Serves all three toggles, told apart by the tile key. The first two also enable or grey the
// button and text that belong to them, and only when the value really changes, so the setup in
// proj_dialog has to put those tiles in the right state first.
void on_toggle(ads_callback_packet* p) {
    proj_tool& t = cur();
    const std::string key = callback_key(p);
    const int v = std::atoi(p->value ? p->value : "0");
    if (key == "toggle1") {
        if (v != t.create_insert) tile_enable(p->dialog, {"button1", "text1"}, v);
        t.create_insert = v;
    } else if (key == "toggle2") {
        if (v != t.create_dwg) tile_enable(p->dialog, {"button2", "text2"}, v);
        t.create_dwg = v;
    } else if (key == "toggle3") {
        t.hide = v;
    }
}

void on_block(ads_callback_packet* p) {
    if (!selected(p)) return;
    proj_tool& t = cur();
    std::string name = t.insert_name;
    // A cancelled pick leaves the record as it was.
    if (!get_block(name, BLK_PICK_TYPED)) return;
    downcase(name);
    t.insert_name = name.substr(0, 49);
    // Tells on_accept that the user picked this name here, so it does not ask about redefining the
    // block.
    t.name_picked = 1;
    // An empty drawing name gets a default from the first 8 characters of the block name:
    // "frontelevation" gives frontele.DWG in the user directory. file_chosen stays unset, so
    // on_accept still asks before overwriting such a file.
    if (t.dwg_name.empty()) {
        std::string path = dirs().user_dir + "\\" + t.insert_name.substr(0, 8);
        fname_set_ext(path, "DWG");
        t.dwg_name = path;
    }
    show_names(t, p->dialog);
}

void on_file(ads_callback_packet* p) {
    if (!selected(p)) return;
    proj_tool& t = cur();
    std::string path;
    if (!file_dialog("Select a DWG File", t.dwg_name.c_str(), "DWG", path, 1, 0, 0)) return;
    path_upper(path);
    t.dwg_name = path.substr(0, 511);
    // Keeps on_accept from asking about overwriting the file chosen here.
    t.file_chosen = 1;
    // The reverse of the default in on_block: C:\DWG\PLAN.DWG gives the block name PLAN.
    // name_picked is not set, so an existing block of that name still brings up the redefine
    // question.
    if (t.insert_name.empty()) {
        const std::size_t slash = path.find_last_of("\\/:");
        std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
        fname_strip_ext(base);
        t.insert_name = base.substr(0, 49);
    }
    show_names(t, p->dialog);
}

// options.

void show_scale(proj_tool& t, ads_hdlg dlg) {
    // Locations other than 0 and 1 edit the scale of location 3. scale_store must choose in the
    // same way, or the box would be loaded from one scale and saved to another.
    t.scale_box.value = proj_scale_of(t, t.location == 0 || t.location == 1 ? t.location : 3);
    eb_dist_show(dlg, t.scale_box);
}

// Returns 0 when the box does not hold a valid distance; the record's scale is then left alone.
int scale_store(proj_tool& t, ads_hdlg dlg) {
    if (!valid_eb_dist(dlg, &t.scale_box, nullptr)) return 0;
    proj_scale_of(t, t.location == 0 || t.location == 1 ? t.location : 3) = t.scale_box.value;
    return 1;
}

void on_scale(ads_callback_packet* p) {
    if (selected(p)) scale_store(cur(), p->dialog);
}

void on_location(ads_callback_packet* p) {
    proj_tool& t = cur();
    const std::string v = p->value ? p->value : "";
    // The location is set before the box is reloaded, because show_scale picks the scale by it.
    t.location = v == "rb1" ? 0 : v == "rb2" ? 1 : 3;
    show_scale(t, p->dialog);
}

void on_optimization(ads_callback_packet* p) {
    const std::string v = p->value ? p->value : "";
    // These values go unchanged into the OPTIMIZE_LEVEL line that pcp_write produces.
    cur().optimization = v == "rb5" ? 0 : v == "rb6" ? 5 : 6;
}

void on_options_accept(ads_callback_packet* p) {
    // Stores the box once more, since its text may have changed without a selection callback; an
    // invalid scale keeps the dialog open.
    if (scale_store(cur(), p->dialog)) ads_done_dialog(p->dialog, DLGOK);
}

// The callbacks write straight into the record while the dialog is up, so the five values they can
// change are saved here and put back unless it ends with OK.
void options_dialog(proj_tool& t) {
    const double tm1 = t.tm1_scale, ms = t.tm0_ms_scale, ps = t.tm0_ps_scale;
    const int location = t.location, optimization = t.optimization;
    const int status = dlg_run(
        {.dcl_id = t.dcl_id,
         .name = "options",
         .actions = {{"edit1", on_scale},
                     {"rcol1", on_location},
                     {"rcol2", on_optimization},
                     {"accept", on_options_accept},
                     {"help", [](ads_callback_packet* p) { help(p, "2D_PROJECTOR,Options"); }}},
         .setup = [&](ads_hdlg dlg) {
             // From a layout viewport the location always starts as 0. The old value was saved
             // above, so a cancel undoes this too.
             if (t.space_kind == 2) t.location = 0;
             ads_set_tile(dlg, "rcol1", t.location == 0 ? "rb1" : t.location == 1 ? "rb2" : "rb4");
             show_scale(t, dlg);
             ads_set_tile(dlg, "rcol2", t.optimization == 0 ? "rb5" : t.optimization == 5 ? "rb6" : "rb7");
         }});
    if (status == DLGOK) return;
    t.tm1_scale = tm1;
    t.tm0_ms_scale = ms;
    t.tm0_ps_scale = ps;
    t.location = location;
    t.optimization = optimization;
}

void on_options(ads_callback_packet* p) {
    if (selected(p)) options_dialog(cur());
}

// The checks run from missing choices to missing names to existing targets. Each failed check, and
// each question not answered with 1, returns without ending the dialog, so the user can correct
// the entry.
void on_accept(ads_callback_packet* p) {
    proj_tool& t = cur();
    if (!t.create_insert && !t.create_dwg) {
        show_alert("Either a Block Insert or a Drawing File\nmust be created.");
        return;
    }
    if (t.create_insert && t.insert_name.empty()) {
        show_alert("A block insert name must be specified\nwhen creating a block insert.");
        return;
    }
    if (t.create_dwg && t.dwg_name.empty()) {
        show_alert("A filename must be specified\nwhen creating a drawing file.");
        return;
    }
    // Asked only for a name that did not come from on_block, such as one read from the defaults
    // file.
    if (t.create_insert && !t.name_picked && tbl_exists("BLOCK", t.insert_name.c_str()) &&
        yes_no_box("Redefine Block?", 2, 0, "The specified block insert already exists.", "Do you want to redefine it?",
                   nullptr) != 1)
        return;
    if (t.create_dwg && !t.file_chosen && drawing_exists(t.dwg_name) &&
        yes_no_box("Overwrite DWG File?", 2, 0, "The specified drawing file already exists.",
                   "Do you want to overwrite it?", nullptr) != 1)
        return;
    ads_done_dialog(p->dialog, DLGOK);
}

}  // namespace

// Returns a reference, so scale_store can assign through it. Location 0 is first replaced by the
// starting space: with space_kind 2 it selects tm0_ms_scale. What is neither 1 nor 2 after that
// selects tm0_ps_scale.
double& proj_scale_of(proj_tool& t, int location) {
    if (location == 0) location = t.space_kind;
    if (location == 1) return t.tm1_scale;
    if (location == 2) return t.tm0_ms_scale;
    return t.tm0_ps_scale;
}

// Unlike options_dialog, this puts nothing back on cancel: the record keeps what was edited, and
// the caller has to go by the result.
int proj_dialog(proj_tool& t) {
    const int status = dlg_run({.dcl_id = t.dcl_id,
                                .name = "proj2d",
                                .actions = {{"toggle1", on_toggle},
                                            {"toggle2", on_toggle},
                                            {"toggle3", on_toggle},
                                            {"button1", on_block},
                                            {"button2", on_file},
                                            {"button3", on_options},
                                            {"accept", on_accept},
                                            {"help", [](ads_callback_packet* p) { help(p, "2D_PROJECTOR,Main"); }}},
                                .setup = [&](ads_hdlg dlg) {
                                    t.dlg = dlg;
                                    toggle_set(dlg, "toggle1", t.create_insert);
                                    toggle_set(dlg, "toggle2", t.create_dwg);
                                    toggle_set(dlg, "toggle3", t.hide);
                                    show_names(t, dlg);
                                    // on_toggle enables tiles only on a change, so their first
                                    // state must be set here.
                                    tile_enable(dlg, {"button1", "text1"}, t.create_insert);
                                    tile_enable(dlg, {"button2", "text2"}, t.create_dwg);
                                }});
    // The handle means nothing once the dialog has ended, so it is not left in the record.
    t.dlg = nullptr;
    return status == DLGOK;
}
