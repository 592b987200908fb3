// Whole runs of the level commands inside the host over a fresh copy of the install tree; the
// drawing's layers and the program's multilevel state are read back afterwards.
#pragma once

#include "support/script_run.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lvl_test {

namespace stdfs = std::filesystem;
using lines = std::vector<std::string>;

// A layer's state as the drawing holds it.
struct layer_state {
    bool frozen = false, off = false, locked = false;
    bool operator==(const layer_state&) const = default;
};

class LevelRun : public ::testing::Test {
protected:
    std::optional<planx::test::TempDir> tmp;
    stdfs::path install;

    void SetUp() override;
    void TearDown() override;

    std::string run(const lines& script);
    std::map<std::string, planx::test::dialog_state> seen;
    const std::vector<std::string>& alerts() const;

    stdfs::path templates() const { return install / "template" / "multilvl"; }
    void write_template(const std::string& name, const std::string& text) const;
    static std::string read(const stdfs::path& file);
    // The layer of that name; nullopt when the drawing has none.
    static std::optional<layer_state> layer(const std::string& name);
    static void save(const std::string& name);
};

lines operator+(lines a, const lines& b);
int count(const std::string& text, const std::string& what);

}  // namespace lvl_test
