// Hidden lines: faces (3D faces, mesh faces) hide the parts of lines that lie behind them as the
// view sees them. Each line is cut exactly against each face in the display plane (object
// space, no raster): the part of the line on the far side of the face's plane whose image falls
// inside the face's image is hidden. A face's own edges lie in its plane and stay visible.
#pragma once

#include "host/geom/geom_hit_shape.h"
#include "host/geom/geom_view.h"

#include <utility>
#include <vector>

namespace planx::geom {

class HiddenLines {
public:
    // Faces as their corners in the world (3 or 4; a non-planar one is taken as two triangles).
    HiddenLines(const ViewProjection& view, const std::vector<std::vector<Vec3>>& faces);

    // The visible parts of the world segment a-b, in display units (as geom_view_point gives).
    void visible(const Vec3& a, const Vec3& b, std::vector<std::pair<Vec2, Vec2>>& out) const;

    bool empty() const { return polys_.empty(); }

private:
    struct Poly {
        std::vector<Vec2> pts;  // convex, counter-clockwise, in display units
        Rect box;
        Vec3 normal;  // toward the eye
        Vec3 origin;
        double eps = 0;
    };
    void add(const std::vector<Vec3>& corners);

    ViewProjection view_;
    std::vector<Poly> polys_;
};

// A piece as a chain of world points: segments as they are, arcs as chords, a text box closed;
// a point is a chain of one.
std::vector<Vec3> geom_piece_chain(const HitPiece& piece);

}  // namespace planx::geom
