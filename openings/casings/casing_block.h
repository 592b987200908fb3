// The casing block builder: the anonymous block of one casing, from the current style and the
// opening values of the casing working record. In 3D it holds the cross-section swept
// around the opening's outline; in 2D the two jamb sections in plan. Each block is listed under
// its style for reuse.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "openings/casings/casing_work.h"

#include <string>

// props_resolved := a resolved copy of props; part_casing its component 6081 (or null); part_main,
// when it was set, its component 6080 resolved again in the copy.
void casing_props_resolve(casing_work& rec);
// The display mode of what is drawn now: draw_3d + 2 with simple_2d on, else draw_3d + 4.
int casing_display_mode();
// The flags of a block-list node built now: the display mode, plus 32 with a bottom piece, plus
// 64 when it was built for the other face.
int casing_block_flags(int bottom, int flip);
// Builds the block (its name into name), sets cut_extra and puts a block-list node at the front
// of the style node's list. 0 on failure, the block definition then abandoned.
int casing_make_block(casing_work& rec, std::string& name, style_entry* style);
// The two jamb sections in plan (a block definition is open). Sizes in drawing units; y_face is
// the face the casing sits on. 1, or 0 at the first entity the host refuses.
int casing_draw_2d(const nlist* part, double opening_width, double width, double depth, double dp_offset,
                   double wd_offset, double bl_offset, double frame_width, double approach_angle, int back_face,
                   double y_face);
