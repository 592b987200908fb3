/*
 * Checks which path ads_findfile gives for a name, using a temporary tree with two folders, Dwgs
 * and Install. The drawing's path is set to a file in Dwgs, which makes that folder the first one
 * searched. The menu file lies in both folders with different capitals, so the path that comes
 * back shows which copy was chosen.
 */
#include "ads.h"
#include "host/host_setup.h"
#include "host/session/link_session.h"
#include "platform/fs/fs_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class FindFile : public testing::Test {
protected:
    planx::test::TempDir tmp{"planx-findfile"};
    void SetUp() override {
        std::filesystem::create_directories(tmp / "Dwgs");
        std::filesystem::create_directories(tmp / "Install");
        touch(tmp.path() / "Dwgs" / "Plan.dxf");
        touch(tmp.path() / "Dwgs" / "door.dxf");
        touch(tmp.path() / "Install" / "Menu.MNU");
        touch(tmp.path() / "Dwgs" / "menu.mnu");
        planx::host::set_drawing_path((tmp.path() / "Dwgs" / "Plan.dxf").string());
        planx::host::reset_host();
        // Set once more after the reset, so that the path holds whatever the reset does to it.
        planx::host::set_drawing_path((tmp.path() / "Dwgs" / "Plan.dxf").string());
    }
    void TearDown() override { planx::host::set_drawing_path(""); }
    static void touch(const std::filesystem::path& p) { std::ofstream(p) << "x"; }
    std::string found(const char* name) {
        char buf[512] = {};
        // A failed search becomes a text no real path equals, so hits and misses can be compared
        // in the same way.
        return ads_findfile(name, buf) == RTNORM ? std::string(buf) : std::string("(none)");
    }
    std::string dos(const std::string& rel) { return planx::fs::to_dos((tmp.path() / rel).string()); }
};

TEST_F(FindFile, SearchesTheDrawingsFolderFirstWithoutRegardToCase) {
    EXPECT_EQ(found("MENU.MNU"), dos("Dwgs/menu.mnu"));
    EXPECT_EQ(found("door.dxf"), dos("Dwgs/door.dxf"));
}

TEST_F(FindFile, ADwgNameIsFoundAsTheDxfBesideIt) {
    std::string door = dos("Dwgs/door.dxf");
    // No DWG is on disk. The answer is the path of door.dxf with its last four characters replaced
    // by the extension that was asked for.
    EXPECT_EQ(found("DOOR.DWG"), door.substr(0, door.size() - 4) + ".DWG");
}

TEST_F(FindFile, FindsTheHostsOwnDataAndRefusesWhatIsNowhere) {
    EXPECT_NE(found("base.dcl"), "(none)");
    EXPECT_EQ(found("nosuch.lin"), "(none)");
    EXPECT_EQ(found(""), "(none)");
    char buf[512];
    EXPECT_EQ(ads_findfile(nullptr, buf), RTERROR);
}

TEST_F(FindFile, ANameWithAFolderIsTakenAsGiven) {
    // The folder and the name are typed in other capitals than on disk, and the answer has the
    // spelling on disk.
    EXPECT_EQ(found((tmp.path() / "INSTALL" / "menu.mnu").string().c_str()), dos("Install/Menu.MNU"));
    EXPECT_EQ(found((tmp.path() / "Nowhere" / "menu.mnu").string().c_str()), "(none)");
}

}  // namespace
