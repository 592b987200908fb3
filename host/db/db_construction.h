// What ads_entmake has under construction in a drawing: a complex entity waiting for its SEQEND
// and a block definition waiting for its ENDBLK. Neither is part of the drawing until complete.
#pragma once

#include "host/db/db_drawing.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace planx::db {

// A polyface mesh's parts so far, counted as they come: its vertices, and each face record's
// corners (71 to 74).
struct MeshParts {
    int vertices = 0;
    std::vector<std::array<int, 4>> faces;
};

// Made in the drawing's own room: it is added to that drawing or dropped.
struct PendingEntity {
    Owned<Entity> main;
    std::vector<Owned<Entity>> subs;
    MeshParts mesh;  // of the vertices among the subs
};

struct PendingBlock {
    std::string name;  // as given; an anonymous one gets its number at ENDBLK
    bool anonymous = false;
    GroupList groups;  // 70, 10 and the rest of the BLOCK list
    Xdata xdata;
    std::string layer = "0";
    std::vector<PendingEntity> members;
};

struct Construction {
    std::optional<PendingEntity> complex;
    std::optional<PendingBlock> block;
    std::string last_block;  // the name the last ENDBLK gave
    // The parts and faces of the complex entity completed last: a program makes mesh after mesh
    // of about one size, and the next one's lists then take their room at once.
    std::size_t last_parts = 0, last_faces = 0;
};

}  // namespace planx::db
