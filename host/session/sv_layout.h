// The paper-space layout and its viewports. With TILEMODE 1 the view is the tiled model view of
// the *ACTIVE VPORT entry. The first TILEMODE 0 makes the overall paper-space VIEWPORT (id 1,
// status 1), whose view is the paper view; MVIEW adds model viewports (ids 2, 3, ...). CVPORT
// names the VIEWPORT whose view is current: 1 for paper space, another id for a model viewport
// (a CVPORT that names no viewport on reads as 1). The view variables read and write that
// viewport's view, in both its forms (db_viewport.h). A viewport is on (status 68 > 0, counted in
// creation order) while it lies in the paper view, off screen (-1) while it lies outside, and
// stays off (0) when it was turned off.
#pragma once

#include "host/db/db_viewport.h"

#include <string>
#include <string_view>
#include <vector>

namespace planx::host {

// Live VIEWPORT entities of paper space in creation order (the overall one first).
std::vector<db::ObjId> layout_viewports();
// The live paper-space VIEWPORT with this id (group 69), or 0.
db::ObjId layout_viewport(int id);
// Whether paper space is current (TILEMODE 0, CVPORT 1): what is made goes there.
bool layout_in_paper_space();
// The viewport whose view is current: 0 with TILEMODE 1 or when the layout has none.
db::ObjId layout_current();
// The overall paper-space viewport, made when the layout has none yet.
db::ObjId layout_ensure();
// The id a new viewport gets: one more than the highest in the drawing.
int layout_next_id();

// The view of a viewport, read once per change of the drawing.
const db::ViewportView& layout_view(db::ObjId viewport);
// Changes it; for the overall viewport its rectangle follows the paper view.
void layout_set_view(db::ObjId viewport, const db::ViewportView& v);

// Brings every viewport's status in line with the paper view (after commands and paper zooms);
// a viewport whose id another has already (a copy) gets an id of its own.
void layout_refresh();

// What TILEMODE's change does to the layout: to 0 the overall viewport is made when there is
// none and the layout's viewport is current again (paper space the first time); to 1 the model
// view is the tiled one, and the layout keeps the CVPORT it had (`cvport`, read before).
void layout_tilemode_set(int tilemode, int cvport);

// Whether a layer is frozen in the current viewport (never with TILEMODE 1).
bool layout_frozen_here(std::string_view layer);

// The paper view's height over the screen's: a viewport's size on the screen follows it.
// The screen of the current view: the whole screen, or the part a model viewport covers.
db::Point3 layout_screen(const db::Point3& screen);

}  // namespace planx::host
