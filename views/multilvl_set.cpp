/*
 * Runs the command that chooses a template, a level or an overlay in a dialog and then applies the
 * choice to the drawing. The callbacks share the command's record through multilvl_record();
 * accepting stores the choice by name in r.chosen, and the drawing is changed after the dialog has
 * closed. A level sets the autolayer format, UCS, elevation and default wall height, followed by
 * its overlay if it has one; an overlay chosen directly sets layer states alone. These states are
 * gathered into one LAYER command.
 */
#include "views/multilvl_set.h"

#include "ads.h"
#include "core/context.h"
#include "core/help.h"
#include "core/infodlg.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/layer.h"
#include "drawing/tbl.h"
#include "drawing/ucs.h"
#include "views/multilvl.h"
#include "wall_engine/wall_defaults.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

using planx::settings;

namespace {

void print(const std::string& text) { ads_printf("%s", text.c_str()); }

// With the toggle off all three tiles are disabled; with it on, the list that matches the mode is
// enabled and the other is not.
void set_modes(ads_hdlg dlg) {
    const multilvl_editor_state& r = multilvl_record();
    tile_enable(dlg, "rrow1", r.multilvl);
    tile_enable(dlg, "list1", r.multilvl && !r.overlay_mode);
    tile_enable(dlg, "list2", r.multilvl && r.overlay_mode);
}

void fill_lists(ads_hdlg dlg) {
    multilvl_editor_state& r = multilvl_record();
    ads_start_list(dlg, "list1", LIST_NEW, 0);
    for (const multilvl_level& l : r.tmpl.levels) ads_add_list(multilvl_level_row(l).c_str());
    ads_end_list();
    ads_start_list(dlg, "list2", LIST_NEW, 0);
    for (const multilvl_overlay& o : r.tmpl.overlays) ads_add_list(o.name.c_str());
    ads_end_list();
    std::string id;
    int mode = 0, row = 0;
    // The current level is preselected. A level that is not in this template gives -1, which max
    // turns into the first row.
    if (multilvl_format_parse(multilvl_level_format, id, mode)) row = std::max(0, multilvl_find_level(r.tmpl, id));
    if (!r.tmpl.levels.empty()) ads_set_tile(dlg, "list1", std::to_string(row).c_str());
    if (!r.tmpl.overlays.empty()) ads_set_tile(dlg, "list2", "0");
}

void show_current_level(ads_hdlg dlg) {
    const multilvl_editor_state& r = multilvl_record();
    std::string id;
    int mode = 0;
    if (!multilvl_format_parse(multilvl_level_format, id, mode)) {
        ads_set_tile(dlg, "text2", "");
        ads_set_tile(dlg, "text3", "");
        return;
    }
    // "*" takes the place of the layer name, so the tile shows the pattern that the level's layers
    // follow.
    ads_set_tile(dlg, "text2", multilvl_format_layer(multilvl_level_format, "*").c_str());
    const int at = multilvl_find_level(r.tmpl, id);
    ads_set_tile(dlg, "text3", at >= 0 ? r.tmpl.levels[static_cast<std::size_t>(at)].description.c_str() : "");
}

void toggle_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    multilvl_record().multilvl = p->value && std::atoi(p->value) != 0;
    set_modes(p->dialog);
}

void mode_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    multilvl_record().overlay_mode = p->value && std::string_view(p->value) == "rb2";
    set_modes(p->dialog);
}

void template_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    multilvl_editor_state& r = multilvl_record();
    std::string chosen;
    // Leaving the file dialog without a choice keeps the template already loaded.
    if (!get_restricted_file("Set Current Multilevel Template", r.dir, "LVL", nullptr, 0, 1, chosen)) return;
    r.path = path_upper(chosen);
    r.tmpl.levels.clear();
    r.tmpl.overlays.clear();
    r.default_entries.clear();
    r.reset();
    // The old levels and overlays are gone by now, so a failed read must not leave a path behind:
    // cmd_level_set takes a non-empty path that differs from the first as a template to make
    // current.
    if (!multilvl_read_template(r.path, r.tmpl)) r.path.clear();
    ads_set_tile(p->dialog, "text1", path_abbrev(r.path, 45).c_str());
    fill_lists(p->dialog);
}

