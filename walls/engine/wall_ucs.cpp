/*
 * Chooses the coordinate mode for reading walls and moves a UCS (origin, X and Y direction)
 * between the drawing's variables, a wall_ucs and tagged xdata. Reading and writing share one tag
 * and one point order.
 */
#include "walls/engine/wall_ucs.h"

#include "core/varstack.h"
#include "drawing/ent.h"
#include "drawing/xtag.h"
#include "walls/engine/wall_items.h"
#include "walls/engine/wall_session.h"
#include "walls/engine/wall_tags.h"

int wall_read_mode() {
    int world = 0;
    // A regenerating session supplies its own stored worlducs; otherwise the variable is asked.
    if (wall_current_session && wall_current_session->regenerating) world = wall_current_session->worlducs;
    else getvar_int("worlducs", &world);
    return world ? COORD_WCS : COORD_UCS;
}

void wall_ucs_current(wall_ucs& u) {
    getvar_point("ucsorg", u.origin);
    getvar_point("ucsxdir", u.xdir);
    getvar_point("ucsydir", u.ydir);
}

int wall_ucs_read(resbuf* xdata, wall_ucs& u) {
    resbuf* cur = xgroup_first(xdata, WALL_TAG_UCS);
    wall_ucs read;
    // Read into a local first, so a missing or incomplete group leaves u untouched.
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
