// The editor's level dialogs: a level added (the dialog stays open for the next one) or its
// identifier, mode and description changed, with the identifier checks.
#include "core/dfl.h"
#include "core/help.h"
#include "core/names.h"
#include "core/report.h"
#include "core/tables.h"
#include "views/multilvl.h"
#include "views/multilvl_editor.h"

#include <string_view>

namespace {

std::string tile(ads_hdlg dlg, const char* key) {
    char buf[512] = {};
    if (ads_get_tile(dlg, key, buf, sizeof buf) != RTNORM) return {};
    return buf;
}

void refuse(ads_hdlg dlg, const std::string& text) {
    show_alert(text.c_str());
    ads_mode_tile(dlg, "edit1", MODE_SETFOCUS);
}

// "rb2" gives 1; anything else gives 0, a failed read included, since tile then returns an empty
// string.
void read_mode(ads_hdlg dlg, multilvl_editor_state& r) { r.edit.mode = tile(dlg, "rrow1") == "rb2" ? 1 : 0; }

// A long description is cut without a message, whereas multilvl_check_id refuses a long
// identifier.
void read_description(ads_hdlg dlg, multilvl_editor_state& r) {
    r.edit.description = tile(dlg, "edit2").substr(0, multilvl_description_max);
}

void mode_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    read_mode(p->dialog, multilvl_record());
}

// An early check as soon as the box is left. Its result can be dropped: a refused identifier
// leaves r.edit.id alone, and both accept callbacks check again.
void id_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    multilvl_editor_state& r = multilvl_record();
    multilvl_check_id(p->dialog, r, !r.modify);
}

void help_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string topic = "MULTILEVEL,Add/Modify_Level";
    show_help(nullptr, &topic);
}

void add_accept_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = multilvl_record();
    read_mode(p->dialog, r);
    if (multilvl_check_id(p->dialog, r, 1)) {
        read_description(p->dialog, r);
        multilvl_add_level(r);
        // Overlays refer to levels by identifier, so each one gets an entry for the new level,
        // with the default states of multilvl_level_state.
        for (multilvl_overlay& o : r.tmpl.overlays) multilvl_insert_state(o.entries, {.id = r.edit.id});
        r.edited = 1;
        r.added = 1;
        // The box is emptied for the next level; the mode and description tiles keep what they
        // show.
        ads_set_tile(p->dialog, "edit1", "");
    }
    ads_mode_tile(p->dialog, "edit1", MODE_SETFOCUS);
}

// Levels already added stay: multilvl_add_dialog goes by r.added and not by the closing status.
void add_close_cb(ads_callback_packet* p) { ads_done_dialog(p->dialog, 1); }

// Changes the edit fields alone. The template follows in multilvl_modify_dialog once the dialog
// has closed with status 1.
void modify_accept_cb(ads_callback_packet* p) {
    multilvl_editor_state& r = multilvl_record();
    read_mode(p->dialog, r);
    if (!multilvl_check_id(p->dialog, r, 0)) return;
    read_description(p->dialog, r);
    ads_done_dialog(p->dialog, 1);
}

}  // namespace

// Identifiers serve as layer prefixes or suffixes, so one that begins or ends another would also
// take in the other's layers. "L1" conflicts with "L10" and with "XL1", but not with "AL1B". Both
// ends are compared whatever the modes of the two levels. An empty id would conflict with every
// level compared; multilvl_check_id refuses it beforehand.
int multilvl_id_conflict(const std::vector<multilvl_level>& levels, const std::string& id, int skip) {
    std::string a = id;
    upcase(a);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (static_cast<int>(i) == skip) continue;
        std::string b = levels[i].id;
        upcase(b);
        const std::string& shorter = a.size() <= b.size() ? a : b;
        const std::string& longer = a.size() <= b.size() ? b : a;
        if (shorter.size() == longer.size() ? shorter == longer
                                            : longer.starts_with(shorter) || longer.ends_with(shorter))
            return static_cast<int>(i);
    }
    return -1;
}

// The checks run from cheap to costly and stop at the first refusal, so the user gets one alert at
// a time. r.edit.id is written on success only, in upper case and without the blanks.
int multilvl_check_id(ads_hdlg dlg, multilvl_editor_state& r, int adding) {
    std::string id = tile(dlg, "edit1");
    strip_blanks(id);
    if (id.empty()) {
        refuse(dlg, "An identifier must be specified.");
        return 0;
    }
    upcase(id);
    if (id.size() > multilvl_id_max) {
        refuse(dlg, "An identifier can have at most " + std::to_string(multilvl_id_max) + " characters.");
        return 0;
    }
    if (!multilvl_id_valid(id)) {
        refuse(dlg, "The identifier is not a valid symbol name.");
        return 0;
    }
    // An unchanged identifier passes without the conflict search, so the mode or description of a
    // level can still be changed when its identifier already conflicts with another.
    if (!adding && name_icmp(id, r.saved_id) == 0) {
        r.edit.id = id;
        return 1;
    }
    // The level being modified is left out, or renaming "L1" to "L10" would conflict with its own
    // old identifier.
    const int skip = adding ? -1 : multilvl_selected(r);
    const int other = multilvl_id_conflict(r.tmpl.levels, id, skip);
    if (other >= 0) {
        refuse(dlg, "The identifier \"" + id + "\" conflicts\nwith the identifier \"" +
                        r.tmpl.levels[static_cast<std::size_t>(other)].id + "\".\nPlease specify a unique identifier.");
        return 0;
    }
    r.edit.id = id;
    return 1;
}

