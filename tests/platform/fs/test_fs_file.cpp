/*
 * Exercises the file operations that take DOS paths: attributes, opening, creating, removing,
 * renaming and temporary names. Each test acts through planx::fs and then looks at the disk
 * through slurp or on_disk, which use real paths and so reveal the spelling that was stored. Two
 * rules run through the tests: an existing entry is found in any case, and a newly created name is
 * stored in lower case. Refused operations must leave existing contents as they were, and several
 * tests read the file back to prove it.
 */
#include "fs_tree.h"

#include "platform/fs/fs_file.h"
#include "support/case_names.h"

#include <fstream>
#include <iterator>

#include <ostream>

namespace fs = planx::fs;

namespace {

// Takes a real path, not a DOS one. A file that cannot be opened reads as an empty string, so
// compare with non-empty text to prove that it exists.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct AttrCase {
    const char* dos;
    std::uint32_t expect;  // 0: no attributes (missing)
};

std::ostream& operator<<(std::ostream& os, const AttrCase& c) { return os << "[" << c.dos << "]"; }

class FsAttributes : public FsTree, public ::testing::WithParamInterface<AttrCase> {};

TEST_P(FsAttributes, AsThePlatformReportsThem) {
    auto a = fs::attributes(GetParam().dos);
    // Zero marks a missing path, where an empty result is expected; returning here avoids reading
    // a value that is not there.
    if (!GetParam().expect) {
        EXPECT_FALSE(a);
        return;
    }
    ASSERT_TRUE(a) << fs::last_error();
    EXPECT_EQ(*a, GetParam().expect);
}

INSTANTIATE_TEST_SUITE_P(Cases, FsAttributes,
                         ::testing::Values(AttrCase{"C:\\ACAD\\SUPPORT", fs::ATTR_DIRECTORY},
                                           AttrCase{"C:\\ACAD\\SUPPORT\\WALLS.DFL", fs::ATTR_ARCHIVE},
                                           AttrCase{"C:\\ACAD\\SUPPORT\\RO.DFL", fs::ATTR_ARCHIVE | fs::ATTR_READONLY},
                                           AttrCase{"C:\\ACAD\\SUPPORT\\.HIDDEN.DFL",
                                                    fs::ATTR_ARCHIVE | fs::ATTR_HIDDEN},
                                           AttrCase{"C:\\ACAD\\SUPPORT\\GONE.DFL", 0}), planx::test::PrintedName());

TEST_F(FsTree, TestsOfExistenceAndKind) {
    EXPECT_TRUE(fs::exists("c:\\acad\\support\\walls.dfl"));
    EXPECT_TRUE(fs::is_file("c:\\acad\\support\\walls.dfl"));
    EXPECT_FALSE(fs::is_directory("c:\\acad\\support\\walls.dfl"));
    // A trailing separator does not stop a folder from being recognised.
    EXPECT_TRUE(fs::is_directory("C:\\ACAD\\SUPPORT\\"));
    EXPECT_FALSE(fs::is_file("C:\\ACAD\\SUPPORT"));
    EXPECT_FALSE(fs::exists("C:\\ACAD\\NOPE\\WALLS.DFL"));
    EXPECT_EQ(fs::file_size("C:\\ACAD\\SUPPORT\\WALLS.DFL"), 5u);
    // A folder has no file size, so the result is empty and not zero.
    EXPECT_FALSE(fs::file_size("C:\\ACAD"));
}

TEST_F(FsTree, WritingCreatesLowerCaseAndReadingFindsAnyCase) {
    {
        // The inner scope closes the stream, which flushes the text before the file is looked up
        // and read back.
        auto out = fs::open_out("C:\\ACAD\\SUPPORT\\NEW.DFL");
        ASSERT_TRUE(out.is_open()) << fs::last_error();
        out << "hello\n";
    }
    EXPECT_TRUE(on_disk("Acad/Support/new.dfl"));
    EXPECT_FALSE(on_disk("Acad/Support/NEW.DFL"));
    auto in = fs::open_in("c:/ACAD/support/New.Dfl");
    ASSERT_TRUE(in.is_open());
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "hello");
}

TEST_F(FsTree, WritingAnExistingNameInAnotherCaseReplacesIt) {
    {
        // The lookup ignores case and finds Walls.DFL, so that file is truncated and keeps its
        // spelling. Using the lower-case name blindly would leave two files whose names differ
        // only in case.
        fs::File f = fs::open_file("C:\\ACAD\\SUPPORT\\WALLS.dfl", "wb");
        ASSERT_TRUE(f);
        std::fputs("new", f.get());
    }
    EXPECT_EQ(slurp(root + "/Acad/Support/Walls.DFL"), "new");
    EXPECT_FALSE(on_disk("Acad/Support/walls.dfl"));
}

