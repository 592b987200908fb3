// A whole run of the program inside the host over a fresh install tree (the shipped dialog
// files, defaults and slides), for the roof tool's tests: the script's lines answer the prompts
// and act in the dialogs; afterwards the roofs of the drawing are read back as the host holds
// them, independently of the tool's own readers.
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

namespace roof_test {

namespace stdfs = std::filesystem;
using pt = std::array<double, 3>;

// One face record of a roof mesh, with the corners it names (WCS).
struct face {
    std::string handle;
    int component = -1;
    int code = -1;
    int edges = 0;  // bit k: the edge starting at corner k+1 is hidden
    std::array<pt, 4> corners{};
    std::string layer;
    std::string material;  // the _NRV_RDX material, empty when none
    bool invisible() const { return edges == 15; }
    bool triangle() const { return corners[2] == corners[3]; }
    double area() const;
};

// A roof as the drawing holds it: the header's program data as (code, value text) items, and
// its faces in order.
struct roof {
    std::string handle;
    std::string layer;
    std::vector<std::pair<int, std::string>> xdata;
    std::vector<face> faces;
    int vertices = 0;

    // The items of a tag's value (a group's inner items, or the one item), as text.
    std::vector<std::string> tag(int code) const;
    bool has(int code) const;
    // The tags in the order they are stored.
    std::vector<int> tags() const;
    std::vector<pt> points(int code) const;
    int count(int component) const;
    // The first face of that component and face code, or null.
    const face* find(int component, int code) const;
    // The summed area of the visible faces of a component.
    double area(int component) const;
};

using dialog_state = planx::test::dialog_state;

class RoofRun : public ::testing::Test {
protected:
    std::optional<planx::test::TempDir> tmp;
    stdfs::path install;

    void SetUp() override;
    void TearDown() override;

    // The program run on these lines (input end sends it RQEND); the transcript of the run. A
    // line "@label" is no input: the dialog running when it is reached is kept in seen[label].
    std::string run(const std::vector<std::string>& lines);
    std::map<std::string, dialog_state> seen;
    // roofs.dfl of the install tree replaced.
    void defaults_file(const std::string& text);

    const std::vector<std::string>& alerts() const;

    // Every roof in the drawing that is not erased, in drawing order.
    static std::vector<roof> roofs();
    static std::optional<roof> roof_by_handle(const std::string& handle);
    static int count_entities(const char* type);
    // The value of a 1070 tag of the entity's program data replaced.
    static void set_tag_int(const std::string& handle, int tag, int value);
    static void erase(const std::string& handle);
    // The drawing saved where the outside check reads it.
    static void save(const std::string& name);
};

// The shipped roofs.dfl with each line that begins with a pair's first text replaced by its
// second.
std::string shipped_with(const std::vector<std::pair<std::string, std::string>>& lines);
// The lines that draw a closed rectangle of LINEs (the walls' outline) from x0,y0 to x1,y1.
std::vector<std::string> rectangle(double x0, double y0, double x1, double y1);
// A vertical 3DFACE along y = y from x0 to x1, from z0 up to z1.
std::vector<std::string> wall_face(double y, double x0, double x1, double z0, double z1);
std::string point(double x, double y, double z = 0);
// A number as a script gives it, to 15 digits.
std::string number(double v);
// The answer to a pick that names the entity of this handle.
std::string by_handle(const std::string& handle);
// lines with more appended.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b);

}  // namespace roof_test
