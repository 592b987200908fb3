/*
 * Creates a report (report_add) and rebuilds a placed one (report_update). Both gather objects
 * into a selection set, from the user's picks or the handles stored in the report and from
 * report_filter_select, then collect them into rows, pass the rows through run_stages and hand
 * them to the output. What differs is the source of the settings: Add takes them from the
 * rep_create dialog and its defaults file, Update from the extended data of the picked report.
 * Both work on the current report_def, so each sets updating before it starts.
 */
#include "records/rep_create.h"

#include "app/objkind.h"
#include "app/pick.h"
#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/dlg.h"
#include "core/help.h"
#include "core/names.h"
#include "core/paths.h"
#include "core/prompt.h"
#include "core/rbuf.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/selset.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "drawing/dwgstate.h"
#include "drawing/ent_read.h"
#include "drawing/style_guard.h"
#include "drawing/tbl.h"
#include "drawing/xtag.h"
#include "platform/fs/fs_file.h"
#include "records/rec_state.h"
#include "records/rep_output.h"
#include "records/rep_rows.h"
#include "records/rep_template.h"
#include "core/owned.h"

#include <cmath>
#include <set>

using planx::settings;

namespace {

void say(const std::string& text) { ads_printf("%s", text.c_str()); }

// Ties a key of the defaults file to its value, its toggle tile and its selection flag. The
// defaults reader and writer, the dialog and selection_flags all loop over this table. OUTPUT_TYPE
// has no toggle, and loops over tiles or flags skip it by that null.
struct key_value {
    const char* key;
    int rep_add_values::*member;
    const char* toggle;
    int flag;
};

constexpr key_value keys[] = {
    {"USER", &rep_add_values::user, "toggle1", REP_SEL_USER},
    {"WALLS", &rep_add_values::walls, "toggle2", REP_SEL_WALLS},
    {"DOORS", &rep_add_values::doors, "toggle3", REP_SEL_DOORS},
    {"WINDOWS", &rep_add_values::windows, "toggle4", REP_SEL_WINDOWS},
    {"OPENINGS", &rep_add_values::openings, "toggle5", REP_SEL_OPENINGS},
    {"AREABND", &rep_add_values::areabnd, "toggle6", REP_SEL_AREABND},
    {"ALL", &rep_add_values::all, "toggle7", REP_SEL_ALL},
    {"OUTPUT_TYPE", &rep_add_values::output_type, nullptr, 0},
};

// What the rep_create dialog works on while it runs.
struct create_state {
    rep_add_values values;
    std::string output_file;
    std::string chosen;
    nlist_ptr templates;
    nlist_ptr types;
};

create_state* running = nullptr;

std::string tile(ads_hdlg dlg, const char* key) {
    char value[TILE_STR_LIMIT + 1] = "";
    ads_get_tile(dlg, key, value, sizeof value);
    return value;
}

void show_file_tiles(ads_hdlg dlg, int type) { tile_enable(dlg, {"button1", "text1"}, type == 1 ? 1 : 0); }

// With everything selected the six single toggles mean nothing, so they are disabled; toggle7
// itself stays enabled.
void kinds_enable(ads_hdlg dlg, int all) {
    for (int i = 1; i <= 6; ++i) tile_enable(dlg, ("toggle" + std::to_string(i)).c_str(), all ? 0 : 1);
}

void pop_cb(ads_callback_packet* p) { show_file_tiles(p->dialog, std::atoi(tile(p->dialog, "pop1").c_str())); }

void all_cb(ads_callback_packet* p) { kinds_enable(p->dialog, tile(p->dialog, "toggle7") == "1"); }

void file_cb(ads_callback_packet* p) {
    std::string path;
    if (!file_dialog("Save File As", nullptr, nullptr, path, 1, 1, 0)) return;
    // The full path is kept here because the tile gets only a shortened form, which could not be
    // read back.
    running->output_file = path;
    ads_set_tile(p->dialog, "text1", path_abbrev(path, 30).c_str());
}

// Stores the tiles in the running state and closes the dialog only when a template is chosen and,
// for file output, a file is named. After an alert the dialog stays open. Any pop1 value other
// than 1 counts as 0, a block in the drawing.
void accept_cb(ads_callback_packet* p) {
    create_state& s = *running;
    for (const key_value& k : keys)
        if (k.toggle) toggle_get(p->dialog, k.toggle, &(s.values.*k.member));
    s.values.output_type = std::atoi(tile(p->dialog, "pop1").c_str()) == 1 ? 1 : 0;
    std::string name;
    nlist_sindex_2_value(s.templates.get(), tile(p->dialog, "list1").c_str(), name);
    s.chosen = name == "???" ? "" : name;
    if (s.chosen.empty()) {
        show_alert("A template must be chosen.");
        return;
    }
    if (s.values.output_type == 1 && s.output_file.empty()) {
        show_alert("No output file has been specified.");
        return;
    }
    ads_done_dialog(p->dialog, 1);
}

void help_cb(ads_callback_packet*) {
    std::string topic = "REPORTS,Add";
    show_help(nullptr, &topic);
}

void setup(ads_hdlg dlg) {
    create_state& s = *running;
    for (const key_value& k : keys)
        if (k.toggle) toggle_set(dlg, k.toggle, s.values.*k.member);
    kinds_enable(dlg, s.values.all);
    std::string last = report_last_template;
    fname_strip_ext(last);
    // When the last used template is not in the list, the first row is selected instead.
    if (!list_tile_fill(dlg, "list1", s.templates.get(), -1, last.c_str())) ads_set_tile(dlg, "list1", "0");
    list_tile_fill(dlg, "pop1", s.types.get(), s.values.output_type, nullptr);
    show_file_tiles(dlg, s.values.output_type);
}

// "All" replaces the single choices rather than joining them. Otherwise the flags are combined, so
// user and doors give REP_SEL_USER | REP_SEL_DOORS.
int selection_flags(const rep_add_values& v) {
    if (v.all) return REP_SEL_ALL;
    int flags = 0;
    for (const key_value& k : keys)
        if (k.toggle && k.flag != REP_SEL_ALL && v.*k.member) flags |= k.flag;
    return flags;
}

// The objects of the user's selection and of the automatic filter, collected into rows and
// condensed to quantities.
int collect(report_def& def, const ads_name set, report_rows& rows, std::vector<std::string>& handles,
            const ads_name picked) {
    return report_collect_condensed(set, def.fields, rows, handles, picked);
}

// What follows the collection.
void run_stages(report_def& def, report_rows& rows) {
    // Function fields are evaluated first, so their values are in the rows when these are sorted
    // and then concatenated. Add and Update share this order.
    report_eval_functions(def.fields, rows);
    report_sort(def.fields, rows);
    report_concatenate(def.fields, rows);
}

// Gives the bare name in lower case: "Doors.RPT" in any directory becomes "doors". setup later
// looks for it among the template names.
std::string file_name_of(const std::string& path) {
    std::string copy = path, dir, name;
    path_split(copy, dir, name);
    fname_strip_ext(name);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// dimscale held at the report's own scale for the time of an update.
struct dimscale_kept {
    // Set only after a push, so the destructor pops exactly what was pushed, whichever return
    // leaves report_update.
    bool pushed = false;
    ~dimscale_kept() {
        if (pushed) var_pop("DIMSCALE");
    }
};

}  // namespace

// Starts from the built-in values, so a key missing from the file keeps its default. Without a
// file the defaults are written to start one. Only 0 and 1 are accepted: a value of 5 gives the
// built-in value, while text that is not a number reads as 0.
void rep_create_defaults_read(rep_add_values& values) {
    values = rep_add_values{};
    std::string path;
    if (!dfl_read_path(rep_add_dfl_id, path)) {
        rep_create_defaults_write(path, values);
        return;
    }
    const rep_add_values built_in;
    dfl_read_items(path, [&](const std::string& key, const std::string& value) {
        for (const key_value& k : keys) {
            if (key != k.key) continue;
            const long v = std::strtol(value.c_str(), nullptr, 10);
            values.*k.member = v == 0 || v == 1 ? static_cast<int>(v) : built_in.*k.member;
        }
    });
}

int rep_create_defaults_write(const std::string& path, const rep_add_values& values) {
    std::string text;
    for (const key_value& k : keys) text += dfl_item(k.key, std::to_string(values.*k.member));
    return dfl_write_file(path, text);
}

// Leaves def alone and returns 0 when there are no templates or the dialog is not accepted. The
// types are inserted with keys 0 and 1, the values output_type takes. Template names are listed
// without their extension, so RPT is put back when the path is built.
int rep_create_dialog(report_def& def) {
    create_state s;
    rep_create_defaults_read(s.values);
    dir_list_files(slot_of(s.templates), def.templates_dir, "*.RPT");
    nlist_strip_ext(s.templates.get());
    if (!s.templates) {
        show_alert("There are no templates to choose from.");
        return 0;
    }
    nlist_insert(slot_of(s.types), nlist_new("Block in DWG", nullptr, nullptr, 0, 0, 0.0, nullptr, nullptr),
                 NLIST_LAST);
    nlist_insert(slot_of(s.types), nlist_new("Comma Delimited File", nullptr, nullptr, 1, 0, 0.0, nullptr, nullptr),
                 NLIST_LAST);
    dlg_context<create_state> hang(running, &s);
    const int status = dlg_run({.dcl_id = def.dcl_id,
                                .name = "rep_create",
                                .actions = {{"pop1", pop_cb},
                                            {"toggle7", all_cb},
                                            {"button1", file_cb},
                                            {"accept", accept_cb},
                                            {"help", help_cb}},
                                .setup = setup});
    if (status != 1) return 0;
    def.output_file = s.output_file;
    std::string path = path_join(def.templates_dir, s.chosen);
    fname_set_ext(path, "RPT");
    def.template_path = path;
    def.output_type = s.values.output_type;
    def.selection_flags = selection_flags(s.values);
    std::string copy;
    if (dfl_write_path(rep_add_dfl_id, copy)) rep_create_defaults_write(copy, s.values);
    return 1;
}

// Adds to the selection the program's entities of the requested kinds, or all that have a kind
// when REP_SEL_ALL is set. Entities on frozen layers are counted but not added. With no flag but
// REP_SEL_USER it returns before searching, so the set holds just what the caller put there.
void report_filter_select(ads_name selection, int flags) {
    nlist_ptr frozen;
    tbl_frozen_layers(slot_of(frozen));
    const int kinds = REP_SEL_WALLS | REP_SEL_DOORS | REP_SEL_WINDOWS | REP_SEL_OPENINGS | REP_SEL_AREABND;
    if (!(flags & (kinds | REP_SEL_ALL))) return;
    say("\nAutomatic filter selection ...");
    const rb_ptr filter{ads_buildlist(-3, 1001, "_NRV_PLANX", 0)};
    ss_owner found;
    int none = 0;
    if (!ss_get("_X", nullptr, nullptr, filter.get(), found.ss, 1, &none) || none) return;
    struct kind_count {
        const char* kind;
        int flag;
        long count = 0;
    } counts[] = {{"BASELINE", REP_SEL_WALLS}, {"DOOR", REP_SEL_DOORS}, {"WINDOW", REP_SEL_WINDOWS},
                  {"CUSTOM_OPENING", REP_SEL_OPENINGS}, {"AREABND", REP_SEL_AREABND}};
    std::set<std::pair<int64_t, int64_t>> ignored;
    long ignored_count = 0;
    int32_t n = 0;
    ss_length(found.ss, &n);
    for (int32_t i = 0; i < n; ++i) {
        ads_name e;
        if (ads_ssname(found.ss, i, e) != RTNORM) continue;
        std::string kind;
        if (!object_kind(e, kind, 0, 0) || kind.empty()) continue;
        char layer[256] = "";
        if (!ent_get_layer(e, layer)) continue;
        const bool is_frozen = nlist_find_str(frozen.get(), layer, 1) != nullptr;
        const std::pair<int64_t, int64_t> key{e[0], e[1]};
        if (flags & REP_SEL_ALL) {
            if (is_frozen) {
                if (ignored.insert(key).second) ++ignored_count;
            } else {
                ads_ssadd(e, selection, selection);
            }
            continue;
        }
        for (kind_count& k : counts) {
            if (!(flags & k.flag) || kind != k.kind) continue;
            // An entity already in the selection is neither added nor counted again. With 10
            // doors, 3 already picked and 2 of the others on frozen layers, the messages give 5
            // doors selected and 2 objects ignored.
            if (ads_ssmemb(e, selection) == RTNORM || ignored.count(key)) break;
            if (is_frozen) {
                ignored.insert(key);
                ++ignored_count;
            } else {
                ads_ssadd(e, selection, selection);
                ++k.count;
            }
            break;
        }
    }
    if (!(flags & REP_SEL_ALL)) {
        for (const kind_count& k : counts) {
            if (!(flags & k.flag)) continue;
            const std::string c = std::to_string(k.count);
            switch (k.flag) {
            case REP_SEL_WALLS: say("\n" + c + " Wall(s) selected."); break;
            case REP_SEL_DOORS: say("\n" + c + " Doors(s) selected."); break;
            case REP_SEL_WINDOWS: say("\n" + c + " Windows(s) selected."); break;
            case REP_SEL_OPENINGS: say("\n" + c + " Custom Opening(s) selected."); break;
            default: say(k.count == 1 ? "\n1 Area Boundary selected." : "\n" + c + " Area Boundaries selected."); break;
            }
        }
    }
    if (ignored_count > 0) say("\n" + std::to_string(ignored_count) + " object(s) on frozen layers ingored.");
}

// The template is read before anything is selected, because collecting needs the fields it fills
// in. The last template is recorded only at the end, so a run that stops early does not change it.
void report_add() {
    report_def& def = work_current<report_def>();
    def.updating = 0;
    rep_page_load(def);
    if (!rep_create_dialog(def)) return;
    if (!report_template_read(def, def.template_path)) return;
    report_rows rows;
    std::vector<std::string> handles;
    for (;;) {
        // Each round starts with new sets, so picks from a round that gave no usable rows are not
        // carried over.
        ss_owner set;
        if (!ss_new(set.ss)) return;
        ss_owner user;
        bool picked = false;
        if (def.selection_flags & REP_SEL_USER) {
            say("\nSelect user specified items:");
            int none = 0;
            if (!ss_get(nullptr, nullptr, nullptr, nullptr, user.ss, 1, &none)) return;
            if (!none) {
                ss_add_all(set.ss, user.ss);
                picked = true;
            }
        }
        report_filter_select(set.ss, def.selection_flags);
        const int got = collect(def, set.ss, rows, handles, picked ? user.ss : nullptr);
        if (got == 0) return;
        if (got == 1) break;
        // A result other than 0 or 1 asks for another selection. Without the user's picks the
        // filter would find the same objects again, so the command ends instead.
        if (!(def.selection_flags & REP_SEL_USER)) return;
    }
    run_stages(def, rows);
    if (def.output_type == 1) report_write_file(def, rows);
    else report_place(def, rows, handles);
    report_last_template = file_name_of(def.template_path);
}

// The name comes from the report's data and is joined to templates_dir, so a separator, a colon or
// ".." could lead elsewhere. "doors" passes; "a/b" and "a..b" do not. The cast keeps bytes above
// 127 from being negative and failing the test for control characters.
int report_template_name_ok(const std::string& name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") return 0;
    for (char c : name)
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 32) return 0;
    return name.find("..") == std::string::npos;
}

