// The sashes of a window, by window type: each sash a band along its outline (opening frames)
// with its glass pane and, where the style asks, its divided lites; in simple 2D only the window
// symbol. They go into the window block that the generator has open.
#pragma once

#include "ads.h"
#include "opening_model/window_block.h"

#include <string>

// What the block generator hands the sash builders: the style's sizes converted to drawing
// units, and the window's size with its spring after the shape rule.
struct window_dims {
    std::string symbol;  // the library window symbol in simple 2D, else empty
    double frame_width = 0.0, frame_depth = 0.0;
    double sash_width = 0.0, sash_depth = 0.0;
    double lite_height = 0.0, lite_width = 0.0;
    double muntin_width = 0.0, muntin_depth = 0.0;
    double frame_width_style = 0.0;  // as the style stores it
    double width = 0.0, height = 0.0, spring = 0.0;
};

// A builder: the record (its shape, lite switches and component nodes), the sizes and P, the
// lower-left corner of the nominal opening (x along the wall, y up, e across). 1, or 0 at the
// first part that cannot be made.
using sash_builder = int (*)(const window_block_values& rec, const window_dims& dims, const ads_point P);

// In 3D and in 2D (where the head sashes of double-hung and glider windows and the upper awning
// sash are left out, and no lites are drawn).
int sashes_single_hung(const window_block_values& rec, const window_dims& dims, const ads_point P);
int sashes_double_hung(const window_block_values& rec, const window_dims& dims, const ads_point P);
int sashes_awning(const window_block_values& rec, const window_dims& dims, const ads_point P);
int sashes_casement(const window_block_values& rec, const window_dims& dims, const ads_point P);
int sashes_glider(const window_block_values& rec, const window_dims& dims, const ads_point P);
int sashes_picture(const window_block_values& rec, const window_dims& dims, const ads_point P);
int sashes_transom(const window_block_values& rec, const window_dims& dims, const ads_point P);

// The builder of a window type (20 to 27; the Opening, 27, has no sashes and a builder that
// makes nothing), in simple 2D one that draws the symbol; null for any other type.
sash_builder window_sash_builder(int window_type);

// One INSERT of the block at the point, scaled x along the wall and y across it, on layer "0"
// with linetype, colour and material BYBLOCK. 1 or 0.
int window_symbol_2d(double yscale, double xscale, const ads_point point, const char* block);
