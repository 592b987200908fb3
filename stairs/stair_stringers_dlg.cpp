// The dialog stair_stringers: the finish stringers' type, sides and sizes and the support
// stringers' count and sizes, edited in copies that its OK hands to the style.
#include "core/dlg.h"
#include "core/report.h"
#include "core/settings.h"
#include "core/support.h"
#include "stairs/stair_dialogs.h"
#include "stairs/stair_text.h"
#include "stairs/stair_tiles.h"
#include "stairs/stair_work.h"

#include <cerrno>
#include <cstdlib>
#include <string>

using planx::dirs;

namespace {

constexpr const char* slide = "^/px_stair.sld";

stair_work& rec() { return stair_rec(); }

// Turns a stored code into a list position, so that the popup can open on the matching entry. A
// code missing from the list gives 0, the same as a match on the first entry: the popup then shows
// the first entry while the record keeps its own code.
int code_index(nlist* list, int code) {
    int i = 0;
    for (nlist* n = list; n; n = n->NEXT, ++i)
        if (n->INT1 == code) return i;
    return 0;
}

// The reverse of code_index: value is the chosen position as text, and the result is that entry's
// INT1. A null or empty value, or a position with no entry, gives code 1.
int chosen_code(nlist* list, const char* value) {
    nlist* n = value && *value ? nlist_nth(list, std::atoi(value)) : nullptr;
    return n ? n->INT1 : 1;
}

// Depends on the copies in the record, not on the tiles, so a callback must store the new sides or
// count before calling it.
void stringer_modes(ads_hdlg dlg) {
    stair_work& w = rec();
    bool finish = w.dlg_finish_sides != STAIR_SIDES_NONE;
    for (const char* k : {"button1", "edit1", "button2", "edit2", "button3", "edit3"}) tile_enable(dlg, k, finish);
    for (const char* k : {"button4", "edit4", "button5", "edit5"}) tile_enable(dlg, k, w.dlg_support_count != 0);
}

// The support count typed: blanks removed, an integer from 0 to 999.
int support_count(ads_hdlg dlg, int* out) {
    char text[TILE_STR_LIMIT + 1] = "";
    ads_get_tile(dlg, "edit6", text, sizeof text);
    std::string clean;
    for (char c : std::string(text))
        if (c != ' ' && c != '\t') clean += c;
    // The cleaned text replaces what was typed, so "1 2" is both shown and read as 12.
    ads_set_tile(dlg, "edit6", clean.c_str());
    char* end = nullptr;
    errno = 0;
    // strtol sets errno on overflow but does not clear it on success, hence the reset before the
    // call. Empty text skips strtol and leaves end null, so the test below must check
    // clean.empty() before it reads *end. "12" passes; "3.5" stops at the point and "1000" is out
    // of range, so both are refused and *out stays untouched.
    long n = clean.empty() ? -1 : std::strtol(clean.c_str(), &end, 10);
    if (clean.empty() || errno != 0 || *end != '\0' || n < 0 || n > 999) {
        show_alert("The number of support stringers must be an integer\nin the range of 0 to 999.");
        ads_mode_tile(dlg, "edit6", MODE_SETFOCUS);
        return 0;
    }
    *out = static_cast<int>(n);
    return 1;
}

// Runs at each opening, also when the dialog returns after a pick, and fills the tiles from the
// dlg_ copies, so edits already taken into them survive the reopening.
void stringers_fill(ads_hdlg dlg) {
    stair_work& w = rec();
    w.dlg = dlg;
    list_tile_fill(dlg, "pop1", w.stringer_types.get(), code_index(w.stringer_types.get(), w.dlg_finish_type),
                   nullptr);
    list_tile_fill(dlg, "pop2", w.stringer_sides.get(), code_index(w.stringer_sides.get(), w.dlg_finish_sides),
                   nullptr);
    for (eb_dist& box : w.stringer_dlg_eb) {
        box.units = w.unit_format;
        stair_show_box(dlg, box);
    }
    stair_set_tile(dlg, "edit6", stair_printf("%d", w.dlg_support_count));
    std::string path;
    expand_path(dirs().sld_dirs.get(), slide, path);
    image_slide(dlg, "image1", path.c_str());
    stringer_modes(dlg);
}

void cb_stringer_edit(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    stair_work& w = rec();
    std::string key = stair_tile_key(cpkt);
    valid_eb_dist_one(cpkt->dialog, key.c_str(), w.stringer_dlg_eb, stair_stringer_eb_count, &w.changed2);
}

void cb_stringer_type(ads_callback_packet* cpkt) {
    stair_work& w = rec();
    w.changed2 = 1;
    w.dlg_finish_type = chosen_code(w.stringer_types.get(), cpkt->value);
}

void cb_stringer_sides(ads_callback_packet* cpkt) {
    stair_work& w = rec();
    w.changed2 = 1;
    w.dlg_finish_sides = chosen_code(w.stringer_sides.get(), cpkt->value);
    stringer_modes(cpkt->dialog);
}

void cb_support_count(ads_callback_packet* cpkt) {
    if (cpkt->reason != CBR_SELECT) return;
    stair_work& w = rec();
    // Set before the check, so that a refused count still makes stringers_validate test the tile
    // again on OK.
    w.changed2 = 1;
    int n = 0;
    if (!support_count(cpkt->dialog, &n)) return;
    w.dlg_support_count = n;
    // Shows the number as it was understood: "007" becomes 7.
    stair_set_tile(cpkt->dialog, "edit6", stair_printf("%d", n));
    stringer_modes(cpkt->dialog);
}

// An untouched dialog passes without any check. Otherwise the distances are tested first, then the
// count is read afresh from its tile; the first failure returns 0, and the accept callback leaves
// the dialog open.
int stringers_validate(ads_hdlg dlg) {
    stair_work& w = rec();
    if (!w.changed2) return 1;
    w.stringers_changed = 1;
    if (!valid_eb_dist_all(dlg, w.stringer_dlg_eb, stair_stringer_eb_count, &w.changed2)) return 0;
    int n = 0;
    if (!support_count(dlg, &n)) return 0;
    w.dlg_support_count = n;
    return 1;
}

void cb_stringers_accept(ads_callback_packet* cpkt) {
    if (stringers_validate(cpkt->dialog)) ads_done_dialog(cpkt->dialog, 1);
}

void cb_stringers_pick(ads_callback_packet* cpkt) {
    std::string key = stair_tile_key(cpkt);
    // The digit follows the six letters of "button": "button3" gives 3 and closes the dialog with
    // STAIR_PICK_FINISH_W + 2. A key without that prefix gives 0 and is ignored.
    int n = key.rfind("button", 0) == 0 ? std::atoi(key.c_str() + 6) : 0;
    if (n >= 1 && n <= 5) ads_done_dialog(cpkt->dialog, STAIR_PICK_FINISH_W + n - 1);
}

}  // namespace