void multilvl_add_level(multilvl_editor_state& r) {
    multilvl_level l = r.edit;
    // Elevation and ceiling height are edited in the boxes, not in r.edit, so they are copied over
    // before the insertion.
    l.elevation = r.elevation();
    l.ceiling = r.ceiling();
    r.selection = std::to_string(multilvl_insert_level(r.tmpl.levels, std::move(l)));
}

void multilvl_add_dialog(multilvl_editor_state& r) {
    r.modify = 0;
    r.added = 0;
    // The callbacks write straight into r.edit, so these two are put back below when no level was
    // added.
    const std::string id = r.edit.id;
    const int mode = r.edit.mode;
    dlg_run({.dcl_id = r.dcl_id,
             .name = "multilvl_add_level",
             .actions = {{"edit1", id_cb},
                         {"rrow1", mode_cb},
                         {"accept", add_accept_cb},
                         {"cancel", add_close_cb},
                         {"help", help_cb}},
             .setup = [&](ads_hdlg dlg) {
                 ads_set_tile(dlg, "rrow1", r.edit.mode == 1 ? "rb2" : "rb1");
                 ads_set_tile(dlg, "edit2", r.edit.description.c_str());
                 ads_mode_tile(dlg, "edit1", MODE_SETFOCUS);
             }});
    // The selection is now the level added last; its fields replace those of the level selected
    // before.
    if (r.added) {
        multilvl_load_level(r);
        return;
    }
    r.edit.id = id;
    r.edit.mode = mode;
}

void multilvl_modify_dialog(multilvl_editor_state& r) {
    if (r.tmpl.levels.empty()) {
        show_alert("There are no levels to modify.");
        return;
    }
    r.modify = 1;
    // Must come before the saved values are taken: they have to be those of the selected level,
    // and multilvl_check_id compares with saved_id.
    multilvl_load_level(r);
    r.saved_id = r.edit.id;
    r.saved_mode = r.edit.mode;
    const std::string description = r.edit.description;
    const int status = dlg_run({.dcl_id = r.dcl_id,
                                .name = "multilvl_modify_level",
                                .actions = {{"edit1", id_cb},
                                            {"rrow1", mode_cb},
                                            {"accept", modify_accept_cb},
                                            {"help", help_cb}},
                                .setup = [&](ads_hdlg dlg) {
                                    ads_set_tile(dlg, "edit1", r.edit.id.c_str());
                                    ads_set_tile(dlg, "rrow1", r.edit.mode == 1 ? "rb2" : "rb1");
                                    ads_set_tile(dlg, "edit2", r.edit.description.c_str());
                                }});
    r.modify = 0;
    if (status != 1) {
        r.edit.id = r.saved_id;
        r.edit.mode = r.saved_mode;
        r.edit.description = description;
        return;
    }
    const int at = multilvl_selected(r);
    // Works on a copy, so the fields this dialog does not show keep their values and the level
    // survives the erase below.
    multilvl_level level = r.tmpl.levels[static_cast<std::size_t>(at)];
    bool changed = level.mode != r.edit.mode || level.description != r.edit.description;
    level.mode = r.edit.mode;
    level.description = r.edit.description;
    int row = at;
    // Levels are kept by identifier, so a renamed one is taken out and inserted again, and its row
    // may change.
    if (name_icmp(level.id, r.edit.id) != 0) {
        changed = true;
        const std::string old = level.id;
        level.id = r.edit.id;
        r.tmpl.levels.erase(r.tmpl.levels.begin() + at);
        row = multilvl_insert_level(r.tmpl.levels, std::move(level));
        for (multilvl_overlay& o : r.tmpl.overlays)
            for (std::size_t i = 0; i < o.entries.size(); ++i) {
                if (name_icmp(o.entries[i].id, old) != 0) continue;
                // The entry moves with its states under the new identifier; without this the
                // overlay would still name a level that is gone.
                multilvl_level_state s = o.entries[i];
                s.id = r.edit.id;
                o.entries.erase(o.entries.begin() + static_cast<std::ptrdiff_t>(i));
                multilvl_insert_state(o.entries, std::move(s));
                // The erase and insertion have shifted the entries, so the scan stops here, after
                // one entry for each overlay.
                break;
            }
    } else {
        r.tmpl.levels[static_cast<std::size_t>(at)] = std::move(level);
    }
    r.selection = std::to_string(row);
    if (changed) r.edited = 1;
}
