/*
 * Builds the drawing block of a door from the current tool record and finds blocks built earlier.
 * Library block names are worked out from leaf type, shape and hardware, and those blocks are
 * defined first; then the sizes are scaled and the frame and leaves drawn into a new anonymous
 * block. A finished block is noted in its style's list with its sizes, mode and opening, which is
 * what a later search compares. The part nodes in the record must be set before a block is made.
 */
#include "doors_windows/doors/door_block.h"

#include "core/mem.h"
#include "core/report.h"
#include "core/settings.h"
#include "doors_windows/doors/door_layouts.h"
#include "doors_windows/dw_state.h"
#include "drawing/al_props.h"
#include "drawing/anon_block.h"
#include "drawing/entmake.h"
#include "drawing/style_kind.h"
#include "drawing/style_msg.h"
#include "drawing/style_unit.h"
#include "drawing/tbl.h"
#include "opening_model/opening_frame.h"
#include "opening_model/opening_shape.h"

#include <cmath>
#include <numbers>

using planx::settings;

namespace {

// The leaf number of a TYPE_TYPE and whether the type has glass blocks.
struct leaf_row {
    int code;
    const char* number;
    bool glass;
};

constexpr leaf_row leaf_rows[] = {
    {LEAF_FLUSH, "02", false},       {LEAF_VIEW_GLASS, "08", true},  {LEAF_NARROW_GLASS, "09", true},
    {LEAF_LOUVER, "10", false},      {LEAF_GLASS, "11", true},       {LEAF_FOUR_PANEL, "01", false},
    {LEAF_FIVE_PANEL, "07", true},   {LEAF_RANCH, "03", true},       {LEAF_DOUBLE_LOUVER, "04", false},
    {LEAF_THREE_PANEL, "05", false}, {LEAF_OVAL_PANEL, "06", false}, {LEAF_FULL_GLASS, "12", true},
    {LEAF_FRENCH, "13", true},       {LEAF_SIX_PANEL, "14", false},
};

const leaf_row& leaf_of(int code) {
    for (const leaf_row& r : leaf_rows)
        if (r.code == code) return r;
    // An unknown code falls back to the first row, so the order of the table matters there.
    return leaf_rows[0];
}

struct hardware_row {
    int code;
    const char* number;
};

constexpr hardware_row hardware_rows[] = {
    {HARDWARE_ROUND_KNOB, "01"}, {HARDWARE_HANDLE, "02"},   {HARDWARE_PUSH_PLATE, "03"},
    {HARDWARE_PULL_BAR, "04"},   {HARDWARE_PUSH_BAR, "06"}, {HARDWARE_PUSH_PULL_PLATE, "05"},
    {HARDWARE_HANDLE_2, "08"},   {HARDWARE_HANDLE_3, "09"}, {HARDWARE_HANDLE_4, "10"},
    {HARDWARE_HANDLE_5, "11"},
};

// Only these three count as paired when the letter of a shaped top is chosen; the uneven types get
// the letter of a single door.
bool is_paired(int door_type) {
    return door_type == DOOR_DOUBLE || door_type == DOOR_DOUBLE_DHUNG || door_type == DOOR_DOUBLE_OPPOSING;
}

// Sliding and overhead doors are always rectangular, whatever the style's shape.
int effective_shape(const door_tool_rec& rec) {
    switch (rec.door_type) {
    case DOOR_POCKET:
    case DOOR_DOUBLE_POCKET:
    case DOOR_SLIDING_DOUBLE:
    case DOOR_SLIDING_TRIPLE:
    case DOOR_OVERHEAD_6:
    case DOOR_OVERHEAD_5:
    case DOOR_OVERHEAD_4:
    case DOOR_OVERHEAD_1: return OPENING_RECTANGULAR;
    default: return rec.top_type;
    }
}

// The letter of a shaped top's blocks; 0 for the shapes drawn with rectangular blocks.
char top_letter(int shape, bool paired, int leaf) {
    switch (shape) {
    case OPENING_GOTHIC: return paired ? 'f' : 'g';
    case OPENING_HALF_ROUND: return paired ? 'q' : 'h';
    case OPENING_QUARTER_ROUND: return 'q';
    case OPENING_TRAPEZOID: return 't';
    case OPENING_PENTAGON: return paired ? 't' : 'p';
    // A paired four-panel door takes 'q' here; any other leaf, or a single door, takes 'h'.
    case OPENING_HALF_ELLIPSE: return paired && leaf == LEAF_FOUR_PANEL ? 'q' : 'h';
    default: return 0;
    }
}

std::string rtos(double v) {
    char text[ADS_MAXFMT + 1] = "";
    // The two -1 arguments make the host use its current units and precision.
    ads_rtos(v, -1, -1, text);
    return text;
}

}  // namespace

