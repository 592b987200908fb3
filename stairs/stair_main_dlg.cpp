// The dialogs stair_add and stair_mod: style, total rise, tread rise, tread run, risers,
// location and direction, with the style preview and the buttons that pause for a value.
#include "core/dlg.h"
#include "core/nlist.h"
#include "core/report.h"
#include "core/varstack.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "stairs/stair_dialogs.h"
#include "stairs/stair_layout.h"
#include "stairs/stair_state.h"
#include "stairs/stair_style.h"
#include "stairs/stair_text.h"
#include "stairs/stair_tiles.h"
#include "stairs/stair_work.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// When stair_current_style holds this text, no style's values are loaded and no preview is drawn
// on behalf of this dialog.
constexpr const char* varies = "*VARIES*";

stair_work& rec() { return stair_rec(); }

// A description of more than 75 characters is cut to its first 73 and a ">", so one of 80 shows 74
// characters. An empty one clears the tile.
void show_description(ads_hdlg dlg) {
    const std::string& d = rec().description;
    std::string text;
    if (!d.empty()) text = "Description: " + (d.size() > 75 ? d.substr(0, 73) + ">" : d);
    stair_set_tile(dlg, "text2", text);
}

// Returns 0 when the record has no items or a box is refused. With recompute set, the boxes are
// not validated a second time, but the strict flag makes an unusable tread rise refuse too. The
// key chooses which rule stair_main_recompute applies.
int main_validate(ads_hdlg dlg, const char* key, int recompute) {
    stair_work& w = rec();
    if (!w.items) return 0;
    if (!valid_eb_dist_all(dlg, w.main_eb, stair_main_eb_count, &w.kind.flag2)) return 0;
    if (!valid_eb_int(dlg, &w.total_risers, "edit1", "total risers", w.min_risers, w.max_risers, 0, nullptr,
                      &w.kind.flag2))
        return 0;
    return !recompute || stair_main_recompute(dlg, key, 0, 1, 1);
}

// The riser count checked against the range of the total rise as it is now.
int total_risers_check(ads_hdlg dlg) {
    // The total rise has to be taken in first, because stair_risers_range derives the limits from
    // it. With a total rise of 100 and tread rises of 4 to 8, the count may run from 13 to 25.
    stair_work& w = rec();
    if (!valid_eb_dist(dlg, &w.main_eb[STAIR_EB_TOTAL_RISE], &w.kind.flag2)) return 0;
    stair_risers_range();
    return valid_eb_int(dlg, &w.total_risers, "edit1", "total risers", w.min_risers, w.max_risers, 0, nullptr,
                        &w.kind.flag2);
}

void cb_main_edit(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    stair_work& w = rec();
    ads_hdlg dlg = cpkt->dialog;
    std::string key = stair_tile_key(cpkt);
    eb_dist* box = stair_box(w.main_eb, stair_main_eb_count, key);
    if (!box) return;
    if (valid_eb_dist(dlg, box, &w.kind.flag2)) {
        // A new total rise or tread rise gives a new riser count, so the recompute also validates
        // the boxes it depends on.
        if (box == &w.main_eb[STAIR_EB_TOTAL_RISE] || box == &w.main_eb[STAIR_EB_TREAD_RISE]) {
            stair_main_recompute(dlg, key.c_str(), 1, 1, 0);
        } else if (box == &w.main_eb[STAIR_EB_TREAD_RUN]) {
            // The first pass brings the tread rise in line with the riser count; the second works
            // out the total run from the new tread run.
            if (total_risers_check(dlg)) {
                stair_main_recompute(dlg, "edit1", 0, 1, 0);
                stair_main_recompute(dlg, key.c_str(), 0, 1, 0);
            }
        }
        return;
    }
    // Just the tread rise is corrected after a refusal. A number outside the range moves to the
    // nearer limit: with a range of 4 to 8, a typed 9 becomes 8. Text that is no distance leaves
    // the value alone here, and the tile shows the value again.
    if (box != &w.main_eb[STAIR_EB_TREAD_RISE] || !cpkt->value || !*cpkt->value) return;
    double typed = 0.0;
    if (ads_distof(cpkt->value, box->units, &typed) == RTNORM && (typed < box->min || typed > box->max))
        box->value = typed < box->min ? box->min : box->max;
    stair_show_box(dlg, *box);
    stair_main_recompute(dlg, key.c_str(), 1, 1, 0);
}

void cb_total_risers(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    if (total_risers_check(cpkt->dialog)) stair_main_recompute(cpkt->dialog, "edit1", 1, 1, 0);
}

