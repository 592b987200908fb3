// The two linked inserts of an opening in a wall: the opening_marker on the wall's baseline (data
// under _NRV_PLANX_BASELINE) and the opening_insert of the door, window or custom opening (data
// under _NRV_PLANX). Their keys as records, read with the defaults of each kind and written back
// without disturbing the keys that belong to one kind's tool.
#pragma once

#include "ads.h"
#include "drawing/style_block_list.h"
#include "opening_model/wall_ucs.h"

#include <string>

// Kinds of opening inserts and of their markers (tag 12000).
inline constexpr const char* opening_kind_door = "DOOR";
inline constexpr const char* opening_kind_window = "WINDOW";
inline constexpr const char* opening_kind_custom = "CUSTOM_OPENING";
inline constexpr const char* marker_kind_door = "S_DOOR";
inline constexpr const char* marker_kind_window = "S_WINDOW";
inline constexpr const char* marker_kind_custom = "S_CUSTOM_OPENING";

// The primitive blocks of markers.
inline constexpr const char* opening_block_open = "_NRV_PX_OPEN";
inline constexpr const char* opening_block_swing = "_NRV_PX_SWING";

// A link to another entity; a stored "0" (a dead link) reads as empty.
using opening_handle = std::string;

struct opening_marker {
    std::string kind;           // 12000: S_DOOR, S_WINDOW or S_CUSTOM_OPENING
    opening_handle baseline;    // 13000
    double offset_along = 0.0;  // 18806
    int has_offset_along = 0;
    wall_ucs ucs;               // 12015
    int has_ucs = 0;
    opening_handle insert;      // 18807
};

// The keys the three kinds share, and the few of one kind that the wall side reads.
struct opening_insert {
    std::string kind;            // 12000: DOOR, WINDOW or CUSTOM_OPENING; empty when missing
    std::string style;           // 10001
    double width = 0.0;          // 18801
    double height = 0.0;         // 18802
    double header_height = 0.0;  // 18803
    int shape = 1;               // 18804, opening_shape
    int justification = 2;       // 18805, opening_justification
    double offset_in_wall = 0.0; // 18809
    double frame_width = 0.0;    // 18812
    double spring = 0.0;         // 18813
    opening_handle casing;       // 18818
    int display_mode = 0;        // 12022
    opening_handle baseline;     // 13000 (wall placement)
    opening_handle marker;       // 18808 (wall placement)
    double parl_distance = 6.0;  // 18814 (parallel-line placement)
    double parl_base = 0.0;      // 18815
    int has_parl_base = 0;
    double leaf2 = 0.0;          // 18816, doors
    double percent_open = 50.0;  // 17406, doors
    int scale_flag = 0;          // 18810, custom openings
    double thickness = 1.0;      // 18811, custom openings
};

// The display mode an opening gets from the settings now: draw_3d (0 or 1) plus 2 with simple_2d
// on, else plus 4.
int opening_display_mode();
// The spring a reader takes when an opening has none: for the Gothic shape the rise of an
// equilateral arch (W * sqrt(3) / 2), for every other shape 30.
double opening_default_spring(int shape, double width);

// Reads a marker's keys from its _NRV_PLANX_BASELINE chain. 1 when the kind is a marker's.
int opening_marker_decode(resbuf* xdata, opening_marker& m);
// Sets the marker's keys in the chain (12000, 13000, 18806 when given, 12015 when given, 18807);
// an empty handle is written as the dead link "0".
void opening_marker_encode(const opening_marker& m, resbuf** chain);
// Reads an insert's keys from its _NRV_PLANX chain with the defaults of its kind (door, window or
// custom opening; an unknown kind takes the door's). 1 when the kind is one of the three.
int opening_insert_decode(resbuf* xdata, opening_insert& o);
// Fills a style's block-index row from a generated insert of the kind (style, sizes, display mode,
// frame); o keeps the insert's keys for what the kind indexes of its own. 0 when the insert is not
// of the kind or cannot be read.
int opening_index_row(resbuf* xdata, const char* kind, style_block& row, opening_insert& o);
// Sets the keys the three kinds share in the chain, and the links; keys of one kind and of other
// applications are left as they are. 13000 and 18808 are written only when the opening stands in
// a wall (a baseline is named), 18814 and 18815 only when it does not; 18818 only when a casing
// is named.
void opening_insert_encode(const opening_insert& o, resbuf** chain);
