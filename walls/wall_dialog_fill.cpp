/*
 * Fills the tiles the wall dialogs have in common and answers their callbacks, keeping three
 * things in step: the tiles, the tool record and the global wall_current_style. A list choice
 * first updates the record and the global. The description and the preview are then redrawn from
 * them, so they must be refreshed last.
 */
#include "walls/wall_dialog_fill.h"

#include "core/dlg.h"
#include "core/help.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "wall_engine/wall_state.h"
#include "wall_engine/wall_style.h"
#include "walls/wall_dialogs.h"
#include "walls/wall_preview.h"

#include <cstdlib>
#include <cstring>

int wall_style_make_current(wall_tool_rec& rec, std::string name) {
    if (!style_apply(name, rec)) return 0;
    wall_current_style = name;
    rec.various_styles() = 0;
    return 1;
}

// The cut line is exactly width characters long: "Description: Exterior wall" at width 20 becomes
// "Description: Exteri>". A width of 0 means no cut.
std::string wall_description_text(const wall_tool_rec& rec, std::size_t width) {
    if (rec.description.empty() || wall_current_style == wall_varies) return {};
    std::string line = "Description: " + rec.description;
    if (line.size() > width && width > 0) {
        line.resize(width);
        line.back() = '>';
    }
    return line;
}

void wall_style_list_fill(ads_hdlg dlg, wall_tool_rec& rec) {
    style_list_fill(dlg, "list1", rec.styles, -1, wall_current_style.c_str());
    // The kept position is what wall_style_chosen compares a click with, and what it puts back
    // after a bad one. It stays as it was when the current name is not in the list.
    if (const style_entry* current = rec.styles.find(wall_current_style.c_str()))
        rec.kind.list_pos = std::to_string(current->index);
}

void wall_style_tiles_fill(ads_hdlg dlg, wall_tool_rec& rec, std::size_t description_width) {
    wall_style_list_fill(dlg, rec);
    ads_set_tile(dlg, "text1", wall_description_text(rec, description_width).c_str());
    wall_section_preview(dlg, rec);
}

void wall_style_chosen(ads_callback_packet* p, wall_tool_rec& rec, std::size_t description_width) {
    const std::string chosen = p->value ? p->value : "";
    // Choosing the selected row again must not reload the style, as that would replace values in
    // the record and set the style-changed mark.
    if (chosen == rec.kind.list_pos) return;
    style_entry* node = chosen.empty() ? nullptr : rec.styles.at(std::atoi(chosen.c_str()));
    if (!node) {
        ads_set_tile(p->dialog, "list1", rec.kind.list_pos.c_str());
        return;
    }
    rec.kind.list_pos = chosen;
    rec.style_changed() = 1;
    // Set before the branch and the redraw, because wall_description_text decides by this name
    // whether to show any text.
    wall_current_style = node->name;
    if (wall_current_style == wall_varies) {
        rec.various_styles() = 1;
    } else {
        wall_style_from_xdata(rec, node->xdata.get());
        rec.various_styles() = 0;
    }
    ads_set_tile(p->dialog, "text1", wall_description_text(rec, description_width).c_str());
    wall_section_preview(p->dialog, rec);
}

void wall_box_show(ads_hdlg dlg, const eb_dist& e) {
    char text[ADS_MAXFMT + 1] = "";
    if (!e.varies) ads_rtos(e.value, -1, -1, text);
    ads_set_tile(dlg, e.key.c_str(), e.varies ? wall_varies : text);
}

void wall_box_checked(ads_callback_packet* p, wall_tool_rec& rec, eb_dist* table, int count) {
    if (p->reason != CBR_SELECT) return;
    char key[32] = "";
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    valid_eb_dist_one(p->dialog, key, table, count, &rec.style_changed());
}

void wall_pick_button(ads_callback_packet* p) {
    char key[32] = "";
    ads_get_attr_string(p->tile, "key", key, sizeof key);
    // The digits after "button" are the number: "button3" gives 104 + 3 - 1 = 106, the ending
    // height. Button numbers in the dialogs therefore have to follow the order of the close codes.
    const int n = std::atoi(key + std::strlen("button"));
    ads_done_dialog(p->dialog, WALL_PICK_STYLE + n - 1);
}

void wall_dialog_help(const char* topic) {
    std::string t = topic;
    show_help(nullptr, &t);
}
