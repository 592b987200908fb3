// The door block builder: every door is an insert of an anonymous block built from the door
// tool's record hung: the frame round the opening, the stop, the leaves with their glass,
// the hardware and the swing arcs of the door type, in 3D, as a 2D plan symbol or as the simple
// 2D symbol as the draw_3d and simple_2d settings say. Its base point lies at the head of the
// door on the left jamb of the clear opening, on the wall's centre line: X along the opening, Y
// across the wall (towards the side a single door swings to), Z up; the floor is at z = -H.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "doors_windows/doors/door_tool.h"

#include <string>

// The library blocks of the door parts and their conventions (folder "08").
inline constexpr const char* door_plan_block = "08pdrr02";  // the unit rectangle of 2D leaves and jambs
inline constexpr const char* door_bracket_3d = "08zdnb06";
inline constexpr const char* door_bracket_2d = "08pdnb06";
inline constexpr const char* door_bar_3d = "08zdnb07";
inline constexpr const char* door_bar_2d = "08pdnb07";

// The leaf shape of one leaf of a paired Gothic door.
inline constexpr int door_paired_gothic = 17;

// The geometry of one build, in drawing units (angles in radians).
struct door_geom {
    double FW = 0, FD = 0, S = 0, SW = 0, SD = 0, T = 0, T0 = 0;
    double push_offset = 0, push_height = 0, pull_offset = 0, pull_height = 0;
    double A = 0;  // opening angle
    double W = 0, L = 0, H = 0;
    double p = 0;  // percent open / 100
    std::string leaf_block, leaf_top_block, glass_block, glass_top_block;
    std::string pull_block, push_block;
};

// A new resolved copy of the style's components in the record and its six part nodes (null
// for a component the style lacks).
void door_autolayer_nodes();

// Builds the block of the record's style, type and sizes. On success 1 with the host's name of
// the block in name and an entry at the front of the style node's block list. On failure 0,
// after the message, with nothing left of the block: the library blocks are found (and defined
// from their files) before it is opened, and an unfinished definition is abandoned.
int door_make_block(std::string& name, style_entry* style);

// The library blocks of the leaves: leaf, leaf top, glass and glass top names by the record's
// leaf type, effective shape and mode, each found or defined. 1, or 0 after blk_find's alert.
int door_leaf_block_names(std::string& leaf, std::string& leaf_top, std::string& glass, std::string& glass_top);
// The hardware block of a code (empty with hardware off); the push bar's bar block is made sure
// of too. 1, or 0 after blk_find's alert.
int door_hardware_block_name(int hardware_on, int code, std::string& name);

// A generated block of the style with these sizes, percent open and the display mode of the
// settings: 1 with its name and frame width. An entry whose block has gone from the drawing is
// dropped from the list and the search ends with 0.
int door_find_block(const char* style_name, double height, double width, double leaf_width, int percent_open,
                    std::string& name, double spring, double* frame_width);

// The primitives of the type layouts (door_layouts.h), each 1 or 0 when an entity could not be
// made. Points are in block coordinates; lift is added to z in 2D only.
int door_frame_piece(const door_geom& g, const nlist* part, double oh, double ow, double pw, double pd,
                     const ads_point corner, int shape, double lift, const std::string& block_2d, double os);
int door_leaf(const door_geom& g, const nlist* door, const nlist* glass, const ads_point p, double h, double w,
              double t, double rotation, int shape, double lift);
int door_overhead_panel(const door_geom& g, const nlist* door, const nlist* glass, double v, double u, double width,
                        double q, double t, double tilt);
struct door_hardware_side {
    double offset, height;
    int on;
};
int door_leaf_hardware(const door_geom& g, const nlist* part, const ads_point p, double a, double b, double c,
                       door_hardware_side push, door_hardware_side pull, double lift, int swap);
int door_swing_arc(const nlist* part, const ads_point c, double radius, double start, double end, double lift);