TEST_F(FsTree, AppendingKeepsTheContents) {
    {
        // The name is closed with the scope, so the added 6 is on disk before the contents are
        // compared with 12345 plus 6.
        fs::File f = fs::open_file("C:\\ACAD\\SUPPORT\\WALLS.DFL", "a");
        ASSERT_TRUE(f);
        std::fputs("6", f.get());
    }
    EXPECT_EQ(slurp(root + "/Acad/Support/Walls.DFL"), "123456");
}

struct OpenFailCase {
    const char* dos;
    const char* mode;
};

std::ostream& operator<<(std::ostream& os, const OpenFailCase& c) {
    return os << c.dos << " mode \"" << c.mode << "\"";
}

class FsOpenFails : public FsTree, public ::testing::WithParamInterface<OpenFailCase> {};

// The error text must contain the DOS path exactly as passed, since that is the name the caller
// knows.
TEST_P(FsOpenFails, GivesNullAndNamesThePath) {
    fs::File f = fs::open_file(GetParam().dos, GetParam().mode);
    EXPECT_FALSE(f);
    EXPECT_NE(fs::last_error().find(GetParam().dos), std::string::npos) << fs::last_error();
}

// Opening a folder with "r" must be refused explicitly, because fopen on Linux can succeed on one
// and fail only at the first read. The mode "r+" counts as writing, so it fails on RO.DFL just as
// "w" and "a" do.
INSTANTIATE_TEST_SUITE_P(
    Cases, FsOpenFails,
    ::testing::Values(OpenFailCase{"C:\\ACAD\\SUPPORT\\NONE.DFL", "r"}, OpenFailCase{"C:\\ACAD\\MISSING\\NEW.DFL", "w"},
                      OpenFailCase{"C:\\ACAD\\MISSING\\NEW.DFL", "a"}, OpenFailCase{"C:\\ACAD\\SUPPORT", "r"},
                      OpenFailCase{"C:\\ACAD\\SUPPORT", "w"}, OpenFailCase{"C:\\ACAD\\SUPPORT\\NONE.DFL", ""},
                      OpenFailCase{"C:\\ACAD\\SUPPORT\\RO.DFL", "w"}, OpenFailCase{"C:\\ACAD\\SUPPORT\\RO.DFL", "a"},
                      OpenFailCase{"C:\\ACAD\\SUPPORT\\RO.DFL", "r+"}), planx::test::PrintedName());

TEST_F(FsTree, ReadOnlyFilesAreReadButNeitherWrittenNorRemoved) {
    EXPECT_TRUE(fs::open_file("C:\\ACAD\\SUPPORT\\RO.DFL", "r"));
    EXPECT_FALSE(fs::open_out("C:\\ACAD\\SUPPORT\\RO.DFL").is_open());
    // Linux decides removal by the folder's permissions, not the file's, so a plain unlink would
    // succeed here. The refusal has to come from a check of the file itself.
    EXPECT_FALSE(fs::remove_file("C:\\ACAD\\SUPPORT\\RO.DFL"));
    // Intact contents show that the failed open_out did not truncate the file first.
    EXPECT_EQ(slurp(root + "/Acad/Support/RO.DFL"), "12345");
}

TEST_F(FsTree, StreamsFailCleanlyInAMissingDirectory) {
    EXPECT_FALSE(fs::open_in("C:\\NOPE\\X.TXT").is_open());
    EXPECT_FALSE(fs::open_out("C:\\NOPE\\X.TXT").is_open());
    // Looks for the lower-case name, which is how a wrongly created folder would be stored.
    EXPECT_FALSE(on_disk("nope"));
}

TEST_F(FsTree, MakeDirectoryOneLevelInLowerCase) {
    EXPECT_TRUE(fs::make_directory("C:\\ACAD\\TMP"));
    EXPECT_TRUE(on_disk("Acad/tmp"));
    EXPECT_FALSE(fs::make_directory("c:\\acad\\Tmp"));  // exists already, in another case
    // The parent A does not exist, and only the last level may be created.
    EXPECT_FALSE(fs::make_directory("C:\\ACAD\\A\\B"));
    EXPECT_FALSE(on_disk("Acad/a"));
}

