/*
 * Carries what the user does in an opening tool's size dialog into an opening_record, and fills
 * the boxes and tiles from it. One header box serves two stored numbers, the height and the
 * elevation, and hdr_tog says which of them it stands for. An edit runs through
 * opening_size_edited to opening_header_store, which copies the box out; a switch of the radio
 * buttons runs through opening_header_mode, which copies the other number in. The defaults-file
 * functions read and write the same boxes' default pairs.
 */
#include "opening_model/opening_record.h"

#include "core/dfl.h"
#include "core/dfl_file.h"
#include "core/settings.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

void opening_header_store(opening_record& rec, int header_slot) {
    const eb_dist& box = rec.size_eb[header_slot];
    if (rec.hdr_tog == 1) {
        rec.header_height = box.value;
        rec.header_height_varies = box.varies;
    } else {
        rec.header_elevation = box.value;
        rec.header_elevation_varies = box.varies;
    }
}

void opening_size_edited(opening_record& rec, ads_hdlg dlg, const std::string& key, int count, int header_slot,
                         int* changed) {
    // The check comes first, so that the copy below takes the box as the check has left it.
    valid_eb_dist_one(dlg, key.c_str(), rec.size_eb, count, changed);
    if (key == rec.size_eb[header_slot].key) opening_header_store(rec, header_slot);
}

// A difference exactly as large as the tolerance still counts as equal.
bool opening_differs(double a, double b) { return std::fabs(a - b) > planx::settings().fuzzreal_tol; }

// The caller's array must have room for one box per row, as no count is checked here. A value of 0
// is a real start value; one below 0 selects the row's own default.
void opening_boxes_fill(eb_dist* boxes, std::initializer_list<opening_box_row> rows, double value, int extra_flags) {
    for (const opening_box_row& r : rows)
        *boxes++ = eb_dist{.key = r.key,
                           .label = r.label,
                           .value = value < 0 ? r.imperial : value,
                           .metric_default = r.metric,
                           .imperial_default = r.imperial,
                           .units = -1,
                           .flags = r.flags | extra_flags};
}

bool opening_first_toggle(opening_record& rec, const char* value, bool adding, int& changed) {
    const int on = value ? std::atoi(value) : 0;
    if (adding) {
        // Adding leaves changed alone; the mirror setting below sets it.
        rec.offset_tog = on == 1;
        return true;
    }
    rec.mirror_hinge = on;
    changed = 1;
    return false;
}

void opening_second_toggle(opening_record& rec, const char* value, int& changed) {
    rec.mirror_swing = value ? std::atoi(value) : 0;
    changed = 1;
}

void opening_justification_chosen(opening_record& rec, const char* value, int& changed) {
    // A null value falls to 2, Center, like every button other than "rb4".
    rec.justification = value && std::strcmp(value, "rb4") == 0 ? 1 : 2;
    changed = 1;
}

// The number shown before the switch is not saved here, so edits must already have gone through
// opening_header_store. With height 80 and elevation 84, "rb2" sets hdr_tog to 0 and shows 84,
// while 80 waits in header_height.
void opening_header_mode(opening_record& rec, ads_hdlg dlg, const char* value, int header_slot, bool marks_shown) {
    rec.hdr_tog = value && std::strcmp(value, "rb2") == 0 ? 0 : 1;
    eb_dist& b = rec.size_eb[header_slot];
    b.value = rec.hdr_tog ? rec.header_height : rec.header_elevation;
    b.varies = marks_shown && (rec.hdr_tog ? rec.header_height_varies : rec.header_elevation_varies);
    eb_dist_show(dlg, b);
}

bool opening_box_defaults_read(opening_record& rec, std::span<const opening_box_key> keys, const std::string& key,
                               const std::string& value, const std::string& path) {
    for (const opening_box_key& k : keys) {
        if (key != k.key) continue;
        eb_dist& b = rec.size_eb[k.box];
        double inches = 0.0, millimetres = 0.0;
        // Both numbers must pass before either is assigned, so a bad pair cannot leave one default
        // new and the other old.
        if (dfl_pair_parse(value, inches, millimetres) && eb_dist_accepts(b, inches) && eb_dist_accepts(b, millimetres)) {
            b.imperial_default = inches;
            b.metric_default = millimetres;
        } else {
            dfl_warn_value(key, "defaults file", path);
        }
        // A refused value still gives true, because the key was recognised; false is kept for keys
        // that belong to someone else.
        return true;
    }
    return false;
}

std::string opening_box_defaults_item(const opening_record& rec, const opening_box_key& k) {
    const eb_dist& b = rec.size_eb[k.box];
    return dfl_item(k.key, dfl_pair_text(b.imperial_default, b.metric_default));
}

bool opening_dialog_tiles(ads_hdlg dlg, const opening_record& rec, style_store& styles, const std::string& list_pos,
                          bool modify) {
    style_list_fill(dlg, "list1", styles, std::atoi(list_pos.c_str()), nullptr);
    ads_set_tile(dlg, "rrow1", rec.hdr_tog == 1 ? "rb1" : "rb2");
    if (modify) {
        toggle_set(dlg, "toggle1", rec.mirror_hinge);
        toggle_set(dlg, "toggle2", rec.mirror_swing);
        return false;
    }
    toggle_set(dlg, "toggle1", rec.offset_tog);
    return true;
}
