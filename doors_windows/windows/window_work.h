// The window tool's working record (window_work): one per run of a window entry point, hung on
// cur_tool while it runs. These are the style and size values the window block generator reads
// and the component nodes it draws with; the window tool adds its dialog and placement state.
#pragma once

#include "adsdlg.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/nlist.h"
#include "drawing/style_kind.h"

#include <string>

// Modes of window_init_mode (dialog_mode).
enum { WINDOW_MODE_STYLES = 0, WINDOW_MODE_ADD = 1, WINDOW_MODE_MODIFY = 2, WINDOW_MODE_TABLES = 3 };

// Positions in the edit-box tables.
enum { WINDOW_SB_SASH_WIDTH, WINDOW_SB_SASH_DEPTH, WINDOW_SB_FRAME_WIDTH, WINDOW_SB_FRAME_DEPTH };
enum { WINDOW_EB_HEIGHT, WINDOW_EB_WIDTH, WINDOW_EB_HEADER, WINDOW_EB_OFFSET_IW, WINDOW_EB_SPRING, WINDOW_EB_OFFSET };
enum { WINDOW_LB_MUNTIN_WIDTH, WINDOW_LB_MUNTIN_DEPTH, WINDOW_LB_LITE_HEIGHT, WINDOW_LB_LITE_WIDTH };
inline constexpr int window_style_box_count = 4;
inline constexpr int window_size_box_count = 6;
inline constexpr int window_divlite_box_count = 4;
inline constexpr std::size_t window_description_max = 255;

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

// The win_divlite block of the record, copied aside while that dialog is open so that a
// cancelled dialog can put it back.
struct window_divlite_values {
    ads_hdlg dlg = nullptr;
    eb_dist boxes[window_divlite_box_count];
    int toggle1 = 1, toggle2 = 1, toggle3 = 1;
};

struct window_work {
    int api_mode = 0;                    // 1 for NRV_PLANX_WINADD and NRV_PLANX_WINMOD
    resbuf* api_places = nullptr;        // placement groups not yet consumed (not owned)
    int dcl_id = -1;                     // windows.dcl once loaded
    int dialog_mode = WINDOW_MODE_TABLES;
    nlist* shape_list = nullptr;         // INT1 opening_shape, STR1 its name
    nlist* type_list = nullptr;          // INT1 WINDOW_TYPE, STR1 its name

    // The style; lengths in the style's unit.
    int top_type = 1;                    // TOP_TYPE, an opening_shape code
    int window_type = WINDOW_SINGLE_HUNG;
    std::string style_unit;              // position of the style's unit in baseunits, as text
    int style_unit_mode = -1;            // that unit's display mode
    int divided_lites = 0;               // 1: the sashes carry muntins
    double sash_width = 1.5, sash_depth = 1.5;
    double frame_width = 1.5, frame_depth = 5.5;

    int justif = 2;                      // 1 End, 2 Center; placed End windows store 5 or 9
    int justif_varies = 0;
    eb_dist style_eb[window_style_box_count];  // win_styles; the values go to the sizes above

    // The window's size, in drawing units.
    eb_dist size_eb[window_size_box_count];    // win_add (six) and win_mod (five)
    double height = 60.0, width = 60.0, spring = 30.0;
    double header_dist = 80.0;           // header_height or header_elevation by hdr_tog
    double offset_iw = 0.0;              // across the wall from its baseline
    double offset = 0.0;                 // along the wall from a base point
    double header_height = 0.0, header_elevation = 0.0;
    int header_height_varies = 0, header_elevation_varies = 0;

    nlist* props = nullptr;              // the style's PROPS list
    nlist* props_resolved = nullptr;     // its copy resolved for drawing (owned)
    // Nodes of props_resolved, or null.
    nlist* part_frames = nullptr;
    nlist* part_glass = nullptr;
    nlist* part_muntins = nullptr;
    nlist* part_sashes = nullptr;
    nlist* part_main = nullptr;          // the style's own component: the window insert's properties

    nlist* default_records = nullptr;    // object_record of the records of new windows

    // Kind 10 with the current style's list position; flag1 marks various styles among the
    // windows being modified, flag2 a value edited in a dialog.
    style_kind kind;
    ads_hdlg dlg = nullptr;
    int mirror_x = 0, mirror_y = 0;
    int hdr_tog = 1;
    int offset_tog = 0;

    double frame_overall = 0.0;          // frame width of the block in use, in drawing units (18812)
    std::string sel_style;               // Modify: the selection's style or "*VARIES*"
    std::string description;             // at most window_description_max characters
    double line_distance = 0.0;          // between the two lines of a window in parallel lines (18814)

    ads_hdlg divlite_dlg = nullptr;
    eb_dist divlite_eb[window_divlite_box_count];

    double muntin_width = 1.0, muntin_depth = 1.0;
    double lite_height = 30.0, lite_width = 15.0;
    int divlite_toggle1 = 1, divlite_toggle2 = 1, divlite_toggle3 = 1;
    window_divlite_values divlite_saved;

    // Arrays of windows: the current values in the base unit and their defaults.
    double array_pier = 4.0, array_pier_in = 4.0, array_pier_mm = 100.0;
    double array_min_width = 6.0, array_min_width_in = 6.0, array_min_width_mm = 150.0;
    double array_floor_height = 120.0, array_floor_height_in = 120.0, array_floor_height_mm = 3000.0;
    int array_floors = 1;
    ads_name recase_set = {0, 0};        // casings to rebuild when the command ends

    int& style_varies() { return kind.flag1; }
    int& style_changed() { return kind.flag2; }

    window_work() = default;
    window_work(const window_work&) = delete;
    window_work& operator=(const window_work&) = delete;
    ~window_work() {
        nlist_free(&shape_list);
        nlist_free(&type_list);
        nlist_free(&props);
        nlist_free(&props_resolved);
        nlist_free(&default_records);
    }
};

// The record of the running window command (cur_tool).
inline window_work& window_work_current() { return *static_cast<window_work*>(cur_tool); }
