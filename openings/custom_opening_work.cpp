/*
 * Sets up the custom opening record and answers questions about its shapes and block names. A
 * single table supplies the keys, labels, limits and defaults of the size boxes, and its row order
 * must match the positions in size_eb. The mode set at initialisation decides which boxes may show
 * varying values, how many are used and whether the shape list may end with an entry for differing
 * shapes, so it has to be set before the list is built or the boxes are counted.
 */
#include "openings/custom_opening_work.h"

#include "core/names.h"
#include "core/paths.h"
#include "core/report.h"
#include "opening_model/opening_shape.h"

namespace {

// One size box before it is copied into the record; both unit defaults are kept, since the
// drawing's unit is not considered here.
struct eb_row {
    const char* key;
    const char* label;
    int add_flags;
    double imperial, metric;
};

// In the order of size_eb; Modify adds *VARIES* to each of its six.
constexpr eb_row size_rows[custom_add_box_count] = {
    {"edit2", "opening height", EB_POSITIVE, 80, 2100},
    {"edit3", "opening width", EB_POSITIVE, 30, 800},
    {"edit4", "opening thickness", EB_POSITIVE, 1.75, 50},
    {"edit5", "header distance", 0x100, 80, 2100},
    {"edit7", "offset in wall", 0x100, 0, 0},
    {"edit9", "spring distance", EB_POSITIVE, 15, 400},
    {"edit6", "offset along wall", EB_NONNEG, 0, 0},
};

// Shapes by name.
constexpr int shapes_by_name[] = {7, 2, 12, 3, 10, 11, 9, 4, 5, 1, 6, 8};

}  // namespace

custom_opening_work& custom_opening_current() {
    return work_current<custom_opening_work>();
}

void custom_opening_init_mode(custom_opening_work& rec, int mode) {
    rec.dialog_mode = mode;
    for (int i = 0; i < custom_add_box_count; ++i) {
        const eb_row& r = size_rows[i];
        // The offset along the wall is the seventh row and so gets no EB_VARIES, but it is filled
        // in Modify too, which leaves no box with values from an earlier run.
        const bool modify_box = mode == CUSTOM_MODE_MODIFY && i < custom_modify_box_count;
        rec.size_eb[i] = eb_dist{.key = r.key,
                                 .label = r.label,
                                 .value = r.imperial,
                                 .metric_default = r.metric,
                                 .imperial_default = r.imperial,
                                 .units = -1,
                                 .flags = r.add_flags | (modify_box ? EB_VARIES : 0)};
    }
    rec.block.clear();
    rec.shape = 1;
    rec.scale = 0;
    rec.hdr_tog = 1;
    rec.offset_tog = 0;
    // An even value, so placement puts the centre at the offset with no half-width shift.
    rec.justification = 2;
    rec.opening_only = rec.opening_only_varies = rec.held_opening_only = 0;
    rec.block_varies = rec.shape_varies = rec.scale_varies = rec.justification_varies = 0;
    rec.header_height_varies = rec.header_elevation_varies = 0;
    rec.mirror_hinge = rec.mirror_swing = 0;
}

// The old list is released first, so pointers into it do not survive this call. Entries go in with
// codes only, and the names are filled at the end, once the varying entry is there to be named as
// well.
void custom_opening_shape_list(custom_opening_work& rec) {
    rec.shape_list.reset();
    for (int code : shapes_by_name)
        nlist_insert(slot_of(rec.shape_list), nlist_new(nullptr, nullptr, nullptr, code, 0, 0.0, nullptr, nullptr),
                     NLIST_LAST);
    if (rec.dialog_mode == CUSTOM_MODE_MODIFY && rec.shape_varies)
        nlist_insert(slot_of(rec.shape_list),
                     nlist_new(nullptr, nullptr, nullptr, OPENING_VARIES, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    opening_shape_names(rec.shape_list.get());
}

int custom_opening_box_count(const custom_opening_work& rec) {
    return rec.dialog_mode == CUSTOM_MODE_ADD ? custom_add_box_count : custom_modify_box_count;
}

int custom_opening_has_spring(int shape) {
    switch (shape) {
    case OPENING_GOTHIC:
    case OPENING_RADIUS:
    case OPENING_TRAPEZOID:
    case OPENING_PENTAGON:
    case OPENING_HALF_ELLIPSE: return 1;
    default: return 0;
    }
}

// "C:\blocks\door.dwg" gives "door.dwg" and "C:door" gives "door"; a reference that ends in a
// separator gives an empty string.
std::string custom_opening_file_part(const std::string& reference) {
    const std::size_t sep = reference.find_last_of("\\:");
    return sep == std::string::npos ? reference : reference.substr(sep + 1);
}

int custom_opening_is_only_block(const std::string& reference) {
    // Works on a copy, because the extension is stripped in place. Folder and extension do not
    // count, so "D:\lib\08ZOPN01.dwg" also gives 1.
    std::string name = custom_opening_file_part(reference);
    fname_strip_ext(name);
    return name_icmp(name, custom_opening_only_block) == 0;
}

int custom_opening_block_ok(const std::string& reference, int alert) {
    // The test for empty comes first because front() on an empty string is undefined.
    bool ok = !reference.empty() && reference.front() != '*' && reference.front() != '~';
    // Read as unsigned, so that bytes above 0x7F in accented names do not turn negative and fail
    // the control-character test.
    for (unsigned char c : reference)
        if (c == '=' || c == '"' || c < 0x20) ok = false;
    if (!ok && alert) {
        const std::string text = "The block name \"" + reference + "\" cannot be inserted.";
        show_alert(text.c_str());
    }
    return ok ? 1 : 0;
}
