// Entities as curve pieces for the commands that cut, round and join them (TRIM, FILLET, PEDIT):
// the entity a pick names, pieces carried from one entity's plane into another's, and lines and
// arcs written back from pieces.
#pragma once

#include "host/commands/cmd_core.h"
#include "host/select/sel_curves.h"

#include <optional>

namespace planx::host::cmd {

// How far apart two ends may lie and still meet, and how far off a plane a point may lie.
inline constexpr double kMeetTol = 1e-6;

// An entity picked for an edit, and the point (UCS) it was picked at when one came with it.
struct Pick {
    db::ObjId id = 0;
    std::optional<db::Point3> at;
};
// The main entity an answer names (an entity name, or a point: what a pick there finds); none
// for other answers and where nothing is.
std::optional<Pick> pick_of(const Reply& r);

// A point of a plane (its own coordinates, at its height) in the WCS, and a UCS point in the
// plane's coordinates (its height along the plane's normal dropped).
geom::Vec3 plane_to_wcs(const select::EntityCurves& where, geom::Vec2 p);
geom::Vec2 plane_point(const select::EntityCurves& where, const db::Point3& ucs);

// The pieces of `of` seen in the plane `to`, in order and running as they run: pieces of a
// parallel plane carried over (an arc of the opposite normal runs the other way round), lines of
// any plane projected along the normal of `to`. None when an arc or ellipse does not lie in a
// parallel plane.
std::optional<geom::CurvePath> carried_into(const select::EntityCurves& of, const select::EntityCurves& to);
// Whether the pieces of `of` lie in the plane `to` (within kMeetTol): lines with both ends in it,
// arcs and ellipses in a parallel plane at its height.
bool lies_in(const select::EntityCurves& of, const select::EntityCurves& to);

// The groups a new entity takes over from the one it stands for: layer, linetype, colour,
// linetype scale, visibility, thickness and space.
db::GroupList carried_props(const db::Entity& src);
// Gives an entity made to stand for `src` what `src` kept as read of its common part
// (lineweight, true colour ...) and its extended data.
void carry_extras(const db::Entity& src, db::ObjId made);

// The groups of an ARC for an arc piece in the plane: centre, radius, angles, extrusion.
db::GroupList arc_piece_groups(const geom::Curve& arc, const select::EntityCurves& where);
// Gives a LINE or an ARC the ends of the piece (a line piece for a LINE, an arc for an ARC), its
// other groups kept; noted for undo.
void reshape(db::ObjId id, const geom::Curve& piece, const select::EntityCurves& where);

}  // namespace planx::host::cmd
