/*
 * Runs the walls tool from its command entry down to single menu options. walls_tool_frame sets up
 * the command context, session and tool record and scans the baselines; inside it walls_command
 * either loops over the menu or applies one predefined wall. Each menu answer goes through
 * run_option, which looks it up in a table and runs the handler inside walls_with_styles, so every
 * option gets its own undo group and freshly loaded styles. That order matters: walls_with_styles
 * uses the current tool record and session, which exist only while the frame is open.
 */
#include "walls/wall_command.h"

#include "core/context.h"
#include "core/nlist.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "drawing/dwgstate.h"
#include "drawing/layer.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "opening_model/opening_ops.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/wall_defaults.h"
#include "wall_engine/wall_regen.h"
#include "wall_engine/wall_select.h"
#include "wall_engine/wall_session.h"
#include "wall_engine/wall_tool.h"
#include "walls/wall_add.h"
#include "walls/wall_baseline_ops.h"
#include "walls/wall_break.h"
#include "walls/wall_copy.h"
#include "walls/wall_dialogs.h"
#include "walls/wall_layer_change.h"
#include "walls/wall_predefined.h"

#include <functional>
#include <string>

namespace {

constexpr const char* first_keywords = "Exit X Add Modify Remove Update Styles Options Copy V moVe Break Glue Dim "
                                       "resOlve Project Layer";
// Apart from O, these keywords are also in the first list, so Glue can be typed at the first
// prompt without going through Options. O stands for resOlve only here, because the first prompt
// has Options as well.
constexpr const char* second_keywords = "Exit X Copy V moVe Break Glue Dim resOlve O Project Layer";

// Runs op on each selection of walls until the user selects none.
template <class Op>
void each_selection(Op op) {
    for (;;) {
        // Declared inside the loop so that each turn starts with no groups left over from the
        // previous selection.
        baseline_groups groups;
        if (!walls_select(groups)) return;
        op(groups);
        wall_lines_clear();
    }
}

void option_project() {
    each_selection([](baseline_groups& groups) {
        nlist_ptr list;
        for (const baseline_group& g : groups) {
            nlist* n = nlist_new(g.layer.c_str(), nullptr, nullptr, 0, 0, 0.0, g.normal, nullptr);
            ads_name_set(g.set, n->ENAME);
            // The new node takes over the list built so far and becomes its head, so ownership is
            // never held twice. Groups A, B, C end up as C, B, A.
            n->NEXT = list.release();
            list.reset(n);
        }
        // The result is kept so that the list can be released before the walls are regenerated.
        const int projected = roof_walls_project(list.get());
        list.reset();
        if (projected) walls_update_groups(groups, 0);
    });
}

void option_break() {
    for (;;) {
        baseline_groups groups;
        ads_point at;
        if (!wall_pick("\nSelect wall to break: ", groups, at)) return;
        ads_name one, two;
        // The picked point is the first break point; the null second point makes walls_break ask
        // for it.
        walls_break(groups.front(), at, nullptr, one, two);
        wall_lines_clear();
    }
}

void option_glue() {
    for (;;) {
        baseline_groups groups;
        ads_point at;
        if (!wall_pick("\nSelect first wall to glue: ", groups, at)) return;
        ads_name one, two;
        const ads_point none = {0, 0, 0};
        // With a null second group walls_glue has the user pick that wall, so the zero point is
        // only a filler. The last 0 marks an interactive run, where a refusal asks again.
        walls_glue(groups.front(), at, nullptr, none, one, two, 0);
        wall_lines_clear();
    }
}

void option_layer() {
    each_selection([](baseline_groups& groups) {
        ss_owner moved;
        const int changed = walls_change_layer(groups, moved.ss);
        // The groups were formed by the old layers, so they are dropped, the baselines rescanned,
        // and the moved set grouped anew before the update.
        groups.clear();
        int none = 0;
        if (!changed || !baselines_scan(&none)) return;
        baseline_groups regrouped;
        baseline_groups_add(moved.ss, regrouped);
        walls_update_groups(regrouped, 0);
    });
}

void option_styles() {
    material_lists_load();
    wall_styles_dialog();
    material_lists_free();
}

void option_modify() {
    each_selection([](baseline_groups& groups) {
        wall_lines_clear();
        wall_mod_dialog(groups);
    });
}

// One option of the menu; 0 for an answer that names none.
int run_option(const std::string& answer) {
    struct row {
        const char* keyword;
        int needs_walls;
        void (*run)();
    };
    static const row rows[] = {
        {"Add", 0, wall_add_dialog},
        {"Modify", 1, option_modify},
        {"Remove", 1, [] { each_selection([](baseline_groups& g) { walls_remove(g); }); }},
        {"Update", 1,
         [] {
             for (;;) {
                 // Nothing changes between the selection and the update's whole read, nor until
                 // its first read of the walls, which takes what the selection read.
                 wall_index_handing handing;
                 baseline_groups g;
                 if (!walls_select(g)) return;
                 // Built from the finished selection and destroyed before the groups it was built
                 // from, since locals go in reverse order.
                 baseline_keys_known known(g);
                 walls_update_groups(g, 1);
                 wall_lines_clear();
             }
         }},
        {"Styles", 0, option_styles},
        {"Copy", 1, [] { each_selection([](baseline_groups& g) { walls_copy(g); }); }},
        {"moVe", 1, [] { each_selection([](baseline_groups& g) { walls_move(g); }); }},
        {"V", 1, [] { each_selection([](baseline_groups& g) { walls_move(g); }); }},
        {"Break", 1, option_break},
        {"Glue", 1, option_glue},
        {"Dim", 1, wall_autodim_dialog},
        {"resOlve", 1, [] { walls_resolve(); }},
        {"O", 1, [] { walls_resolve(); }},
        {"Project", 1, option_project},
        {"Layer", 1, option_layer},
    };
    for (const row& r : rows) {
        if (answer != r.keyword) continue;
        // Returns 1 although nothing ran: the keyword was valid, and 0 would make the menu report
        // it as unknown.
        if (r.needs_walls && !walls_exist()) {
            ads_printf("%s", "\nAt least one Wall must exist to use this option.");
            return 1;
        }
        // The styles dialog has the engine's style list built where it needs one.
        walls_with_styles(r.run, r.run != option_styles);
        return 1;
    }
    return 0;
}

void menu() {
    for (;;) {
        std::string answer;
        if (!prompt_kword_default(0, first_keywords, "\nAdd/Modify/Remove/Update/Styles/Options/", "Exit", answer,
                                  nullptr) ||
            answer == "Exit" || answer == "X")
            return;
        if (answer == "Options") {
            // The second answer overwrites the first, so Options followed by Glue reaches
            // run_option as Glue. Cancelling here ends the whole menu, while Exit only goes back
            // to the first prompt.
            if (!prompt_kword_default(0, second_keywords, "\nCopy/moVe/Break/Glue/Dim/resOlve/Project/Layer/", "Exit",
                                      answer, nullptr))
                return;
            if (answer == "Exit" || answer == "X") continue;
        }
        if (!run_option(answer)) report_u_error(msg_code::unknown_keyword, answer.c_str(), 0);
    }
}

// The baseline records of the record map, kept in the tool record for new baselines.
void load_default_records(wall_tool_rec& rec) {
    if (!planx::settings().record_pl) return;
    nlist_ptr names;
    const int found = recobmap_get_styles(wall_kind_baseline, slot_of(names));
    if (found) rec_load_default_records(names.get(), slot_of(rec.default_records));
}

}  // namespace