void accept_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    multilvl_editor_state& r = multilvl_record();
    char value[32] = {};
    // Reads the list that belongs to the mode. A failed read gives row 0, since atoi returns 0 for
    // text without a number.
    if (ads_get_tile(p->dialog, r.overlay_mode ? "list2" : "list1", value, sizeof value) != RTNORM) value[0] = '\0';
    const int row = std::atoi(value);
    // Stays empty when the row lies outside the list, as with a template without levels;
    // cmd_level_set then applies nothing.
    r.chosen.clear();
    if (r.overlay_mode) {
        if (row >= 0 && static_cast<std::size_t>(row) < r.tmpl.overlays.size())
            r.chosen = r.tmpl.overlays[static_cast<std::size_t>(row)].name;
    } else if (row >= 0 && static_cast<std::size_t>(row) < r.tmpl.levels.size()) {
        r.chosen = r.tmpl.levels[static_cast<std::size_t>(row)].id;
    }
    ads_done_dialog(p->dialog, 1);
}

void help_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string topic = "MULTILEVEL,Set_Level/Overlay";
    show_help(nullptr, &topic);
}

int run_ucs(const char* option, const char* name) {
    int rc = ads_command(RTSTR, "_.UCS", RTSTR, option, RTSTR, name, RTNONE);
    if (rc != RTNORM) report_u_error(msg_code::command_failed, "_.UCS", 0);
    return rc;
}

// Compares coordinate by coordinate, not by distance: each may differ by up to fuzzpt_tol.
bool same_point(const ads_point a, const ads_point b) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(a[i] - b[i]) > settings().fuzzpt_tol) return false;
    return true;
}

// The level's UCS made current: kept, the world, a named one restored, or one made from the
// template's points and saved under its name.
void set_ucs(const multilvl_level& l) {
    print("\nSetting UCS to \"" + l.ucs + "\" ...");
    if (l.ucs == multilvl_current) return;
    if (l.ucs == multilvl_world) {
        // WORLDUCS is 1 while the current UCS is the world one. Starting at 1 means that the
        // command is left out when the variable cannot be read.
        int world = 1;
        getvar_int("WORLDUCS", &world);
        if (world == 0 && ads_command(RTSTR, "_.UCS", RTSTR, "_World", RTNONE) != RTNORM)
            report_u_error(msg_code::command_failed, "_.UCS", 0);
        return;
    }
    tbl_ucs u{};
    if (tbl_read_ucs(l.ucs.c_str(), u, 1, nullptr)) {
        // Takes over the extended data that came with the table record, so it is released when the
        // function returns.
        const rb_ptr unused_xdata{u.xdata};
        // A difference is reported but does not stop the change: the UCS of that name in the
        // drawing is used either way.
        if (!same_point(l.origin, u.origin) || !same_point(l.xdir, u.xaxis) || !same_point(l.ydir, u.yaxis))
            show_alert(("The UCS \"" + l.ucs + "\" from the template file is not\nthe same as the UCS \"" + l.ucs +
                        "\" in the drawing.\nThe UCS in the drawing takes precedence.")
                           .c_str());
        std::string current;
        getvar_str("UCSNAME", current);
        // No restore is needed when the named UCS is already current.
        if (name_icmp(current, l.ucs) != 0) run_ucs("_Restore", l.ucs.c_str());
        return;
    }
    // The template's points are world coordinates; the command takes them in the current UCS.
    ads_point o, x, y;
    // The level holds the axes as directions, but the 3point option wants points on them, so the
    // origin is added: origin (10,0,0) with X direction (0,1,0) gives the point (10,1,0).
    for (int i = 0; i < 3; ++i) {
        o[i] = l.origin[i];
        x[i] = l.origin[i] + l.xdir[i];
        y[i] = l.origin[i] + l.ydir[i];
    }
    // All three points are converted before the command runs, as it changes the UCS they are
    // converted to.
    pt_wcs_to_ucs(o, o);
    pt_wcs_to_ucs(x, x);
    pt_wcs_to_ucs(y, y);
    var_push_int("BLIPMODE", 0);
    // A running object snap could pull the points passed to the command onto nearby geometry. The
    // two variables are popped in the reverse order of the pushes.
    var_push_int("OSMODE", 0);
    if (ads_command(RTSTR, "_.UCS", RTSTR, "_3point", RT3DPOINT, o, RT3DPOINT, x, RT3DPOINT, y, RTNONE) != RTNORM)
        report_u_error(msg_code::command_failed, "_.UCS", 0);
    var_pop("OSMODE");
    var_pop("BLIPMODE");
    // Saved under the template's name, so the next call finds it in the table and restores it
    // instead of building it again.
    run_ucs("_Save", l.ucs.c_str());
}