int stair_stringers_dialog() {
    stair_work& w = rec();
    stair_init(3);
    std::vector<dlg_action> actions = {{"edit6", cb_support_count},
                                       {"pop1", cb_stringer_type},
                                       {"pop2", cb_stringer_sides},
                                       {"accept", cb_stringers_accept},
                                       {"help", stair_cb_help}};
    for (const eb_dist& box : w.stringer_dlg_eb) actions.push_back({box.key.c_str(), cb_stringer_edit});
    for (const char* b : {"button1", "button2", "button3", "button4", "button5"})
        actions.push_back({b, cb_stringers_pick});
    // A pick status means the dialog has closed for input from the drawing: stair_pick handles it
    // and the loop opens the dialog again. Other statuses end the loop, and the style's own fields
    // are left for stair_stringers_commit to change.
    for (;;) {
        int status =
            dlg_run({.dcl_id = w.dcl_id, .name = "stair_stringers", .actions = actions, .setup = [](ads_hdlg dlg) {
                         stringers_fill(dlg);
                     }});
        w.dlg = nullptr;
        if (status >= STAIR_PICK_FINISH_W && status < STAIR_PICK_TOTAL_RISE) {
            stair_pick(status);
            continue;
        }
        return status == 1 ? 1 : 0;
    }
}

// Sets kind.flag2 just where a value really differs: a count of 2 confirmed as 2 leaves the flag
// alone, 2 changed to 3 sets it. The flag is not cleared here.
void stair_stringers_commit() {
    stair_work& w = rec();
    auto take = [&](int& field, int value) {
        if (field == value) return;
        field = value;
        w.kind.flag2 = 1;
    };
    take(w.finish_stringer_type, w.dlg_finish_type);
    take(w.finish_stringer_sides, w.dlg_finish_sides);
    take(w.support_stringer_count, w.dlg_support_count);
    // Boxes are paired by index, so stringer_eb and stringer_dlg_eb must keep the same order.
    for (int i = 0; i < stair_stringer_eb_count; ++i)
        if (w.stringer_eb[i].value != w.stringer_dlg_eb[i].value) {
            w.stringer_eb[i].value = w.stringer_dlg_eb[i].value;
            w.kind.flag2 = 1;
        }
}
