// Transforms of entities by a 4x4 matrix: the one engine behind ads_xformss and the editing
// commands (MOVE, COPY, MIRROR, ARRAY, EXPLODE). Each kind is carried as its entry in the kind
// table says (db_kinds.h): its groups by their roles, a polyline by its flavour, a kind kept as read by its kept tags;
// an insert's attributes, a polyline's vertices and a dimension's own block go with their entity.
#pragma once

#include "host/db/db_drawing.h"
#include "host/select/sel_matrix.h"

#include <string>
#include <vector>

namespace planx::select {

struct XformOptions {
    // Text stays readable (MIRROR): only its place follows the matrix, not its direction.
    bool readable_text = false;
};

// Whether the kind can be transformed at all: false for a kind kept as read only.
bool sel_xform_carries(const db::Entity& e);

// Entities of `ids` whose kind cannot be transformed, as one line for the user: "2 3DSOLID and
// 1 SURFACE cannot be changed here: the drawing keeps them only as read." (empty when none).
std::string sel_xform_refused(const db::Drawing& d, const std::vector<db::ObjId>& ids);

// Applies a uniform matrix (sel_uniform) to a live main entity that sel_xform_carries. Noted
// for undo.
void sel_xform_entity(db::Drawing& d, db::ObjId id, const Mat4& m, const XformOptions& options = {});

// The world point an unturned polar copy follows: the entity's first point (a polyline's first
// vertex); the origin for a kind without one.
Vec3 sel_reference_point(const db::Drawing& d, const db::Entity& e);

}  // namespace planx::select
