/*
 * Runs the door commands, from the menu down to the rebuilding of walls and casings. door_tool
 * sets up one record, hangs it with work_scope and loops over the menu, and the subcommands reach
 * that record through door_tool_current. Styles are loaded for each answer and cleared after it,
 * inside one undo mark and with the control layer unlocked. The subcommands only collect wall
 * baselines and casings; both are rebuilt once, after the menu has ended. door_swap takes the same
 * path for a given set of doors, without menu or dialog.
 */
#include "doors_windows/doors/door_command.h"

#include "app/pick.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/prompt.h"
#include "core/report.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "core/tool_hooks.h"
#include "doors_windows/doors/door_changes.h"
#include "doors_windows/doors/door_defaults.h"
#include "doors_windows/doors/door_dialogs.h"
#include "doors_windows/doors/door_place.h"
#include "doors_windows/doors/door_style.h"
#include "doors_windows/doors/door_style_ops.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/predefined/predefined_dialog.h"
#include "drawing/dwgstate.h"
#include "drawing/layer.h"
#include "drawing/style_blocks.h"
#include "drawing/style_file.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "drawing/style_select.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_ops.h"
#include "wall_engine/wall_update.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>

namespace {

// X and Debug are accepted although the prompt text does not list them.
constexpr const char* door_keywords = "Exit X Add Modify Remove Update Styles Debug Predefined";

// Runs a dialog of doors.dcl on the record until it ends: a pick status asks on the command line
// and reopens it; status 1 runs on_ok, which tells whether to open it again.
void run_dialog(door_tool_rec& rec, const char* name, int flag, const std::function<bool()>& on_ok) {
    for (;;) {
        // The form is new on each pass while the values live in the record, so a reopened dialog
        // is filled from what the record holds by then.
        dlg_form form;
        form.dcl_id = rec.dcl_id;
        form.name = name;
        form.setup = [&](ads_hdlg dlg) {
            if (rec.mode == DOOR_MODE_ADD) rec.style_varies() = 0;
            door_dialog_callbacks(dlg, flag);
            if (flag)
                door_size_fill(dlg);
            else
                door_styles_fill(dlg, 1, 1);
        };
        int ran = 0;
        const int status = dlg_run(form, &ran);
        // The dialog handle is dead once dlg_run returns, so it is cleared before door_pick_value
        // goes to the command line.
        rec.dialog = nullptr;
        // A dialog that never opened leaves ran at 0; the loop ends here instead of acting on its
        // status.
        if (!ran) return;
        if (status > DLGOK) {
            door_pick_value(status);
            continue;
        }
        // Cancel ends the loop without calling on_ok, since the status is tested first.
        if (status != DLGOK || !on_ok()) return;
    }
}

// The doors the user selects; 0 when none is left.
int select_doors(door_tool_rec& rec, ads_name doors) {
    return select_objects_of_kind(doors, nullptr, rec.kind.object_kind.c_str(), rec.kind.display_name.c_str(), 1);
}

void apply_and_report(door_tool_rec& rec, const ads_name doors, const ads_name walls, int keep_shape) {
    long count = 0;
    if (door_apply(doors, &count, walls, keep_shape))
        style_message(-3003, rec.kind.display_name.c_str(), nullptr, count);
    else
        style_message(-3002, rec.kind.display_name.c_str(), nullptr, 0);
    // Done after a failure too, because doors changed before the failing one may already have
    // added blocks to the style's list.
    style_update_block_lists(rec);
}

// Loads as many boxes as door_defaults_store saves, so the two counts have to change together.
void sizes_to_drawing_unit(door_tool_rec& rec) { eb_dist_load_defaults(rec.size_eb, 7); }

// Modify and Update: the selected doors loaded, then changed in door_mod (Modify) or at once.
void change_doors(const ads_name walls, int ask) {
    door_tool_rec& rec = door_tool_current();
    door_tool_init(rec, DOOR_MODE_CHANGE);
    // The defaults go in before the selection, so the values of the selected doors replace them
    // and not the other way round.
    door_defaults_read(rec);
    ads_name doors = {0, 0};
    if (!select_doors(rec, doors)) return;
    door_selection_load(doors);
    if (!ask) {
        // Update passes 1 and leaves each door its shape; Modify passes 0 below, so the shape in
        // the record can be imposed.
        apply_and_report(rec, doors, walls, 1);
    } else {
        // style_apply works on a copy, and door_current_style takes it only on success. On failure
        // no dialog opens and the doors stay as they are, but the set is still freed.
        std::string style = door_current_style;
        if (style_apply(style, rec)) {
            door_current_style = style;
            run_dialog(rec, "door_mod", 1, [&] {
                apply_and_report(rec, doors, walls, 0);
                return false;
            });
        }
    }
    ss_free(doors);
}

}  // namespace

