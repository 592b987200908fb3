/*
 * Holds the tables of window types and shapes and prepares a window record for each mode of the
 * tool. window_init_mode is the entry: tables mode frees the old lists and builds new ones, and
 * the other modes fill edit boxes and defaults. Type and shape lists are built in table order, and
 * dialogs turn a list position back into a code, so that order is what the user's choice rests on.
 * Style and lite boxes keep their numbers when refilled, because those belong to the style.
 */
#include "doors_windows/windows/window_tool.h"

#include "core/settings.h"
#include "opening_model/opening_shape.h"

#include <initializer_list>
#include <span>

using planx::settings;

namespace {

struct code_name {
    int code;
    const char* name;
};

// The row order is the order of the type popup, so moving a row moves the entry on screen; the
// stored codes do not depend on it.
constexpr code_name window_types[] = {
    {WINDOW_SINGLE_HUNG, "Single-hung"}, {WINDOW_DOUBLE_HUNG, "Double-hung"}, {WINDOW_AWNING, "Awning"},
    {WINDOW_CASEMENT, "Casement"},       {WINDOW_GLIDER, "Glider"},           {WINDOW_PICTURE, "Picture"},
    {WINDOW_TRANSOM, "Transom"},         {WINDOW_OPENING, "Opening"},
};

// Shapes by name order: Gothic, Half-ellipse, Half-round, Pentagon, Quarter-round, Radius,
// Rectangular, Trapezoid; casements lose the quarter shapes; pictures and bare openings take all.
constexpr int hung_shapes[] = {2, 12, 3, 9, 4, 5, 1, 8};
// Codes 12, 4 and 5 of the hung shapes are missing here, so a style with one of them falls back to
// code 1 when its type becomes casement.
constexpr int casement_shapes[] = {2, 3, 9, 1, 8};
constexpr int all_shapes[] = {7, 2, 12, 3, 10, 11, 9, 4, 5, 1, 6, 8};
constexpr int rectangular_only[] = {1};

// The spans refer to the constant tables above, which live as long as the program, so a caller may
// keep them.
std::span<const int> shapes_of(int window_type) {
    switch (window_type) {
    case WINDOW_SINGLE_HUNG:
    case WINDOW_DOUBLE_HUNG:
    case WINDOW_AWNING:
    case WINDOW_GLIDER:
    case WINDOW_TRANSOM: return hung_shapes;
    case WINDOW_CASEMENT: return casement_shapes;
    case WINDOW_PICTURE:
    case WINDOW_OPENING: return all_shapes;
    default: return rectangular_only;
    }
}


// The style's values stay: the style fills them.
template <std::size_t N>
void keep_values(eb_dist (&boxes)[N], std::initializer_list<opening_box_row> rows) {
    // opening_boxes_fill sets the values along with labels and checks, so they are saved before
    // the call and put back after it.
    double values[N];
    for (std::size_t i = 0; i < N; ++i) values[i] = boxes[i].value;
    opening_boxes_fill(boxes, rows, -1, 0);
    for (std::size_t i = 0; i < N; ++i) boxes[i].value = values[i];
}

void size_boxes_init(window_work& rec, int modifying) {
    opening_boxes_fill(rec.size_eb,
         {{"edit2", "window height", 60, 1600, EB_POSITIVE},
          {"edit3", "window width", 60, 1200, EB_POSITIVE},
          {"edit4", "header distance", 80, 2500, 0},
          {"edit6", "offset in wall", 0, 0, 0},
          {"edit8", "window spring", 30, 800, EB_POSITIVE}},
         modifying ? 1.0 : -1, modifying ? EB_VARIES : 0);
    // The fill gave this box 1.0 like the others, but its start value when modifying is 0.
    if (modifying) rec.size_eb[WINDOW_EB_OFFSET_IW].value = 0.0;
    // Filled apart from the other five because it takes neither EB_VARIES nor the start value of
    // 1.0, in either mode.
    opening_boxes_fill(rec.size_eb + WINDOW_EB_OFFSET, {{"edit5", "offset along wall", 0, 0, EB_NONNEG}}, -1, 0);
}

}  // namespace

window_work& window_tool_current() {
    return work_current<window_work>();
}

