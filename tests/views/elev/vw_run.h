// A whole run of the program over a fresh install tree for the tests of the elevation, section,
// edge and perspective tools: the script's lines answer the prompts and act in the dialogs;
// afterwards the drawing is read back as the host keeps it, independently of the tools' readers.
#pragma once

#include "ads.h"
#include "host/db/db_viewport.h"
#include "support/temp_dir.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vw_test {

namespace stdfs = std::filesystem;
using pt = std::array<double, 3>;

// An entity (or a vertex of a polyline) as the drawing holds it.
struct entity {
    std::string type, handle, layer, block, text;
    int color = 256, flags = 0, space = 0, status = 0, id = 0;
    std::array<int, 4> corners{};    // 71 .. 74
    std::array<pt, 4> p{};           // 10 .. 13
    double r40 = 0, r41 = 0, r42 = 0, r43 = 0, rotation = 0, height = 0;
    std::vector<std::pair<int, std::string>> xdata;  // the program's items (code, text)
    std::vector<entity> vertices;                    // of a POLYLINE
    // The item after the 1070 item of the tag, and the items of its braces.
    std::vector<std::string> tag(int code) const;
};

class VwRun : public ::testing::Test {
protected:
    std::optional<planx::test::TempDir> tmp;
    stdfs::path install;

    void SetUp() override;
    void TearDown() override;

    // The program run on these lines (input end sends it RQEND); the transcript of the run.
    std::string run(const std::vector<std::string>& lines);
    const std::vector<std::string>& alerts() const;

public:
    // The live entities of the drawing in drawing order, of one type (all when null).
    static std::vector<entity> entities(const char* type = nullptr);
    static std::vector<entity> block(const std::string& name);
    static bool block_exists(const std::string& name);
    static double var_real(const char* name);
    static int var_int(const char* name);
    static pt var_point(const char* name);
    // The drawing saved where the outside check reads it.
    static void save(const std::string& name);
};

// The view of the paper-space viewport with this id, as the host keeps it.
using db_view = planx::db::ViewportView;
db_view viewport_view(int id);

std::string point(double x, double y, double z = 0);
std::string number(double v);
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b);

}  // namespace vw_test