// Argument list for ads_cmd, built item by item. head owns the whole chain; tail merely points
// into it, so that adding does not walk the list.
struct layer_args {
    rb_ptr head;
    resbuf* tail = nullptr;  // the last item of head
    void add(const char* text) {
        resbuf* rb = ads_buildlist(RTSTR, text, 0);
        // An item that cannot be allocated is left out and the chain stays as it was.
        if (!rb) return;
        if (tail) tail->rbnext = rb;
        else head.reset(rb);
        tail = rb;
    }
    // The LAYER command asks for an option and then for layer names, and returns to the option
    // prompt, so such pairs can follow one another in one command.
    void add(const char* option, const std::string& pattern) {
        add(option);
        add(pattern.c_str());
    }
};

// Layer "0" made current, thawed when needed, when the current layer is about to be frozen.
void leave_frozen_layer(const std::string& pattern) {
    std::string current;
    getvar_str("CLAYER", current);
    // Nothing to do while the current layer does not match the pattern; one that does match would
    // be in the way, as the current layer cannot be frozen.
    if (ads_wcmatch(current.c_str(), pattern.c_str()) != RTNORM) return;
    show_alert(
        "The current layer is part of a level that is\nfrozen by this overlay. The current layer will\nbe set "
        "to layer \"0\".");
    // A frozen layer cannot be made current, so the thawing has to come before CLAYER is set.
    if (layer_is_frozen("0")) layer_set(0, "0", -1, nullptr, 0, -1, -1);
    setvar_str("CLAYER", "0");
}

}  // namespace

void multilvl_set_overlay(const multilvl_editor_state& r, const multilvl_overlay& o) {
    print("\nSetting to Overlay \"" + o.name + "\" ...");
    layer_args args;
    args.add("'_.LAYER");
    bool any = false;
    for (const multilvl_level_state& s : o.entries) {
        const int at = multilvl_find_level(r.tmpl, s.id);
        // An entry whose level is not in the template has no pattern to work on and is skipped.
        if (at < 0) continue;
        const std::string pattern = multilvl_level_pattern(r.tmpl.levels[static_cast<std::size_t>(at)]);
        const bool unlocked = static_cast<long long>(std::trunc(s.unlocked)) != 0;
        if (settings().verbose)
            print("\n  Layers \"" + pattern + "\" set to (" + (s.thawed ? "Thawed" : "Frozen") + "/" +
                  (s.on == 1 ? "On" : "Off") + "/" + (unlocked ? "Unlocked" : "Locked") + ").");
        // Patterns that match no layer of the drawing stay out of the command. The verbose message
        // above has been printed for them all the same.
        if (!tbl_match_names("LAYER", pattern.c_str(), nullptr)) continue;
        if (s.thawed) {
            args.add("_Thaw", pattern);
        } else {
            // Acts at once, while the freeze is just noted in args: by the time the LAYER command
            // runs, the current layer is already "0".
            leave_frozen_layer(pattern);
            args.add("_Freeze", pattern);
        }
        args.add(s.on == 1 ? "_On" : "_Off", pattern);
        args.add(unlocked ? "_Unlock" : "_Lock", pattern);
        any = true;
    }
    // Without a single pattern to set, the command is not started at all.
    if (!any) return;
    args.add("");
    if (ads_cmd(args.head.get()) != RTNORM) report_u_error(msg_code::command_failed, "'_.LAYER", 0);
}

