// The window tool's working record (window_work): one per run of a window entry point, hung
// while it runs. It holds the style and size values the window block generator builds
// from (window_block_values) and the tool's dialog and placement state.
#pragma once

#include "adsdlg.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "drawing/style_kind.h"
#include "opening_model/opening_record.h"
#include "opening_model/window_block.h"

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

// The win_divlite block of the record, copied aside while that dialog is open so that a
// cancelled dialog can put it back.
struct window_divlite_values {
    ads_hdlg dlg = nullptr;
    eb_dist boxes[window_divlite_box_count];
    int toggle1 = 1, toggle2 = 1, toggle3 = 1;
};

struct window_work : style_work, window_block_values, opening_record {
    int api_mode = 0;                    // 1 for NRV_PLANX_WINADD and NRV_PLANX_WINMOD
    resbuf* api_places = nullptr;        // placement groups not yet consumed (not owned)
    int dcl_id = -1;                     // windows.dcl once loaded
    int dialog_mode = WINDOW_MODE_TABLES;
    nlist_ptr shape_list;                // INT1 opening_shape, STR1 its name
    nlist_ptr type_list;                 // INT1 WINDOW_TYPE, STR1 its name

    // The style; lengths in the style's unit (its sizes and components are window_block_values').
    int style_unit_mode = -1;            // that unit's display mode

    eb_dist style_eb[window_style_box_count];  // win_styles; the values go to the sizes above

    // The window's size, in drawing units.
    double header_dist = 80.0;           // header_height or header_elevation by hdr_tog
    double offset_iw = 0.0;              // across the wall from its baseline
    double offset = 0.0;                 // along the wall from a base point

    nlist* part_main = nullptr;          // the style's own component: the window insert's properties

    nlist_ptr default_records;           // object_record of the records of new windows

    // The kind (style_work): 10 with the current style's list position; flag1 marks various
    // styles among the windows being modified, flag2 a value edited in a dialog.
    ads_hdlg dlg = nullptr;

    std::string sel_style;               // Modify: the selection's style or "*VARIES*"
    std::string description;             // at most window_description_max characters

    ads_hdlg divlite_dlg = nullptr;
    eb_dist divlite_eb[window_divlite_box_count];

    window_divlite_values divlite_saved;

    // Arrays of windows: the current values in the base unit and their defaults.
    double array_pier = 4.0, array_pier_in = 4.0, array_pier_mm = 100.0;
    double array_min_width = 6.0, array_min_width_in = 6.0, array_min_width_mm = 150.0;
    double array_floor_height = 120.0, array_floor_height_in = 120.0, array_floor_height_mm = 3000.0;
    int array_floors = 1;

    int& style_varies() { return kind.flag1; }
    int& style_changed() { return kind.flag2; }

    window_work() = default;
    window_work(const window_work&) = delete;
    window_work& operator=(const window_work&) = delete;
};

// The record of the running window command.
inline window_work& window_work_current() { return work_current<window_work>(); }

static_assert(window_size_box_count <= opening_size_box_max);