void cb_main_style(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    stair_work& w = rec();
    ads_hdlg dlg = cpkt->dialog;
    int index = cpkt->value ? std::atoi(cpkt->value) : -1;
    // Empty text is tested by itself because atoi would turn it into 0, which is a possible list
    // index.
    style_entry* style = cpkt->value && *cpkt->value ? w.styles.find_index(index) : nullptr;
    if (!style) {
        // No such entry: the list goes back to the position last accepted, and the current style
        // stays.
        stair_set_tile(dlg, "list1", w.kind.list_pos);
        return;
    }
    if (w.kind.list_pos != cpkt->value) w.kind.flag2 = 1;
    w.kind.list_pos = cpkt->value;
    stair_current_style = style->name;
    if (stair_current_style != varies) {
        stair_style_from_xdata(style->xdata.get());
        stair_style_preview(dlg);
    }
    show_description(dlg);
}

// The dialog closes only when the main values agree with one another and the items could be made
// from them; otherwise it stays open for correction.
void cb_items_button(ads_callback_packet* cpkt) {
    if (main_validate(cpkt->dialog, "button6", 1) && stair_items_from_main())
        ads_done_dialog(cpkt->dialog, STAIR_STATUS_ITEMS);
}

void cb_main_accept(ads_callback_packet* cpkt) {
    if (!rec().items) return;
    if (main_validate(cpkt->dialog, "accept", 1) && stair_items_from_main()) ads_done_dialog(cpkt->dialog, 1);
}

void cb_main_pick(ads_callback_packet* cpkt) {
    ads_hdlg dlg = cpkt->dialog;
    std::string key = stair_tile_key(cpkt);
    struct button {
        const char* key;
        int code;
    };
    const button buttons[] = {{"button1", STAIR_PICK_STYLE},      {"button2", STAIR_PICK_TOTAL_RISE},
                              {"button3", STAIR_PICK_TREAD_RISE}, {"button4", STAIR_PICK_TREAD_RUN},
                              {"button5", STAIR_PICK_LOCATION},   {"button8", STAIR_PICK_DIRECTION},
                              {"button7", STAIR_PICK_MATCH}};
    int code = 0;
    // A key that is not in the table leaves code at 0, and the dialog stays open.
    for (const button& b : buttons)
        if (key == b.key) code = b.code;
    if (!code) return;
    // These three prompts start from the main values and recompute them with validation off, so
    // the boxes must be valid before the dialog closes.
    if ((key == "button2" || key == "button3" || key == "button4") && !main_validate(dlg, key.c_str(), 0)) return;
    // The total run depends on the riser count too, so the count is checked and the tread rise
    // derived from it before a new tread run is asked for.
    if (key == "button4" && !(total_risers_check(dlg) && stair_main_recompute(dlg, "edit1", 1, 1, 0))) return;
    ads_done_dialog(dlg, code);
}

void main_fill(ads_hdlg dlg, bool modify) {
    stair_work& w = rec();
    w.dlg = dlg;
    style_list_fill(dlg, "list1", w.styles, -1, stair_current_style.c_str());
    for (const eb_dist& box : w.main_eb) stair_show_box(dlg, box);
    stair_set_tile(dlg, "edit1", stair_printf("%d", w.total_risers));
    stair_set_tile(dlg, "text1", stair_rtos(w.total_run, w.main_eb[STAIR_EB_TOTAL_RISE].units));
    if (stair_current_style != varies) stair_style_preview(dlg);
    show_description(dlg);
    // The direction tiles are off only when an existing stair is modified while the UCS is not the
    // world one; stair_write_insert leaves the rotation alone in that case. A new stair can always
    // be turned.
    int world = 1;
    if (modify) getvar_int("WORLDUCS", &world);
    tile_enable(dlg, "button8", world != 0);
    tile_enable(dlg, "edit8", world != 0);
}

}  // namespace

// The dialog's name also selects the mode: "stair_mod" modifies, and another name counts as
// adding. The result is that of dlg_run.
int stair_main_dialog(const char* name) {
    stair_work& w = rec();
    bool modify = std::strcmp(name, "stair_mod") == 0;
    std::vector<dlg_action> actions;
    // The actions point into the boxes' own key strings, so those strings must not change while
    // the dialog runs.
    for (const eb_dist& box : w.main_eb) actions.push_back({box.key.c_str(), cb_main_edit});
    for (const char* b : {"button1", "button2", "button3", "button4", "button5", "button7", "button8"})
        actions.push_back({b, cb_main_pick});
    actions.push_back({"list1", cb_main_style});
    actions.push_back({"button6", cb_items_button});
    actions.push_back({"edit1", cb_total_risers});
    actions.push_back({"accept", cb_main_accept});
    actions.push_back({"help", stair_cb_help});
    return dlg_run({.dcl_id = w.dcl_id, .name = name, .actions = actions, .setup = [modify](ads_hdlg dlg) {
                        main_fill(dlg, modify);
                    }});
}
