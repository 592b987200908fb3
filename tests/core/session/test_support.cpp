// Support files, support directories and file references over a mixed-case tree.
#include "core/paths.h"
#include "core/support.h"
#include "core_session.h"

#include <gmock/gmock.h>

using planx::dirs;

using namespace core_test;

namespace {

// Takes its argument by value because path_normalize changes the string it is given; this way a
// temporary can be passed.
std::string normalized(std::string s) { return path_normalize(s); }

// The install tree holds a mixed-case file and the user tree an empty Defaults directory. The user
// tree plays no part until separate() is called, so each test first picks its layout with
// setup_dirs() or separate(). Expected paths are in upper case while the files on disk are not.
struct Support : CoreSession {
    stdfs::path user;
    void SetUp() override {
        CoreSession::SetUp();
        user = root / "MyUser";
        stdfs::create_directories(user / "Defaults");
        write_file(install / "Defaults" / "PlanxPrf.dfl", "x");
    }
    void separate() {
        // The variable must be set before setup_dirs(), which works out the directories from it.
        setenv("PLANXUSER", user.c_str(), 1);
        setup_dirs();
        clear_output();
    }
};

TEST_F(Support, FoundInTheOneTree) {
    setup_dirs();
    std::string path;
    EXPECT_EQ(support_file("defaults", "planxprf.dfl", path, 1), 1);
    EXPECT_EQ(path, dos(install) + "\\DEFAULTS\\PLANXPRF.DFL");
    EXPECT_TRUE(alerts().empty());
}

TEST_F(Support, MissingInTheOneTree) {
    setup_dirs();
    std::string path;
    std::string name = "misc.dfl";
    // On a miss the result is 0, yet path is filled with the full name the file would have, so a
    // caller can create it there.
    EXPECT_EQ(support_file("defaults", name.c_str(), path, 1), 0);
    EXPECT_EQ(path, dos(install) + "\\DEFAULTS\\MISC.DFL");
    EXPECT_EQ(name, "misc.dfl") << "the caller's text stays as it was";
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0], "The support file \"MISC.DFL\" was not found in\n\"" + dos(install) +
                               "\\DEFAULTS\".\nIt will be recreated from defaults.");
    // The last argument only decides whether the alert promises that the file will be recreated;
    // result and path do not depend on it.
    EXPECT_EQ(support_file("defaults", "misc.dfl", path, 0), 0);
    EXPECT_EQ(alerts()[1], "The support file \"MISC.DFL\" was not found in\n\"" + dos(install) + "\\DEFAULTS\".");
}

TEST_F(Support, SeparateUserTreeFallsBackToTheInstallTree) {
    separate();
    std::string path;
    // The user tree is searched first, but its Defaults directory is empty, so the install file is
    // found and no alert appears.
    EXPECT_EQ(support_file("defaults", "planxprf.dfl", path, 1), 1);
    EXPECT_EQ(path, dos(install) + "\\DEFAULTS\\PLANXPRF.DFL");
    EXPECT_TRUE(alerts().empty());
    // Once the user tree has its own file it wins over the install one, even though its spelling
    // differs from the name asked for.
    write_file(user / "Defaults" / "planxprf.DFL", "y");
    EXPECT_EQ(support_file("defaults", "planxprf.dfl", path, 1), 1);
    EXPECT_EQ(path, upper(user.string()) + "\\DEFAULTS\\PLANXPRF.DFL");
    // When both trees miss, path names the install tree, the last one tried, while the alert lists
    // both.
    EXPECT_EQ(support_file("defaults", "none.dfl", path, 0), 0);
    EXPECT_EQ(path, dos(install) + "\\DEFAULTS\\NONE.DFL");
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0], "The support file \"NONE.DFL\" was not found in\n\"" + upper(user.string()) +
                               "\\DEFAULTS\"\nor in \"" + dos(install) + "\\DEFAULTS\".");
}

TEST_F(Support, Directories) {
    setup_dirs();
    std::string path;
    std::string sub = "blks";
    EXPECT_EQ(support_dir(sub.c_str(), path), 1);
    EXPECT_EQ(path, dos(install) + "\\BLKS");
    EXPECT_EQ(support_dir("steel", path), 0);
    EXPECT_EQ(alerts().back(), "The support directory \"STEEL\" was not found in\n\"" + dos(install) + "\".");
    separate();
    // The user tree has no Slds directory, so the one in the install tree is given.
    EXPECT_EQ(support_dir("Slds", path), 1);
    EXPECT_EQ(path, dos(install) + "\\SLDS");
    EXPECT_EQ(support_dir("steel", path), 0);
    EXPECT_EQ(path, dos(install) + "\\STEEL");
    EXPECT_EQ(alerts().back(), "The support directory \"STEEL\" was not found in\n\"" + upper(user.string()) +
                                   "\"\nor in\n\"" + dos(install) + "\".");
}

// Block and slide references are searched along two directories, the user's before the install
// one. The file both.dxf lies in both block trees and 10zPan02.dxf only in the install tree, so
// the tests can tell search order from fallback. The variables are set before setup_dirs() builds
// the lists.
struct References : CoreSession {
    stdfs::path userblks;
    void SetUp() override {
        CoreSession::SetUp();
        userblks = root / "UserBlks";
        stdfs::create_directories(userblks / "10");
        stdfs::create_directories(install / "Blks" / "10");
        write_file(install / "Blks" / "10" / "10zPan02.dxf", "");
        write_file(userblks / "10" / "both.dxf", "");
        write_file(install / "Blks" / "10" / "both.dxf", "");
        stdfs::create_directories(root / "UserSlds");
        write_file(install / "Slds" / "RoofDcl.slb", "");
        setenv("PLANXBLKS", userblks.c_str(), 1);
        setenv("PLANXSLDS", (root / "UserSlds").c_str(), 1);
        setup_dirs();
        clear_output();
    }
};

