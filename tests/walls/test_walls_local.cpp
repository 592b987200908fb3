// Edits in a plan gather their baseline groups from windows around the walls they touch; the
// cross-check: each edit of the table, typed as a user does, gives the same transcript and the
// same saved drawing through the windows as through the scan of the whole drawing. Likewise a
// WALLS Update takes what its selection read of markers and door inserts instead of reading them
// again: the same transcript and drawing as when each is read again.
#include "host/session/in_source.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/session.h"
#include "wall_engine/baseline_local.h"
#include "wall_engine/wall_index.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

std::string pt(double x, double y) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g,%.15g", x, y);
    return buf;
}

// The lines around the first place where the two texts differ.
std::string first_difference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const std::size_t from = at > 300 ? at - 300 : 0;
    return "local: " + a.substr(from, 600) + "\nwhole: " + b.substr(from, 600);
}

constexpr int rooms = 4;  // k x k rooms of 120 by 100
constexpr double swing = 21.2132034355964;

// A door picked at its hinge (the south wall of room i, j) and given a width.
std::vector<std::string> door_width(int i, int j, double width) {
    const double x = 120.0 * j + 60, y = 100.0 * i;
    return {"NRV_PLANX_DOORS", "Modify", "C",  pt(x - 20, y - 1), pt(x - 10, y + 1), "",
            "[door_mod]",      "edit3=" + std::to_string(width), "!accept", ""};
}

// A door placed in the west wall of room i, j at y offset along it.
std::vector<std::string> door_add(int i, int j, double along) {
    const double x = 120.0 * j, y = 100.0 * i + along;
    return {"NRV_PLANX_DOORS", "Add", "[door_add]", "!accept", pt(x, y), pt(x + swing, y + swing - 15),
            "",                "[door_add]", "^C", ""};
}

// The walls a crossing window over the point picks, moved (or copied, openings too) by dx, dy.
std::vector<std::string> walls_displaced(const char* option, double x, double y, double dx, double dy) {
    std::vector<std::string> s = {"NRV_PLANX_WALLS", "Options", option, "C", pt(x - 1, y - 1), pt(x + 1, y + 1), ""};
    if (std::string(option) == "Copy") s.push_back("Y");
    s.insert(s.end(), {"0,0", pt(dx, dy), "", ""});
    return s;
}

// A WALLS Update of the walls a crossing window over the point picks.
std::vector<std::string> walls_updated(double x, double y) {
    return {"NRV_PLANX_WALLS", "Update", "C", pt(x - 1, y - 1), pt(x + 1, y + 1), "", "", ""};
}

struct edit_row {
    const char* name;
    std::vector<std::string> lines;
    bool gathers = false;  // the edit itself gathers (beyond the plan's door placing)
};

std::vector<edit_row> edits() {
    std::vector<edit_row> rows;
    rows.push_back({"door widened in the middle", door_width(2, 1, 36)});
    rows.push_back({"door narrowed at a corner room", door_width(0, 0, 20)});
    rows.push_back({"door nearly as wide as its wall", door_width(1, 2, 110)});
    rows.push_back({"door wider than its wall (refused)", door_width(1, 1, 130)});
    rows.push_back({"door added in an inner wall", door_add(1, 2, 50)});
    rows.push_back({"door added across a joint (refused)", door_add(2, 1, 90)});
    rows.push_back({"inner wall moved across", walls_displaced("V", 240, 250, 10, 0)});
    rows.push_back({"wall with a door moved with it", walls_displaced("V", 150, 200, 0, 15)});
    rows.push_back({"outer wall moved out", walls_displaced("V", 480, 150, 20, 0)});
    rows.push_back({"wall moved onto another (refused)", walls_displaced("V", 120, 50, 120, 0)});
    rows.push_back({"wall and its door copied into a room", walls_displaced("Copy", 270, 100, 0, 50)});
    rows.push_back({"one wall updated", walls_updated(150, 300), true});
    rows.push_back({"a wall with a door updated, clear of the door", walls_updated(144, 200), true});
    rows.push_back({"the four walls of an X joint updated", walls_updated(240, 200), true});
    rows.push_back({"an outer corner's two walls updated", walls_updated(480, 400), true});
    std::vector<std::string> two = door_width(3, 3, 44);
    for (const std::string& l : door_width(0, 2, 60)) two.push_back(l);
    rows.push_back({"two doors far apart, one after the other", two});
    // After a whole scan (which leaves the host a scan for the widest marker it read).
    std::vector<std::string> after_update = {"NRV_PLANX_WALLS", "Update", "ALL", "", "", ""};
    for (const std::string& l : walls_displaced("V", 240, 250, 10, 0)) after_update.push_back(l);
    for (const std::string& l : door_width(2, 1, 36)) after_update.push_back(l);
    rows.push_back({"all walls updated, then a wall moved and a door widened", after_update});
    return rows;
}

