// What the current view shows, as lines in its display plane with the colours they show in: the
// one place slides (and plots) take the view from. In the tiled view and in a model viewport it is
// what that view shows of model space (clipping and perspective included); in paper space it is
// paper space with, inside each viewport that is on, what that viewport shows of model space
// (its frozen layers left out), scaled into it and cut at its edges.
#pragma once

#include "host/db/db_drawing.h"
#include "host/session/sv_frames.h"

#include <vector>

namespace planx::select {

struct ShownLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int color = 7;
};

// With `hide`, faces hide what lies behind them (in each viewport of paper space alike).
std::vector<ShownLine> sel_view_lines(const db::Drawing& d, bool hide = false);

// The part of a-b inside the rectangle; false when none is.
bool sel_clip_to(geom::Vec2& a, geom::Vec2& b, const geom::Rect& r);

// The colour an entity shows in: its own, its layer's for BYLAYER, white for BYBLOCK.
int sel_shown_color(const db::Drawing& d, const db::Entity& e);

}  // namespace planx::select
