// The window block generator: every window is an insert of an anonymous block built from the
// values the window tool gives it (window_block_values): the fixed frame, the sashes and glass of
// the window type and the divided lites, in 3D, in 2D plan or as the simple 2D symbol as the
// draw_3d and simple_2d settings say. Its base point is the top-left corner of the nominal
// opening: X along the wall, Y across it, Z up.
#pragma once

#include "core/nlist.h"
#include "core/owned.h"
#include "drawing/style_kind.h"

#include <string>

// Window types (WINDOW_TYPE).
enum window_type_code {
    WINDOW_SINGLE_HUNG = 20,
    WINDOW_DOUBLE_HUNG = 21,
    WINDOW_AWNING = 22,
    WINDOW_CASEMENT = 23,
    WINDOW_GLIDER = 24,
    WINDOW_PICTURE = 25,
    WINDOW_TRANSOM = 26,
    WINDOW_OPENING = 27,
};

// Component ids of the window style's PROPS list.
enum window_part_id {
    WINDOW_PART_FRAMES = 6020,
    WINDOW_PART_GLASS = 6021,
    WINDOW_PART_MUNTINS = 6022,
    WINDOW_PART_SASHES = 6023,
    WINDOW_PART_MAIN = 6024,
};

// What a window block is built from: the window style's sizes (in the style's unit) and
// components, and the window's size (in drawing units). The window tool's record is one.
struct window_block_values {
    int top_type = 1;                    // TOP_TYPE, an opening_shape code
    int window_type = WINDOW_SINGLE_HUNG;
    std::string style_unit;              // position of the style's unit in baseunits, as text
    int divided_lites = 0;               // 1: the sashes carry muntins
    double sash_width = 1.5, sash_depth = 1.5;
    double frame_width = 1.5, frame_depth = 5.5;
    double muntin_width = 1.0, muntin_depth = 1.0;
    double lite_height = 30.0, lite_width = 15.0;
    int divlite_toggle1 = 1, divlite_toggle2 = 1, divlite_toggle3 = 1;

    double height = 60.0, width = 60.0, spring = 30.0;

    nlist_ptr props;                     // the style's PROPS list
    nlist_ptr props_resolved;            // its copy resolved for drawing
    // Nodes of props_resolved, or null.
    nlist* part_frames = nullptr;
    nlist* part_glass = nullptr;
    nlist* part_muntins = nullptr;
    nlist* part_sashes = nullptr;

    double frame_overall = 0.0;          // frame width of the block in use, in drawing units (18812)

    window_block_values() = default;
    window_block_values(const window_block_values&) = delete;
    window_block_values& operator=(const window_block_values&) = delete;
};

// A new resolved copy of the style's components, and its Frames, Glass, Muntins and Sashes nodes
// (null for a component the style lacks).
void window_props_resolve(window_block_values& rec);

// Builds the block of the style, type and size. On success 1, with the host's name of the block
// in name, frame_overall set and an entry at the front of the style node's block list (its name,
// the style's name, the display mode, the frame width in drawing units and the height, width and
// spring as rec holds them). On failure 0, after the message, with nothing left of the
// block; the library blocks it inserts are defined before the block is opened.
int window_make_block(window_block_values& rec, std::string& name, style_entry* style);
