/*
 * Fills the opening values from a door's extended data. The table covers the keys with a fixed
 * default; the reader then handles those whose default depends on a setting or on a value already
 * read. The table must therefore be read first, since the leaf width and the spring start from the
 * width and shape it gives.
 */
#include "doors_windows/doors/door_read.h"

#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/wall_tags.h"

#include <iterator>

namespace {

using V = opening_values;

const opening_key door_keys[] = {
    {.tag = WALL_TAG_STYLE, .text = &V::style, .text_default = "standard"},
    {.tag = OPEN_TAG_HEIGHT, .real = &V::height, .real_default = 80.0},
    {.tag = OPEN_TAG_WIDTH, .real = &V::width, .real_default = 36.0},
    {.tag = OPEN_TAG_SHAPE, .integer = &V::shape, .int_default = 1},
    {.tag = OPEN_TAG_HEADER, .real = &V::header_height, .real_default = 80.0},
    {.tag = OPEN_TAG_JUST, .integer = &V::justification, .int_default = OPEN_JUST_CENTER},
    {.tag = OPEN_TAG_OFFSET_IN, .real = &V::offset_in_wall, .real_default = 0.0},
    {.tag = OPEN_TAG_FRAME, .real = &V::frame_width, .real_default = 0.0},
};

}  // namespace

int door_read_xdata(resbuf* xdata, opening_values& v) {
    v = opening_values{};
    opening_read_keys(xdata, door_keys, std::size(door_keys), v);
    // Doors keep percent open as an integer.
    int percent = 50;
    // A real is tried only when there is no integer, and with neither the door stands 50 percent
    // open.
    if (xtag_get_int(xdata, OPEN_TAG_PERCENT_OPEN, &percent, 0))
        v.percent_open = percent;
    else if (!xtag_get_real(xdata, OPEN_TAG_PERCENT_OPEN, &v.percent_open, 1))
        v.percent_open = 50.0;
    // Half the width stands unless a leaf width is stored: a 36 wide door gives 18.
    v.leaf_width = v.width / 2;
    xtag_get_real(xdata, OPEN_TAG_LEAF2, &v.leaf_width, 0);
    v.display_mode = opening_display_mode();
    xtag_get_int(xdata, OPEN_TAG_DISPLAY, &v.display_mode, 1);
    v.spring = opening_default_spring(v.shape, v.width);
    xtag_get_real(xdata, OPEN_TAG_SPRING, &v.spring, 0);
    v.casing_extra = opening_casing_extra(xdata);
    return 1;
}