void door_load_default_records(door_tool_rec& rec) {
    // With the setting off rec.records stays empty.
    if (!planx::settings().record_pl) return;
    nlist_ptr names;
    if (recobmap_get_styles(opening_kind_door, slot_of(names)))
        rec_load_default_records(names.get(), slot_of(rec.records));
}

void door_defaults_store(door_tool_rec& rec) {
    // The boxes are saved into their defaults before the file is written. Without a path for the
    // file, the values are still kept in memory.
    eb_dist_save_defaults(rec.size_eb, 7);
    std::string path;
    if (dfl_write_path(DOORADD_DFL_ID, path)) door_defaults_write(rec, path);
}

void door_styles_save(door_tool_rec& rec, int imported) {
    if (rec.styles.standard_created || imported)
        door_style_save_mesh(rec);
    else
        style_update_block_lists(rec);
}

void door_cmd_add(const ads_name walls) {
    door_tool_rec& rec = door_tool_current();
    door_tool_init(rec, DOOR_MODE_ADD);
    door_defaults_read(rec);
    // Comes after door_defaults_read, which may have changed the stored defaults that the boxes
    // are loaded from.
    sizes_to_drawing_unit(rec);
    // Both header values start from the header box, so this has to follow the loading of the
    // boxes.
    rec.header_elevation = rec.header_height = rec.size_eb[DOOR_EB_HEADER].value;
    // A style that cannot be applied ends the command before any defaults or styles are stored.
    if (!style_apply(door_current_style, rec)) return;
    // Only -3 from the placing loop closes the dialog for good; any other result opens it again
    // for the next door. The defaults and styles below are saved even when the dialog is
    // cancelled.
    run_dialog(rec, "door_add", 1, [&] { return door_place_loop(rec, walls) != -3; });
    door_defaults_store(rec);
    door_styles_save(rec, 0);
}

void door_cmd_predefined(const ads_name walls, const char* name) {
    door_tool_rec& rec = door_tool_current();
    door_tool_init(rec, DOOR_MODE_ADD);
    door_defaults_read(rec);
    sizes_to_drawing_unit(rec);
    int imported = 0;
    for (;;) {
        predefined_door d;
        if (name) {
            // Leaves the loop, not the function, so the defaults and styles below are saved on
            // this path as well.
            if (!predefined_door_read(name, d, nullptr)) break;
            const planx::program_settings& s = planx::settings();
            if (s.verbose || s.spy) ads_printf("\nUsing predefined door \"%s\" ...", name);
        } else {
            predefined_choice choice;
            // Fills the predefined door from one picked in the drawing; 0 means that no door was
            // selected and out is left untouched.
            const predefined_door_pick pick = [&](predefined_door& out, std::string& description) {
                opening_values v;
                if (!door_select_one("\nSelect a Door to set the style and dimensions: ", v)) return 0;
                out.style = v.style;
                out.height = v.height;
                out.width = v.width;
                out.leaf_width = v.leaf_width;
                out.spring = v.spring;
                out.header_dist = v.header_height;
                out.offset_iw = v.offset_in_wall;
                out.justif = v.justification;
                out.percent_open = static_cast<int>(v.percent_open);
                description = door_style_description(v.style.c_str());
                return 1;
            };
            if (!predefined_choose(STYLE_DOOR, choice, pick) || !predefined_door_read(choice.name, d, &choice.place))
                break;
        }
        int loaded = 0;
        if (!style_autoload(rec, d.style, &loaded)) break;
        // Adds up over all passes: an import in the first round followed by none in the second
        // still gives 1, and door_styles_save then writes the whole mesh.
        imported |= loaded;
        style_entry* style = rec.styles.find(d.style.c_str());
        if (!style) break;
        // The record is filled in two steps: the components from the style, then the sizes from
        // the predefined door, all before door_place_loop uses them.
        door_style_from_xdata(rec, style->xdata.get());
        door_current_style = style->name;
        eb_dist* b = rec.size_eb;
        b[DOOR_EB_HEIGHT].value = d.height;
        b[DOOR_EB_WIDTH].value = d.width;
        b[DOOR_EB_LEAF_WIDTH].value = d.leaf_width;
        b[DOOR_EB_SPRING].value = d.spring;
        b[DOOR_EB_OFFSET_IN_WALL].value = d.offset_iw;
        rec.header_elevation = rec.header_height = b[DOOR_EB_HEADER].value = d.header_dist;
        rec.hdr_tog = 1;
        rec.justification = d.justif;
        b[DOOR_EB_PERCENT_OPEN].value = d.percent_open;
        door_place_loop(rec, walls);
        // A door given by name is placed in one pass; otherwise the chooser comes up again until
        // it is left or a step fails.
        if (name) break;
    }
    door_defaults_store(rec);
    door_styles_save(rec, imported);
}

