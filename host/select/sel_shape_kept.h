// Block definitions' members kept as their inserts draw them, in the block's own coordinates: an
// insert transforms what is kept instead of reading its block's members and working their shapes
// out again. Kept for one drawing in the session; all of it goes once a block definition, one of
// its members or a member's sub-entity changes.
#pragma once

#include "host/db/db_drawing.h"
#include "host/geom/geom_hit_shape.h"
#include "host/select/sel_matrix.h"

#include <functional>
#include <initializer_list>
#include <variant>
#include <vector>

namespace planx::select {

// An arc of a member in block coordinates, with the chord points it is drawn by under a scale
// that is not the same in every direction.
struct KeptArc {
    geom::Frame plane;
    double radius = 0, start = 0, end = 0;
    bool full = false;
    std::vector<Vec3> chords;
    // Runs of consecutive chords with the box of their points (block coordinates): a pick clear
    // of a run's box leaves all of its chords out at once.
    struct Run {
        std::size_t first = 0, last = 0;  // chords[first..last], ends included
        Vec3 lo{}, hi{};
    };
    std::vector<Run> runs;
    Vec3 reach{};  // the largest magnitude of the chord points in each coordinate
};

using KeptPiece = std::variant<geom::HitSegment, geom::HitPoint, geom::HitArea, KeptArc>;

struct KeptMember {
    db::ObjId id = 0;
    // An insert or a dimension: drawn as it stands, through its own block's kept members.
    bool nested = false;
    struct Piece {
        KeptPiece piece;
        int source = 0;  // index into sources
    };
    std::vector<Piece> pieces;
    std::vector<db::ObjId> sources;  // the entity each source names
    std::vector<Vec3> insertion_points, nodes;
    std::vector<std::vector<Vec3>> faces;
    std::size_t drawn = 0;  // the most pieces it is drawn with
    // Every point of the pieces lies within lo..hi (when boxed: all of them finite).
    bool boxed = false;
    Vec3 lo{}, hi{};
    // A nested plain insert (one copy, no attributes) of a whole definition: that definition's
    // kept members, and the insert's matrix as its shape works it out.
    const struct KeptBlock* inner = nullptr;
    Mat4 matrix = Mat4::identity();
};

struct KeptBlock {
    std::vector<KeptMember> members;
    // The box of the boxed members (`boxed` of them), which are every member drawn with pieces
    // but the nested ones when `all_boxed`: a test of it answers for each of theirs.
    bool all_boxed = false;
    std::size_t boxed = 0;
    Vec3 lo{}, hi{};
    // Whether every member but the nested ones is boxed (all_boxed) and every nested one is a
    // plain insert of a whole definition (`inner`), and it draws something: then what an insert
    // draws of it lies within the box and the inner definitions' through their matrices.
    bool whole = false;
};

// The kept members of a block definition of the drawing, made by `make` when not kept yet.
const KeptBlock& sel_kept_block(const db::Drawing& d, const db::TableEntry& def,
                                const std::function<KeptBlock()>& make);

// Whether a member's box (block coordinates) seen through `t` and the display frame lies clear of
// the rectangle, by far more than what rounding can move a point.
bool sel_kept_box_misses(const KeptMember& m, const Mat4& t, const geom::Frame& display, const geom::Rect& r);

// Block coordinates seen in the display plane through `t` and the display frame, as one affine
// map, with a bound of the magnitudes summed on the way for points within `reach` of the origin
// (what rounding is relative to).
struct KeptView {
    double a[2][4] = {};
    double size = 0;
    bool finite = false;
};
KeptView sel_kept_view(const Mat4& t, const geom::Frame& display, const Vec3& reach);

// Whether every piece between points within the box (block coordinates, within the view's
// reach) lies clear of the rectangle as sel_points_clear_of tells for it when their points are
// taken through `t` and the display frame one by one: the box's image clear by the margins of
// both tests.
bool sel_kept_box_clear(const KeptView& v, const Vec3& lo, const Vec3& hi, const geom::Rect& r);

// The runs of an arc's chords, boxed (KeptArc::runs).
void sel_kept_arc_runs(KeptArc& a);

// Whether points of the display plane lie clear of the rectangle on one side, by more than what
// rounding can move a test: a piece of only those points cannot touch it.
bool sel_points_clear_of(std::initializer_list<geom::Vec2> pts, const geom::Rect& r);
bool sel_flat_clear_of(const geom::Flat& f, const geom::Rect& r);

}  // namespace planx::select
