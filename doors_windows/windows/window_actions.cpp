/*
 * Carries out the window command's menu actions on one shared work record, which the size boxes,
 * dialogs and placing all read and write. Adding loads the running defaults into the record, lets
 * a dialog or a predefined file set its values, places windows and writes the defaults back.
 * Modifying and updating start from a selection instead: its values are collected into the record
 * and the set is rebuilt from it. A selection set obtained here is freed by the action that asked
 * for it.
 */
#include "doors_windows/windows/window_actions.h"

#include "app/pick.h"
#include "core/dlg.h"
#include "core/prompt.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/predefined/predefined.h"
#include "doors_windows/predefined/predefined_dialog.h"
#include "doors_windows/windows/window_defaults.h"
#include "doors_windows/windows/window_dialogs.h"
#include "doors_windows/windows/window_modify.h"
#include "doors_windows/windows/window_place.h"
#include "doors_windows/windows/window_style.h"
#include "doors_windows/windows/window_style_dialog.h"
#include "doors_windows/windows/window_style_ops.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/style_blocks.h"
#include "drawing/style_file.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "drawing/style_select.h"

#include <string>

using planx::settings;

namespace {

// The current array values from their defaults in the drawing's unit.
void array_values(window_work& work) {
    // The defaults are held in millimetres and in inches; the pair that fits the metric setting is
    // scaled to the base unit. With metric on and a base unit of cm the factor is 0.1, so a pier
    // of 900 mm becomes 90.
    const bool metric = settings().metric != 0;
    double factor = 1.0;
    unit_convert(metric ? "mm" : "in", unit_base().c_str(), 1.0, &factor);
    work.array_pier = (metric ? work.array_pier_mm : work.array_pier_in) * factor;
    work.array_min_width = (metric ? work.array_min_width_mm : work.array_min_width_in) * factor;
    work.array_floor_height = (metric ? work.array_floor_height_mm : work.array_floor_height_in) * factor;
}

// One run of win_add or win_mod; the status, or -1 when the dialog did not run.
int run_dialog(window_work& work, const char* name) {
    dlg_form spec;
    spec.dcl_id = work.dcl_id;
    spec.name = name;
    spec.setup = [&work](ads_hdlg dlg) {
        // When adding there is one current style, so any "varies" mark left from a modify is
        // cleared before the tiles are filled.
        if (work.dialog_mode == WINDOW_MODE_ADD) work.style_varies() = 0;
        window_dialog_actions(dlg, 1);
        window_size_fill(dlg);
    };
    // ran tells a dialog that could not be shown from one that was cancelled; the callers' loops
    // end on both, but window_add keeps the box values only for a cancel.
    int ran = 0;
    const int status = dlg_run(spec, &ran);
    return ran ? status : -1;
}

// The windows the user selects; 1 with a set to free.
int select_windows(ads_name ss) {
    // The selection fills this list too, but the callers need just the set, so it is released on
    // return.
    nlist_ptr names;
    return select_objects_of_kind(ss, slot_of(names), "WINDOW", "Window", 1);
}

void report_changed(int ok, long count) {
    if (ok)
        style_message(-3003, "Window", nullptr, count);
    else
        style_message(-3002, "Window", nullptr, 0);
}

// A window picked in the drawing as a predefined window: its sizes and its style's description.
int pick_predefined(window_work& work, predefined_window& out, std::string& description) {
    opening_values v;
    if (!window_select_match(v, WINDOW_MATCH_PREDEFINED, "Window")) return 0;
    out.style = v.style;
    out.height = v.height;
    out.width = v.width;
    out.spring = v.spring;
    // The header is stored as a height above the wall base, so the flag is 1 and the distance is
    // the matched header height.
    out.header_flag = 1;
    out.header_dist = v.header_height;
    out.offset_iw = v.offset_in_wall;
    out.justif = v.justification;
    description.clear();
    // The description is read by loading the style into the work record, which replaces the style
    // values held there. A style that is not found leaves the text empty, and Save As then uses
    // the style's name.
    if (style_entry* style = work.styles.find(v.style.c_str())) {
        window_style_from_xdata(work, style->xdata.get());
        description = work.description;
    }
    return 1;
}

// Right-aligned in a field of width characters, as "%*s" shows it.
std::string right(const std::string& text, std::size_t width) {
    // Text as long as the field or longer is kept whole: right("W1", 6) gives four spaces and W1,
    // while a name of 8 characters stays 8 long.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

// The order matters: the boxes are loaded from the defaults before the sizes are taken from them,
// and both header values are then set from the resulting header distance.
void window_add_start(window_work& work) {
    window_init_mode(work, WINDOW_MODE_ADD);
    window_defaults_read(work);
    eb_dist_load_defaults(work.size_eb, window_size_box_count);
    array_values(work);
    window_sizes_from_boxes(work);
    work.header_elevation = work.header_height = work.header_dist;
}

// The reverse of window_add_start: sizes go back to the boxes first, so that the saved defaults
// hold the last values used.
void window_add_end(window_work& work, int imported) {
    window_sizes_to_boxes(work);
    eb_dist_save_defaults(work.size_eb, window_size_box_count);
    std::string path;
    if (dfl_write_path(WINADD_DFL_ID, path)) window_defaults_write(work, path);
    // A new standard style or an imported one means the drawing's stored styles have changed and
    // must be saved; otherwise updating the block lists is enough.
    if (work.styles.standard_created || imported)
        window_style_save_mesh(work);
    else
        style_update_block_lists(work);
}

void window_add(const ads_name walls_set) {
    window_work& work = window_work_current();
    window_add_start(work);
    // Without a usable current style nothing is shown or placed, and the running defaults are not
    // written.
    if (!style_apply(window_current_style, work)) return;
    for (;;) {
        const int status = run_dialog(work, "win_add");
        if (status == DLGCANCEL) {
            // What the boxes show is kept for the next Add, as the other tools keep it.
            window_header_store(work);
            window_sizes_from_boxes(work);
        }
        // Comes after the cancel branch, which must store the boxes first; a dialog that did not
        // run ends here as well.
        if (status <= DLGCANCEL) break;
        if (status == DLGOK) {
            // After placing, the dialog opens again for more windows, unless the loop returned -3,
            // which ends the action.
            if (window_place_loop(work, walls_set) == -3) break;
            continue;
        }
        // Any other status asks for a value from the drawing; once it is picked the dialog opens
        // again.
        window_pick_value(status);
    }
    window_add_end(work, 0);
}

void window_predefined(const ads_name walls_set, const char* name) {
    window_work& work = window_work_current();
    window_add_start(work);
    int imported = 0;
    // Runs once for a given name and repeats the chooser when name is null. Each break still
    // reaches window_add_end, so the defaults are written back even when a file or style fails.
    do {
        predefined_window file;
        if (name) {
            if (!predefined_window_read(name, file, nullptr)) break;
            if (settings().spy || settings().verbose)
                ads_printf("%s", ("\nUsing predefined Window \"" + std::string(name) + "\" ...").c_str());
        } else {
            predefined_choice choice;
            const auto pick = [&work](predefined_window& rec, std::string& description) {
                return pick_predefined(work, rec, description);
            };
            // The place goes along with the name, so the file is read from the folder it was
            // listed in; a name given by the caller is read from the window kind's own folder.
            if (!predefined_choose(STYLE_WINDOW, choice, pick) ||
                !predefined_window_read(choice.name, file, &choice.place))
                break;
        }
        int loaded = 0;
        if (!style_autoload(work, file.style, &loaded)) break;
        // Set once and never cleared, so a style imported in an early round is still saved when a
        // later round imports nothing.
        if (loaded) imported = 1;
        // The style is loaded into the record and made current before the file's sizes are put in
        // and placing starts.
        if (style_entry* style = work.styles.find(file.style.c_str())) window_style_from_xdata(work, style->xdata.get());
        window_current_style = file.style;
        work.height = file.height;
        work.width = file.width;
        work.spring = file.spring;
        work.offset_iw = file.offset_iw;
        // The file has one header distance, which sets both header values, as window_add_start
        // does.
        work.header_elevation = work.header_height = file.header_dist;
        work.hdr_tog = 1;
        work.justification = file.justif;
        window_place_loop(work, walls_set);
    } while (!name);
    window_add_end(work, imported);
}

void window_modify(const ads_name walls_set) {
    window_work& work = window_work_current();
    window_init_mode(work, WINDOW_MODE_MODIFY);
    ads_name ss;
    if (!select_windows(ss)) return;
    // Fills the record from the selected windows, so that win_mod opens with their values; it must
    // come before the style is applied and the dialog shown.
    window_collect_values(ss);
    if (style_apply(window_current_style, work)) {
        for (;;) {
            const int status = run_dialog(work, "win_mod");
            // Leaving the dialog changes no window, but control still goes on to ss_free, as it
            // does when the style cannot be applied.
            if (status <= DLGCANCEL) break;
            if (status == DLGOK) {
                long count = 0;
                const int ok = window_modify_set(ss, &count, walls_set, 0);
                report_changed(ok, count);
                style_update_block_lists(work);
                break;
            }
            // A value picked in the drawing returns to win_mod with the same selection; only DLGOK
            // changes the windows and ends the loop.
            window_pick_value(status);
        }
    }
    ss_free(ss);
}

void window_update_set(const ads_name walls_set) {
    window_work& work = window_work_current();
    window_init_mode(work, WINDOW_MODE_MODIFY);
    ads_name ss;
    if (!select_windows(ss)) return;
    window_collect_values(ss);
    // No dialog is shown here, so the sizes are taken from the boxes directly after the
    // selection's values are collected.
    window_sizes_from_boxes(work);
    long count = 0;
    // The last argument is 1 here and 0 in window_modify; it tells window_modify_set that this is
    // an update.
    const int ok = window_modify_set(ss, &count, walls_set, 1);
    report_changed(ok, count);
    style_update_block_lists(work);
    ss_free(ss);
}

void window_remove(const ads_name walls_set) {
    ads_name ss;
    if (!select_windows(ss)) return;
    window_remove_set(ss, walls_set);
    ss_free(ss);
}

void window_styles(const ads_name walls_set) {
    window_work& work = window_work_current();
    // A dialog that returns 0 ends the action before any window is rebuilt or any style saved.
    if (!window_styles_dialog(work)) return;
    long count = 0;
    // The windows are brought up to the edited styles first; the styles are saved to the drawing
    // only when that succeeded.
    if (window_styles_update(&count, walls_set)) {
        style_message(-3001, "Window", nullptr, count);
        window_style_save_mesh(work);
    } else {
        style_message(-3000, "Window", nullptr, 0);
    }
}

void window_spy_blocks() {
    const window_work& work = window_work_current();
    if (work.styles.empty()) {
        style_message(-3020, "Window", nullptr, 0);
        return;
    }
    // One line count runs through all the styles, so the pager pauses by total output and does not
    // start again at each style.
    int lines = 0;
    for (const style_entry& style : work.styles) {
        style_message(-3021, style.name.c_str(), nullptr, 0);
        for (const style_block& b : style.blocks) {
            const std::string line = "\nSPY: BLOCK: " + right(b.name, 6) +
                                     ", HEIGHT: " + right(dist_text(b.height), 10) +
                                     ", WIDTH: " + right(dist_text(b.width), 10) +
                                     ", SPRING: " + right(dist_text(b.spring), 10) + ", 3D: " + std::to_string(b.mode);
            ads_printf("%s", line.c_str());
            if (!more_pager(&lines)) break;
        }
        ads_printf("%s", "\n");
    }
}
