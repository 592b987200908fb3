// The values the stair dialogs obtain on the command line while they are closed, and the match
// of a picked stair.
#include "core/dlg.h"
#include "core/prompt.h"
#include "core/report.h"
#include "drawing/style_guard.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/style_msg.h"
#include "drawing/xtag.h"
#include "stairs/stair_dialogs.h"
#include "stairs/stair_item.h"
#include "stairs/stair_items_edit.h"
#include "stairs/stair_layout.h"
#include "stairs/stair_state.h"
#include "stairs/stair_storage.h"
#include "stairs/stair_style.h"
#include "stairs/stair_text.h"
#include "stairs/stair_work.h"

#include <string>

namespace {

stair_work& rec() { return stair_rec(); }

// A distance typed in the drawing's unit; def is shown as default.
int ask_dist(int bits, const char* prompt, double def, double* out) {
    return prompt_dist_default(bits, nullptr, nullptr, prompt, def, -1, -1, out, nullptr, nullptr);
}

// A result of 0 means that there is no answer to use; callers then keep the old angle.
int ask_angle(const char* prompt, double def, double* out) {
    return prompt_angle_default(0, nullptr, nullptr, prompt, def, -1, -1, out, nullptr, nullptr);
}

// A style length asked in the drawing's unit and kept in the style's unit.
void style_length(const char* prompt, double& value, int& changed) {
    // The stored value times the factor gives the default shown, and the answer goes the opposite
    // way through unit_convert. Without an answer, neither the value nor the changed flag is
    // touched.
    double factor = stair_style_unit_factor();
    double answer = 0.0;
    if (!ask_dist(4, prompt, value * factor, &answer)) return;
    // Starting from the answer keeps the number as typed if the conversion writes no result.
    double kept = answer;
    unit_convert(unit_base().c_str(), stair_style_unit_abbrev().c_str(), answer, &kept);
    value = kept;
    changed = 1;
}

// A length asked again until it lies in its range.
void ranged_length(const char* prompt, const char* name, eb_dist& box) {
    // Leaving the prompt without an answer ends the loop with the old value, so there is a way out
    // even if no number fits the range.
    for (;;) {
        double answer = 0.0;
        if (!ask_dist(6, prompt, box.value, &answer)) return;
        // Both limits belong to the range.
        if (answer >= box.min && answer <= box.max) {
            box.value = answer;
            return;
        }
        show_alert(stair_printf("The %s (%s) is not within the\nproper range (currently %s to %s).", name,
                                stair_rtos(answer).c_str(), stair_rtos(box.min).c_str(), stair_rtos(box.max).c_str())
                       .c_str());
    }
}

// Takes over just the style of the picked stair. The 0 passed to stair_read_xdata stops it after
// the style name, so the rise, run and items in the record stay as they are.
void pick_style() {
    stair_work& w = rec();
    ads_name e;
    if (!stair_pick_insert("\nSelect a stair to set the style: ", e)) return;
    resbuf* xdata = nullptr;
    xdata_get(e, xtag_default_app, &xdata);
    // The owner holds the chain from here on, so each return below releases it.
    rb_owner data(xdata);
    std::string style;
    stair_read_xdata(data.get(), &style, 0);
    // The name must be in the style list before it becomes current; an unknown one gives a message
    // and changes nothing.
    if (!w.styles.find(style.c_str())) {
        style_message(-3012, nullptr, nullptr, 0);
        return;
    }
    stair_current_style = style;
    style_apply(stair_current_style, w);
}

// Asks until the elevation lies between one tread rise and the total rise, both included. With a
// tread rise of 7 and a total rise of 100, 5 and 101 are refused while 7 and 100 pass. No answer
// leaves the elevation as it was and skips the steps after the loop.
void pick_elevation() {
    stair_work& w = rec();
    for (;;) {
        double answer = 0.0;
        if (!ask_dist(0, "\nElevation ", w.elevation(), &answer)) return;
        if (answer > w.total_rise()) {
            show_alert(stair_printf("The landing elevation (currently %s)\ncannot be greater than the total rise\n"
                                    "(currently %s).",
                                    stair_rtos(answer).c_str(), stair_rtos(w.total_rise()).c_str())
                           .c_str());
        } else if (answer < w.tread_rise()) {
            show_alert(stair_printf("The landing elevation (currently %s)\ncannot be less than the tread rise\n"
                                    "(currently %s).",
                                    stair_rtos(answer).c_str(), stair_rtos(w.tread_rise()).c_str())
                           .c_str());
        } else {
            w.elevation() = answer;
            break;
        }
    }
    // The elevation is snapped before the landing is moved, since the move works from the settled
    // value.
    stair_elevation_snap("button6", 0);
    // The riser number is remembered only after a selected item has really been moved, so a
    // refused move keeps the earlier one.
    if (stair_item_selected() && stair_landing_move("button6", 0)) w.remembered_riser = w.riser_number;
}

// An item's direction, width, length or thickness, applied to the selected item.
void pick_item_value(int code) {
    stair_work& w = rec();
    double answer = 0.0;
    int apply = 0;
    if (code == STAIR_PICK_ITEM_TURN) {
        if (!ask_angle("\nDirection ", w.item_turn(), &answer)) return;
        nlist* item = stair_item_selected();
        // A selected item is judged by stair_turn_allowed with the item itself. Without one there
        // is only the angle to go by, and a reverse turn is refused.
        if (item ? !stair_turn_allowed(item, answer) : stair_turn_is_reverse(answer)) {
            stair_reverse_turn_alert();
            return;
        }
        w.item_turn() = answer;
        apply = STAIR_APPLY_TURN;
    } else {
        struct length {
            int code;
            const char* prompt;
            int box;
            int apply;
        };
        const length lengths[] = {{STAIR_PICK_ITEM_WIDTH, "\nWidth ", STAIR_EB_WIDTH, STAIR_APPLY_WIDTH},
                                  {STAIR_PICK_LENGTH, "\nLength ", STAIR_EB_LENGTH, STAIR_APPLY_LENGTH},
                                  {STAIR_PICK_THICKNESS, "\nThickness ", STAIR_EB_THICK, STAIR_APPLY_THICKNESS}};
        // The one row that matches the code supplies the prompt, the box to fill and the part of
        // the item to apply.
        for (const length& l : lengths) {
            if (l.code != code) continue;
            if (!ask_dist(6, l.prompt, w.items_eb[l.box].value, &answer)) return;
            w.items_eb[l.box].value = answer;
            apply = l.apply;
        }
    }
    // With no item selected, the new value just waits in its box.
    if (!stair_item_selected()) return;
    stair_item_apply(apply, 0);
    // A new thickness does not call for a new layout, unlike the turn, the width and the length.
    if (apply != STAIR_APPLY_THICKNESS) stair_layout();
}

void pick_item_rise() {
    stair_work& w = rec();
    nlist* item = stair_item_selected();
    // The old count has to be read before the new one is applied to the item, because the
    // redistribution further down needs it.
    int old_risers = item ? item->INT1 : w.item_risers;
    double answer = 0.0;
    if (!ask_dist(6, "\nItem rise ", w.item_rise(), &answer)) return;
    w.item_rise() = answer;
    // The order matters: the rise is first turned into a riser count, the count is then applied,
    // and the remaining risers are shared out last, against the old count.
    stair_item_rise_to_risers("button10", 0);
    stair_item_apply(STAIR_APPLY_RISERS, 0);
    stair_risers_redistribute(old_risers, 0);
}

}  // namespace

