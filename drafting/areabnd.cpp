/*
 * Traces closed polylines around picked points and marks them as area boundaries. The command
 * reads its flags from a defaults file, lets a dialog change them, gathers walls, openings and
 * user-picked entities into a selection set, and hands that set to the host's -BOUNDARY command
 * for each point. The new polylines are found by walking the database from a temporary marker,
 * then rewritten with properties, a kind tag and the handles of their islands. The dialog callback
 * reaches the options through the hung work record, so that record must be in place while the
 * dialog runs.
 */
#include "drafting/areabnd.h"

#include "core/context.h"
#include "core/defdb.h"
#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/hostcmd.h"
#include "core/mem.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "core/varstack.h"
#include "drawing/ade.h"
#include "drawing/al_resolve.h"
#include "drawing/dwgstate.h"
#include "drawing/entmake.h"
#include "drawing/style_guard.h"
#include "drawing/xtag.h"
#include "platform/fs/fs_file.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

constexpr int areabnd_dfl_id = 5015;
constexpr int al_tag_areabnd = 2042;
constexpr int tag_kind = 12000;
constexpr int tag_islands = 10027;
constexpr int tag_wall_parts = 13001;
constexpr int tag_wall_part = 13009;
constexpr const char* planx_app = "_NRV_PLANX";
constexpr const char* baseline_app = "_NRV_PLANX_BASELINE";
constexpr const char* no_boundary = "Could not find a closed boundary.";

// The flags by key, in file order.
struct flag_key {
    const char* key;
    int areabnd_options::*flag;
    const char* tile;
};
// One table serves the defaults file and the dialog, so a new flag needs a row here and a tile in
// the dialog.
constexpr flag_key flag_keys[] = {
    {"USER", &areabnd_options::user, "toggle1"},         {"BASELINES", &areabnd_options::baselines, "toggle2"},
    {"WALLS", &areabnd_options::walls, "toggle3"},       {"HEADERS", &areabnd_options::headers, "toggle4"},
    {"DOORS", &areabnd_options::doors, "toggle5"},       {"WINDOWS", &areabnd_options::windows, "toggle6"},
    {"OPENINGS", &areabnd_options::openings, "toggle7"}, {"ASSOCTAG", &areabnd_options::assoctag, "toggle8"},
};

std::string text_group(const resbuf* list, int code) {
    // The walk stops at the extended data, whose items are not entity groups.
    for (; list && list->restype != -3; list = list->rbnext)
        if (list->restype == code && list->resval.rstring) return list->resval.rstring;
    return {};
}

// The entity's kind under our application, empty without one.
std::string kind_of(const ads_name e, const char* app) {
    rb_ptr x;
    std::string kind;
    if (xdata_get(e, app, slot_of(x))) xtag_get_string(x.get(), tag_kind, kind, 0);
    return kind;
}

// The handles of a brace group of 1005 items under the tag.
std::vector<std::string> handles_under(resbuf* section, int tag) {
    std::vector<std::string> out;
    resbuf* at = section ? xtag_find(section, tag, nullptr) : nullptr;
    if (!at || !at->rbnext) return out;
    resbuf* cur = at->rbnext;
    // The tag may be followed by one bare handle or by a braced run of them. Nested braces are not
    // tracked: the first closing one ends the list.
    if (!xcur_is_open(cur)) {
        if (cur->restype == 1005 && cur->resval.rstring) out.emplace_back(cur->resval.rstring);
        return out;
    }
    for (cur = cur->rbnext; cur && !xcur_is_close(cur); cur = cur->rbnext)
        if (cur->restype == 1005 && cur->resval.rstring) out.emplace_back(cur->resval.rstring);
    return out;
}

// Sets a text or integer group of a data list, adding it at the end of the entity's groups.
resbuf* group_at(resbuf* list, int code, int type) {
    // The list must have at least one node, because a missing group is linked behind the last one.
    // The type given to safe_newrb is for the kind of value; the group code then replaces it in
    // restype.
    resbuf* last = list;
    for (resbuf* rb = list; rb; rb = rb->rbnext) {
        if (rb->restype == code) return rb;
        last = rb;
    }
    resbuf* added = safe_newrb(type);
    added->restype = static_cast<short>(code);
    last->rbnext = added;
    return added;
}

void set_text(resbuf* list, int code, const std::string& value) {
    resbuf* rb = group_at(list, code, RTSTR);
    std::free(rb->resval.rstring);
    rb->resval.rstring = safe_strdup(value.c_str());
}

