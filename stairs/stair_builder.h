// The builder state of the stair's component blocks: one anonymous block definition at a time,
// opened, filled with 3DFACEs, LINEs, ARCs and INSERTs in the block's own coordinates, and ended
// (the host's name kept) or abandoned.
#pragma once

#include "ads.h"
#include "core/nlist.h"
#include "drawing/ent.h"

#include <string>

struct stair_pt {
    double x = 0.0, y = 0.0, z = 0.0;
};

inline stair_pt operator+(stair_pt a, stair_pt b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline stair_pt operator-(stair_pt a, stair_pt b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline stair_pt operator*(stair_pt a, double f) { return {a.x * f, a.y * f, a.z * f}; }
// The point at distance d from p in plan direction a (z kept).
stair_pt stair_polar(stair_pt p, double a, double d);

// 3DFACE edge bits: an invisible first, second, third or fourth edge.
enum { STAIR_EDGE1 = 1, STAIR_EDGE2 = 2, STAIR_EDGE3 = 4, STAIR_EDGE4 = 8 };

class stair_builder {
public:
    stair_builder() = default;
    ~stair_builder();
    stair_builder(const stair_builder&) = delete;
    stair_builder& operator=(const stair_builder&) = delete;

    // BLOCK "*nrv" at the origin, anonymous. 1 or 0.
    int begin();
    // ENDBLK; name() is the block's name as the host gave it. 1 or 0 (the definition abandoned).
    int end();
    // Abandons an open definition.
    void cancel();
    const std::string& name() const { return name_; }

    // Entities of the open block, on their component (null: layer "0", BYLAYER). 1 or 0.
    int face(stair_pt p1, stair_pt p2, stair_pt p3, stair_pt p4, int edges, const nlist* component);
    int line(stair_pt a, stair_pt b, const nlist* component);
    // The arc as the host stores it (centre in its own coordinate system).
    int arc(ent_arc& arc, const nlist* component);
    // A component block, on layer "0" with colour, linetype and material BYBLOCK.
    int insert(const std::string& block, stair_pt at, double rotation);

private:
    bool open_ = false;
    std::string name_;
};
