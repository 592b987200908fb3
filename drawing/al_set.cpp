/*
 * Lets the user switch automatic layering on or off, look at the groups of a layer listing and
 * make one group's layer current. cmd_alset hangs an al_set_record from its own stack before the
 * dialog starts, and the callbacks, being plain functions, reach it through record(). They gather
 * the choices there, and set_modes keeps the tiles in step. Only when the dialog ends with 1 does
 * take carry the record over to the settings, the menu's listing and the host's variables.
 */
#include "drawing/al_set.h"

#include "ads.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/infodlg.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/al_current.h"
#include "drawing/al_menu.h"
#include "drawing/al_resolve.h"
#include "drawing/layerlst.h"

#include <cstdlib>
#include <string_view>

using planx::settings;

namespace {

// Valid only while the work_scope in cmd_alset holds the record, which spans the whole dialog.
al_set_record& record() { return work_current<al_set_record>(); }

// Disabling a tile leaves its value in the record, so set_current can still be 1 with autolayer
// off; take therefore tests both.
void set_modes(ads_hdlg dlg) {
    const al_set_record& r = record();
    tile_enable(dlg, "list1", r.autolayer && r.set_current);
    tile_enable(dlg, "toggle2", r.autolayer);
}

void toggle_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    char key[32] = {};
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    int on = p->value && std::atoi(p->value) != 0;
    // One callback serves both toggles, so a further toggle needs its own test here or it would
    // write set_current.
    if (std::string_view(key) == "toggle1") record().autolayer = on;
    else record().set_current = on;
    set_modes(p->dialog);
}

void show_listing(ads_hdlg dlg) {
    al_set_record& r = record();
    ads_set_tile(dlg, "text1", path_abbrev(r.path, 30).c_str());
    list_tile_fill(dlg, "list1", r.groups.get(), 0, nullptr);
}

void listing_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    al_set_record& r = record();
    std::string dir, name, shown = r.path, chosen;
    path_split(shown, dir, name);
    // A cancelled file choice returns before the record is touched, so the old listing and its
    // groups stay on show.
    if (!get_restricted_file("Set Current Layer Listing", dir, "LST", nullptr, 0, 1, chosen)) return;
    r.path = path_upper(chosen);
    r.groups.reset();
    al_group_names(slot_of(r.groups), r.path, 0);
    show_listing(p->dialog);
}

void accept_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    al_set_record& r = record();
    char value[32] = {};
    // The list has no callback of its own; its selection is read once, here. The chosen node
    // belongs to r.groups, so the list must stay alive until take has used it.
    if (ads_get_tile(p->dialog, "list1", value, sizeof value) != RTNORM) value[0] = '\0';
    // An empty value counts as the first group; an empty list has none.
    r.chosen = nlist_nth(r.groups.get(), std::atoi(value));
    ads_done_dialog(p->dialog, 1);
}

void help_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string topic = "AUTOLAYER,Set";
    show_help(nullptr, &topic);
}

// On OK: the switch, a changed listing tied to the menu, the chosen group's layer made current.
void take(const al_set_record& r, const std::string& first_path) {
    settings().autolayer = r.autolayer;
    // first_path was saved before the setup put r.path in upper case, hence a comparison that
    // ignores case.
    if (name_icmp(r.path, first_path) != 0) {
        nlist_ptr tree;
        if (al_read_listing(r.path, tree, 0)) al_set_menu_listing(tree.get(), r.path, BAD_DIALOG);
    }
    if (!r.autolayer || !r.set_current || !r.chosen) return;
    std::string layer, ltype, material;
    int color = 256;
    al_resolve("Set Layer", r.chosen->STR1 ? r.chosen->STR1 : "", layer, &color, ltype, material);
    // Set directly, not through the variable stack: they are meant to outlast the command.
    setvar_str("clayer", layer.c_str());
    setvar_str("celtype", ltype.c_str());
    setvar_str("cecolor", al_color_text(color).c_str());
}

}  // namespace

int cmd_alset() {
    cmd_entry(CMD_NO_MLSTATUS);
    al_set_record r;
    r.autolayer = settings().autolayer;
    work_scope hang(r);
    int id = 0;
    if (dcl_load("autolayr.dcl", &id)) {
        std::string first_path;
        if (al_group_names(slot_of(r.groups), r.path, 1)) {
            // Taken only after the group names are read, because r.path starts out empty and is
            // filled by that call.
            first_path = r.path;
            int status = dlg_run({.dcl_id = id,
                                  .name = "al_set",
                                  .actions = {{"toggle1", toggle_cb},
                                              {"toggle2", toggle_cb},
                                              {"button1", listing_cb},
                                              {"accept", accept_cb},
                                              {"help", help_cb}},
                                  .setup = [&](ads_hdlg dlg) {
                                      toggle_set(dlg, "toggle1", r.autolayer);
                                      path_upper(r.path);
                                      show_listing(dlg);
                                      toggle_set(dlg, "toggle2", 1);
                                      set_modes(dlg);
                                  }});
            if (status == 1) take(r, first_path);
        }
        ads_unload_dialog(id);
    }
    cmd_exit();
    return RSRSLT;
}
