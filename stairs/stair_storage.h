// Stairs in the drawing: one insert of the stair block with the stair's style, main values and
// items in its extended data; writing it (new or in place of an existing one), reading it back
// into the working record, picking it, and rebuilding the stairs of changed styles.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

#include <string>

enum {
    STAIR_TAG_MAIN = 17506,   // total rise, tread rise, total risers, total run, tread run
    STAIR_TAG_ITEMS = 17508,  // ten items per flight or landing
};

// Results of stair_write_insert.
enum {
    STAIR_WRITE_FAILED = 0,     // the insert could not be written; the drawing is unchanged
    STAIR_WRITE_DONE = -3,      // the stair was written
    STAIR_WRITE_NO_BLOCK = -4,  // the block could not be built (reported); nothing written
};

// Writes the stair of the working record with the current style. existing: the insert to
// rewrite (it receives the new insert's name in modify mode), or null for a new stair;
// header: the properties of a new stair's insert (ignored for an existing one).
int stair_write_insert(int64_t* existing, const ent_header* header);
// The style name (or "standard") into style when given; with record set the values and items of
// the working record are replaced. 1, or 0 when the data holds no stair.
int stair_read_xdata(resbuf* xdata, std::string* style, int record);
// Reads a stair insert (points in the current UCS) and its stair data into the working record;
// the style named goes to style. 1, or 0 when it cannot be read.
int stair_read_insert(const ads_name ename, ent_insert& insert, std::string& style);
// The location and direction of a stair's insert into the working record, and the values
// remembered (stair_snapshot).
void stair_take_location(const ent_insert& insert);
// 1 with a stair insert picked, 0 when the user gave up.
int stair_pick_insert(const char* prompt, ads_name ename);
// Rebuilds the stairs of every changed style with a new block; count grows by the inserts moved.
int stair_style_update_blocks(long* count);
