// A session over a fresh install tree whose block folder holds the window parts of folder "08",
// the calculator and the base units set up, and the values of a window block whose component
// nodes carry layers and colours of their own; readers of the blocks the builders make.
#pragma once

#include "core/dialogs/dlg_session.h"
#include "core/owned.h"
#include "drawing/ent.h"
#include "opening_model/window_block.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace openings_test {

using namespace core_test;

// A polyline with its vertices, as stored (its own coordinate system).
struct band {
    ent_polyline pl;
    std::vector<ent_vertex> v;
};

struct block_contents {
    std::vector<band> bands;
    std::vector<ent_3dface> faces;
    std::vector<ent_insert> inserts;
    // The inserts of one block (names compared without case).
    std::vector<ent_insert> inserts_of(const char* block) const;
};

// What a block definition holds, in order of kind.
block_contents read_block(const std::string& name);
// The length of a two-vertex bar, along its arc when its first vertex has a bulge.
double bar_length(const band& b);
// The area of a face seen across the wall (its corners' x and z).
double face_area(const ent_3dface& f);

class OpeningsTest : public DlgSession {
protected:
    window_block_values rec;
    nlist_ptr parts;  // the component nodes the record points at

    void SetUp() override;
    void TearDown() override;

    // The builders' output between a BLOCK "T" and its ENDBLK; 1 when body succeeded.
    static int in_block(const std::string& name, const std::function<int()>& body);
    // Makes the library blocks of folder "08" known to the drawing from the install tree.
    static void define_library_blocks();
};

// A window of 36 x 60 rising 12 on the record, a style node "oak" for its block list, and the
// generator run in one of the display modes.
class WindowBlockTest : public OpeningsTest {
protected:
    style_entry oak;
    style_entry* style = nullptr;

    void SetUp() override;
    void TearDown() override;
    enum mode { in_3d, in_2d, simple_2d, both };
    static void use(mode m);
    // A new window block, with its name when asked: it must be made, leaving no definition open.
    block_contents make(std::string* out = nullptr);
};

}  // namespace openings_test
