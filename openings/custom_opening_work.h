// The custom-opening tool's working record (custom_opening_work): one per run of the command or
// of a LISP entry point, hung while its dialogs and placement run.
#pragma once

#include "adsdlg.h"
#include "core/context.h"
#include "core/dlg.h"
#include "core/nlist.h"
#include "core/owned.h"
#include "core/work_record.h"
#include "opening_model/opening_record.h"

#include <string>

// Modes of custom_opening_init_mode (dialog_mode).
enum { CUSTOM_MODE_ADD = 1, CUSTOM_MODE_MODIFY = 2 };

// Positions in size_eb; Modify uses the first six.
enum {
    CUSTOM_EB_HEIGHT,
    CUSTOM_EB_WIDTH,
    CUSTOM_EB_THICKNESS,
    CUSTOM_EB_HEADER,
    CUSTOM_EB_OFFSET_IW,
    CUSTOM_EB_SPRING,
    CUSTOM_EB_OFFSET,
};
inline constexpr int custom_add_box_count = 7;
inline constexpr int custom_modify_box_count = 6;
inline constexpr std::size_t custom_block_max = 255;

// The library block an opening-only opening inserts (compared without regard to case).
inline constexpr const char* custom_opening_only_block = "08zopn01";
// Its block sub-directory.
inline constexpr const char* custom_opening_only_dir = "08";

struct custom_opening_work : work_record, opening_record {
    int api_mode = 0;                  // 1 for NRV_PLANX_OPENINGADD and NRV_PLANX_OPENINGMOD
    const resbuf* api_places = nullptr;  // placement groups not yet consumed (not owned)
    ads_hdlg dlg = nullptr;
    int dcl_id = -1;
    int dialog_mode = CUSTOM_MODE_ADD;
    int opening_only = 0;
    int opening_only_varies = 0;
    int held_opening_only = 0;
    std::string block;                 // a block name or a drawing-file path
    int block_varies = 0;
    nlist_ptr shape_list;              // INT1 opening_shape, STR1 its name
    int shape = 1;
    int shape_varies = 0;
    int scale = 0;                     // 1 scaled block, 0 absolute block
    int scale_varies = 0;
    std::string kind_label = "Custom Opening";

    double& height() { return size_eb[CUSTOM_EB_HEIGHT].value; }
    double& width() { return size_eb[CUSTOM_EB_WIDTH].value; }
    double& thickness() { return size_eb[CUSTOM_EB_THICKNESS].value; }
    double& header_dist() { return size_eb[CUSTOM_EB_HEADER].value; }
    double& offset_iw() { return size_eb[CUSTOM_EB_OFFSET_IW].value; }
    double& spring() { return size_eb[CUSTOM_EB_SPRING].value; }
    double& offset() { return size_eb[CUSTOM_EB_OFFSET].value; }

    custom_opening_work() = default;
    custom_opening_work(const custom_opening_work&) = delete;
    custom_opening_work& operator=(const custom_opening_work&) = delete;
};

// The record hung.
custom_opening_work& custom_opening_current();

// Sets dialog_mode, fills size_eb for the mode (values the metric or imperial defaults of the
// table, as eb_dist_load_defaults leaves them for the drawing's unit) and resets every other field
// to its first value.
void custom_opening_init_mode(custom_opening_work& rec, int mode);
// Rebuilds shape_list: the twelve shapes by name, and "*VARIES*" last in Modify while the shapes
// of the selection differ.
void custom_opening_shape_list(custom_opening_work& rec);
// The number of edit boxes of the mode (seven in Add, six in Modify).
int custom_opening_box_count(const custom_opening_work& rec);
// 1 when the shape has a spring of its own (Gothic, Radius, Trapezoid, Pentagon, Half-ellipse).
int custom_opening_has_spring(int shape);
// The text after the last backslash or colon (an extension stays).
std::string custom_opening_file_part(const std::string& reference);
// 1 when the file-name part of the reference, without its extension, names the opening-only
// block.
int custom_opening_is_only_block(const std::string& reference);
// 1 when the block reference can go to the host's INSERT as a plain name or path: not empty, no
// "=" (redefinition from a file), no leading "*" (explode), no "~" or "?" (file dialog), no
// control characters or quotes. Refused names are reported with the alert when alert is set.
int custom_opening_block_ok(const std::string& reference, int alert);

static_assert(custom_add_box_count <= opening_size_box_max);
