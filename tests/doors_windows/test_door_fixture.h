// A session over a fresh install tree with the shipped library blocks of folder "08", the
// defaults files, the door style folder and the base units, a door tool record on cur_tool with
// its tables built and the "standard" style loaded; readers of the blocks the builder makes.
#pragma once

#include "core/dialogs/dlg_session.h"
#include "core/work_record.h"
#include "doors_windows/doors/door_tool.h"
#include "drawing/ent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <optional>

namespace doors_test {

using namespace core_test;

// A polyline with its vertices, as stored (its own coordinate system).
struct band {
    ent_polyline pl;
    std::vector<ent_vertex> v;
};

// What a block definition holds, by kind, in drawing order.
struct block_contents {
    std::vector<band> bands;
    std::vector<ent_insert> inserts;
    std::vector<ent_arc> arcs;
    // The inserts of one block (names compared without case).
    std::vector<ent_insert> inserts_of(const char* block) const;
};
block_contents read_block(const std::string& name);

class DoorTest : public DlgSession {
protected:
    door_tool_rec rec;
    std::optional<work_scope> hang;  // the record hung while a test runs

    void SetUp() override;
    void TearDown() override;

    // The drawing's base unit, and whether it is metric.
    static void use_unit(const char* abbreviation);
    // The modes of the builder.
    enum look { in_3d, in_2d, simple_2d };
    static void use(look l);
    // The door's sizes in the record, in drawing units.
    void sizes(double width, double height, double percent_open, double spring = 30, double leaf = 15);
    // The record's components with a layer and colour of their own ("D-FRAME" 1, "D-STOP" 2, "D-DOOR" 3,
    // "D-HARDWARE" 4, "D-SWING" 5, "D-GLASS" 6, "D-MAIN" 7) and the part nodes resolved.
    void own_layers();
    // The file behind a path of the program's.
    static std::string linux_of(const std::string& dos) { return planx::fs::map_for_create(dos).value_or(""); }
    stdfs::path door_styles_dir() const { return install / "Styles" / "door"; }
    static stdfs::path shipped(const std::string& relative) {
        return stdfs::path(PLANX_SOURCE_DIR) / "support" / relative;
    }
};

}  // namespace doors_test