void set_props(resbuf* list, const areabnd_props& props) {
    if (!props.layer.empty()) set_text(list, 8, props.layer);
    if (!props.ltype.empty()) set_text(list, 6, props.ltype);
    group_at(list, 62, RTSHORT)->resval.rint = static_cast<short>(props.color);
}

// The polyline rewritten as an area boundary: properties, kind, islands and default records,
// and its vertices on its layer. 1 when the polyline took it.
int make_boundary(const ads_name pl, const areabnd_props& props, const std::vector<std::string>& islands,
                  const nlist* records) {
    rb_ptr list{ads_entget(pl)};
    if (!list) return 0;
    set_props(list.get(), props);
    resbuf* x = nullptr;
    xtag_set_string(&x, tag_kind, "AREABND", planx_app);
    if (!islands.empty()) xtag_set_text_group(&x, tag_islands, 1005, islands, planx_app);
    if (records) {
        rb_ptr ade;
        ade_write_groups(records, slot_of(ade));
        // Only the nodes after the first of ade are wanted, behind our own section. Clearing ade's
        // link hands them over; otherwise ade would free nodes that x still holds.
        rb_last(x)->rbnext = ade->rbnext;
        ade->rbnext = nullptr;
    }
    rb_last(list.get())->rbnext = x;
    const int done = entmod_list(list.get(), 0, nullptr);
    if (!done) return 0;
    ads_name v;
    ads_name_set(pl, v);
    // Vertices and the closing SEQEND are entities with layers of their own. The walk stops after
    // SEQEND or at the first other entity, and a vertex that refuses the change does not alter the
    // result.
    for (;;) {
        ads_name next;
        if (ads_entnext(v, next) != RTNORM) break;
        ads_name_set(next, v);
        const rb_ptr sub{ads_entget(v)};
        if (!sub) break;
        const std::string type = text_group(sub.get(), 0);
        if (type == "VERTEX" || type == "SEQEND") {
            set_props(sub.get(), props);
            entmod_list(sub.get(), 0, nullptr);
        }
        if (type != "VERTEX") break;
    }
    return 1;
}

void accept_cb(ads_callback_packet* p) {
    // The options come from the record hung by cmd_areabnd. They are copied only on accept, so a
    // cancelled dialog changes nothing.
    areabnd_options& o = work_current<areabnd_options>();
    for (const flag_key& f : flag_keys) toggle_get(p->dialog, f.tile, &(o.*f.flag));
    ads_done_dialog(p->dialog, 1);
}

void help_cb(ads_callback_packet* p) {
    if (p->reason != CBR_SELECT) return;
    std::string topic = "AREA_BOUNDARY";
    show_help(nullptr, &topic);
}

// The polylines the boundary command made after the marker, in order.
std::vector<std::string> made_after(const ads_name marker) {
    std::vector<std::string> out;
    ads_name e;
    ads_name_set(marker, e);
    // The marker must still exist, since the walk starts from it and new entities follow it in the
    // database. Vertices are passed over because only POLYLINE handles are kept; areabnd_make
    // relies on their order to tell the room from its islands.
    for (;;) {
        ads_name next;
        if (ads_entnext(e, next) != RTNORM) break;
        ads_name_set(next, e);
        const rb_ptr data{ads_entget(e)};
        if (!data) break;
        if (text_group(data.get(), 0) == "POLYLINE") out.push_back(text_group(data.get(), 5));
    }
    return out;
}

}  // namespace

void areabnd_defaults_write(const std::string& path, const areabnd_options& options) {
    std::ostringstream text;
    dfl_header(text);
    for (const flag_key& f : flag_keys) text << dfl_item(f.key, std::to_string(options.*f.flag));
    std::ofstream out = planx::fs::open_out(path, true);
    if (!out.is_open()) {
        report_warning(msg_code::file_write, path.c_str(), 0);
        return;
    }
    out << text.str();
}

void areabnd_defaults_read(areabnd_options& options) {
    const areabnd_options defaults;
    // The flags are reset one by one because options.records may already be loaded and must
    // survive. Keys absent from the file keep these values.
    for (const flag_key& f : flag_keys) options.*f.flag = defaults.*f.flag;
    std::string path;
    if (!dfl_read_path(areabnd_dfl_id, path)) {
        areabnd_defaults_write(path, options);
        return;
    }
    dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        for (const flag_key& f : flag_keys)
            if (key == f.key) options.*f.flag = std::atoi(value.c_str()) == 0 ? 0 : 1;
    });
}

