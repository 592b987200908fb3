// The candidate dialog of automatic layering, "al_get_layer" of props.dcl.
#include "drawing/al_resolve.h"

#include "adsdlg.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/settings.h"

#include <cstdlib>
#include <string>

using planx::settings;

namespace {

// The callbacks are plain functions and cannot capture, so they reach the candidates here.
// al_get_layer sets it through dlg_context for the block that runs the dialog.
nlist* al_dlg_candidates = nullptr;

void accept_cb(ads_callback_packet* p) {
    char value[32] = {};
    ads_get_tile(p->dialog, "list1", value, sizeof value);
    // The choice travels in the dialog status, offset by 2 to keep it apart from the standard
    // results 0 (cancel) and 1 (OK). A list value of "3" ends the dialog with 5; an empty value
    // reads as 0 and ends it with 2.
    ads_done_dialog(p->dialog, 2 + std::atoi(value));
}

void toggle_cb(ads_callback_packet* p) {
    int on = 0;
    toggle_get(p->dialog, "toggle1", &on);
    list_tile_fill_visible(p->dialog, "list1", al_dlg_candidates, on);
    ads_set_tile(p->dialog, "list1", "0");
}

void help_cb(ads_callback_packet*) {
    std::string topic = "LAYER,Autolayer_Restricted";
    show_help(nullptr, &topic);
}

}  // namespace

int al_get_layer(nlist** chosen, const char* description, const char* group, nlist* candidates) {
    int status = 0;
    {
        dlg_context<nlist> ctx(al_dlg_candidates, candidates);
        status = dlg_run({.file = "props.dcl",
                          .name = "al_get_layer",
                          .actions = {{"accept", accept_cb}, {"toggle1", toggle_cb}, {"help", help_cb}},
                          .setup = [&](ads_hdlg dlg) {
                              const int show_all = settings().hide_freeze ? 0 : 1;
                              list_tile_fill_visible(dlg, "list1", candidates, show_all);
                              ads_set_tile(dlg, "list1", "0");
                              ads_set_tile(dlg, "text1", description ? description : "");
                              ads_set_tile(dlg, "text2", group ? group : "");
                              toggle_set(dlg, "toggle1", show_all);
                          }});
    }
    if (status < 2) return 0;
    nlist* pick = candidates;
    // The status is matched against INDEX and not against the position in the chain: status 5
    // looks for INDEX 3. When no node carries that number, the first candidate stands.
    for (nlist* c = candidates; c; c = c->NEXT)
        if (c->INDEX == status - 2) {
            pick = c;
            break;
        }
    *chosen = pick;
    return 1;
}
