// The walls and msgs dialogs of the Variables dialog.
#include "ads.h"
#include "app/vars.h"
#include "core/context.h"
#include "core/help.h"
#include "core/report.h"

#include <string>

namespace {

// Callbacks receive only the packet, so they reach the record through the one cmd_vars has hung;
// they must not run outside that command.
vars_record* record() { return &work_current<vars_record>(); }

std::string tile_text(ads_hdlg dlg, const char* key) {
    // The zeroed buffer limits a value to 63 characters. A failed read gives an empty string,
    // which the radio rows below take as rb1.
    char buf[64] = {};
    if (ads_get_tile(dlg, key, buf, sizeof buf) != RTNORM) return {};
    return buf;
}

void help_topic(const char* topic) {
    // show_help takes a pointer to a std::string, so the literal needs a named copy that lives
    // through the call.
    std::string t = topic;
    show_help(nullptr, &t);
}

// Runs a sub-dialog of the record's dialog file; setup binds and fills it.
void run_sub(const vars_record* rec, const char* name, void (*setup)(ads_hdlg, const vars_record&)) {
    // The dialog's result is dropped: whatever was accepted is already in the record, and a
    // cancelled dialog has written nothing there.
    dlg_run({.dcl_id = rec->dcl_id, .name = name, .setup = [&](ads_hdlg h) { setup(h, *rec); }});
}

// --- walls

void walls_pouche_cb(ads_callback_packet* p) {
    // Warns only when pouches are being switched on; a null value counts as off.
    if (std::string(p->value ? p->value : "") != "1") return;
    show_alert("WARNING: Using Wall pouches greatly increases the size of your\n"
               "drawing. It is recommended to do your work without pouches\n"
               "and then turn them on only for presentation or plotting.");
}

// Checking the typed text shows its errors and re-formats the tile; the record keeps its value
// until OK.
void walls_resolution_cb(ads_callback_packet* p) {
    eb_dist probe = record()->resolution;
    valid_eb_dist(p->dialog, &probe, nullptr);
}

void walls_accept_cb(ads_callback_packet* p) {
    vars_record* rec = record();
    eb_dist checked = rec->resolution;
    // Checks a copy before anything is stored. A bad resolution returns with the dialog still open
    // and the whole record unchanged, so the toggles are never taken over without it.
    if (!valid_eb_dist(p->dialog, &checked, nullptr)) return;
    rec->resolution = checked;
    toggle_get(p->dialog, "toggle1", &rec->wallpface);
    toggle_get(p->dialog, "toggle2", &rec->wallpouche);
    toggle_get(p->dialog, "toggle3", &rec->line_caps);
    std::string b = tile_text(p->dialog, "rrow1");
    // Reverses the choice made in walls_setup: 2 is shown as rb3 and comes back as 2, while any
    // value other than 0 or 2 is shown as rb1 and comes back as 1.
    rec->wallauto = b == "rb2" ? 0 : b == "rb3" ? 2 : 1;
    ads_done_dialog(p->dialog, 1);
}

void walls_help_cb(ads_callback_packet*) { help_topic("VARIABLES,Walls/Parallel_Lines"); }

void walls_setup(ads_hdlg h, const vars_record& rec) {
    toggle_set(h, "toggle1", rec.wallpface);
    toggle_set(h, "toggle2", rec.wallpouche);
    toggle_set(h, "toggle3", rec.line_caps);
    ads_set_tile(h, "rrow1", rec.wallauto == 0 ? "rb2" : rec.wallauto == 2 ? "rb3" : "rb1");
    // The value is cast to int first, so 48.0 appears as "48" and not with the decimals
    // std::to_string gives a real number.
    ads_set_tile(h, "edit1", std::to_string(static_cast<int>(rec.resolution.value)).c_str());
    ads_action_tile(h, "toggle2", walls_pouche_cb);
    ads_action_tile(h, "edit1", walls_resolution_cb);
    ads_action_tile(h, "accept", walls_accept_cb);
    ads_action_tile(h, "help", walls_help_cb);
}

// --- msgs

struct msg_toggle {
    const char* key;
    // A pointer to member, not an address, because the record exists only during the command; the
    // field is resolved against whichever record is at hand.
    int vars_record::*field;
};

const msg_toggle msg_toggles[] = {
    {"toggle1", &vars_record::cmdecho}, {"toggle2", &vars_record::verbose},
    {"toggle3", &vars_record::spy},     {"toggle4", &vars_record::pushpop},
    {"toggle5", &vars_record::multilvl_msg},
};

void msgs_accept_cb(ads_callback_packet* p) {
    vars_record* rec = record();
    // Toggles need no checking, so accepting stores them all and always goes on to close the
    // dialog.
    for (const auto& t : msg_toggles) toggle_get(p->dialog, t.key, &(rec->*t.field));
    std::string b = tile_text(p->dialog, "rrow1");
    rec->msg_choice = b == "rb2" ? 0 : b == "rb3" ? 1 : -1;
    ads_done_dialog(p->dialog, 1);
}

void msgs_help_cb(ads_callback_packet*) { help_topic("VARIABLES,Messages"); }

void msgs_setup(ads_hdlg h, const vars_record& rec) {
    for (const auto& t : msg_toggles) toggle_set(h, t.key, rec.*t.field);
    // The row comes from the record, so reopening the dialog in the same run shows the choice last
    // accepted; at first msg_choice is -1, which selects rb1.
    ads_set_tile(h, "rrow1", rec.msg_choice == 0 ? "rb2" : rec.msg_choice == 1 ? "rb3" : "rb1");
    ads_action_tile(h, "accept", msgs_accept_cb);
    ads_action_tile(h, "help", msgs_help_cb);
}

}  // namespace

// Blocks until the sub-dialog closes. The record's dcl_id must name a loaded dialog file, which
// holds while pxvars is running.
void vars_walls_dialog(vars_record* rec) { run_sub(rec, "walls", walls_setup); }

void vars_msgs_dialog(vars_record* rec) { run_sub(rec, "msgs", msgs_setup); }