// A crossing window inside room i, j by its door's hinge: it picks the door's insert alone, or
// with the wall's baseline and lines when it reaches down across them.
std::vector<std::string> by_hinge(int i, int j, bool across = false) {
    const double x = 120.0 * j + 45, y = 100.0 * i;
    return {"C", pt(x + 1, y + (across ? -1 : 5)), pt(x + 13, y + 25), ""};
}

std::vector<std::string> joined(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct update_row {
    const char* name;
    std::vector<std::string> lines;
    const char* says;  // what the transcript of the update says
};

std::vector<update_row> updates() {
    std::vector<update_row> rows;
    const std::vector<std::string> update = {"NRV_PLANX_WALLS", "Update"}, all = {"ALL", "", "", ""};
    rows.push_back({"all walls updated", joined({update, all}), "40 walls found."});
    rows.push_back({"a wall updated through its door", joined({update, by_hinge(2, 1), {"", ""}}), "1 wall found."});
    rows.push_back({"a wall updated through its door and its baseline", joined({update, by_hinge(2, 1, true), {"", ""}}),
                    "1 wall found."});
    rows.push_back({"all walls updated after a door was erased", joined({{"ERASE"}, by_hinge(2, 1), update, all}),
                    "Stale opening found, removing"});
    // A marker turned a quarter: its rotation and point are read from the selection's list.
    rows.push_back({"all walls updated with a door in a west wall", joined({door_add(1, 2, 50), update, all}),
                    "40 walls found."});
    // The erase before each wall's drawing takes the list the selection read of its baseline.
    rows.push_back({"the four walls of an X joint updated", joined({update, {"C", pt(239, 199), pt(241, 201), ""}, {"", ""}}),
                    "4 walls found."});
    rows.push_back({"all walls updated twice, a wall moved between",
                    joined({update, all, walls_displaced("V", 240, 250, 10, 0), update, all}), "40 walls found."});
    rows.push_back({"all walls updated twice, a door added between",
                    joined({update, all, door_add(1, 2, 50), update, all}), "40 walls found."});
    rows.push_back({"all walls updated, undone and updated again", joined({update, all, {"U"}, update, all}),
                    "40 walls found."});
    return rows;
}

class WallsLocal : public ::testing::Test {
protected:
    void TearDown() override {
        baselines_local_enabled = 1;
        wall_index_reads_kept = 1;
    }

    static std::vector<std::string> plan(int draw_3d) {
        std::vector<std::string> s = {"(NRV_PLANX_SETVAR \"draw_3d\" " + std::to_string(draw_3d) + ")"};
        for (int i = 0; i <= rooms; ++i)
            for (int j = 0; j < rooms; ++j)
                for (auto [a, b] : {std::pair{pt(120.0 * j, 100.0 * i), pt(120.0 * (j + 1), 100.0 * i)},
                                    std::pair{pt(120.0 * i, 100.0 * j), pt(120.0 * i, 100.0 * (j + 1))}})
                    s.insert(s.end(), {"LINE", a, b, ""});
        s.insert(s.end(), {"NRV_PLANX_WALLS", "Add", "[wall_add]", "!accept", "ALL", "", "^C", ""});
        s.insert(s.end(), {"NRV_PLANX_DOORS", "Add", "[door_add]", "!accept"});
        for (int i = 0; i < rooms; ++i)
            for (int j = 0; j < rooms; ++j) {
                const double x = 120.0 * j + 60, y = 100.0 * i;
                s.insert(s.end(), {pt(x, y), pt(x + swing - 15, y + swing)});
            }
        s.insert(s.end(), {"", "[door_add]", "^C", ""});
        return s;
    }

    // The plan, the edit and a save; the transcript and the file. local 0 scans the whole drawing
    // for every wall update.
    std::pair<std::string, std::string> run(int draw_3d, const std::vector<std::string>& edit, int local,
                                            long* gathered, int reads_kept = 1, long* reads_taken = nullptr) {
        // A fresh program and drawing for each run.
        std::optional<planx::test::TempDir> tmp;
        stdfs::path install;
        planx::test::program_run_begin(tmp, "planx-walls-local", install,
                                       {"defaults", "dclswin", "menu", "autolayr", "blks", "styles", "slds"});
        const stdfs::path out = install / "tmp" / "plan.dxf";
        stdfs::create_directories(out.parent_path());
        std::vector<std::string> s = plan(draw_3d);
        s.insert(s.end(), edit.begin(), edit.end());
        // Selection sets are numbered: the routes make as many.
        s.push_back("(ssget \"X\")");
        s.push_back("SAVEAS " + out.string());
        baselines_local_enabled = local;
        wall_index_reads_kept = reads_kept;
        const long before = baselines_local_gathered, taken_before = wall_index_reads_taken;
        planx::test::clear_transcript();
        planx::host::input::source().set_lines(s);
        planx::test::program_run(install);
        planx::host::input::source().set_lines({});
        *gathered = baselines_local_gathered - before;
        if (reads_taken) *reads_taken = wall_index_reads_taken - taken_before;
        // The temporary folder's name, however written, is the only thing two runs may differ in.
        const std::string folder = tmp->path().filename().string();
        std::string folder_upper = folder, folder_lower = folder;
        for (char& c : folder_upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : folder_lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        auto plain = [&](std::string text) {
            for (const std::string& name : {folder, folder_upper, folder_lower})
                for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at))
                    text.replace(at, name.size(), "TMP");
            return text;
        };
        std::pair<std::string, std::string> got{plain(planx::test::transcript_text()),
                                                plain(planx::test::read_file(out))};
        planx::test::program_run_end(tmp);
        return got;
    }

    void cross_check(int draw_3d) {
        long plan_runs = 0;
        run(draw_3d, {}, 1, &plan_runs);
        for (const edit_row& row : edits()) {
            SCOPED_TRACE(std::string(row.name) + (draw_3d ? " (3D)" : " (2D)"));
            long local_runs = 0, whole_runs = 0;
            const auto [local_out, local_dxf] = run(draw_3d, row.lines, 1, &local_runs);
            const auto [whole_out, whole_dxf] = run(draw_3d, row.lines, 0, &whole_runs);
            // The local route ran (for the doors placed, and the edit unless refused); the whole one never.
            EXPECT_GT(local_runs, 0);
            EXPECT_EQ(whole_runs, 0);
            if (row.gathers) {
                EXPECT_GT(local_runs, plan_runs);
            }
            ASSERT_FALSE(whole_dxf.empty()) << whole_out;
            EXPECT_TRUE(local_out == whole_out) << first_difference(local_out, whole_out);
            EXPECT_TRUE(local_dxf == whole_dxf) << first_difference(local_dxf, whole_dxf);
        }
    }

    // Each update with the selection's reads taken and with each entity read again.
    void reads_cross_check(int draw_3d) {
        for (const update_row& row : updates()) {
            SCOPED_TRACE(std::string(row.name) + (draw_3d ? " (3D)" : " (2D)"));
            long gathered = 0, taken = 0, taken_off = 0;
            const auto [kept_out, kept_dxf] = run(draw_3d, row.lines, 1, &gathered, 1, &taken);
            const auto [read_out, read_dxf] = run(draw_3d, row.lines, 1, &gathered, 0, &taken_off);
            EXPECT_GT(taken, 0);
            EXPECT_EQ(taken_off, 0);
            EXPECT_NE(read_out.find(row.says), std::string::npos) << read_out.substr(read_out.size() > 2000 ? read_out.size() - 2000 : 0);
            ASSERT_FALSE(read_dxf.empty()) << read_out;
            EXPECT_TRUE(kept_out == read_out) << first_difference(kept_out, read_out);
            EXPECT_TRUE(kept_dxf == read_dxf) << first_difference(kept_dxf, read_dxf);
        }
    }
};

TEST_F(WallsLocal, EditsGiveTheWholeScansDrawingIn2D) { cross_check(0); }
TEST_F(WallsLocal, EditsGiveTheWholeScansDrawingIn3D) { cross_check(1); }
TEST_F(WallsLocal, UpdatesTakingTheSelectionsReadsGiveTheSameDrawingIn2D) { reads_cross_check(0); }
TEST_F(WallsLocal, UpdatesTakingTheSelectionsReadsGiveTheSameDrawingIn3D) { reads_cross_check(1); }

}  // namespace
