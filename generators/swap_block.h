// Library blocks the toilet, urinal and handrail tools place as swappable symbols: a block item
// (its defined name and its plan and 3D references), found along the block directories and
// defined, and one insert of it carrying the symbol's references and its height above the floor.
#pragma once

#include "ads.h"
#include "drawing/ent.h"

#include <string>

struct block_item {
    std::string name;   // as defined in the drawing
    std::string plan;   // "^/15/15ptrl01"
    std::string model;  // "^/15/15ztrl01"
};

// The 3D reference when the drawing works in 3D, else the plan one, found and defined; 1, or 0
// after the message of the definition.
int block_item_define(block_item& item);

// An insert of the item at the point (current UCS) with these scales, its rotation measured from
// the UCS X axis; its layer, colour, linetype and material from rec. The SWAP_BLK data names the
// item's references, and height (when given) goes under the height tag. The insert joins ss when
// ss is given. A piece with a zero scale is left out. 1, or 0 when it could not be made.
int swap_insert(ent_insert& rec, const block_item& item, const ads_point at, double xscale, double yscale,
                double zscale, double rotation, const double* height, ads_name ss);

// The insert record of a tool's pieces: layer, colour, linetype and material of the group.
void swap_record(ent_insert& rec, const char* description, const std::string& group);