void multilvl_set_level(multilvl_editor_state& r) {
    // These point into r.tmpl, so its levels and overlays must not be changed while they are in
    // use.
    const multilvl_level* level = nullptr;
    const multilvl_overlay* overlay = nullptr;
    if (r.overlay_mode) {
        const int at = multilvl_find_overlay(r.tmpl, r.chosen);
        if (at >= 0) overlay = &r.tmpl.overlays[static_cast<std::size_t>(at)];
    } else {
        const int at = multilvl_find_level(r.tmpl, r.chosen);
        if (at >= 0) level = &r.tmpl.levels[static_cast<std::size_t>(at)];
        // A level may name an overlay of its own, which is applied after it. If that overlay is
        // not in the template the level is given up too, so the drawing is not left half set: the
        // alert below comes before anything has been changed.
        if (level && level->overlay != multilvl_current) {
            const int o = multilvl_find_overlay(r.tmpl, level->overlay);
            if (o >= 0) overlay = &r.tmpl.overlays[static_cast<std::size_t>(o)];
            else level = nullptr;
        }
    }
    if (!level && !overlay) {
        show_alert("Could not resolve the level or overlay.");
        return;
    }
    // EXPERT 5 suppresses confirmation prompts, such as the one for saving a UCS under an existing
    // name, which would otherwise interrupt the commands below. It is popped at the end, after the
    // overlay.
    var_push_int("EXPERT", 5);
    if (level) {
        print(std::string(level->mode == 1 ? "\nAutolayer suffix is \"" : "\nAutolayer prefix is \"") + level->id +
              "\".");
        // Set for a level alone; choosing an overlay directly leaves the autolayer format as it
        // is.
        multilvl_level_format = multilvl_format_make(level->id, level->mode);
        set_ucs(*level);
        print("\nSetting elevation to " + dist_text(level->elevation));
        // ELEVATION is measured in the current UCS, so it is set after set_ucs.
        setvar_real("ELEVATION", level->elevation);
        print("\nSetting default wall height to " + dist_text(level->ceiling));
        walladd_defaults_set_height(level->ceiling);
    }
    if (overlay) multilvl_set_overlay(r, *overlay);
    var_pop("EXPERT");
}

int cmd_level_set() {
    cmd_entry(CMD_NO_MLSTATUS);
    multilvl_editor_state r;
    r.multilvl = settings().multilvl;
    // Hangs the record for the callbacks, which take no argument for it and fetch it with
    // multilvl_record().
    work_scope hang(r);
    int id = 0;
    if (dcl_load("multilvl.dcl", &id)) {
        if (multilvl_template_dir(r.dir)) {
            path_upper(r.dir);
            if (multilvl_template_name.empty()) {
                show_alert("There is no Multilevel template active for this drawing.");
                // Without a template there is nothing the level format could refer to, so it is
                // emptied as well. The dialog still opens, so that a template can be chosen there.
                multilvl_level_format.clear();
                r.path.clear();
            } else if (!multilvl_load_current(r, 0)) {
                // multilvl_load_current has already given its messages, so the drawing just goes
                // on without a template and level, as in the case above.
                multilvl_template_name.clear();
                multilvl_level_format.clear();
                r.path.clear();
            }
            // Remembered to tell after the dialog whether another template was chosen.
            const std::string first_path = r.path;
            const int status = dlg_run({.dcl_id = id,
                                        .name = "multilvl_set",
                                        .actions = {{"toggle1", toggle_cb},
                                                    {"rrow1", mode_cb},
                                                    {"button1", template_cb},
                                                    {"accept", accept_cb},
                                                    {"help", help_cb}},
                                        .setup = [&](ads_hdlg dlg) {
                                            r.dlg = dlg;
                                            toggle_set(dlg, "toggle1", r.multilvl);
                                            ads_set_tile(dlg, "text1", path_abbrev(r.path, 45).c_str());
                                            ads_set_tile(dlg, "rrow1", "rb1");
                                            // The dialog always opens in level mode, in step with
                                            // the "rb1" just set; set_modes below reads this flag.
                                            r.overlay_mode = 0;
                                            fill_lists(dlg);
                                            show_current_level(dlg);
                                            set_modes(dlg);
                                        }});
            r.dlg = nullptr;
            if (status == 1) {
                // The toggle reaches the settings on acceptance alone; until then it lives in the
                // record.
                settings().multilvl = r.multilvl;
                // Has to precede multilvl_set_level: making another template current drops the old
                // level format, and would drop the new one too if it were already set.
                if (!r.path.empty() && name_icmp(r.path, first_path) != 0) multilvl_make_current(r, 0);
                if (!r.chosen.empty()) multilvl_set_level(r);
                if (settings().multilvl_msg || settings().spy) multilevel_status(0);
            }
        }
        ads_unload_dialog(id);
    }
    cmd_exit();
    return RSRSLT;
}
