// The profile-sweep tests' session (program wired, calculator ready) and a reader of polyface
// meshes as the drawing holds them: corner vertices and face records straight from the entity
// lists, independently of the program's own readers.
#pragma once

#include "ads.h"
#include "core/nlist.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace sweep_test {

struct pt {
    double x = 0, y = 0, z = 0;
};

struct mesh {
    int flags = 0;
    std::string layer;
    int color = 256;
    std::vector<pt> vertices;               // the corner vertices (flags 192), WCS
    std::vector<std::array<int, 4>> faces;  // the face records' corner numbers, as stored
    std::vector<int> face_flags;
    // A face's corners (numbers counted from 1, sign dropped).
    std::array<pt, 4> corners(std::size_t face) const;
    // Bit k set when the edge starting at corner k+1 of the face is hidden.
    int hidden(std::size_t face) const;
};

// The mesh whose POLYLINE is e.
mesh read_mesh(const ads_name e);
// Every polyface mesh of the drawing, in drawing order.
std::vector<mesh> drawing_meshes();
// Every polyface mesh of a block definition.
std::vector<mesh> block_meshes(const std::string& name);

// A sweep list from its header and points (x, y, z, bulge, hide-start, hide-end).
struct node {
    double x, y, z, bulge = 0;
    int hide_start = 0, hide_end = 0;
};
nlist* make_list(int flags, pt normal, const std::vector<node>& points);
std::vector<node> list_nodes(const nlist* list);

class SweepTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // One mesh on layer "SWEEP" colour 3 from the profile along the path; 1 when made, else the
    // mesh abandoned and 0.
    static int sweep(const nlist* profile, const nlist* path, int n, int b);
};

}  // namespace sweep_test
