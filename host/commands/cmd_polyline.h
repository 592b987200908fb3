// 2D polylines as the editing commands change them (PEDIT, TRIM): their vertices read in the
// polyline's own plane, runs of them cut out or turned round, and written back under the
// polyline's own name and handle.
#pragma once

#include "host/commands/cmd_core.h"
#include "host/select/sel_curves.h"

#include <optional>
#include <vector>

namespace planx::host::cmd {

struct PlineVertex {
    geom::Vec2 p;
    double start = 0, end = 0, bulge = 0;  // of the segment that leaves the vertex
};

struct Pline2d {
    select::EntityCurves where;  // plane, height and segments
    int flags = 0;               // group 70
    std::vector<PlineVertex> verts;
    bool closed() const { return (flags & 1) != 0; }
};

// A 2D polyline of at least two vertices (neither 3D nor a mesh); none for anything else.
std::optional<Pline2d> read_pline(const db::Drawing& d, const db::Entity& e);

// The vertices from path parameter s0 to s1 (s0 < s1; on a closed polyline s1 may pass its last
// segment and run on across its start): segments cut on the way keep their share of the arc and
// of the change of width. The last vertex ends the run.
std::vector<PlineVertex> pline_run(const Pline2d& pl, double s0, double s1);

// The same vertices the other way round.
std::vector<PlineVertex> reversed(const std::vector<PlineVertex>& run);

// Gives the polyline these vertices in its plane (its old vertices erased); noted for undo.
void write_vertices(db::Drawing& d, db::ObjId id, const std::vector<PlineVertex>& verts);

// Moves a main entity to the end of the drawing's order, so that ads_entlast answers it, its name
// and handle kept; noted for undo.
void move_to_end(db::Drawing& d, db::ObjId id);

}  // namespace planx::host::cmd
