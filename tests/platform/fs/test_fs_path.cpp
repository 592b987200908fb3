#include "fs_tree.h"

#include "platform/fs/fs_path.h"
#include "support/case_names.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include <ostream>

namespace fs = planx::fs;

namespace {

struct ResolveCase {
    const char* dos;
    const char* expect;  // relative to the tree root; null when the path must not resolve
};

std::ostream& operator<<(std::ostream& os, const ResolveCase& c) { return os << "[" << c.dos << "]"; }

class FsResolve : public FsTree, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(FsResolve, MapsOntoTheTree) {
    const ResolveCase& c = GetParam();
    auto got = fs::resolve(c.dos);
    if (!c.expect) {
        // The streamed value is evaluated only if the expectation fails, and then got holds a
        // path, so the dereference is valid.
        EXPECT_FALSE(got) << *got;
        EXPECT_NE(fs::last_error().find(c.dos), std::string::npos) << fs::last_error();
        return;
    }
    ASSERT_TRUE(got) << fs::last_error();
    EXPECT_EQ(*got, root + (*c.expect ? "/" : "") + c.expect);
}

const ResolveCase resolve_cases[] = {
        ResolveCase{"C:\\ACAD\\SUPPORT\\WALLS.DFL", "Acad/Support/Walls.DFL"},
        ResolveCase{"c:/acad/support/walls.dfl", "Acad/Support/Walls.DFL"},
        ResolveCase{"C:\\Acad/SUPPORT\\\\Doors.DFL", "Acad/Support/doors.dfl"},
        ResolveCase{"C:ACAD\\SUPPORT", "Acad/Support"}, ResolveCase{"C:\\ACAD\\SUPPORT\\", "Acad/Support"},
        ResolveCase{"C:\\ACAD\\.\\SUPPORT\\..\\SUB2", "Acad/SUB2"},
        ResolveCase{"D:\\SUPPORT\\NESTED", "Acad/Support/Nested"},
        ResolveCase{"d:support\\readme.txt", "Acad/Support/ReadMe.TXT"}, ResolveCase{"C:\\", ""},
        // ".." never leaves a drive's root.
        ResolveCase{"C:\\..\\..\\ACAD\\SUB2", "Acad/SUB2"}, ResolveCase{"D:\\..\\SUPPORT", "Acad/Support"},
        // Several names differ only in case: the exact one, else the first in byte order.
        ResolveCase{"C:\\MIXED\\Data.txt", "Mixed/Data.txt"}, ResolveCase{"C:\\MIXED\\data.TXT", "Mixed/data.TXT"},
        ResolveCase{"C:\\MIXED\\DaTa.TxT", "Mixed/DATA.TXT"}, ResolveCase{"C:\\ACAD\\MISSING\\WALLS.DFL", nullptr},
        ResolveCase{"C:\\ACAD\\SUPPORT\\NONE.DFL", nullptr}, ResolveCase{"C:\\ACAD\\SUPPORT\\WALLS.DFL\\X", nullptr},
        ResolveCase{"E:\\NOWHERE-PLANX\\X", nullptr}, ResolveCase{"", nullptr}};

INSTANTIATE_TEST_SUITE_P(Cases, FsResolve, ::testing::ValuesIn(resolve_cases), planx::test::PrintedName());

// Listings of directories are kept between look-ups while the directories stay as they were:
// whatever changes on disk, a look-up answers as a fresh walk would.
class FsListings : public FsTree {
protected:
    // A directory's times only let a listing be kept once they are older than a clock tick.
    static void let_times_settle() { std::this_thread::sleep_for(std::chrono::milliseconds(120)); }

