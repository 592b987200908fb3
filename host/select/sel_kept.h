// The kinds kept as read whose geometry the host models (Carry::Kept): HATCH, IMAGE and WIPEOUT,
// MESH, MULTILEADER, the PDF, DWF and DGN underlays, HELIX. Their tags stay as the file had them; a transform rewrites the numbers of
// their points, vectors, lengths and angles in place, and their outlines serve picks, windows
// and extents.
#pragma once

#include "host/db/db_drawing.h"
#include "host/select/sel_matrix.h"

#include <vector>

namespace planx::select {

// A uniform matrix (sel_uniform) with its scale and whether it mirrors.
struct Uniform {
    Mat4 m;
    double scale = 1;
    bool mirror = false;
};

// Whether the entity's kept tags hold what its kind's rules read (a file may hold a form they
// do not know: the entity is then kept as read only).
bool sel_kept_modelled(const db::Entity& e);

// Rewrites the kept tags of such an entity (one of Carry::Kept that sel_kept_modelled).
void sel_kept_transform(db::Entity& e, const Uniform& x);

// What such an entity draws, as chains of world points (closed chains repeat their first point);
// a chain of one point is a point.
std::vector<std::vector<Vec3>> sel_kept_outline(const db::Entity& e);

// Packed kept tags read in place (db::packed_kept_refs). While a SelKeptReads is open the tags
// read last stay for the next ask of the same bytes (a measure reads an entity's common tags,
// then its outline); the drawing must not change meanwhile. A reference holds until the next ask.
struct KeptRefs {
    std::vector<db::RunRef> runs;
    std::vector<db::TagRef> tags;
};
const KeptRefs& sel_packed_kept_refs(db::Bytes packed);

class SelKeptReads {
public:
    SelKeptReads();
    ~SelKeptReads();
    SelKeptReads(const SelKeptReads&) = delete;
    SelKeptReads& operator=(const SelKeptReads&) = delete;
};

}  // namespace planx::select