// Runs one request while the dialog is closed: first the message that suits the kind of value,
// then the prompt, and then whatever depends on the answer. The tests by range rely on the numeric
// order of the STAIR_PICK codes, so a code added or moved must keep its group together.
void stair_pick(int code) {
    stair_work& w = rec();
    if (code == STAIR_PICK_RISER_ANGLE || code == STAIR_PICK_ITEM_TURN)
        style_message(-3031, nullptr, nullptr, 0);
    else if (code == STAIR_PICK_LOCATION)
        style_message(-3028, nullptr, nullptr, 0);
    else if (code == STAIR_PICK_STYLE)
        style_message(-3010, nullptr, nullptr, 0);
    else if (code != STAIR_PICK_MATCH)
        style_message(-3011, nullptr, nullptr, 0);
    const char* const style_prompts[] = {"\nTread thickness ", "\nNosing width ", "\nNosing thickness ",
                                         "\nRiser thickness "};
    const char* const stringer_prompts[] = {"\nFinish stringer width ", "\nFinish stringer depth ",
                                            "\nFinish stringer extension ", "\nSupport stringer width ",
                                            "\nSupport stringer depth "};
    if (code == STAIR_PICK_STYLE) {
        pick_style();
    } else if (code >= STAIR_PICK_TREAD_T && code < STAIR_PICK_RISER_ANGLE) {
        // The distance from the group's first code indexes both the prompts and the boxes, so the
        // three must keep the same order. STAIR_PICK_TREAD_T + 2 takes "Nosing thickness" and
        // style_eb[2].
        int i = code - STAIR_PICK_TREAD_T;
        style_length(style_prompts[i], w.style_eb[i].value, w.kind.flag2);
    } else if (code == STAIR_PICK_RISER_ANGLE) {
        double answer = 0.0;
        if (ask_angle("\nRiser angle ", w.riser_angle(), &answer)) {
            w.riser_angle() = answer;
            w.kind.flag2 = 1;
        }
    } else if (code >= STAIR_PICK_FINISH_W && code < STAIR_PICK_TOTAL_RISE) {
        // The same indexing as for the style lengths, with STAIR_PICK_FINISH_W as the start; the
        // flag raised here is changed2, not kind.flag2.
        int i = code - STAIR_PICK_FINISH_W;
        style_length(stringer_prompts[i], w.stringer_dlg_eb[i].value, w.changed2);
    } else if (code == STAIR_PICK_TOTAL_RISE) {
        double answer = 0.0;
        if (ask_dist(6, "\nTotal rise ", w.total_rise(), &answer)) {
            w.total_rise() = answer;
            // No dialog is open, so the handle is null. That works only because validation and
            // display are both switched off, which leaves the handle unused.
            stair_main_recompute(nullptr, "button2", 0, 0, 0);
        }
    } else if (code == STAIR_PICK_TREAD_RISE) {
        ranged_length("\nTread rise ", "tread rise", w.main_eb[STAIR_EB_TREAD_RISE]);
        // This also runs when the prompt gave no answer; the tread rise is then worked out again
        // from the value already there.
        stair_main_recompute(nullptr, "button3", 0, 0, 0);
    } else if (code == STAIR_PICK_TREAD_RUN) {
        ranged_length("\nTread run ", "tread run", w.main_eb[STAIR_EB_TREAD_RUN]);
        stair_main_recompute(nullptr, "button4", 0, 0, 0);
    } else if (code == STAIR_PICK_LOCATION) {
        // The point starts as the present location, and the boxes change only on an answer. X, Y
        // and Z must stay next to each other in main_eb for the loop to fill them.
        ads_point p = {w.main_eb[STAIR_EB_X].value, w.main_eb[STAIR_EB_Y].value, w.main_eb[STAIR_EB_Z].value};
        if (prompt_point(0, nullptr, nullptr, "\nLocation: ", p, nullptr, nullptr, nullptr))
            for (int i = 0; i < 3; ++i) w.main_eb[STAIR_EB_X + i].value = p[i];
    } else if (code == STAIR_PICK_DIRECTION) {
        double answer = 0.0;
        if (ask_angle("\nDirection ", w.direction(), &answer)) w.direction() = answer;
    } else if (code == STAIR_PICK_ELEVATION) {
        pick_elevation();
    } else if (code == STAIR_PICK_ITEM_RISE) {
        pick_item_rise();
    } else if (code >= STAIR_PICK_ITEM_TURN && code <= STAIR_PICK_THICKNESS) {
        pick_item_value(code);
    } else if (code == STAIR_PICK_MATCH) {
        stair_match();
    }
}

// Takes style, values, items and location from a picked stair. Reading the insert already fills
// the record, so what follows it is the style, the location and the riser limits.
void stair_match() {
    stair_work& w = rec();
    ads_name e;
    if (!stair_pick_insert("\nSelect the stair to match: ", e)) return;
    ent_insert r;
    std::string style;
    // The assignment after the comma runs only once the read has succeeded, so style_apply gets
    // the name found on the picked stair.
    if (!stair_read_insert(e, r, style) || (stair_current_style = style, !style_apply(stair_current_style, w))) {
        show_alert("Could not extract the style and values from the selected stair.");
        return;
    }
    stair_take_location(r);
    // Comes last because the limits depend on the total rise just read.
    stair_risers_range();
}