// Returns 1 with a set the caller must free, even when it is empty, and 0 with nothing left to
// free.
int areabnd_collect(const areabnd_options& o, ads_name set) {
    if (!ss_new(set)) return 0;
    if (o.baselines || o.walls || o.headers) {
        ads_printf("%s", "\nSearching Walls ...");
        rb_owner filter(ads_buildlist(-3, 1001, baseline_app, 0));
        ss_owner found;
        if (ads_ssget("_X", nullptr, nullptr, filter.get(), found.ss) == RTNORM) {
            int32_t n = 0;
            ss_length(found.ss, &n);
            for (int32_t i = 0; i < n; ++i) {
                ads_name b;
                if (ads_ssname(found.ss, i, b) != RTNORM) continue;
                const rb_ptr data{ads_entget(b)};
                const bool line = data && text_group(data.get(), 0) == "LINE";
                if (!line) continue;
                if (o.baselines) ads_ssadd(b, set, set);
                if (!o.walls && !o.headers) continue;
                rb_ptr base;
                xdata_get(b, baseline_app, slot_of(base));
                // Walls and headers are reached through the part handles kept on the baseline, so
                // baselines are searched even when they are not wanted themselves. Handles whose
                // entity is gone are skipped.
                for (const std::string& h : handles_under(base.get(), tag_wall_parts)) {
                    ads_name part;
                    if (!handle_exists(h.c_str(), part)) continue;
                    rb_ptr x;
                    // A part without our data keeps 0 and so counts as a wall line.
                    int which = 0;
                    if (xdata_get(part, planx_app, slot_of(x))) xtag_get_int(x.get(), tag_wall_part, &which, 0);
                    const bool wall_line = which == 0 || which == 3, header = which == 1 || which == 2;
                    if ((wall_line && o.walls) || (header && o.headers)) ads_ssadd(part, set, set);
                }
            }
        }
    }
    if (o.doors || o.windows || o.openings) {
        std::string names;
        for (const auto& [on, name] : {std::pair{o.doors, "Doors"}, {o.windows, "Windows"}, {o.openings, "Custom Openings"}})
            if (on) names += (names.empty() ? "" : "/") + std::string(name);
        ads_printf("%s", ("\nSearching " + names + " ...").c_str());
        rb_owner filter(ads_buildlist(RTDXF0, "INSERT", -3, 1001, planx_app, 0));
        ss_owner found;
        if (ads_ssget("_X", nullptr, nullptr, filter.get(), found.ss) == RTNORM) {
            int32_t n = 0;
            ss_length(found.ss, &n);
            for (int32_t i = 0; i < n; ++i) {
                ads_name e;
                if (ads_ssname(found.ss, i, e) != RTNORM) continue;
                const std::string kind = kind_of(e, planx_app);
                if ((kind == "DOOR" && o.doors) || (kind == "WINDOW" && o.windows) ||
                    (kind == "CUSTOM_OPENING" && o.openings))
                    ads_ssadd(e, set, set);
            }
        }
    }
    if (o.user) {
        ss_redraw(set, 3);
        ads_printf("%s", "\nSelect user specified items:");
        ss_owner picked;
        int none = 0;
        if (!ss_get(nullptr, nullptr, nullptr, nullptr, picked.ss, 1, &none)) {
            ss_redraw(set, 4);
            // The caller frees the set only after a 1, so a cancelled selection has to release it
            // here. RETURN without a pick keeps what was found.
            ss_free(set);
            set[0] = set[1] = 0;
            return 0;
        }
        if (!none) ss_add_all(set, picked.ss);
        ss_redraw(set, 4);
    }
    return 1;
}