void door_autolayer_nodes() {
    door_tool_rec& rec = door_tool_current();
    // Works on a copy so that resolving the properties leaves rec.props as it was. The reset frees
    // the previous copy, so the six part pointers, which point into it, must all be looked up
    // again below.
    rec.props_work.reset(nlist_copy(rec.props.get()));
    props_resolve_all(rec.props_work.get());
    rec.part_frame = nlist_find_real(rec.props_work.get(), DOOR_PART_FRAME);
    rec.part_stop = nlist_find_real(rec.props_work.get(), DOOR_PART_STOP);
    rec.part_door = nlist_find_real(rec.props_work.get(), DOOR_PART_DOOR);
    rec.part_hardware = nlist_find_real(rec.props_work.get(), DOOR_PART_HARDWARE);
    rec.part_swing = nlist_find_real(rec.props_work.get(), DOOR_PART_SWING);
    rec.part_glass = nlist_find_real(rec.props_work.get(), DOOR_PART_GLASS);
}

int door_leaf_block_names(std::string& leaf, std::string& leaf_top, std::string& glass, std::string& glass_top) {
    const door_tool_rec& rec = door_tool_current();
    leaf.clear();
    leaf_top.clear();
    glass.clear();
    glass_top.clear();
    if (!settings().draw_3d) {
        // The plan view uses one block for both names and has no glass; the glass names stay empty
        // and are skipped below.
        leaf = leaf_top = door_plan_block;
    } else {
        const leaf_row& row = leaf_of(rec.type_type);
        const std::string nn = row.number;
        const char x = top_letter(effective_shape(rec), is_paired(rec.door_type), row.code);
        if (x) {
            // A single gothic door with narrow glass (number 09) gives "08zdrb09", "08zdrg09",
            // "08zdgb09" and "08zdgg09".
            leaf = "08zdrb" + nn;
            leaf_top = std::string("08zdr") + x + nn;
            // The view glass type has glass in the top block only, so its lower glass name stays
            // empty.
            if (row.glass && row.code != LEAF_VIEW_GLASS) glass = "08zdgb" + nn;
            if (row.glass) glass_top = std::string("08zdg") + x + nn;
        } else {
            leaf = leaf_top = "08zdrr" + nn;
            if (row.glass) glass = "08zdgr" + nn;
        }
    }
    // Stops at the first block that cannot be defined. The names are already filled in by then, so
    // the caller must go by the result.
    for (const std::string* name : {&leaf, &leaf_top, &glass, &glass_top})
        if (!name->empty() && !opening_library_block_define(name->c_str())) return 0;
    return 1;
}

int door_hardware_block_name(int hardware_on, int code, std::string& name) {
    name.clear();
    if (!hardware_on) return 1;
    // A code not in the table keeps this first number. In 3D that gives "08zdnb01", in plan
    // "08pdnb01".
    const char* number = hardware_rows[0].number;
    for (const hardware_row& r : hardware_rows)
        if (r.code == code) number = r.number;
    const bool solid = settings().draw_3d != 0;
    name = std::string(solid ? "08zdnb" : "08pdnb") + number;
    if (!opening_library_block_define(name.c_str())) return 0;
    // A push bar needs a second block, the bar itself. It is defined here but not returned in
    // name.
    return code != HARDWARE_PUSH_BAR || opening_library_block_define(solid ? door_bar_3d : door_bar_2d);
}

