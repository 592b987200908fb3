// U after a WALLS Update puts the drawing back exactly: a plan of rooms with doors, drawn as a user
// types it, saved before the update and again after its U, gives the same file (the handle seed
// aside: handles are never given out twice).
#include "host/session/in_source.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

std::string without_handseed(const std::string& text) {
    static const std::regex seed("\\$HANDSEED\r?\n *5\r?\n[0-9A-Fa-f]+");
    return std::regex_replace(text, seed, "$$HANDSEED");
}

// The lines around the first place where the two texts differ.
std::string first_difference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = at > 200 ? at - 200 : 0;
    return "before: " + a.substr(from, 400) + "\nafter: " + b.substr(from, 400);
}

std::string pt(double x, double y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g,%.15g", x, y);
    return buf;
}

class WallsUndo : public ::testing::Test {
protected:
    std::optional<planx::test::TempDir> tmp;
    stdfs::path install;
    void SetUp() override {
        planx::test::program_run_begin(tmp, "planx-walls-undo", install,
                                       {"defaults", "dclswin", "menu", "autolayr", "blks", "styles"});
    }
    void TearDown() override { planx::test::program_run_end(tmp); }

    // Two by two rooms of 120 by 100 drawn as LINEs, made walls, a door in each room's south wall.
    static std::vector<std::string> plan(int draw_3d) {
        std::vector<std::string> s = {"(NRV_PLANX_SETVAR \"draw_3d\" " + std::to_string(draw_3d) + ")"};
        const int k = 2;
        for (int i = 0; i <= k; ++i)
            for (int j = 0; j < k; ++j)
                for (auto [a, b] : {std::pair{pt(120.0 * j, 100.0 * i), pt(120.0 * (j + 1), 100.0 * i)},
                                    std::pair{pt(120.0 * i, 100.0 * j), pt(120.0 * i, 100.0 * (j + 1))}})
                    s.insert(s.end(), {"LINE", a, b, ""});
        s.insert(s.end(), {"NRV_PLANX_WALLS", "Add", "[wall_add]", "!accept", "ALL", "", "^C", ""});
        s.insert(s.end(), {"NRV_PLANX_DOORS", "Add", "[door_add]", "!accept"});
        for (int i = 0; i < k; ++i)
            for (int j = 0; j < k; ++j) {
                const double x = 120.0 * j + 60, y = 100.0 * i, swing = 21.2132034355964;
                s.insert(s.end(), {pt(x, y), pt(x + swing - 15, y + swing)});
            }
        s.insert(s.end(), {"", "[door_add]", "^C", ""});
        return s;
    }


    void update_and_undo(int draw_3d) {
        // One name in two folders: the drawing keeps its name in it.
        const stdfs::path before = install / "tmp" / "before" / "plan.dxf", after = install / "tmp" / "after" / "plan.dxf";
        stdfs::create_directories(before.parent_path());
        stdfs::create_directories(after.parent_path());
        std::vector<std::string> s = plan(draw_3d);
        s.insert(s.end(), {"SAVEAS " + before.string(), "NRV_PLANX_WALLS", "Update", "ALL", "", "", "", "U",
                           "SAVEAS " + after.string()});
        planx::test::clear_transcript();
        planx::host::input::source().set_lines(s);
        planx::test::program_run(install);
        planx::host::input::source().set_lines({});
        const std::string out = planx::test::transcript_text();
        // Every wall drawn anew, and the whole command taken back.
        ASSERT_NE(out.find("Updating walls: 12"), std::string::npos) << out;
        ASSERT_NE(out.find("Command: U\nNRV_PLANX_WALLS\n"), std::string::npos) << out;
        const std::string a = without_handseed(planx::test::read_file(before));
        const std::string b = without_handseed(planx::test::read_file(after));
        ASSERT_FALSE(a.empty());
        EXPECT_TRUE(a == b) << "the drawing after U differs from the one before the update, first at\n"
                            << first_difference(a, b);
    }
};

TEST_F(WallsUndo, UndoOfAnUpdateIn2DRestoresTheSavedDrawing) { update_and_undo(0); }
TEST_F(WallsUndo, UndoOfAnUpdateIn3DRestoresTheSavedDrawing) { update_and_undo(1); }

}  // namespace