TEST_F(References, BlocksAlongTheSearchList) {
    std::string path;
    // The "^" stands for a directory from the list. The user's directory has a "10" folder but not
    // this file, so the install directory is used.
    expand_path(dirs().blk_dirs.get(), "^/10/10zpan02", path);
    EXPECT_EQ(path, dos(install) + "\\BLKS\\10\\10ZPAN02");
    // Both trees have this file and the first directory wins. The reference has no extension, yet
    // it is matched with both.dxf, and the result stays without one.
    expand_path(dirs().blk_dirs.get(), "^/10/both", path);
    EXPECT_EQ(path, normalized(userblks.string()) + "\\10\\BOTH");
    expand_path(dirs().blk_dirs.get(), "^/10/nowhere", path);
    EXPECT_EQ(path, dos(install) + "\\BLKS\\10\\NOWHERE") << "a miss falls to the last directory";
}

TEST_F(References, SlidesInLibraries) {
    std::string path;
    // The slide name in parentheses is no part of the library's file name, but it is carried
    // through into the result.
    expand_path(dirs().sld_dirs.get(), "^/roofdcl(gable)", path);
    EXPECT_EQ(path, dos(install) + "\\SLDS\\ROOFDCL(GABLE)");
    expand_path_list(dirs().sld_dirs.get(), "^/roofdcl.slb", path);
    EXPECT_EQ(path, dos(install) + "\\SLDS\\ROOFDCL.SLB");
}

TEST_F(References, SingleDirectoryListIsNotSearched) {
    std::string path;
    expand_path(dirs().dcl_dirs.get(), "^/doordcl.slb", path);
    EXPECT_EQ(path, dos(install) + "\\DCLSWIN\\DOORDCL.SLB");
    // This variant takes the directory itself in place of a list. Nothing is looked up, so
    // "c:\base" need not exist.
    expand_path_dir("c:\\base", "^\\sub\\x.y", path);
    EXPECT_EQ(path, "C:\\BASE\\SUB\\X.Y");
}

TEST_F(References, EnvironmentVariables) {
    std::string path;
    setenv("PLANX_TEST_TMP", "C:\\TEMP", 1);
    expand_path(dirs().blk_dirs.get(), "$PLANX_TEST_TMP$\\x.pcp", path);
    EXPECT_EQ(path, "C:\\TEMP\\X.PCP");
    EXPECT_EQ(out(), "");
    // With the variable unset, the reference keeps its "$...$" text, the rest is put in upper case
    // as usual, and a message names the variable.
    unsetenv("PLANX_TEST_TMP");
    expand_path_list(dirs().blk_dirs.get(), "$PLANX_TEST_TMP$\\x.pcp", path);
    EXPECT_EQ(path, "$PLANX_TEST_TMP$\\X.PCP");
    EXPECT_EQ(out(), "\nSPY: Environment variable \"PLANX_TEST_TMP\" is not set!");
    clear_output();
    // The "$" has no partner to close the name, so nothing is replaced. The message quotes the
    // reference as given, while the result is in normalized form.
    expand_path_dir("C:\\", "$broken/x", path);
    EXPECT_EQ(path, "$BROKEN\\X");
    EXPECT_EQ(out(), "\nSPY: Malformed syntax encountered: \"$broken/x\"");
    // Without "^" or "$" no directory is put in front; only the slash and the case change.
    expand_path(dirs().sld_dirs.get(), "plain/name.sld", path);
    EXPECT_EQ(path, "PLAIN\\NAME.SLD");
}

TEST(ReferenceText, BaseNameAndSlideSplit) {
    // The base name starts after the last slash of either kind or after a closing "$", so "$V$x"
    // gives "x". Its case is kept.
    const std::pair<const char*, const char*> bases[] = {
        {"^/px_stair.sld", "px_stair.sld"}, {"plain", "plain"}, {"$V$x", "x"}, {"a\\b/c", "c"}, {"", ""}};
    for (const auto& [ref, want] : bases) {
        std::string out;
        path_base_name(ref, out);
        EXPECT_EQ(out, want) << ref;
    }
    struct Split {
        const char *ref, *lib, *slide;
    };
    // The parentheses stay with the slide part. In "A(B)\C)" the text ends with ")", but the
    // opening one lies before the last backslash, so the whole text is the library and the slide
    // is empty.
    const Split splits[] = {
        {"^\\ROOFDCL(GABLE)", "^\\ROOFDCL", "(GABLE)"}, {"^\\ROOFDCL", "^\\ROOFDCL", ""},
        {"A(B)\\C)", "A(B)\\C)", ""},                   {"", "", ""},
    };
    for (const auto& s : splits) {
        // The old text in slide shows that it is cleared when the reference names no slide.
        std::string slide = "old", lib;
        slide_lib_split(s.ref, slide, lib);
        EXPECT_EQ(lib, s.lib) << s.ref;
        EXPECT_EQ(slide, s.slide) << s.ref;
    }
}

}  // namespace
