// What an entity shows: its pieces in world coordinates, each tagged with the entity a nested
// pick would name (a block member, a polyline VERTEX, a polyface face record, an ATTRIB), the
// containers around it and the matrix of its block coordinates; and its snap points.
#pragma once

#include "host/db/db_drawing.h"
#include "host/db/db_packed.h"
#include "host/geom/geom_hit_shape.h"
#include "host/select/sel_matrix.h"

#include <cstddef>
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
// The same with every chord of a kept arc looked at on its own: what leaving out runs of chords
// at once answers for.
Shape sel_entity_shape_near_chordwise(const db::Drawing& d, const db::Entity& e, const geom::Frame& display,
                                      const geom::Rect& near);
// The shape of a block definition's contents in the block's own coordinates, as an insert of it
// draws them before its own matrix (empty for a name the drawing lacks).
Shape sel_block_shape(const db::Drawing& d, const std::string& name);

// World coordinates each between lo and hi, ends included.
struct SelBounds {
    Vec3 lo{}, hi{};
};

// What a measure grows by an entity's pieces as they are made, in their order, none of them kept:
// a segment by its ends, an area by its corners (world coordinates).
class SelGrowth {
public:
    virtual void segment(const Vec3& a, const Vec3& b) = 0;
    virtual void point(const Vec3& p) = 0;
    virtual void area(const Vec3* corners, std::size_t n) = 0;
    virtual void arc(const geom::HitArc& a) = 0;
    // Bounds that hold every point grown so far, null while there are none: block members that lie
    // within them are left out, for they could not move them.
    virtual const SelBounds* within() const = 0;

protected:
    ~SelGrowth() = default;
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
    // The same pieces handed to `growth` as they are made, less the block members within its
    // bounds.
    void grow(const db::Entity& e, SelGrowth& growth);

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
