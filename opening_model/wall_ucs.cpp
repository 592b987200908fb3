/*
 * Takes the current UCS from the drawing variables, stores it in an extended-data chain as three
 * points and reads it back. Writer and reader share one order (origin, X direction, Y direction),
 * so they must change together.
 */
#include "opening_model/wall_ucs.h"

#include "core/varstack.h"
#include "drawing/ent.h"
#include "drawing/xitems.h"
#include "drawing/xtag.h"
#include "opening_model/wall_tags.h"

void wall_ucs_current(wall_ucs& u) {
    getvar_point("ucsorg", u.origin);
    getvar_point("ucsxdir", u.xdir);
    getvar_point("ucsydir", u.ydir);
}

int wall_ucs_read(resbuf* xdata, wall_ucs& u) {
    resbuf* cur = xgroup_first(xdata, WALL_TAG_UCS);
    // Filled apart from u, so a group that breaks off after one or two points cannot leave a mixed
    // UCS in u.
    wall_ucs read;
    if (!cur || !xcur_point(&cur, read.origin) || !xcur_point(&cur, read.xdir) || !xcur_point(&cur, read.ydir))
        return 0;
    u = read;
    return 1;
}

void wall_ucs_write(resbuf** chain, const wall_ucs& u, const char* app) {
    xgroup_builder g;
    g.add(xitem_point(u.origin));
    g.add(xitem_point(u.xdir));
    g.add(xitem_point(u.ydir));
    xtag_put(chain, WALL_TAG_UCS, g.take(), app);
}