// Asks until a block insert whose data names the kind "REPORT" is picked, or the user stops.
// Nothing is placed until the template, the scale and the stored selection have been dealt with,
// and a return before that leaves the placed report as it is.
void report_update() {
    report_def& def = work_current<report_def>();
    def.updating = 0;
    rep_page_load(def);
    ads_name report = {0, 0};
    rb_ptr x;
    for (;;) {
        ads_point pt;
        int none = 0;
        if (!pick_entity(nullptr, "\nPick a report to update: ", report, pt, nullptr, nullptr, 1, &none) || none)
            return;
        char type[64] = "";
        ent_get_type(report, type);
        x.reset();
        const int got = std::string(type) == "INSERT" && xdata_get(report, "_NRV_PLANX", slot_of(x));
        std::string kind;
        if (got && xtag_get_string(x.get(), 12000, kind, 0) && kind == "REPORT") break;
        say("\nThe entity selected is not a Report.");
    }
    std::string name;
    if (!xtag_get_string(x.get(), REP_TAG_TEMPLATE, name, 1)) return;
    int flags = REP_SEL_USER;
    // A report without stored flags is treated as made from picks only, so the filter adds nothing
    // to its stored objects.
    if (!xtag_get_int(x.get(), REP_TAG_FLAGS, &flags, 1)) flags = REP_SEL_USER;
    if (!report_template_name_ok(name)) {
        show_alert(("The report names its template \"" + name + "\",\nwhich is not a template file name.").c_str());
        return;
    }
    std::string path = path_join(def.templates_dir, name);
    fname_set_ext(path, "RPT");
    if (!planx::fs::is_file(path)) {
        show_alert(("Could not find report template\n\"" + path + "\".").c_str());
        return;
    }
    if (!report_template_read(def, path)) return;
    def.template_path = path;

    // Answer 2 keeps the scale the report was made with: with 48 stored and 96 current, DIMSCALE
    // is held at 48 until this function returns. Any other answer goes on with the current scale.
    dimscale_kept kept;
    double stored = 0.0;
    if (xtag_get_real(x.get(), REP_TAG_SCALE, &stored, 0)) {
        double current = 1.0;
        if (settings().textpspace) dwg_scale(&current);
        if (std::fabs(current - stored) > settings().fuzzreal_tol &&
            yes_no_box("Report Scale", 1, 0, "The value of DIMSCALE or the viewport scale has changed",
                       "since the Report was originally created.", "Update the Report using the new scale?") == 2) {
            var_push_real("DIMSCALE", stored);
            kept.pushed = true;
        }
    }

    ss_owner previous;
    if (!ss_new(previous.ss)) return;
    // Splits the stored handles into entities that still exist and those that are gone. If any are
    // gone, only answer 1 continues, with the remaining ones.
    long gone = 0, kept_count = 0;
    if (resbuf* at = xtag_find(x.get(), REP_TAG_SELECTION, nullptr); at && at->rbnext && xcur_is_open(at->rbnext)) {
        for (resbuf* cur = at->rbnext->rbnext; cur && !xcur_is_close(cur); cur = cur->rbnext) {
            if (cur->restype != 1005 || !cur->resval.rstring) continue;
            ads_name e;
            if (handle_exists(cur->resval.rstring, e)) {
                ads_ssadd(e, previous.ss, previous.ss);
                ++kept_count;
            } else {
                ++gone;
            }
        }
    }
    if (gone > 0) {
        const std::string l1 = std::to_string(gone) + (gone == 1 ? " entity" : " entities") + " from previous selection set";
        const char* l2 = gone == 1 ? "is no longer valid." : "are no longer valid.";
        if (yes_no_box("Report Selection Set", 2, 0, l1.c_str(), l2, "Continue with Report update anyway?") != 1) return;
    }
    ss_owner set;
    if (!ss_new(set.ss)) return;
    ss_add_all(set.ss, previous.ss);
    report_filter_select(set.ss, flags);
    report_rows rows;
    std::vector<std::string> handles;
    // Unlike Add, there is no second try: any result but 1 ends the update. The picked set is
    // passed only when a stored entity still exists.
    if (collect(def, set.ss, rows, handles, kept_count ? previous.ss : nullptr) != 1) return;
    run_stages(def, rows);
    def.selection_flags = flags;
    // updating and update_insert tell report_place which insert is being updated. The flag is
    // cleared right afterwards because the definition lives on for the rest of the command.
    def.updating = 1;
    ads_name_set(report, def.update_insert);
    report_place(def, rows, handles);
    def.updating = 0;
}