void door_cmd_modify(const ads_name walls) { change_doors(walls, 1); }
void door_cmd_update(const ads_name walls) { change_doors(walls, 0); }

// Needs neither mode nor defaults, because door_erase takes what it needs from the entities
// themselves.
void door_cmd_remove(const ads_name walls) {
    door_tool_rec& rec = door_tool_current();
    ads_name doors = {0, 0};
    if (!select_doors(rec, doors)) return;
    door_erase(doors, walls);
    ss_free(doors);
}

void door_cmd_styles(const ads_name walls) {
    door_tool_rec& rec = door_tool_current();
    door_tool_init(rec, DOOR_MODE_STYLES);
    door_defaults_read(rec);
    if (!style_apply(door_current_style, rec)) return;
    run_dialog(rec, "door_styles", 0, [&] {
        long count = 0;
        // The mesh is saved only after the doors were regenerated; a failure just gives its
        // message. Either way the dialog is not reopened.
        if (door_style_regen(&count, walls)) {
            style_message(-3001, rec.kind.display_name.c_str(), nullptr, count);
            door_style_save_mesh(rec);
        } else {
            style_message(-3000, rec.kind.display_name.c_str(), nullptr, 0);
        }
        return false;
    });
}

void door_cmd_debug() {
    door_tool_rec& rec = door_tool_current();
    if (rec.styles.empty()) {
        style_message(-3020, rec.kind.display_name.c_str(), nullptr, 0);
        return;
    }
    // Counts across all styles, so paging does not start again with each one.
    int lines = 0;
    for (const style_entry& s : rec.styles) {
        style_message(-3021, s.name.c_str(), nullptr, 0);
        for (const style_block& b : s.blocks) {
            // Stopping the pager ends the blocks of this style only; the loop goes on with the
            // next style's name.
            if (!more_pager(&lines)) break;
            auto shown = [](double v) {
                char text[64] = "";
                // -1 for both unit and precision makes ads_rtos use the drawing's current
                // settings.
                ads_rtos(v, -1, -1, text);
                return std::string(text);
            };
            const double leaf = b.extra.value_or(0.0);
            ads_printf("\nSPY: BLOCK: %6s, HEIGHT: %10s, WIDTH: %10s, WIDTH2: %10s, SPRING: %10s, OPEN: %d, 3D: %d)",
                       b.name.c_str(), shown(b.height).c_str(), shown(b.width).c_str(), shown(leaf).c_str(),
                       shown(b.spring).c_str(), b.variant, b.mode);
        }
        ads_printf("\n");
    }
}

