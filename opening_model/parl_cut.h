// Openings in walls drawn as two plain parallel LINEs: no baseline and no marker, the cut is made
// in the LINEs themselves. Everything is driven by the four corners of the opening's box (UCS):
// the first and second jamb on the first line, then the two corners on the second line in either
// order.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

// Cuts the opening into the LINEs the box crosses and draws its jamb lines, its header lines and,
// with sills, its sill lines. 1, or 0 (nothing crossed, or a LINE that cannot be cut or made).
int parl_opening_break(const ads_point c1, const ads_point c2, const ads_point c3, const ads_point c4, int sills);
// Erases the LINEs lying wholly inside the box (an earlier cut's jamb, header and sill lines).
// 1, or 0 when there are none.
int parl_opening_erase(const ads_point c1, const ads_point c2, const ads_point c3, const ads_point c4);
// Joins again the pieces of each wall line that an earlier cut left on either side of the box.
// 1, or 0 when nothing is crossed or a LINE cannot be read or changed.
int parl_opening_meld(const ads_point c1, const ads_point c2, const ads_point c3, const ads_point c4);
// Zooms out when the box (grown by 2 units) does not lie within the current view, so that the
// window selection sees it. Gives 1.
int view_include_box(const ads_point c1, const ads_point c2, const ads_point c3, const ads_point c4);
// The LINE ends at the foot nearer its start; a new LINE of its properties runs from the other
// foot to its former end. 1 or 0.
int parl_line_break(ent_line& line, const ads_point p1, const ads_point p2);
// The partner's end farther from the line's start replaces the line's end nearer to it. 1 or 0.
int parl_lines_join(ent_line& line, const ent_line& partner);

// The box of an opening insert standing in parallel lines: from its rotation, width, frame
// width, line distance, offset in wall, header height and display mode, with the casing's extra
// width; frame and casing count as 0 when they are dropped. The keys missing take the defaults of
// the re-cut (width 60, distance 6, header 60, display 0).
void parl_opening_box(const ent_insert& opening, double casing_extra, bool drop_frame, bool drop_casing,
                      ads_point box[4]);