    std::optional<std::string> in_tree(const char* dos) const {
        auto got = fs::resolve(dos);
        if (got) got = got->substr(root.size() + 1);
        return got;
    }
};

TEST_F(FsListings, EveryPathAnswersAlikeWhenAskedAgain) {
    for (bool settled : {false, true}) {
        if (settled) let_times_settle();
        for (int pass = 0; pass < 3; ++pass)
            for (const ResolveCase& c : resolve_cases) {
                auto got = fs::resolve(c.dos);
                if (!c.expect) {
                    EXPECT_FALSE(got) << c.dos << " pass " << pass;
                    continue;
                }
                ASSERT_TRUE(got) << c.dos << " pass " << pass << ": " << fs::last_error();
                EXPECT_EQ(*got, root + (*c.expect ? "/" : "") + c.expect) << c.dos << " pass " << pass;
            }
    }
}

TEST_F(FsListings, ChangesOnDiskShowAtOnce) {
    for (bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "settled" : "fresh");
        const std::string dir = settled ? "Acad/SUB2" : "Mixed/Dir";
        const std::string dos = settled ? "C:\\ACAD\\SUB2\\" : "C:\\MIXED\\DIR\\";
        if (settled) let_times_settle();
        EXPECT_FALSE(in_tree((dos + "NEW.TXT").c_str()));
        write(dir + "/New.txt", "1");  // made right after a listing that said it was not there
        EXPECT_EQ(in_tree((dos + "NEW.TXT").c_str()), dir + "/New.txt");
        write(dir + "/NEW.TXT", "2");  // another of the same name, first in byte order
        EXPECT_EQ(in_tree((dos + "new.txt").c_str()), dir + "/NEW.TXT");
        EXPECT_EQ(in_tree((dos + "New.txt").c_str()), dir + "/New.txt");  // the exact one still
        std::filesystem::rename(root + "/" + dir + "/NEW.TXT", root + "/" + dir + "/other.txt");
        EXPECT_EQ(in_tree((dos + "NEW.TXT").c_str()), dir + "/New.txt");
        EXPECT_EQ(in_tree((dos + "OTHER.TXT").c_str()), dir + "/other.txt");
        std::filesystem::remove(root + "/" + dir + "/New.txt");
        EXPECT_FALSE(in_tree((dos + "NEW.TXT").c_str()));
        // A directory made anew under the same name.
        std::filesystem::remove_all(root + "/" + dir);
        std::filesystem::create_directory(root + "/" + dir);
        EXPECT_FALSE(in_tree((dos + "OTHER.TXT").c_str()));
        write(dir + "/Other.Txt", "3");
        EXPECT_EQ(in_tree((dos + "OTHER.TXT").c_str()), dir + "/Other.Txt");
    }
}

TEST_F(FsListings, ALinkOfTheExactNameIsAskedOfTheFileSystem) {
    // A link that leads nowhere is not the exact name's entry: the first in byte order is taken.
    std::filesystem::create_symlink(root + "/nowhere", root + "/Mixed/data.txt");
    let_times_settle();
    for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(in_tree("C:\\MIXED\\data.txt"), "Mixed/DATA.TXT");
    write("nowhere", "4");  // now it leads to a file: the exact name again
    for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(in_tree("C:\\MIXED\\data.txt"), "Mixed/data.txt");
}

struct CreateCase {
    const char* dos;
    const char* expect;  // relative to the tree root; null when it cannot be created there
};

std::ostream& operator<<(std::ostream& os, const CreateCase& c) { return os << "[" << c.dos << "]"; }

class FsCreate : public FsTree, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(FsCreate, NewNamesAreLowerCase) {
    const CreateCase& c = GetParam();
    auto got = fs::map_for_create(c.dos);
    if (!c.expect) {
        EXPECT_FALSE(got) << *got;
        return;
    }
    ASSERT_TRUE(got) << fs::last_error();
    // Needs no empty case as in FsResolve, because a drive's root is not something that can be
    // created.
    EXPECT_EQ(*got, root + "/" + c.expect);
}

// An existing file keeps its spelling on disk, so walls.dfl maps to Walls.DFL, and only a new last
// name is lowered. Parent folders must exist and be folders. C:\ACAD\.. reduces to the root and
// leaves no name to create.
INSTANTIATE_TEST_SUITE_P(Cases, FsCreate,
                         ::testing::Values(CreateCase{"C:\\ACAD\\SUPPORT\\NEW.DFL", "Acad/Support/new.dfl"},
                                           CreateCase{"C:\\ACAD\\SUPPORT\\walls.dfl", "Acad/Support/Walls.DFL"},
                                           CreateCase{"D:\\SUB2\\NEWDIR", "Acad/SUB2/newdir"},
                                           CreateCase{"C:\\ACAD\\MISSING\\NEW.DFL", nullptr},
                                           CreateCase{"C:\\ACAD\\SUPPORT\\WALLS.DFL\\NEW", nullptr},
                                           CreateCase{"C:\\", nullptr}, CreateCase{"C:\\ACAD\\..", nullptr}),
                                           planx::test::PrintedName());

