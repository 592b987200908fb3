// The grid index of a drawing's main entities by their extents in the display plane, for window,
// crossing, polygon and fence selection: kept in the session for the drawing and view it was
// built for, and brought up to date from the drawing's change log before each query.
#pragma once

#include "host/db/db_drawing.h"
#include "host/geom/geom_view.h"
#include "host/select/sel_grid.h"

#include <vector>

namespace planx::select {

// The index as it stands for the drawing and the view: every live main entity that the view shows
// anything of, under its id, with the extents of what it shows.
const SelGrid& sel_index(const db::Drawing& d, const geom::ViewProjection& view);
inline const SelGrid& sel_index(const db::Drawing& d, const geom::Frame& display) {
    return sel_index(d, geom::geom_parallel_view(display));
}

// Brings the index kept for the drawing up to date with the drawing's changes now (when a command
// has ended, as a display is redrawn), so that the next selection does not pay for them; nothing
// when no index is kept for the drawing.
void sel_index_settle(const db::Drawing& d);

// Works out now, while its records are fresh in the caches, the box of a main entity just made
// (of the kinds whose box depends on the entity alone), for the next catch-up to take unless the
// entity changes before it; nothing when no index is kept for the drawing.
void sel_index_note_made(const db::Drawing& d, db::ObjId id);

// How many times the session's index was filed whole (the cross-checks see that it caught up
// rather than filed all anew).
std::size_t sel_index_builds();

// The candidates of a window (what may lie wholly inside the rectangle) and of a window polygon.
// Inserts are filed under their block's box through their matrix, which can reach beyond what
// they show: those meeting the window are candidates as well.
std::vector<db::ObjId> sel_index_inside(const db::Drawing& d, const geom::ViewProjection& view, const geom::Rect& r);
std::vector<db::ObjId> sel_index_inside_polygon(const db::Drawing& d, const geom::ViewProjection& view,
                                                const std::vector<geom::Vec2>& poly);

// The candidates of a crossing, in the drawing's order, and for each whether its filed box lies
// wholly inside the rectangle: such an entity shows something there for sure (its box holds all
// it shows, and is filed only when it shows something), so a crossing takes it without drawing it.
struct SelCrossing {
    std::vector<db::ObjId> ids;
    std::vector<char> within;
};
SelCrossing sel_index_crossing(const db::Drawing& d, const geom::ViewProjection& view, const geom::Rect& r);

// The extents in the display plane of what the view shows of a main entity; false for nothing.
bool sel_display_extents(const db::Drawing& d, const db::Entity& e, const geom::ViewProjection& view, geom::Rect& out);

}  // namespace planx::select
