/*
 * Runs the Variables dialog over the program's global settings. vars_fill carries the settings
 * into the tiles and into a working record, and vars_apply carries both back when the dialog is
 * accepted or its values are saved as defaults. The record lives in cmd_vars and is hung for the
 * length of the run, which is how the callbacks find it. The walls and messages sub-dialogs edit
 * that record, so their changes reach the settings only through vars_apply. Saving applies the
 * values at once, and cancelling the dialog afterwards does not take them back.
 */
#include "app/vars.h"

#include "ads.h"
#include "core/context.h"
#include "core/help.h"
#include "core/prefs.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"

#include <string>

using planx::settings;

namespace {

// Ties a tile key to the integer it shows, so that filling and applying walk the same table and
// cannot disagree.
struct toggle_setting {
    const char* key;
    int* setting;
};

// The addresses are taken once, when the table is initialised, so settings() has to return the
// same object for the whole run.
const toggle_setting pxvars_toggles[] = {
    {"toggle1", &settings().draw_3d},      {"toggle2", &settings().simple_2d},
    {"toggle3", &settings().materials},    {"toggle4", &settings().record_pl},
    {"toggle5", &settings().autolayer},    {"toggle6", &settings().al_freeze_auto},
    {"toggle7", &settings().multilvl},     {"toggle8", &settings().textpspace},
    {"toggle9", &settings().stdtbls},      {"toggle10", &settings().hide_freeze},
    {"toggle11", &settings().save_in_dwg},
};

const char* const prefs_sub = "defaults";
const char* const prefs_name = "planxprf.dfl";

vars_record* record() { return &work_current<vars_record>(); }

// A tile that cannot be read gives an empty string, which the radio readers below treat like an
// unmatched button.
std::string tile_text(ads_hdlg dlg, const char* key) {
    char buf[64] = {};
    if (ads_get_tile(dlg, key, buf, sizeof buf) != RTNORM) return {};
    return buf;
}

// The radio buttons of a three-way setting: the one for 0, the one for 2, and the one for any
// other value.
struct radio_map {
    const char* row;
    const char* for0;
    const char* for2;
    const char* other;
    // Returned when neither named button is the selected one, including when the row cannot be
    // read.
    int other_value;
};

// 0 selects rb2, 2 selects rb3 and anything else rb1. A stored 5 therefore shows as rb1 and is
// written back as 1.
const radio_map clone_row = {"rrow1", "rb2", "rb3", "rb1", 1};

void radio_set(ads_hdlg dlg, const radio_map& m, int value) {
    ads_set_tile(dlg, m.row, value == 0 ? m.for0 : value == 2 ? m.for2 : m.other);
}

int radio_get(ads_hdlg dlg, const radio_map& m) {
    std::string b = tile_text(dlg, m.row);
    if (b == m.for0) return 0;
    if (b == m.for2) return 2;
    return m.other_value;
}

// attribstyle reads the other way round: rb4 always (1), rb5 never (0), rb6 by kind (2).
void attrib_row_set(ads_hdlg dlg, int value) { ads_set_tile(dlg, "rrow2", value == 1 ? "rb4" : value == 0 ? "rb5" : "rb6"); }

// An unreadable row counts as 2, the same as rb6.
int attrib_row_get(ads_hdlg dlg) {
    std::string b = tile_text(dlg, "rrow2");
    if (b == "rb4") return 1;
    if (b == "rb5") return 0;
    return 2;
}

// Compares node addresses, not names, so the current unit must be a node of the baseunits list
// itself; otherwise the result is -1.
int unit_position() {
    int i = 0;
    for (const nlist* n = settings().baseunits.get(); n; n = n->NEXT, ++i)
        if (n == settings().baseunit) return i;
    return -1;
}

// Turns the list tile's zero-based index into a node: "2" steps twice and returns the third. Empty
// text or any non-digit, such as the minus in "-1", gives null, and so does an index past the end.
const nlist* unit_at(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return nullptr;
    // Nine digits are at most 999999999, which fits a 32-bit long, so std::stol cannot throw for
    // range.
    long pos = std::stol(text.substr(0, 9));
    const nlist* n = settings().baseunits.get();
    for (long i = 0; n && i < pos; ++i) n = n->NEXT;
    return n;
}

void apply_base_unit(ads_hdlg dlg) {
    const nlist* unit = unit_at(tile_text(dlg, "pop1"));
    std::string abbrev = unit && unit->STR2 ? unit->STR2 : "in";
    ads_real out = 0.0;
    // Converting one inch only tests whether the host knows the unit; the result is not used. On
    // failure the old base unit and metric flag stay, while vars_apply goes on with the other
    // settings.
    if (ads_cvunit(1.0, "in", abbrev.c_str(), &out) != RTNORM) {
        show_alert(("Could not convert to baseunit \"" + abbrev + "\".").c_str());
        return;
    }
    settings().baseunit = find_baseunit(abbrev.c_str(), 1);
    // Derived from the base unit just stored, so it has to come second.
    metric_from_unit(settings().baseunit, &settings().metric);
}

// The planxprf.dfl that exists; its alert is shown when it does not.
bool prefs_file(std::string& path) { return support_file(prefs_sub, prefs_name, path, 0) != 0; }

void vars_accept_cb(ads_callback_packet* p) {
    // The tiles can be read only while the dialog is open, so the values are applied before it is
    // closed.
    vars_apply(p->dialog);
    ads_done_dialog(p->dialog, 1);
}

void vars_help_cb(ads_callback_packet*) {
    std::string topic = "VARIABLES,PLANX";
    show_help(nullptr, &topic);
}

void vars_save_cb(ads_callback_packet* p) {
    // Only a plain Yes overwrites the user's defaults: a cancelled box is no consent.
    if (yes_no_box("PLANX Defaults", 1, PAD_CENTER, "Save current values of PLANX variables",
                   "as the default values for new drawings?", nullptr) != 1)
        return;
    std::string path;
    // The file is looked up before anything is applied, so a missing one leaves the settings
    // unchanged.
    if (!prefs_file(path)) return;
    // prefs_write is given only a path, so the dialog's values must be in the settings before it
    // runs.
    vars_apply(p->dialog);
    prefs_write(path);
}

void vars_load_cb(ads_callback_packet* p) {
    std::string path;
    if (!prefs_file(path) || !prefs_read(path)) return;
    // Refills the record as well as the tiles, so sub-dialog edits not yet applied are replaced by
    // the settings' values.
    vars_fill(p->dialog, record());
}

void vars_walls_cb(ads_callback_packet* p) {
    // Other callback reasons are ignored, so only a real selection opens the sub-dialog.
    if (p->reason == CBR_SELECT) vars_walls_dialog(record());
}

void vars_msgs_cb(ads_callback_packet* p) {
    if (p->reason == CBR_SELECT) vars_msgs_dialog(record());
}

// Describes the resolution edit box of the walls dialog: a whole number from 3 to 3600. The 48 is
// only a starting value, which vars_fill replaces with wallres.
void resolution_init(eb_dist& eb) {
    eb.key = "edit1";
    eb.label = "arc/circle resolution";
    eb.units = 2;
    eb.flags = EB_RANGE | EB_INTEGER;
    eb.min = 3;
    eb.max = 3600;
    eb.varies = 0;
    eb.value = 48;
}

}  // namespace