int door_make_block(std::string& name, style_entry* style) {
    door_tool_rec& rec = door_tool_current();
    door_geom g;
    // All library blocks are settled before block.open(), so a missing one ends the call with no
    // new block begun.
    if (!door_leaf_block_names(g.leaf_block, g.leaf_top_block, g.glass_block, g.glass_top_block) ||
        !door_hardware_block_name(rec.hardware, rec.push_code, g.push_block) ||
        !door_hardware_block_name(rec.hardware, rec.pull_code, g.pull_block))
        return 0;
    const door_layout layout = door_layout_of(rec.door_type);
    // A plain opening is allowed to have no layout: only its frame is drawn.
    if (!layout && rec.door_type != DOOR_OPENING) {
        show_alert("Door type selected is not supported.");
        return 0;
    }

    // Scales the style and hardware sizes only; the door's own width, height, leaf and spring are
    // used as they stand. At a factor of 25.4 a frame width of 2 becomes 50.8.
    double f = 1.0;
    style_unit_factor(door_current_style.c_str(), rec.style_unit.c_str(), &f);
    const eb_dist* s = rec.style_boxes;
    const eb_dist* hb = rec.hardware_boxes;
    g.FW = f * s[DOOR_SB_FRAME_WIDTH].value;
    g.FD = f * s[DOOR_SB_FRAME_DEPTH].value;
    g.SW = f * s[DOOR_SB_STOP_WIDTH].value;
    g.SD = f * s[DOOR_SB_STOP_DEPTH].value;
    g.T = g.T0 = f * s[DOOR_SB_THICKNESS].value;
    g.push_offset = f * hb[DOOR_HB_PUSH_OFFSET].value;
    g.push_height = f * hb[DOOR_HB_PUSH_HEIGHT].value;
    g.pull_offset = f * hb[DOOR_HB_PULL_OFFSET].value;
    g.pull_height = f * hb[DOOR_HB_PULL_HEIGHT].value;
    rec.frame_width = g.FW;
    g.W = rec.size_eb[DOOR_EB_WIDTH].value;
    g.L = rec.size_eb[DOOR_EB_LEAF_WIDTH].value;
    g.H = rec.size_eb[DOOR_EB_HEIGHT].value;
    g.S = rec.size_eb[DOOR_EB_SPRING].value;
    // For these shapes the spring follows from the width and the box is ignored. A gothic top of
    // width 36 gives the square root of 1296 - 324, about 31.18.
    if (rec.top_type == OPENING_QUARTER_ROUND)
        g.S = g.W;
    else if (rec.top_type == OPENING_GOTHIC && !door_type_free_top(rec.door_type))
        g.S = std::sqrt(g.W * g.W - g.W * g.W / 4);
    const double percent = rec.size_eb[DOOR_EB_PERCENT_OPEN].value;
    g.p = percent / 100;
    // Full opening is pi radians, so 50 percent gives p = 0.5 and a quarter turn.
    g.A = g.p * std::numbers::pi;

    if (settings().spy)
        ads_printf("%s", ("\nSPY: Creating new Door block (S=" + door_current_style + ", W=" + rtos(g.W) +
                          ", H=" + rtos(g.H) + ", OP=" + std::to_string(static_cast<int>(percent)) + ")")
                             .c_str());

    open_block block;
    if (!block.open()) return 0;
    // Kept because the simple plan sets g.FW to zero below, while the style's row must still
    // record the real frame width.
    const double style_frame = g.FW;
    ads_point base = {-g.FW, -g.H, 0.0};
    if (!settings().draw_3d && settings().simple_2d) {
        g.T = rec.schem_thickness;
        g.FW = 0.0;
        // The base point has to follow the frame width, which is now zero.
        base[0] = 0.0;
    }
    double oh = 0.0, ow = 0.0, os = 0.0;
    if (!opening_overall_size(rec.top_type, g.H, g.W, g.S, g.FW, &oh, &ow, &os, "DOOR", 0)) return 0;
    if (!door_frame_piece(g, rec.part_frame, oh, ow, g.FW, g.FD, base, rec.top_type, g.H, g.leaf_block, os)) return 0;
    if (layout && !layout(rec, g)) return 0;
    if (!block.close(name)) return 0;

    if (style) {
        // With draw_3d at 1 this gives 3 or 5, with it at 0 it gives 2 or 4; the lower number of
        // each pair means simple_2d is on.
        const int mode = settings().draw_3d + (settings().simple_2d ? 2 : 4);
        style_block row;
        row.name = name;
        row.style = style->name;
        row.height = g.H;
        row.width = g.W;
        // Stores the value from the size box, not the derived g.S, so a search has to pass the box
        // value too.
        row.spring = rec.size_eb[DOOR_EB_SPRING].value;
        row.mode = mode;
        // The fraction is dropped: 45.9 percent is stored as 45, and the search compares whole
        // numbers.
        row.variant = static_cast<int>(percent);
        row.frame = style_frame;
        row.extra = g.L;
        // Put in front so that the search, which takes the first match, meets the newest block
        // first.
        style->blocks.push_front(std::move(row));
    }
    return 1;
}

// Gives 0 for an unknown style or when no row fits. name and frame_width are written only on a
// hit, and frame_width may be null.
int door_find_block(const char* style_name, double height, double width, double leaf_width, int percent_open,
                    std::string& name, double spring, double* frame_width) {
    style_entry* style = door_tool_current().styles.find(style_name);
    if (!style) return 0;
    const double tol = settings().fuzzreal_tol;
    auto near = [tol](double a, double b) { return std::fabs(a - b) <= tol; };
    const int solid = settings().draw_3d ? 1 : 0, simple = settings().simple_2d ? 1 : 0;
    for (style_block& e : style->blocks) {
        // A row without a leaf width counts as 0 and so matches only a request within the
        // tolerance of 0.
        const double leaf = e.extra.value_or(0.0);
        // The simple plan flag is compared only for 2D, so a 3D block is found whichever way
        // simple_2d is set.
        if (!near(e.height, height) || !near(e.width, width) || !near(e.spring, spring) || !near(leaf, leaf_width) ||
            e.variant != percent_open || (e.mode & STYLE_BLOCK_3D) != solid ||
            (solid != 1 && ((e.mode & STYLE_BLOCK_SIMPLE_2D) != 0) != (simple != 0)))
            continue;
        // The drawing may no longer hold the block, in which case the row is stale and is removed.
        // The function must return at once, because erasing from the list upsets the loop running
        // over it.
        if (!tbl_exists("BLOCK", e.name.c_str())) {
            if (settings().spy) style_message(-3024, e.name.c_str(), nullptr, 0);
            style->blocks.erase(&e);
            return 0;
        }
        if (settings().spy) style_message(-3025, e.name.c_str(), nullptr, 0);
        name = e.name;
        if (frame_width) *frame_width = e.frame;
        return 1;
    }
    return 0;
}