TEST_F(FsTree, RemoveFilesAndEmptyDirectories) {
    EXPECT_TRUE(fs::remove_file("c:\\acad\\support\\WALLS.DFL"));
    EXPECT_FALSE(on_disk("Acad/Support/Walls.DFL"));
    EXPECT_FALSE(fs::remove_file("c:\\acad\\support\\WALLS.DFL"));
    // A folder is not removed by the file call, even when empty; remove_directory below takes it.
    EXPECT_FALSE(fs::remove_file("C:\\ACAD\\SUB2"));
    EXPECT_FALSE(fs::remove_directory("C:\\ACAD\\SUPPORT"));  // not empty
    EXPECT_TRUE(fs::remove_directory("C:\\ACAD\\SUB2"));
    EXPECT_FALSE(on_disk("Acad/SUB2"));
}

TEST_F(FsTree, RenameRefusesAnExistingTarget) {
    // The rename call of POSIX replaces an existing target silently, so this refusal needs a check
    // of its own, and that check must ignore case to find doors.dfl.
    EXPECT_FALSE(fs::rename("C:\\ACAD\\SUPPORT\\WALLS.DFL", "C:\\ACAD\\SUPPORT\\DOORS.DFL"));
    EXPECT_EQ(slurp(root + "/Acad/Support/doors.dfl"), "12345");
    // A move to another folder also stores the new name in lower case.
    EXPECT_TRUE(fs::rename("C:\\ACAD\\SUPPORT\\WALLS.DFL", "C:\\ACAD\\SUB2\\W2.DFL"));
    EXPECT_TRUE(on_disk("Acad/SUB2/w2.dfl"));
    EXPECT_FALSE(on_disk("Acad/Support/Walls.DFL"));
    // Fails because the source was moved away by the rename above.
    EXPECT_FALSE(fs::rename("C:\\ACAD\\SUPPORT\\WALLS.DFL", "C:\\ACAD\\SUB2\\W3.DFL"));
    EXPECT_FALSE(fs::rename("C:\\ACAD\\SUB2\\W2.DFL", "C:\\NOPE\\W2.DFL"));
}

TEST_F(FsTree, RenameToTheSameNameInAnotherCase) {
    // Both paths resolve to ReadMe.TXT. The target exists, but it is the source itself, so the
    // rename goes ahead and changes only the spelling, to readme.txt.
    EXPECT_TRUE(fs::rename("C:\\ACAD\\SUPPORT\\README.TXT", "C:\\ACAD\\SUPPORT\\README.TXT"));
    EXPECT_TRUE(on_disk("Acad/Support/readme.txt"));
    EXPECT_TRUE(fs::exists("C:\\ACAD\\SUPPORT\\README.TXT"));
}

TEST_F(FsTree, RenameNeverOverwritesAnotherFileOfTheSameName) {
    // The target is DATA.TXT itself, whose lower-case name belongs to another file.
    write("Mixed/data.txt", "other");
    // An exact spelling wins the lookup, so source and target are both DATA.TXT. Storing the
    // result as data.txt would overwrite the file written above, so the call must fail although
    // the two arguments are equal.
    EXPECT_FALSE(fs::rename("C:\\MIXED\\DATA.TXT", "C:\\MIXED\\DATA.TXT"));
    EXPECT_TRUE(on_disk("Mixed/DATA.TXT"));
    EXPECT_EQ(slurp(root + "/Mixed/data.txt"), "other");
}

TEST_F(FsTree, TemporaryNamesAreNewEmptyFiles) {
    auto a = fs::temp_file_name("C:\\ACAD\\SUB2", "_nrv");
    // Prefixes that differ only in case, and a folder with or without a trailing separator, give
    // names of the same form; the prefix comes back in lower case.
    auto b = fs::temp_file_name("C:\\ACAD\\SUB2\\", "_NRV");
    ASSERT_TRUE(a && b) << fs::last_error();
    EXPECT_NE(*a, *b);
    EXPECT_EQ(a->rfind("C:\\ACAD\\SUB2\\_nrv", 0), 0u) << *a;
    EXPECT_EQ(b->rfind("C:\\ACAD\\SUB2\\_nrv", 0), 0u) << *b;
    // Four characters stand between the prefix and .tmp, whatever they are.
    EXPECT_EQ(a->size(), std::string("C:\\ACAD\\SUB2\\_nrvXXXX.tmp").size());
    // A size of zero, not an empty result, shows that the file has been created and the name is
    // thereby taken.
    EXPECT_EQ(fs::file_size(*a), 0u);
    EXPECT_EQ(fs::file_size(*b), 0u);
    EXPECT_FALSE(fs::temp_file_name("C:\\ACAD\\NOPE", "_nrv"));
    EXPECT_FALSE(fs::temp_file_name("C:\\ACAD\\SUPPORT\\WALLS.DFL", "_nrv"));
}

}  // namespace
