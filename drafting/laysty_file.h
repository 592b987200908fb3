// Layer style files (.LAY) and the designation lines of automatic-layering listings (.LST): the
// line of one layer, and the layers a file restores.
#pragma once

#include "core/nlist.h"

#include <istream>
#include <string>

// One layer's line of a style file (with its line end).
std::string laysty_line(const char* name, int colour, const char* ltype, const char* material, int frozen, int off,
                        int locked);

// The layers of a style file (listing set: of a listing's designation lines), in file order, the
// first line of a name winning: STR1 the name, INT2 the colour (-1 keep), STR2 the linetype (null
// keep), STR3 the material, POINT frozen, off and locked (-1 keep, 0 clear, 1 set), INT1 1.
void laysty_read(std::istream& in, bool listing, nlist** out);