// Used at start-up and after loading defaults. It leaves the record's dialog id and msg_choice
// alone, so both survive a reload.
void vars_fill(ads_hdlg dlg, vars_record* rec) {
    for (const auto& t : pxvars_toggles) toggle_set(dlg, t.key, *t.setting);
    radio_set(dlg, clone_row, settings().clone_props);
    attrib_row_set(dlg, settings().attribstyle);
    list_tile_fill(dlg, "pop1", settings().baseunits.get(), unit_position(), nullptr);
    rec->cmdecho = settings().cmdecho;
    rec->verbose = settings().verbose;
    rec->spy = settings().spy;
    rec->pushpop = settings().pushpop;
    rec->multilvl_msg = settings().multilvl_msg;
    rec->wallpface = settings().wallpface;
    rec->wallauto = settings().wallauto;
    rec->resolution.value = settings().wallres;
    rec->wallpouche = settings().wallpouche;
    rec->line_caps = settings().line_caps;
}

void vars_apply(ads_hdlg dlg) {
    apply_base_unit(dlg);
    for (const auto& t : pxvars_toggles) toggle_get(dlg, t.key, t.setting);
    settings().clone_props = radio_get(dlg, clone_row);
    settings().attribstyle = attrib_row_get(dlg);
    const vars_record* rec = record();
    if (!rec) return;
    settings().cmdecho = rec->cmdecho;
    settings().verbose = rec->verbose;
    settings().spy = rec->spy;
    settings().pushpop = rec->pushpop;
    settings().multilvl_msg = rec->multilvl_msg;
    settings().wallpface = rec->wallpface;
    settings().wallauto = rec->wallauto;
    // The edit box value is converted back to the whole number the setting holds; the cast drops
    // any fraction.
    settings().wallres = static_cast<int>(rec->resolution.value);
    settings().wallpouche = rec->wallpouche;
    settings().line_caps = rec->line_caps;
}

int cmd_vars() {
    cmd_entry(CMD_NO_MLSTATUS | CMD_NO_UNDO);
    {
        vars_record rec;
        // Declared after rec and so destroyed before it: the record is taken down while it still
        // exists.
        work_scope hang(rec);
        // The sub-dialogs open from the same file.
        if (dcl_load("vars.dcl", &rec.dcl_id)) {
            dlg_run({.dcl_id = rec.dcl_id,
                     .name = "pxvars",
                     .actions = {{"accept", vars_accept_cb},
                                 {"help", vars_help_cb},
                                 {"button1", vars_save_cb},
                                 {"button2", vars_load_cb},
                                 {"button3", vars_walls_cb},
                                 {"button4", vars_msgs_cb}},
                     .setup =
                         [&](ads_hdlg h) {
                             // Must come before vars_fill, or the starting 48 would overwrite the
                             // resolution taken from the settings.
                             resolution_init(rec.resolution);
                             vars_fill(h, &rec);
                         }});
            // Unloaded only after the main dialog has ended, because the sub-dialogs use the same
            // id while it runs.
            ads_unload_dialog(rec.dcl_id);
        }
        // The record dies here; no later callback may find it.
    }
    cmd_exit();
    return RSRSLT;
}
