// Whole runs of the program over a fresh install tree holding the sample block library, for the
// navigator's tests: the script's lines answer the prompts and act in the dialogs; afterwards the
// drawing is read back as the host keeps it.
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

namespace nav_test {

using pt = std::array<double, 3>;

// An insert as the drawing holds it, with the program's extended data (code, text).
struct insert {
    std::string block, layer;
    pt p10{};
    double xscale = 1, yscale = 1, zscale = 1, rotation = 0;
    std::vector<std::pair<int, std::string>> xdata;
    std::string tag(int code) const;
    bool has(int code) const;
    // The tags (1070 items at the top level) in their order.
    std::vector<int> tags() const;
};

class NavRun : public ::testing::Test {
protected:
    std::optional<planx::test::TempDir> tmp;
    std::filesystem::path install;
    std::map<std::string, planx::test::dialog_state> seen;

    void SetUp() override;
    void TearDown() override;

    // The program run on these lines; "@label" lines keep the dialog open then. The transcript.
    std::string run(const std::vector<std::string>& lines);
    const std::vector<std::string>& alerts() const;
    void write_support(const std::string& relative, const std::string& text);
    std::string read_support(const std::string& relative) const;

public:
    static std::vector<insert> inserts();
    static std::vector<std::pair<pt, std::string>> texts();
    static void save(const std::string& name);
};

std::string point(double x, double y, double z = 0);

}  // namespace nav_test
