// A band of rectangular section along the outline of an opening: the fixed frame of a window,
// each of its sashes and the frame of a door. It goes into the block definition the caller has
// open. In 3D (the draw_3d setting) it is one 2D polyline of constant width and thickness on the
// band's centreline, with extrusion (0, -1, 0) so that its x runs along the wall, its y up and its
// elevation across the wall; in 2D it is three inserts of the plan member "08pwic01".
#pragma once

#include "ads.h"
#include "core/nlist.h"

// Folder of the openings' library blocks, and the blocks of the window parts.
inline constexpr const char* opening_library_folder = "08";
inline constexpr const char* frame_member_block = "08pwic01";
inline constexpr const char* glass_plan_block = "08pwic02";
inline constexpr const char* window_symbol_block = "08pwsp02";

// A library block of folder "08" for the inserts of a block about to be built: found in the
// drawing or defined from its file (which sends the host's INSERT, so never while a block
// definition is open). 1, or 0 after blk_find's alert.
int opening_library_block_define(const char* name);
// The same block while a definition is open: only looked up, never defined; 1 when the drawing
// has it, else 0 (with blk_find's alert when there is no file of it either).
int opening_library_block_ready(const char* name);

// part: the PROPS component whose layer, linetype, material and colour the band takes (null:
// the record defaults). oh, ow: the band's outer height and width; fw its width in the plane of
// the opening, fd its depth across the wall; corner (x0, y0, e0): the outer lower-left corner, e0
// the depth of the band's centre; os: the outer spring; open 1: no bottom member. In 2D the
// shape, os and open are not used. 1 when every entity was made, else 0: an outline without a
// builder (Hexagon 10 or no shape) alerts before anything is made; a failed entity leaves what
// was made in the open definition.
int opening_frame_by_shape(const nlist* part, double oh, double ow, double fw, double fd, const ads_point corner,
                           int shape, double os, int open);