int door_tool(const char* predefined) {
    // Tested before cmd_entry, so this exit has nothing to undo; the exits after it call cmd_exit
    // themselves.
    if (no_paper_space(1)) return RTNORM;
    cmd_entry(CMD_NO_UNDO | CMD_XDATA | CMD_HANDLES);
    opening_rename_old_blocks();
    door_tool_rec rec;
    door_load_default_records(rec);
    // Declared after rec so that it is destroyed first, while the record still exists.
    work_scope hang(rec);
    rec.api = 0;
    if (!dcl_load("doors.dcl", &rec.dcl_id)) {
        cmd_exit();
        return RTNORM;
    }
    // Prepares what the whole menu shares; the subcommands that need a mode call door_tool_init
    // again with their own.
    if (!door_tool_init(rec, DOOR_MODE_TABLES)) {
        ads_unload_dialog(rec.dcl_id);
        cmd_exit();
        return RTNORM;
    }
    ss_owner walls;
    ss_new(walls.ss);
    ss_new(rec.recase_set);
    for (;;) {
        // With a predefined name the prompt is skipped and this preset answer selects the branch.
        std::string answer = "Predefined";
        if (!predefined && !prompt_kword_default(0, door_keywords, "\nAdd/Modify/Predefined/Remove/Update/Styles/",
                                                 "Exit", answer, nullptr))
            break;
        if (answer == "Exit" || answer == "X") break;
        static constexpr const char* known[] = {"Add", "Remove", "Modify", "Update", "Styles", "Debug", "Predefined"};
        if (std::find(std::begin(known), std::end(known), answer) == std::end(known)) {
            report_u_error(msg_code::unknown_keyword, answer.c_str(), 0);
            continue;
        }
        // Each answer gets its own undo mark. The mark is closed and the layer locked again below
        // even when the styles cannot be loaded.
        undo_mark(0);
        control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
        if (style_load(rec)) {
            if (answer == "Add") door_cmd_add(walls.ss);
            else if (answer == "Remove") door_cmd_remove(walls.ss);
            else if (answer == "Modify") door_cmd_modify(walls.ss);
            else if (answer == "Update") door_cmd_update(walls.ss);
            else if (answer == "Debug") door_cmd_debug();
            else if (answer == "Predefined") door_cmd_predefined(walls.ss, predefined);
            else {
                // Only Styles gets here, since the check above lets through no other word without
                // a branch. The material lists are loaded for this command alone.
                material_lists_load();
                door_cmd_styles(walls.ss);
                material_lists_free();
            }
        }
        // Cleared after each answer so that the next style_load starts from an empty list.
        rec.styles.clear();
        control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
        undo_mark(1);
        if (predefined) break;
    }
    rec.records.reset();
    door_tool_free(rec);
    ads_unload_dialog(rec.dcl_id);
    // recase_set is used after door_tool_free, so that function must leave it alone.
    casings_update(rec.recase_set);
    ss_free(rec.recase_set);
    // walls_update hangs its own record: ours comes back after it.
    walls_update(walls.ss, 1, 0);
    cmd_exit();
    return RTNORM;
}

int cmd_doors() {
    door_tool(nullptr);
    return RSRSLT;
}

// Places one predefined door by name. Only the first argument counts and it must be a string; a
// number or an empty list gives the too few arguments message and returns nothing to the caller.
int nrv_planx_qdoor() {
    // The host owns the argument list.
    const resbuf* args = ads_getargs();
    spy_api_args(args);
    if (args && args->restype == RTSTR && args->resval.rstring) {
        const std::string name = args->resval.rstring;
            door_tool(name.c_str());
        return RSRSLT;
    }
    report_u_error(msg_code::lisp_few_args, nullptr, 0);
    ads_retvoid();
    return RSRSLT;
}

void door_swap(const ads_name doors) {
    door_tool_rec rec;
    work_scope hang(rec);
    // The tables come first, as in door_tool, then the change mode; if either fails only the
    // record is freed.
    if (door_tool_init(rec, DOOR_MODE_TABLES) && door_tool_init(rec, DOOR_MODE_CHANGE)) {
        door_defaults_read(rec);
        ss_owner walls;
    ss_new(walls.ss);
        ss_new(rec.recase_set);
        control_layer_state(style_control_layer, CTRL_LAYER_UNLOCK);
        if (style_load(rec)) {
            door_selection_load(doors);
            // With 1 the doors keep their shapes, as in Update, and their blocks are looked up or
            // built for the current display settings.
            apply_and_report(rec, doors, walls.ss, 1);
        }
        rec.styles.clear();
        control_layer_state(style_control_layer, CTRL_LAYER_LOCK);
        // The doors changed: so do their casings and walls.
        casings_update(rec.recase_set);
        ss_free(rec.recase_set);
        walls_update(walls.ss, 1, 0);
    }
    door_tool_free(rec);
}
