// The casing style: the built-in "standard" style, the unit of its lengths, its edit boxes and
// its extended data (the RB of its style node and of its CASINGSTYLE vertex); the set-up of the
// working record for each mode, and the frame table of the door and window styles.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "openings/casings/casing_work.h"

#include <string>

// Tags of a casing style's extended data beside those of the style manager.
enum {
    CASING_STYLE_TAG_WIDTH = 18900,
    CASING_STYLE_TAG_DEPTH = 18901,
    CASING_STYLE_TAG_WD_OFFSET = 18902,
    CASING_STYLE_TAG_DP_OFFSET = 18903,
    CASING_STYLE_TAG_BL_OFFSET = 18904,
    CASING_STYLE_TAG_ANGLE = 18905,
    CASING_STYLE_TAG_BACK_FACE = 18906,
};

// Sets dialog_mode and prepares the record for it: set-up clears the component nodes and fills
// the kind (0 when it cannot be filled); Styles fills the edit boxes and clears style_changed;
// Add and Modify clear flip. 1 or 0.
int casing_prepare(casing_work& rec, int mode);
// Keys, labels, flags and limits of the six edit boxes; varies 0, units -1.
void casing_eb_init(casing_work& rec);
// The built-in "standard" style: back face, the sizes of the drawing's unit system in "mm" or
// "in", no description, the two default components in name order.
void casing_style_reset(casing_work& rec);
// The abbreviation of the style's unit ("in" when its position names no base unit).
std::string casing_style_unit(const casing_work& rec);
// Makes the base unit of that abbreviation the style's unit (an unknown one becomes "in" after
// find_baseunit's alert).
void casing_style_set_unit(casing_work& rec, const char* abbreviation);
// 1 when the approach angle is one the style dialog accepts (0 to 89 degrees): its approach line
// meets the back of the casing, also once written to a file and read again.
bool casing_angle_ok(double angle);
// 1 when a size box (CASING_EB_...) takes the value as its edit box does; readers of files and of
// the drawing's style data check with it.
bool casing_size_ok(int box, double v);

// The style's extended data: 10001 the name, 12030, 12001, 18900 to 18906, 12010 the PROPS, then
// the block list when given.
void casing_style_to_xdata(const casing_work& rec, const char* name, resbuf** out, const style_block_list* blocks);
// Resets the record, then loads it from a style's extended data; a missing key keeps its default
// (warning -2013 for the reported ones), and so does an approach angle out of range.
void casing_style_from_xdata(casing_work& rec, resbuf* xdata);
// Frees props and props_resolved (and the nodes into the latter).
void casing_props_free(casing_work& rec);

// The frame sizes of every door and window style of the drawing: a "WINDOW" node before a "DOOR"
// node, each with a nested node per style (STR1 its name, POINT x its frame width, y its frame
// depth, in drawing units). A kind without styles has no node.
void casing_frame_table(nlist_ptr& out);
// op_frame_depth from the table: the frame depth of the style of that kind ("DOOR" or "WINDOW"),
// 1.0 when the table lacks it.
void casing_frame_depth_lookup(casing_work& rec, const char* kind, const char* style);
