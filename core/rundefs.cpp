#include "core/rundefs.h"

#include "ads.h"
#include "adsdlg.h"
#include "core/dirs.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/paths.h"
#include "core/support.h"
#include "core/tables.h"

#include <iterator>
#include <string>

using planx::dirs;

nlist* dfl_registry = nullptr;

namespace {

struct dfl_file {
    int id;
    const char* name;
    int toggle;  // 0: no SAVEDEFS tile
};

constexpr dfl_file dfl_files[] = {
    {5000, "roofs.dfl", 11},   {5001, "colgrid.dfl", 7}, {5002, "winadd.dfl", 5},   {5003, "dooradd.dfl", 2},
    {5004, "stairadd.dfl", 3}, {5005, "walladd.dfl", 4}, {5006, "parking.dfl", 10}, {5007, "cstmadd.dfl", 1},
    {5008, "urinals.dfl", 14}, {5009, "toilets.dfl", 13}, {5010, "proj3d2d.dfl", 16}, {5011, "sldshw.dfl", 12},
    {5012, "navgen.dfl", 8},   {5013, "wall_dim.dfl", 15}, {5014, "parll.dfl", 9},  {5015, "areabnd.dfl", 6},
    {5016, "rep_add.dfl", 0},
};

constexpr int savedefs_toggles = 16;

void savedefs_help(ads_callback_packet*) {
    std::string topic = "VARIABLES,Save_Defaults";
    show_help(nullptr, &topic);
}

void savedefs_accept(ads_callback_packet* p) {
    // Only a plain Yes copies: a box that could not be shown is no consent.
    if (yes_no_box("Save Running Defaults", 1, PAD_CENTER, "Save current values of PLANX running defaults",
                   "as the default values for new drawings?", nullptr) != 1)
        return;
    std::string target;
    if (!support_dir("defaults", target)) return;
    for (int t = 1; t <= savedefs_toggles; ++t) {
        int on = 0;
        toggle_get(p->dialog, ("toggle" + std::to_string(t)).c_str(), &on);
        if (on) dfl_save_copy(dfl_toggle_id(t), target);
    }
    ads_done_dialog(p->dialog, 1);
}

}  // namespace

void dfl_registry_init(nlist** list) {
    for (const auto& f : dfl_files) {
        nlist* n = nlist_new("", nullptr, f.name, 0, 0, 0.0, nullptr, nullptr);
        n->INDEX = f.id;
        nlist_insert(list, n, NLIST_FIRST);
    }
}

int dfl_toggle_id(int toggle) {
    for (const auto& f : dfl_files)
        if (toggle > 0 && f.toggle == toggle) return f.id;
    return 0;
}

int dfl_read_path(int id, std::string& path) {
    path = "nrv_xxxx.tmp";
    nlist* n = nlist_find_index(dfl_registry, id);
    if (!n) return 0;
    if (n->STR2 && *n->STR2 && path_exists(n->STR2)) {
        path = n->STR2;
        return 1;
    }
    return support_file("defaults", n->STR3 ? n->STR3 : "", path, 1);
}

int dfl_write_path(int id, std::string& path) {
    nlist* n = nlist_find_index(dfl_registry, id);
    if (!n) return 0;
    if (!n->STR2 || !*n->STR2) {
        std::string made;
        if (!temp_file_name(dirs().tmp_dir, made, 1)) return 0;
        nlist_set_str(&n->STR2, made.c_str());
    }
    path = n->STR2;
    return 1;
}

void dfl_save_copy(int id, const std::string& directory) {
    nlist* n = nlist_find_index(dfl_registry, id);
    if (!n || !n->STR2 || !*n->STR2 || !path_exists(n->STR2)) return;
    std::string target = path_join(directory, n->STR3 ? n->STR3 : "");
    file_copy(n->STR2, target.c_str());
}

int cmd_savedefs() {
    // Seam: the command context (cmd_entry with 0x80 | 0x02, cmd_exit) is opened and closed
    // here once it is available; the dialog needs nothing else from it.
    dlg_run({.file = "vars.dcl",
             .name = "running_defs",
             .actions = {{"accept", savedefs_accept}, {"help", savedefs_help}},
             .setup = [](ads_hdlg h) {
                 for (int t = 1; t <= savedefs_toggles; ++t) toggle_set(h, ("toggle" + std::to_string(t)).c_str(), 0);
             }});
    ads_retvoid();
    return RSRSLT;
}
