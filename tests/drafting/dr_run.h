// A whole run of the program inside the host over a fresh copy of the install tree, for the
// drafting tools' tests: the script's lines answer the prompts and act in the dialogs; afterwards
// the entities of the drawing are read back as the host holds them, independently of the tools'
// own readers.
#pragma once

#include "ads.h"
#include "support/script_run.h"
#include "support/temp_dir.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace dr_test {

namespace stdfs = std::filesystem;
using pt = std::array<double, 3>;
using lines = std::vector<std::string>;

// One entity as the drawing holds it (WCS points), with an insert's attributes.
struct entity {
    std::string type, layer, handle;
    std::string block;                 // INSERT
    std::string text;                  // TEXT value
    pt p10{}, p11{};                   // LINE start and end, TEXT and INSERT points, ARC centre
    double scale = 0, rotation = 0;    // INSERT x scale, rotation in degrees (TEXT too)
    double height = 0;                 // TEXT
    int hjust = 0, vjust = 0;          // TEXT
    int space = 0;                     // 67
    std::vector<std::pair<std::string, std::string>> attribs;  // tag, value
    std::vector<double> attrib_rotations;                      // degrees
    std::vector<std::pair<int, std::string>> xdata;            // _NRV_PLANX items as (code, text)
    std::vector<pt> vertices;          // POLYLINE
    std::string attrib(const std::string& tag) const;
};

class DraftRun : public ::testing::Test {
protected:
    std::optional<planx::test::TempDir> tmp;
    stdfs::path install;

    void SetUp() override;
    void TearDown() override;

    // The program run on these lines (the input's end sends it RQEND); the transcript of the run.
    // A line "@label" is no input: the dialog running when it is reached is kept in seen[label].
    std::string run(const lines& script);
    std::map<std::string, planx::test::dialog_state> seen;
    const std::vector<std::string>& alerts() const;

    // Every entity of the drawing that is not erased, in drawing order (attributes with their
    // insert); of one type when given.
    static std::vector<entity> entities(const char* type = nullptr);
    static std::vector<entity> on_layer(const std::string& layer);
    // The drawing saved where the outside check reads it.
    static void save(const std::string& name);
};

std::string point(double x, double y, double z = 0);
double dist(const pt& a, const pt& b);
// The direction from a to b in degrees, 0 to 360.
double degrees(const pt& a, const pt& b);
lines operator+(lines a, const lines& b);
// How often what occurs in the text.
int count(const std::string& text, const std::string& what);

}  // namespace dr_test