TEST(FsDrives, DefaultRootIsSlashAndDrivesListConfiguredOnes) {
    // Clears mappings that an earlier test in this process may have left, since the list below
    // must match exactly.
    fs::reset_drive_roots();
    EXPECT_EQ(fs::drive_root('Q'), "/");
    // C is listed without having been configured.
    EXPECT_EQ(fs::logical_drives(), std::vector<std::string>{"C:\\"});
    fs::set_drive_root('f', "/tmp");
    fs::set_drive_root('A', "/tmp");
    // Drive letters are stored as capitals and listed in alphabetical order, not in the order they
    // were set.
    EXPECT_EQ(fs::logical_drives(), (std::vector<std::string>{"A:\\", "C:\\", "F:\\"}));
    EXPECT_EQ(fs::drive_root('F'), "/tmp");
    fs::reset_drive_roots();
}

TEST_F(FsTree, LinuxPathsInDosForm) {
    EXPECT_EQ(fs::to_dos(root), "C:\\");
    // The part below a drive's root keeps the spelling it has, and a trailing slash is dropped.
    EXPECT_EQ(fs::to_dos(root + "/Mixed/Dir/"), "C:\\Mixed\\Dir");
    EXPECT_EQ(fs::to_dos(root + "/Acad/Support/Walls.DFL"), "D:\\Support\\Walls.DFL");  // the closer root
    EXPECT_EQ(fs::to_dos(root + "/Acad"), "D:\\");
    EXPECT_EQ(fs::to_dos(root + "/Acad/Support/../SUB2/."), "D:\\SUB2");
    // The root of D is a plain string prefix of this path, but a match must end at a slash or at
    // the end of the path; otherwise the result would be a wrong path on D.
    EXPECT_EQ(fs::to_dos(root + "/Acadx/y"), "C:\\Acadx\\y");  // not inside D's root
    EXPECT_EQ(fs::to_dos("/"), "\\");                          // outside every drive
    // Going to DOS form and back must return the same Linux path.
    EXPECT_EQ(*fs::resolve(fs::to_dos(root + "/Acad/Support/Walls.DFL")), root + "/Acad/Support/Walls.DFL");
    // Without mappings C stands for the Linux root, so the remaining checks do not depend on the
    // temporary tree.
    fs::reset_drive_roots();
    EXPECT_EQ(fs::to_dos("/usr/lib"), "C:\\usr\\lib");
    EXPECT_EQ(fs::current_directory(), fs::to_dos(std::filesystem::current_path().string()));
    EXPECT_EQ(fs::current_directory().substr(0, 3), "C:\\");
}

TEST(FsSplit, LinuxAbsolutePathsStartAtSlash) {
    // Either slash separates, repeated separators and single dots vanish, and the case of the
    // parts is kept. Only a leading separator sets the base; a relative path leaves it empty.
    auto p = fs::split_path("\\TMP/A\\\\B\\.\\C");
    EXPECT_EQ(p.base, "/");
    EXPECT_EQ(p.parts, (std::vector<std::string>{"TMP", "A", "B", "C"}));
    auto rel = fs::split_path("A\\B");
    EXPECT_EQ(rel.base, "");
    EXPECT_EQ(rel.parts, (std::vector<std::string>{"A", "B"}));
}

TEST(FsCompare, IgnoresAsciiCaseOnly) {
    EXPECT_TRUE(fs::iequal("Walls.DFL", "WALLS.dfl"));
    EXPECT_FALSE(fs::iequal("Walls.DFL", "Walls.DF"));
    // These bytes are a capital and a small letter in some code pages, but without a page they are
    // compared as they are.
    EXPECT_FALSE(fs::iequal("\xC4", "\xE4"));
    EXPECT_EQ(fs::to_lower("ABC.Dfl\xC4"), "abc.dfl\xC4");
}

}  // namespace
