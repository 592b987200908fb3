// Chains of curve pieces: polylines, open or closed. Piece i runs over path parameters i to i + 1,
// so a closed path of n pieces has parameters [0, n), n being 0 again.
#pragma once

#include "host/geom/geom_curve_intersect.h"

#include <vector>

namespace planx::geom {

struct CurvePath {
    std::vector<Curve> pieces;
    bool closed = false;  // the last piece leads back to the start of the first
};

// A polyline's pieces from its vertices and the bulge of the segment leaving each (missing
// bulges are 0); a closed one also has the segment from the last vertex to the first. One piece
// per segment, so that a repeated vertex gives a line of no length and indexes stay those of the
// vertices.
CurvePath curve_path_from_bulges(const std::vector<Vec2>& pts, const std::vector<double>& bulges, bool closed);
// The vertices and bulges of a path of lines and arcs; false when it holds a whole circle or an
// elliptical piece, which no polyline segment can be. An open path gets its end as a last vertex
// (bulge 0).
bool curve_path_to_bulges(const CurvePath& path, std::vector<Vec2>& pts, std::vector<double>& bulges);

// The path as lines and arcs alone, which curve_path_to_bulges takes: each elliptical piece as
// arcs that keep within `tol` of it (meeting it at their ends), each whole circle as two halves.
CurvePath curve_path_arcs(const CurvePath& path, double tol = kCurveTol);
// The path with neighbours that carry on one another made one piece: lines of one line running
// the same way, arcs of one circle turning the same way (while they stay short of a whole
// turn). A closed path is also joined across its start.
CurvePath curve_path_merge(const CurvePath& path, double tol = kCurveTol);

double curve_path_length(const CurvePath& path);
Vec2 curve_path_point(const CurvePath& path, double s);
Vec2 curve_path_start(const CurvePath& path);
Vec2 curve_path_end(const CurvePath& path);
Rect curve_path_extents(const CurvePath& path);  // all zero for a path of no pieces
double curve_path_closest(const CurvePath& path, Vec2 p);

// The paths between the cuts at path parameters `params` (cuts within `tol` of each other or of
// a vertex count once, at the vertex). An open path ignores cuts at its ends; a closed path is
// opened, k cuts giving k open paths, the last running across its start.
std::vector<CurvePath> curve_path_split(const CurvePath& path, std::vector<double> params, double tol = kCurveTol);
CurvePath curve_path_reverse(const CurvePath& path);

// Chains `others` onto the ends of `base` where an end of theirs meets one of the chain's within
// `tol`, turning them round as needed, until none fits; closed paths are not joined. `used`
// receives the indexes of the paths taken, in the order they were joined.
CurvePath curve_join(const CurvePath& base, const std::vector<CurvePath>& others, double tol,
                     std::vector<std::size_t>& used);

// Where two paths meet, in path parameters (see curve_intersect); a point at a vertex shared by
// two pieces counts once.
CurveMeeting curve_path_intersect(const CurvePath& a, const CurvePath& b, double tol = kCurveTol);

}  // namespace planx::geom