// Layer unlocking and the undo mark come before the style load, and their counterparts run whether
// or not it succeeds, so a failed load still leaves the layer locked and the undo group closed.
int walls_with_styles(const std::function<void()>& op, int engine_styles) {
    wall_tool_rec& rec = wall_tool_current();
    undo_mark(0);
    control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
    const int loaded = style_load(rec);
    if (loaded && !engine_styles) {
        op();
    } else if (loaded) {
        // The session is dereferenced unchecked, so callers must be inside walls_tool_frame.
        wall_session& s = *wall_current_session;
        wall_styles_load(rec, s.styles);
        op();
        wall_styles_free(s.styles);
    }
    rec.styles.clear();
    control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
    undo_mark(1);
    return loaded ? 1 : 0;
}

int walls_tool_frame(int lisp, int add, const std::function<void(wall_tool_rec&)>& body) {
    // Refused before cmd_entry, so there is nothing to undo; from here on each return path must
    // call cmd_exit.
    if (no_paper_space(1)) return 0;
    cmd_entry(CMD_NO_UNDO | CMD_XDATA | CMD_HANDLES);
    opening_rename_old_blocks();
    if (!reg_app(wall_baseline_app)) {
        cmd_exit();
        return 0;
    }
    wall_tool_rec rec;
    if (add) load_default_records(rec);
    int none = 0, ran = 0;
    if (wall_session_begin()) {
        // Lives until the end of this block, so the record is still hung while its lists are freed
        // and is released before the session ends.
        work_scope hang(rec);
        rec.lisp = lisp;
        // The checks stop at the first failure, and the add preparation follows the general one
        // only when add is set.
        if (wall_tool_prepare(rec, WALL_DLG_NONE) && (!add || wall_tool_prepare(rec, WALL_DLG_ADD)) &&
            baselines_scan_begin(&none)) {
            body(rec);
            baseline_groups_settle();
            ran = 1;
        }
        wall_tool_free_lists(rec);
    }
    wall_session_end();
    cmd_exit();
    return ran;
}

void walls_command(const char* predefined, const ads_name baselines) {
    walls_tool_frame(0, 0, [&](wall_tool_rec& rec) {
        if (!wall_dialogs_load(rec)) return;
        if (!predefined) menu();
        else walls_with_styles([&] { walls_from_predefined(predefined, baselines); });
        wall_dialogs_unload(rec);
    });
}

int cmd_walls() {
    walls_command(nullptr, nullptr);
    return RSRSLT;
}
