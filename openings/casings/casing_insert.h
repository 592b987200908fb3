// Casing inserts: one INSERT of a generated casing block per opening, linked both ways with the
// opening's insert (the casing's 18807 names the opening, the opening's 18818 the casing). Putting
// casings on openings, reading them back, rebuilding them after their openings, style or display
// settings changed, and removing them. The walls sets are the caller's: operations add the host
// baselines of casings whose cut changed, and the caller updates them.
#pragma once

#include "ads.h"
#include "openings/casings/casing_work.h"

#include <string>

// What a casing insert and the opening it names tell about it.
struct casing_values {
    std::string style;
    int display_mode = 0;
    double height = 0.0, width = 0.0, spring = 0.0, header = 0.0;
    int shape = 1;
    double frame_width = 0.0, frame_depth = 0.0;
    int bottom = 0;
    ads_name opening = {0, 0};
};

// Reads a casing's extended data and the opening it names; missing keys take their defaults
// (warning -2013 for the reported ones). 0 when the opening cannot be reached.
int casing_read_xdata(resbuf* xdata, casing_values& v);
// A generated block of the style made for these values, display settings and face; 1 with its
// name. A listed block that no longer exists leaves the list (0).
int casing_block_find(const char* style, double height, double width, int shape, double spring, double frame_width,
                      double frame_depth, int bottom, int flip, std::string& name);

// With an empty openings set the user selects the openings first. 1, 0 when nothing was written,
// -3 when a casing block could not be made.
int casing_add_select(casing_work& rec, const ads_name walls, const ads_name openings);
// Puts a casing of the current style on each door, window and custom opening of the set; an
// opening's previous casing is replaced only once the new one is made and linked. 1, 0 or -3.
int casing_insert_write(casing_work& rec, const ads_name openings, const ads_name walls);
// The selection's style becomes current, "*VARIES*" when the casings have several; sel_style
// gets it.
void casing_collect_style(casing_work& rec, const ads_name casings);
// Rebuilds each casing from its opening with the current style (each its own for "*VARIES*")
// and flip; stale casings are deleted. count: casings rebuilt. 1, or 0 at the first failure.
int casing_modify_set(casing_work& rec, const ads_name casings, long* count, const ads_name walls, int update_only);
// Deletes the casings and their openings' links; the cuts narrow back. 1, or 0 at a failure.
int casing_remove_set(const ads_name casings, const ads_name walls);
// Rebuilds the blocks of every changed style that has blocks and moves its casings onto them.
// 1, or 0 with the style's block list as it was.
int casing_styles_update(long* count, const ads_name walls);
// Asks for one casing (code 107: to match) and gives its style; 0 when the user gives none.
int casing_pick(std::string& style, int code);
