/*
 * Tests saving a file as a replacement that either happens fully or leaves the old contents.
 * save_file passes a stream to a callback that writes the text, and returns an empty optional on
 * success or the reason for failure, so ASSERT_FALSE on a save means that it succeeded.
 * save_problem gives the same reason in advance without writing. Many tests also list the folder
 * afterwards, because a leftover temporary file counts as a failure. Links, permission bits and
 * leftovers of interrupted saves have tests of their own.
 */
#include "platform/fs/fs_save.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = planx::fs;
namespace sfs = std::filesystem;

namespace {

std::string slurp(const sfs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void put(const sfs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A short write makes the callback return false, which save_file must report as a failed save.
std::optional<std::string> save(const sfs::path& p, const std::string& text) {
    return fs::save_file(p.string(), [&](std::FILE* f, std::string&) {
        return std::fwrite(text.data(), 1, text.size(), f) == text.size();
    });
}

mode_t mode_of(const sfs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    // Keeps the permission and special bits and drops the file type, so results compare directly
    // with values such as 0600.
    return st.st_mode & 07777;
}

// Everything in the folder but the names given.
std::vector<std::string> others(const sfs::path& dir, std::initializer_list<std::string> known) {
    std::vector<std::string> out;
    for (const auto& e : sfs::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        if (std::find(known.begin(), known.end(), n) == known.end()) out.push_back(n);
    }
    return out;
}

struct Refusal {
    const char* what;
    // Sets up the obstacle inside the given folder before returning the path, so it must run
    // before the folder is listed.
    std::function<sfs::path(const planx::test::TempDir&)> make;  // the path to save to
    const char* reason;
};

TEST(FsSave, WhatIsNotARegularFileIsRefusedAndLeftAlone) {
    const Refusal cases[] = {
        {"a directory", [](const auto& t) { sfs::create_directory(t / "dir.dxf"); return t / "dir.dxf"; },
         "is a directory"},
        {"a pipe", [](const auto& t) { ::mkfifo((t / "pipe.dxf").c_str(), 0644); return t / "pipe.dxf"; },
         "not a regular file"},
        {"a device", [](const auto&) { return sfs::path("/dev/null"); }, "not a regular file"},
        {"a link to a device",
         [](const auto& t) { sfs::create_symlink("/dev/null", t / "null.dxf"); return t / "null.dxf"; },
         "not a regular file"},
        {"a missing folder", [](const auto& t) { return t / "missing" / "plan.dxf"; }, "not found"},
        {"a file as the folder", [](const auto& t) { put(t / "file", "x"); return t / "file" / "plan.dxf"; },
         "not found"},
        {"links in a circle",
         [](const auto& t) {
             // A symbolic link may name a target that does not exist yet, which lets the two links
             // point at each other.
             sfs::create_symlink(t / "b.dxf", t / "a.dxf");
             sfs::create_symlink(t / "a.dxf", t / "b.dxf");
             return t / "a.dxf";
         },
         "symbolic links"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps one obstacle from showing up in the next listing.
        planx::test::TempDir t;
        sfs::path p = c.make(t);
        // Taken after the obstacle is in place, so that any difference later comes from the
        // refused save.
        auto before = others(t.path(), {});
        auto problem = fs::save_problem(p.string());
        ASSERT_TRUE(problem) << c.what;
        EXPECT_NE(problem->find(c.reason), std::string::npos) << c.what << ": " << *problem;
        // The save must fail with the very text that save_problem gave, so a caller can ask first
        // and show the same message.
        EXPECT_EQ(save(p, "new"), problem) << c.what;
        EXPECT_EQ(others(t.path(), {}), before) << c.what << ": nothing may be left behind";
    }
}

TEST(FsSave, ASymbolicLinkIsWrittenThroughToItsTarget) {
    planx::test::TempDir t;
    sfs::create_directory(t / "real");
    put(t / "real" / "plan.dxf", "old");
    // A relative target counts from the folder of the link, not from the working directory, so
    // this leads to real/plan.dxf under t.
    sfs::create_symlink("real/plan.dxf", t / "link.dxf");
    ASSERT_FALSE(save(t / "link.dxf", "new"));
    // Moving a new file onto the link's own path would replace the link and leave the old text in
    // the target.
    EXPECT_TRUE(sfs::is_symlink(t / "link.dxf"));
    EXPECT_EQ(slurp(t / "real" / "plan.dxf"), "new");
    // Looks in the target's folder for a temporary file left behind by the save.
    EXPECT_EQ(others(t / "real", {"plan.dxf"}), std::vector<std::string>{});

    // A link whose target does not exist yet makes the target.
    sfs::create_symlink("real/fresh.dxf", t / "dangling.dxf");
    ASSERT_FALSE(save(t / "dangling.dxf", "made"));
    EXPECT_TRUE(sfs::is_symlink(t / "dangling.dxf"));
    EXPECT_EQ(slurp(t / "real" / "fresh.dxf"), "made");
}

TEST(FsSave, HardLinksAllSeeTheNewContents) {
    planx::test::TempDir t;
    put(t / "plan.dxf", "old");
    sfs::create_hard_link(t / "plan.dxf", t / "other.dxf");
    ASSERT_FALSE(save(t / "plan.dxf", "new"));
    // Renaming a new file over plan.dxf would cut the tie: other.dxf would still read "old" and
    // the link count would drop to 1. The contents must therefore reach the existing file.
    EXPECT_EQ(slurp(t / "other.dxf"), "new");
    EXPECT_EQ(sfs::hard_link_count(t / "plan.dxf"), 2u);
    EXPECT_EQ(others(t.path(), {"plan.dxf", "other.dxf"}), std::vector<std::string>{});
}

TEST(FsSave, AnExistingFileKeepsItsModeAndANewOneFollowsTheUmask) {
    planx::test::TempDir t;
    put(t / "private.dxf", "old");
    ::chmod((t / "private.dxf").c_str(), 0600);
    // The 0600 mode must survive, or a private file could become readable by others after a save.
    ASSERT_FALSE(save(t / "private.dxf", "new"));
    EXPECT_EQ(mode_of(t / "private.dxf"), 0600u);

    // A new file starts from 0666, and 0666 without the bits of 027 gives 0640. The umask belongs
    // to the whole process, so it is restored before any assertion can leave the test.
    mode_t was = ::umask(027);
    auto problem = save(t / "new.dxf", "new");
    ::umask(was);
    ASSERT_FALSE(problem);
    EXPECT_EQ(mode_of(t / "new.dxf"), 0640u);
}

TEST(FsSave, AFailedWriteLeavesTheTargetAndNoTemporaryFile) {
    planx::test::TempDir t;
    put(t / "plan.dxf", "old");
    // Fails after part of the text is written, so the unchanged target shows that the partial
    // output went elsewhere.
    auto problem = fs::save_file((t / "plan.dxf").string(), [](std::FILE* f, std::string& error) {
        std::fputs("half", f);
        error = "no room";
        return false;
    });
    ASSERT_TRUE(problem);
    // The callback's own message comes back without additions.
    EXPECT_EQ(*problem, "no room");
    EXPECT_EQ(slurp(t / "plan.dxf"), "old");
    EXPECT_EQ(others(t.path(), {"plan.dxf"}), std::vector<std::string>{});
}

// A save beyond the process's file size limit is a failed save, as on a full disk (the limit's
// signal would otherwise end the process with the temporary file left behind).
TEST(FsSave, ASaveBeyondTheFileSizeLimitFailsAndLeavesTheTarget) {
    planx::test::TempDir t;
    put(t / "plan.dxf", "old");
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto problem = fs::save_file((t / "plan.dxf").string(), [](std::FILE* f, std::string& error) {
        const std::string block(1 << 16, 'x');
        // The block is 65536 bytes against a limit of 4096. The flush matters because stdio may
        // hold data in its buffer, and the error would then appear only at a later write or close.
        bool ok = std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0;
        if (!ok) error = std::string("cannot write: ") + std::strerror(errno);
        return ok;
    });
    ::setrlimit(RLIMIT_FSIZE, &before);
    // The old limit is back before this point, so a failed assertion cannot leave later tests with
    // the small one.
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, "cannot write: File too large");
    EXPECT_EQ(slurp(t / "plan.dxf"), "old");
    EXPECT_EQ(others(t.path(), {"plan.dxf"}), std::vector<std::string>{});
}

TEST(FsSave, TemporaryFilesOfAnInterruptedSaveGoAtTheNextSave) {
    planx::test::TempDir t;
    put(t / "plan.dxf", "old");
    // Only this leftover may go: it belongs to plan.dxf, has a six-character ending and is not
    // locked. Each of the other three breaks one of these conditions.
    put(t / ".plan.dxf.planx-a1b2c3", "left by a killed save");
    put(t / ".plan.dxf.planx-d4e5f6", "a save still running");
    put(t / ".other.dxf.planx-a1b2c3", "another target's");
    put(t / ".plan.dxf.planx-old", "not a temporary name");
    // A save that is still running holds its temporary file locked.
    int busy = ::open((t / ".plan.dxf.planx-d4e5f6").c_str(), O_RDONLY);
    // An flock lock belongs to the open file, not to the process, so it also blocks a separate
    // open of the same file within this test. It lasts until busy is closed, which must come after
    // the save.
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    ASSERT_FALSE(save(t / "plan.dxf", "new"));
    ::close(busy);
    EXPECT_FALSE(sfs::exists(t / ".plan.dxf.planx-a1b2c3"));
    EXPECT_TRUE(sfs::exists(t / ".plan.dxf.planx-d4e5f6"));
    EXPECT_TRUE(sfs::exists(t / ".other.dxf.planx-a1b2c3"));
    // The ending "old" has three characters where the temporary names have six, so the file may be
    // a user's own and has to stay.
    EXPECT_TRUE(sfs::exists(t / ".plan.dxf.planx-old"));
    EXPECT_EQ(slurp(t / "plan.dxf"), "new");
}

}  // namespace
