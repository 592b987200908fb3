// Whole runs of the program for the camera and slide-show tests: a fresh install tree with the
// camera block, the script's lines answering prompts and acting in dialogs (with "@label" lines
// keeping the dialog then open), and readers of the drawing as the host keeps it.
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

namespace view_test {

namespace stdfs = std::filesystem;
using pt = std::array<double, 3>;
using lines = std::vector<std::string>;

struct entity {
    std::string type, handle, layer, block, text;
    pt p10{}, p11{};
    double xscale = 1, rotation = 0, height = 0;
    int flags = 0;
    std::vector<std::pair<int, std::string>> xdata;  // of the application read
    std::string tag(int code) const;                  // the value after the 1070 item
    double tag_real(int code) const { return std::atof(tag(code).c_str()); }
};

class ViewRun : public ::testing::Test {
protected:
    std::optional<planx::test::TempDir> tmp;
    stdfs::path install;
    std::map<std::string, planx::test::dialog_state> seen;

    void SetUp() override;
    void TearDown() override;
    std::string run(const lines& script);
    const std::vector<std::string>& alerts() const;

public:
    // The live entities of one type (all when null), with the extended data of app.
    static std::vector<entity> entities(const char* type = nullptr, const char* app = "_NRV_RDX");
};

double dist(const pt& a, const pt& b);
std::string point(double x, double y, double z = 0);
lines operator+(lines a, const lines& b);

}  // namespace view_test
