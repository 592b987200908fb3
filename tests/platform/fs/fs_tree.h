// A temporary mixed-case tree with drive C mapped to its root and D to its Acad folder.
#pragma once

#include "platform/fs/fs_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// Gives each test its own directory tree on the real file system, built in SetUp and deleted in
// TearDown, so a test may write, rename or remove entries freely. The drive mappings are state
// shared by the whole process, so they are set for each test and reset after it. The helpers write
// and on_disk take paths relative to root and bypass planx::fs, so a test can check the exact
// spelling on disk.
class FsTree : public ::testing::Test {
protected:
    std::string root;

    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "planx-fs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        for (const char* d : {"Acad", "Acad/Support", "Acad/Support/Nested", "Acad/SUB2", "Mixed", "Mixed/Dir"})
            std::filesystem::create_directory(root + "/" + d);
        // Each file holds five bytes, which the size checks rely on. The Mixed names differ only
        // in case, so the temporary folder must be on a case-sensitive file system.
        for (const char* f : {"Acad/Support/Walls.DFL", "Acad/Support/doors.dfl", "Acad/Support/ReadMe.TXT",
                              "Acad/Support/.hidden.dfl", "Acad/Support/RO.DFL", "Acad/Support/NOEXT",
                              "Acad/Support/_u.dfl", "Mixed/Data.txt", "Mixed/DATA.TXT", "Mixed/data.TXT"})
            write(f, "12345");
        // Runs after the files are written, because opening RO.DFL for output would fail without
        // the owner's write bit.
        std::filesystem::permissions(root + "/Acad/Support/RO.DFL", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        planx::fs::set_drive_root('C', root);
        planx::fs::set_drive_root('d', root + "/Acad");
    }

    void TearDown() override {
        planx::fs::reset_drive_roots();
        // With an error code, remove_all reports failure without throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    void write(const std::string& rel, const std::string& text) { std::ofstream(root + "/" + rel) << text; }

    bool on_disk(const std::string& rel) const { return std::filesystem::exists(root + "/" + rel); }
};
