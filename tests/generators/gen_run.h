// A whole run of the program over a fresh install tree for the layout generators' tests: the
// script's lines answer the prompts and act in the dialogs; afterwards what the drawing holds is
// read back as the host keeps it, independently of the tools' own readers.
#pragma once

#include "ads.h"
#include "support/temp_dir.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gen_test {

namespace stdfs = std::filesystem;
using pt = std::array<double, 3>;

// One vertex of a polyline: its point (as stored), bulge and widths.
struct vertex {
    pt p{};
    double bulge = 0, start_width = 0, end_width = 0;
};

// An entity as the drawing holds it.
struct entity {
    std::string type, handle, layer, block, linetype;
    int color = 256, flags = 0;
    pt p10{}, p11{}, p13{}, p14{}, extrusion{0, 0, 1};
    std::string text;  // group 1
    double xscale = 1, yscale = 1, zscale = 1, rotation = 0, thickness = 0, width = 0;
    std::vector<std::pair<int, std::string>> xdata;  // the program's items (code, text)
    std::vector<vertex> vertices;                    // of a POLYLINE
    // The value text after the 1070 item of the tag, or empty.
    std::string tag(int code) const;
    double tag_real(int code) const;
    bool closed() const { return flags & 1; }
};

// The area enclosed by a closed polyline's vertices, its arc segments included (each adds or
// takes the circular segment between its chord and its arc).
double enclosed_area(const std::vector<vertex>& v);

class GenRun : public ::testing::Test {
protected:
    std::optional<planx::test::TempDir> tmp;
    stdfs::path install;

    void SetUp() override;
    void TearDown() override;

    // The program run on these lines (input end sends it RQEND); the transcript of the run.
    std::string run(const std::vector<std::string>& lines);
    const std::vector<std::string>& alerts() const;
    // A file of the install tree replaced.
    void write_support(const std::string& relative, const std::string& text);

public:
    // The live entities of the drawing in drawing order, of one type (all when null).
    static std::vector<entity> entities(const char* type = nullptr);
    // The entities of a block definition.
    static std::vector<entity> block(const std::string& name);
    static bool block_exists(const std::string& name);
    // The drawing saved where the outside check reads it.
    static void save(const std::string& name);
};

std::string point(double x, double y, double z = 0);
std::string number(double v);
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b);

}  // namespace gen_test
