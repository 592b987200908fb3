// Similarity transforms of entities (rotation, mirror, uniform scale and a move, in world
// coordinates) by the storage conventions: world points, entity-system points and angles,
// polyline vertices and bulges.
#pragma once

#include "host/db/db_group.h"
#include "host/geom/geom_vec.h"

#include <vector>

namespace planx::host::cmd {

struct Xform {
    geom::Vec3 col[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // the images of the world axes
    geom::Vec3 move{0, 0, 0};
    geom::Vec3 apply(const geom::Vec3& p) const;
    geom::Vec3 dir(const geom::Vec3& d) const;
    double scale() const;    // the length of an image of a unit vector
    bool mirrors() const;    // a reflection
};

// Rotation by `angle` about the axis through `center` (directions in the WCS).
Xform xf_rotate(const geom::Vec3& center, const geom::Vec3& axis, double angle);
// Reflection in the plane through `a` and `b` that holds `normal`.
Xform xf_mirror(const geom::Vec3& a, const geom::Vec3& b, const geom::Vec3& normal);
Xform xf_move(const geom::Vec3& d);
// The transform of an INSERT's block coordinates to the world.
Xform xf_insert(const db::GroupList& insert, const geom::Vec3& block_base);
Xform xf_then(const Xform& first, const Xform& second);

// Transforms entity lists (a main entity and its sub-entities, group 0 first); false for a kind
// this cannot carry (dimensions, meshes under a mirror, non-uniform scales).
bool transform(std::vector<db::GroupList>& lists, const Xform& m);

}  // namespace planx::host::cmd
