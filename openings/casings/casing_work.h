// The casing tool's working record (casing_work): one per run of a casing entry point, hung
// while it runs. It holds the current casing style (the six sizes are the values of its
// edit-box records), the dialog state and the values of the opening being cased.
#pragma once

#include "adsdlg.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "drawing/style_kind.h"

#include <numbers>
#include <string>

// Modes of casing_prepare (dialog_mode).
enum { CASING_MODE_STYLES = 0, CASING_MODE_ADD = 1, CASING_MODE_MODIFY = 2, CASING_MODE_SETUP = 3 };

// Positions of the six sizes in style_eb.
enum {
    CASING_EB_WIDTH,
    CASING_EB_DEPTH,
    CASING_EB_WD_OFFSET,
    CASING_EB_DP_OFFSET,
    CASING_EB_BL_OFFSET,
    CASING_EB_ANGLE,
};
inline constexpr int casing_eb_count = 6;
inline constexpr std::size_t casing_description_max = 255;

// Component ids of the casing style's PROPS list.
enum casing_part_id { CASING_PART_MAIN = 6080, CASING_PART_CASING = 6081 };

// Tags of a casing insert beside the opening tags.
enum {
    CASING_TAG_FRAME_DEPTH = 18819,
    CASING_TAG_BOTTOM = 18820,
};

// Bits of a generated block's flags beside the display mode: a bottom piece, and the block built
// for the other face of the opening.
enum { CASING_BLOCK_BOTTOM = 32, CASING_BLOCK_FLIP = 64 };

// The largest approach angle a style may have (89 degrees): at 90 the approach line never meets
// the back of the casing.
inline constexpr double casing_angle_max = 89 * std::numbers::pi / 180;

struct casing_work : style_work {
    int api_mode = 0;                    // 1 for NRV_PLANX_CASINGADD
    int dcl_id = -1;                     // casings.dcl once loaded (command only)
    int dialog_mode = CASING_MODE_SETUP;
    std::string style_unit;              // position of the style's unit in baseunits, as text
    int style_unit_mode = -1;            // that unit's display mode
    eb_dist style_eb[casing_eb_count];   // the style's sizes, in the style's unit (angle in radians)
    nlist_ptr props;                     // the style's PROPS list
    nlist_ptr props_resolved;            // its copy resolved for drawing
    nlist* part_casing = nullptr;        // node of props_resolved: the entities inside a casing block
    nlist* part_main = nullptr;          // node of props_resolved: the casing insert
    nlist_ptr default_records;           // records of new casings
    nlist_ptr frame_table;               // "WINDOW" and "DOOR", each listing its styles' frame sizes
    // The kind (style_work): 15; flag1 marks various styles among the chosen casings, flag2 an
    // edited style value.
    ads_hdlg dlg = nullptr;
    int flip = 0;                        // the casing on the other face of the opening
    int back_face = 1;
    std::string sel_style;               // Modify: the selection's style or "*VARIES*"
    std::string description;             // at most casing_description_max characters
    double cut_extra = 0.0;              // 18817: how much wider, on each side, the cut is
    // The opening being cased, in drawing units.
    double op_height = 0.0, op_width = 0.0, op_spring = 0.0, op_header = 0.0;
    int op_shape = 1;
    double op_frame_width = 0.0, op_frame_depth = 1.0;
    int bottom = 0;

    double& size(int i) { return style_eb[i].value; }
    double size(int i) const { return style_eb[i].value; }
    int& style_varies() { return kind.flag1; }
    int& style_changed() { return kind.flag2; }

    casing_work() = default;
    casing_work(const casing_work&) = delete;
    casing_work& operator=(const casing_work&) = delete;
};

// The record of the running casing entry point.
inline casing_work& casing_work_current() { return work_current<casing_work>(); }
