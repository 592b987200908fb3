// The defaults files of walls: the running defaults of the wall heights (walladd.dfl, id 5005),
// the formats of the derived layers (wall_lay.dfl) and the options of automatic wall dimensions
// (wall_dim.dfl, id 5013). Each is written from the built-in defaults when it is missing.
#pragma once

#include "core/dlg.h"
#include "wall_engine/wall_layers.h"
#include "wall_engine/wall_tool.h"

#include <string>

enum { WALLADD_DFL_ID = 5005, WALL_DIM_DFL_ID = 5013 };

// The imperial and metric defaults of the add table read from the running defaults; a missing file
// is written with the current defaults instead. The caller then loads the values
// (eb_dist_load_defaults).
void walladd_defaults_read(wall_tool_rec& rec);
// The add table's defaults as START_HT and END_HT, inches first. 1, or 0 after the -2003 warning.
int walladd_defaults_write(const wall_tool_rec& rec, const std::string& path);
// For the levels tools: a height in the drawing's base unit written as both heights, in inches
// and millimetres, to the file the running defaults are read from. 1 or 0.
int walladd_defaults_set_height(double height);

// The built-in formats and colour, then wall_lay.dfl over them (the file is written with the
// defaults when it is missing). A format that is not exactly one "%s" in at most 30 characters of
// other text is refused with a warning and its default kept; a colour outside 1 to 255 gives 1.
void wall_layer_formats_read(wall_layer_formats& formats);
// 1, or 0 after the -2003 warning.
int wall_layer_formats_write(const wall_layer_formats& formats, const std::string& path);

// Dimension direction and the points taken of an opening.
enum { WALL_DIM_ALONG_X = 400, WALL_DIM_ALONG_Y = 401, WALL_DIM_ROTATED = 402 };
enum { WALL_DIM_EDGES = 403, WALL_DIM_CENTER = 404, WALL_DIM_FRAME = 405 };

// The options of the wall_autodim dialog and of wall_dim.dfl.
struct wall_dim_options {
    int overall = 1, jogs = 1, walls = 1, closing = 1, openings = 1;
    int orientation = WALL_DIM_ALONG_X;
    eb_dist rotation{.key = "edit1", .label = "rotation", .units = -1, .flags = EB_ANGLE};
    int opening_ref = WALL_DIM_CENTER;
};

// The defaults, then the running defaults over them; a missing file is written with the defaults.
void wall_dim_defaults_read(wall_dim_options& options);
// 1, or 0 after the -2003 warning.
int wall_dim_defaults_write(const wall_dim_options& options, const std::string& path);
