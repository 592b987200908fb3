// What an entity shows: its pieces in world coordinates, each tagged with the entity a nested
// pick would name (a block member, a polyline VERTEX, a polyface face record, an ATTRIB), the
// containers around it and the matrix of its block coordinates; and its snap points.
#pragma once

#include "host/db/db_drawing.h"
#include "host/db/db_packed.h"
#include "host/geom/geom_hit_shape.h"
#include "host/select/sel_matrix.h"

#include <memory>
#include <vector>

namespace planx::select {

struct PieceSource {
    db::ObjId picked = 0;
    std::vector<db::ObjId> chain;  // containers, innermost first; empty at the top
    Mat4 xform = Mat4::identity(); // the picked entity's coordinates to the world
};

struct ShapePiece {
    geom::HitPiece piece;
    int source = 0;  // index into Shape::sources
};

struct Shape {
    std::vector<PieceSource> sources;
    std::vector<ShapePiece> pieces;
    std::vector<Vec3> insertion_points;  // INSERT, TEXT, ATTRIB, SHAPE... (world)
    std::vector<Vec3> nodes;             // POINT entities (world)
    // Faces that hide what lies behind them once hidden lines are removed: 3D faces and the
    // faces of meshes, as their corners (world).
    std::vector<std::vector<Vec3>> faces;
};

// The shape of a main entity (block contents, attributes and sub-entities included). Block
// contents come from what is kept of their definitions (sel_shape_kept.h).
Shape sel_entity_shape(const db::Drawing& d, const db::Entity& e);
// The same shape with every block's members read and worked out again, keeping nothing.
Shape sel_entity_shape_anew(const db::Drawing& d, const db::Entity& e);
// The shape less the block members whose pieces all lie clear of the rectangle of the display
// (the frame of a parallel view): what a pick in that rectangle can find is all there, in the
// same order.
Shape sel_entity_shape_near(const db::Drawing& d, const db::Entity& e, const geom::Frame& display,
                            const geom::Rect& near);
// The shape of a block definition's contents in the block's own coordinates, as an insert of it
// draws them before its own matrix (empty for a name the drawing lacks).
Shape sel_block_shape(const db::Drawing& d, const std::string& name);

// World coordinates each between lo and hi, ends included.
struct SelBounds {
    Vec3 lo{}, hi{};
};

// The pieces of main entities one after another, as sel_entity_shape has them, and nothing else
// of their shapes (no sources, snap points or faces): what a measure of extents reads. Its room is
// kept from entity to entity.
class SelPieces {
public:
    explicit SelPieces(const db::Drawing& d);
    ~SelPieces();
    SelPieces(const SelPieces&) = delete;
    SelPieces& operator=(const SelPieces&) = delete;

    // The entity's groups read in place (db_packed.h), as the next `of` of the same entity reads
    // them: read once for the caller's tests and the shape.
    const std::vector<db::GroupRef>& groups(const db::Entity& e);
    // The entity's pieces, less those of block members whose every point lies within `within`
    // (when given): pieces that could not move bounds that hold them already.
    const std::vector<ShapePiece>& of(const db::Entity& e, const SelBounds* within = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The matrix from a block's coordinates (its base point at `block_base`) to the world for an
// INSERT's groups, for the copy in column `col` and row `row` of an MINSERT.
Mat4 sel_insert_matrix(const db::GroupList& insert, const Vec3& block_base, int col = 0, int row = 0);

// The entity system of an entity as a frame (world for the kinds kept in world coordinates).
geom::Frame sel_ecs(const db::GroupList& groups);

}  // namespace planx::select
