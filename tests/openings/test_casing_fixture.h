// A session over a fresh install tree with the casing style folder, casings.dcl and the base
// units, a casing working record on cur_tool set up with "standard", and makers for door, window
// and custom-opening inserts carrying the keys their tools write.
#pragma once

#include "core/dialogs/dlg_session.h"
#include "core/work_record.h"
#include "drawing/ent.h"
#include "openings/casings/casing_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <optional>

namespace casing_test {

using namespace core_test;

// The points of the 2D polylines a block holds, in drawing order, with each one's closed flag.
struct plan_section {
    bool closed = false;
    std::vector<std::pair<double, double>> points;
};
std::vector<plan_section> block_sections(const std::string& block);
// The number of entities of a type in a block definition.
int block_count(const std::string& block, const char* type);

// An opening to put in the drawing.
struct opening_case {
    const char* kind = "DOOR";
    double width = 36, height = 80, header = 80, frame = 1.5, spring = 30;
    int shape = 1;
    int display = 5;           // drawn in 3D
    bool in_wall = true;       // else between parallel lines
    const char* style = "standard";
    double thickness = 6;      // custom openings
    double xscale = 1;
};

class CasingTest : public DlgSession {
protected:
    casing_work rec;
    std::optional<work_scope> hang;  // the record hung while a test runs

    void SetUp() override;
    void TearDown() override;

    static void use_unit(const char* abbreviation);
    enum look { in_3d, in_2d, simple_2d };
    static void use(look l);
    // The casing styles loaded with "standard" made, and it current.
    void load_styles();
    // A new opening insert at x along the X axis; its entity name.
    void add_opening(const opening_case& spec, double x, ads_name out);
    // The handle an insert's _NRV_PLANX tag holds, empty when missing.
    static std::string link_of(const ads_name e, int tag);
    static std::string handle_of(const ads_name e);
    // Every INSERT of the drawing whose kind (12000) is the one given.
    static std::vector<std::string> inserts_of_kind(const char* kind);
    stdfs::path casing_styles_dir() const { return install / "Styles" / "casing"; }
};

}  // namespace casing_test