nlist_ptr window_type_names() {
    nlist_ptr list;
    for (const code_name& c : window_types)
        nlist_insert(slot_of(list), nlist_new(c.name, nullptr, nullptr, c.code, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    return list;
}

nlist_ptr window_shape_codes(int window_type) {
    nlist_ptr list;
    // The entries carry only codes; window_shape_list adds the names afterwards.
    for (int s : shapes_of(window_type))
        nlist_insert(slot_of(list), nlist_new(nullptr, nullptr, nullptr, s, 0, 0.0, nullptr, nullptr), NLIST_LAST);
    return list;
}

int window_shape_list(window_work& rec, int mode) {
    rec.dialog_mode = mode;
    // The Picture type offers every shape in the tables, so tables mode borrows it to get the full
    // list whatever window_type holds. The assignment frees the previous list.
    rec.shape_list = window_shape_codes(mode == WINDOW_MODE_TABLES ? WINDOW_PICTURE : rec.window_type);
    opening_shape_names(rec.shape_list.get());
    return 1;
}

void window_eb_init(window_work& rec, int mode) {
    switch (mode) {
    case WINDOW_MODE_STYLES:
        keep_values(rec.style_eb, {{"edit2", "sash width", 1.5, 50, EB_NONNEG},
                                   {"edit3", "sash depth", 1.5, 50, EB_NONNEG},
                                   {"edit4", "frame width", 1.5, 65, EB_NONNEG},
                                   {"edit5", "frame depth", 5.5, 65, EB_NONNEG}});
        break;
    case WINDOW_MODE_ADD: size_boxes_init(rec, 0); break;
    case WINDOW_MODE_MODIFY: size_boxes_init(rec, 1); break;
    default: break;
    }
}

void window_divlite_eb_init(window_work& rec) {
    keep_values(rec.divlite_eb, {{"edit1", "muntin width", 1, 35, EB_NONNEG},
                                 {"edit2", "muntin depth", 1, 50, EB_NONNEG},
                                 {"edit3", "lite height", 30, 750, EB_POSITIVE},
                                 {"edit4", "lite width", 15, 250, EB_POSITIVE}});
}

int window_init_mode(window_work& rec, int mode) {
    switch (mode) {
    case WINDOW_MODE_TABLES:
        // The old lists are freed before new ones are built, which also drops the component lists,
        // so this mode has to precede the others.
        window_work_free(rec);
        rec.type_list = window_type_names();
        // The style kind is set up only once the shape list exists; failure of either gives 0.
        return window_shape_list(rec, mode) && rec.shape_list && style_kind_init(STYLE_WINDOW, rec.kind);
    case WINDOW_MODE_STYLES:
        rec.dialog_mode = mode;
        window_eb_init(rec, mode);
        window_divlite_eb_init(rec);
        // Filling the boxes is not an edit, so the style starts out unmarked.
        rec.style_changed() = 0;
        return 1;
    case WINDOW_MODE_MODIFY:
        rec.dialog_mode = mode;
        rec.mirror_hinge = rec.mirror_swing = 0;
        window_eb_init(rec, mode);
        rec.justification = 2;
        rec.justification_varies = 0;
        rec.hdr_tog = 1;
        return 1;
    case WINDOW_MODE_ADD: {
        rec.dialog_mode = mode;
        window_eb_init(rec, mode);
        rec.justification = 2;
        rec.justification_varies = 0;
        rec.hdr_tog = 1;
        rec.offset_tog = 0;
        rec.array_pier_in = 4;
        rec.array_pier_mm = 100;
        rec.array_min_width_in = 6;
        rec.array_min_width_mm = 150;
        rec.array_floor_height_in = 120;
        rec.array_floor_height_mm = 3000;
        // A plain copy of the defaults of the drawing's system; Add converts them.
        const bool metric = settings().metric != 0;
        // A metric drawing gets 100, 150 and 3000 here, any other gets 4, 6 and 120.
        rec.array_pier = metric ? rec.array_pier_mm : rec.array_pier_in;
        rec.array_min_width = metric ? rec.array_min_width_mm : rec.array_min_width_in;
        rec.array_floor_height = metric ? rec.array_floor_height_mm : rec.array_floor_height_in;
        rec.array_floors = 1;
        return 1;
    }
    // An unknown mode is refused with dialog_mode left as it was.
    default: return 0;
    }
}

// The loaded styles are not touched here; window_swap clears those itself.
void window_work_free(window_work& rec) {
    rec.shape_list.reset();
    rec.type_list.reset();
    rec.props.reset();
    rec.props_resolved.reset();
    // These are plain pointers, so the assignment only clears them and frees nothing.
    rec.part_frames = rec.part_glass = rec.part_muntins = rec.part_sashes = rec.part_main = nullptr;
}