void areabnd_make(const areabnd_options& options, const ads_name set, const areabnd_props& props, int tag) {
    assoctag_run* run = tag ? assoctag_run_begin() : nullptr;
    int32_t members = 0;
    ss_length(set, &members);
    for (;;) {
        ads_point pt;
        int none = 0;
        if (!prompt_point(0, nullptr, nullptr, "\nSelect internal point: ", pt, nullptr, &none, nullptr) || none) break;
        ads_name marker;
        // A temporary point marks the end of the database, so what comes after it was made by the
        // boundary command.
        if (!entmake_marker_point(marker)) break;
        int rc;
        // With members the command gets a new boundary set: one empty string ends the selection,
        // the next leaves the advanced options, and the last ends the point prompt. An empty set
        // would give the New option nothing to select, so the other call stays with the command's
        // default boundary set.
        if (members > 0)
            rc = ads_command(RTSTR, "_.-BOUNDARY", RTSTR, "_Advanced", RTSTR, "_Object", RTSTR, "_Polyline", RTSTR,
                             "_Boundary", RTSTR, "_New", RTPICKS, set, RTSTR, "", RTSTR, "", RTPOINT, pt, RTSTR, "",
                             RTNONE);
        else
            rc = ads_command(RTSTR, "_.-BOUNDARY", RTSTR, "_Advanced", RTSTR, "_Object", RTSTR, "_Polyline", RTSTR, "",
                             RTPOINT, pt, RTSTR, "", RTNONE);
        if (rc != RTNORM) report_u_error(msg_code::command_failed, "_.-BOUNDARY", 0);
        int active = 0;
        getvar_int("cmdactive", &active);
        // Bit 1 of cmdactive means the command is still waiting, here taken as a point without a
        // boundary. It is cancelled and another point asked for. This is tested before rc, so that
        // such a point does not end the run.
        if (active & 1) {
            host_cmd(nullptr);
            host_cmd(nullptr);
            show_alert(no_boundary);
            ads_entdel(marker);
            continue;
        }
        if (rc != RTNORM) {
            ads_entdel(marker);
            break;
        }
        const std::vector<std::string> made = made_after(marker);
        ads_entdel(marker);
        if (made.empty()) {
            show_alert(no_boundary);
            continue;
        }
        // The first outline is the room's, the others its islands'.
        bool ok = true;
        // With three outlines the first gets the handles of the other two as its islands, and
        // those get none. The first failure stops this loop and then the prompting.
        for (std::size_t i = 0; ok && i < made.size(); ++i) {
            ads_name pl;
            ok = handle_exists(made[i].c_str(), pl) &&
                 make_boundary(pl, props, i == 0 ? std::vector<std::string>(made.begin() + 1, made.end())
                                                 : std::vector<std::string>{},
                               options.records.get());
            if (ok) ads_printf("%s", "\n1 polyline boundary created.");
        }
        if (!ok) break;
        ads_name room;
        // The tag is attached to the room only, with the picked point; a failure ends the
        // prompting.
        if (tag && (!handle_exists(made[0].c_str(), room) || !assoctag_attach(run, room, pt))) break;
    }
    // The ways out of the loop are all breaks, so a tag run that was begun is also ended.
    assoctag_run_end(run);
}

int cmd_areabnd() {
    // The check comes before cmd_entry, so this return needs no cmd_exit.
    if (no_perspective(1)) return RSRSLT;
    cmd_entry(CMD_XDATA | CMD_HANDLES);
    var_push_int("PELLIPSE", 1);
    areabnd_options options;
    // The accept callback finds the options through this scope, so it has to cover dlg_run. Both
    // exits below end it before cmd_exit.
    work_scope hang(options);
    int dcl_id = -1;
    if (!dcl_load("areabnd.dcl", &dcl_id)) {
        hang.end();
        cmd_exit();
        return RSRSLT;
    }
    nlist_ptr styles;
    const bool have_styles = planx::settings().record_pl && recobmap_get_styles("AREABND", slot_of(styles));
    if (have_styles && styles) rec_load_default_records(styles.get(), slot_of(options.records));
    areabnd_defaults_read(options);
    std::string group, material;
    areabnd_props props;
    al_group(al_tag_areabnd, group);
    al_resolve("Area Boundary", group.c_str(), props.layer, &props.color, props.ltype, material);
    dlg_form form;
    form.dcl_id = dcl_id;
    form.name = "area_boundary";
    form.actions = {{"accept", accept_cb}, {"help", help_cb}};
    form.setup = [&options](ads_hdlg dlg) {
        for (const flag_key& f : flag_keys) toggle_set(dlg, f.tile, options.*f.flag);
    };
    if (dlg_run(form) == 1) {
        ads_name set = {0, 0};
        if (areabnd_collect(options, set)) {
            areabnd_make(options, set, props, options.assoctag);
            ss_free(set);
        }
        std::string path;
        // The flags are saved after an accepted dialog even when the selection was cancelled, so
        // the choices come back next time.
        if (dfl_write_path(areabnd_dfl_id, path)) areabnd_defaults_write(path, options);
    }
    ads_unload_dialog(dcl_id);
    hang.end();
    cmd_exit();
    return RSRSLT;
}
