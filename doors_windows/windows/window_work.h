// The window tool's working record (window_work): one per run of a window entry point, hung on
// cur_tool while it runs. These are the style and size values the window block generator reads
// and the component nodes it draws with; the window tool adds its dialog and placement state.
#pragma once

#include "core/context.h"
#include "core/nlist.h"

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

struct window_work {
    // The style; lengths in the style's unit.
    int top_type = 1;                    // TOP_TYPE, an opening_shape code
    int window_type = WINDOW_SINGLE_HUNG;
    std::string style_unit;              // position of the style's unit in baseunits, as text
    int style_unit_mode = -1;            // that unit's display mode
    int divided_lites = 0;               // 1: the sashes carry muntins
    double sash_width = 1.5, sash_depth = 1.5;
    double frame_width = 1.5, frame_depth = 5.5;

    // The window's size, in drawing units.
    double height = 60.0, width = 60.0, spring = 30.0;

    nlist* props = nullptr;              // the style's PROPS list
    nlist* props_resolved = nullptr;     // its copy resolved for drawing (owned)
    // Nodes of props_resolved, or null.
    nlist* part_frames = nullptr;
    nlist* part_glass = nullptr;
    nlist* part_muntins = nullptr;
    nlist* part_sashes = nullptr;
    nlist* part_main = nullptr;          // the style's own component: the window insert's properties

    double frame_overall = 0.0;          // frame width of the block in use, in drawing units (18812)

    double muntin_width = 1.0, muntin_depth = 1.0;
    double lite_height = 30.0, lite_width = 15.0;
    int divlite_toggle1 = 1, divlite_toggle2 = 1, divlite_toggle3 = 1;

    window_work() = default;
    window_work(const window_work&) = delete;
    window_work& operator=(const window_work&) = delete;
    ~window_work() {
        nlist_free(&props);
        nlist_free(&props_resolved);
    }
};

// The record of the running window command (cur_tool).
inline window_work& window_work_current() { return *static_cast<window_work*>(cur_tool); }
