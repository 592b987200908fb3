// Stair styles: the style fields of stair_work with their built-in defaults, the style's extended
// data on the STAIRSTYLE mesh, the STR style file, and the stair kind's operations of the style
// manager. Every function works on the stair_work hung.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "drawing/style_kind.h"

#include <iosfwd>
#include <string>

// Tags of a stair style's extended data.
enum {
    STAIR_TAG_TREADS = 17500,
    STAIR_TAG_NOSING = 17501,
    STAIR_TAG_RISERS = 17502,
    STAIR_TAG_STRINGERS = 17503,
    STAIR_TAG_FINISH = 17504,
    STAIR_TAG_SUPPORT = 17505,
};

void stair_style_reset();
void stair_style_to_xdata(const char* name, resbuf** out, const style_block_list* blocks);
void stair_style_from_xdata(resbuf* xdata);
// 1, or 0 after the -2002 warning.
int stair_style_read_file(const char* path);
// The lines of a style file, the path named in messages; the record is reset first.
void stair_style_read_stream(std::istream& in, const char* path);
// 1, or 0 after the -2003 warning; clears the kind's changed flag.
int stair_style_write_file(const char* path);
// Sets the node's STR2 to the style a stair insert names ("standard" when it names none); 1.
int stair_style_index_block(resbuf* xdata, style_block& row);
void stair_style_merge();
// All loaded stair styles as a new STAIRSTYLE mesh; 1, or 0 with the old mesh kept.
int stair_style_save_mesh(style_work& rec);

// The unit abbreviation of the style's unit position ("in" when the position names none).
std::string stair_style_unit_abbrev();
// The factor from the current style's unit to the drawing's base unit.
double stair_style_unit_factor();
// The loaded style named stair_current_style, or null.
style_entry* stair_current_style_node();
