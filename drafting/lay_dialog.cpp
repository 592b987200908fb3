// LAYF and LAYT: layers frozen or thawed by choosing them from a list, globally in model space
// and in the current viewport in paper space.
#include "core/context.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/list_tile.h"
#include "core/report.h"
#include "core/varstack.h"
#include "core/work_record.h"
#include "drafting/dr_hostcmd.h"
#include "drafting/lay_util.h"
#include "drafting/ut_common.h"
#include "drawing/picker.h"
#include "drawing/tbl.h"

#include <string>
#include <vector>

namespace {

// Dialog status of the button that takes all layers; it has to differ from 1, the status of
// accept.
constexpr int all_layers = 200;

// State the callbacks share while the dialog runs. In layers, STR1 is the name and INT2 becomes 1
// for a chosen layer; button2_on mirrors whether that tile is enabled.
struct lay_dialog : work_record {
    ads_hdlg dlg = nullptr;
    nlist_ptr layers;
    int button2_on = 0;
};

// Reaches the record hung by work_scope in lay_dialog_run, so it may be called only while that
// scope lives.
lay_dialog& rec() { return work_current<lay_dialog>(); }

// The whole selection of the list, however many items are chosen.
std::string list_value(ads_hdlg dlg) { return list_tile_value(dlg, "list1", rec().layers.get()); }

void update_button2(ads_hdlg dlg) {
    lay_dialog& r = rec();
    const int selected = word_count_class(list_value(dlg)) != 0;
    // The tile is touched only when the state flips, not on each click in the list.
    if (selected && !r.button2_on) tile_enable(dlg, "button2", 1);
    if (!selected && r.button2_on) tile_enable(dlg, "button2", 0);
    r.button2_on = selected;
}

void list_cb(ads_callback_packet* cb) {
    if (cb->reason == 1) update_button2(cb->dialog);
}
void select_all_cb(ads_callback_packet* cb) {
    list_tile_select_all(cb->dialog, "list1", rec().layers.get(), nullptr);
    update_button2(cb->dialog);
}
void clear_cb(ads_callback_packet* cb) {
    if (cb->reason != 1) return;
    list_tile_clear(cb->dialog, "list1", nullptr);
    update_button2(cb->dialog);
}
void all_cb(ads_callback_packet* cb) {
    // No layer is marked here; apply sees the status and uses the wildcard "*" instead.
    if (cb->reason == 1) ads_done_dialog(cb->dialog, all_layers);
}
void help_cb(ads_callback_packet* cb) {
    if (cb->reason != 1) return;
    std::string topic = "LAYER_BY_DIALOGUE";
    show_help(nullptr, &topic);
}
void accept_cb(ads_callback_packet* cb) {
    lay_dialog& r = rec();
    nlist_ptr chosen;
    nlist_from_words(list_value(cb->dialog), slot_of(chosen));
    if (!chosen.get()) {
        show_alert("No layers have been selected.");
        return;
    }
    // The list value holds positions, not names: "0 3" marks the nodes at positions 0 and 3. The
    // marks are kept in the record because the tiles can no longer be read once the dialog has
    // closed.
    for (nlist* w = chosen.get(); w; w = w->NEXT)
        if (nlist* n = nlist_find_index(r.layers.get(), std::atoi(w->STR1))) n->INT2 = 1;
    ads_done_dialog(cb->dialog, 1);
}

// The changes of the chosen layers; 0 after a refusal.
int apply(const lay_dialog& r, bool freeze, bool paper, int status) {
    const char* cmd = paper ? "_.VPLAYER" : "'_.LAYER";
    // The command is opened first and fed in pieces, so each later request continues at its option
    // prompt and an empty string ends it. Thawing A and B globally sends the command, then _Thaw A
    // _On A, then _Thaw B _On B, then the empty string.
    if (!dr_send(ads_buildlist(RTSTR, cmd, 0), cmd)) return 0;
    if (status == all_layers) {
        resbuf* req = nullptr;
        // Off and frozen are separate states, so a global thaw also sends _On.
        if (!paper && !freeze) req = ads_buildlist(RTSTR, "_Thaw", RTSTR, "*", RTSTR, "_On", RTSTR, "*", RTSTR, "", 0);
        else if (!paper) req = ads_buildlist(RTSTR, "_Freeze", RTSTR, "*", RTSTR, "", 0);
        else req = ads_buildlist(RTSTR, freeze ? "_Freeze" : "_Thaw", RTSTR, "*", RTSTR, "", RTSTR, "", 0);
        return dr_send(req, cmd);
    }
    for (const nlist* n = r.layers.get(); n; n = n->NEXT) {
        if (n->INT2 != 1) continue;
        resbuf* req = nullptr;
        // VPLAYER asks for the viewports after the layer name; the empty string accepts the
        // current one.
        if (paper) req = ads_buildlist(RTSTR, freeze ? "_Freeze" : "_Thaw", RTSTR, n->STR1, RTSTR, "", 0);
        else if (freeze) req = ads_buildlist(RTSTR, "_Freeze", RTSTR, n->STR1, 0);
        else req = ads_buildlist(RTSTR, "_Thaw", RTSTR, n->STR1, RTSTR, "_On", RTSTR, n->STR1, 0);
        if (!dr_send(req, cmd)) return 0;
    }
    return dr_send(ads_buildlist(RTSTR, "", 0), cmd);
}

void lay_dialog_run(bool freeze) {
    cmd_entry(0);
    int tilemode = 1;
    getvar_int("tilemode", &tilemode);
    const bool paper = tilemode == 0;
    ut_dcl dcl;
    if (dcl_load("layutil.dcl", &dcl.id)) {
        lay_dialog r;
        {
            nlist_ptr vp;
            vp_frozen_layers(slot_of(vp));
            lay_offered(slot_of(r.layers), freeze, paper, vp.get());
        }
        if (!r.layers) {
            show_alert(freeze ? "There are no Thawed or On layers." : "There are no Frozen or Off layers.");
        } else {
            // The record has to hang before the dialog starts, because the setup and the callbacks
            // find it through rec().
            work_scope hang(r);
            dlg_form form;
            form.dcl_id = dcl.id;
            form.name = freeze ? "lay_freeze" : "lay_thaw";
            form.actions = {{"list1", list_cb}, {"button1", select_all_cb}, {"button2", clear_cb},
                            {"button3", all_cb},  {"help", help_cb},         {"accept", accept_cb}};
            form.setup = [&](ads_hdlg dlg) {
                r.dlg = dlg;
                list_tile_fill(dlg, "list1", r.layers.get(), -1, nullptr);
                ads_set_tile(dlg, "text1", paper ? "(Current VP)" : "");
                // Setting the flag to 1 forces the first update to act: with nothing selected, it
                // sees an enabled button and disables it.
                r.button2_on = 1;
                update_button2(dlg);
            };
            const int status = dlg_run(form);
            if (status == 1 || status == all_layers) apply(r, freeze, paper, status);
        }
    }
    cmd_exit();
}

}  // namespace

void lay_offered(nlist** out, bool freeze, bool paper, const nlist* vp_frozen) {
    tbl_layer l;
    for (int first = 1; tbl_read_layer(nullptr, l, first, nullptr); first = 0) {
        // rb_ptr takes over the record's xdata chain and the field is cleared, so the chain has
        // one owner and the next read starts with none.
        const rb_ptr unused_xdata{l.xdata};
        l.xdata = nullptr;
        const bool vp = nlist_find_str(const_cast<nlist*>(vp_frozen), l.name, 1) != nullptr;
        bool offer = false;
        // A layer that is off but not frozen can still be frozen, so the off state is not looked
        // at.
        if (freeze) offer = !l.frozen && !vp;
        // In a viewport only what VPLAYER can thaw there is offered.
        else if (paper) offer = vp;
        else offer = l.frozen || l.off;
        // Names are added in ascending order, and the positions accept_cb turns back into nodes
        // refer to this same list.
        if (offer) nlist_add(out, l.name, NLIST_STR1_UP);
    }
}

int cmd_layf() {
    lay_dialog_run(true);
    return RSRSLT;
}

int cmd_layt() {
    lay_dialog_run(false);
    return RSRSLT;
}
