/*
 * Checks wildcard matching alone, then directory searches over the tree that FsTree builds. A
 * search string in DOS form goes through find_files, which splits off the pattern, while
 * list_directory takes folder and pattern separately. Results are compared in order, so the sort
 * rule is tested along with the filter. An absent folder is a failure with an error text, whereas
 * a pattern that matches nothing is a success with an empty list.
 */
#include "fs_tree.h"

#include "platform/fs/fs_dir.h"
#include "platform/fs/fs_file.h"
#include "support/case_names.h"

#include <ostream>

namespace fs = planx::fs;

namespace {

struct MatchCase {
    const char* pattern;
    const char* name;
    bool match;
};

// GoogleTest prints a parameter through this operator, so a failure shows the pattern and name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const MatchCase& c) { return os << "\"" << c.pattern << "\" " << c.name; }

class FsWildcard : public ::testing::TestWithParam<MatchCase> {};

TEST_P(FsWildcard, Matches) {
    EXPECT_EQ(fs::wildcard_match(GetParam().pattern, GetParam().name), GetParam().match)
        << GetParam().pattern << " " << GetParam().name;
}

// DOS rules differ from shell globbing: *.* also matches a name without a dot, and a pattern
// ending in a dot matches only names without an extension. A question mark takes exactly one
// character, so W?LLS.* rejects Wlls.DFL. For a*b*c on aXbYbZc the second star must stretch over
// YbZ, past the later b.
INSTANTIATE_TEST_SUITE_P(
    Cases, FsWildcard,
    ::testing::Values(MatchCase{"*.*", "NOEXT", true}, MatchCase{"*.*", ".", true}, MatchCase{"*", "a.b.c", true},
                      MatchCase{"*.DFL", "walls.dfl", true}, MatchCase{"*.DFL", "walls.dfl.bak", false},
                      MatchCase{"*.DFL", "walls.dflx", false}, MatchCase{"W?LLS.*", "Walls.DFL", true},
                      MatchCase{"W?LLS.*", "Wlls.DFL", false}, MatchCase{"*.", "NOEXT", true},
                      MatchCase{"*.", "a.b", false}, MatchCase{"NOEXT.", "noext", true},
                      MatchCase{"a*b*c", "aXbYbZc", true}, MatchCase{"a*b*c", "aXbYbZ", false}, MatchCase{"", "", true},
                      MatchCase{"", "a", false}, MatchCase{"**", "", true}),
    planx::test::PrintedName());

// Keeps the order of the entries, which the comparison in FsList depends on.
std::vector<std::string> names(const std::vector<fs::DirEntry>& v) {
    std::vector<std::string> out;
    for (const auto& e : v) out.push_back(e.name);
    return out;
}

struct ListCase {
    const char* search;
    std::vector<std::string> expect;
};

std::ostream& operator<<(std::ostream& os, const ListCase& c) { return os << "[" << c.search << "]"; }

// FsTree already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FsList : public FsTree, public ::testing::WithParamInterface<ListCase> {};

TEST_P(FsList, MatchingEntriesInOrder) {
    auto got = fs::find_files(GetParam().search);
    ASSERT_TRUE(got) << fs::last_error();
    EXPECT_EQ(names(*got), GetParam().expect);
}

// Names sort without regard to case, as if in capitals: NOEXT follows Nested, and _u.dfl comes
// last because the underscore lies after Z. Names equal but for case fall back to byte order,
// giving DATA.TXT, Data.txt, data.TXT. A search string ending in a separator lists everything.
INSTANTIATE_TEST_SUITE_P(Cases, FsList,
                         ::testing::Values(ListCase{"C:\\ACAD\\SUPPORT\\*.DFL",
                                                    {".hidden.dfl", "doors.dfl", "RO.DFL", "Walls.DFL", "_u.dfl"}},
                                           ListCase{"c:/acad/support/*.*",
                                                    {".", "..", ".hidden.dfl", "doors.dfl", "Nested", "NOEXT",
                                                     "ReadMe.TXT", "RO.DFL", "Walls.DFL", "_u.dfl"}},
                                           ListCase{"C:\\ACAD\\SUPPORT\\",
                                                    {".", "..", ".hidden.dfl", "doors.dfl", "Nested", "NOEXT",
                                                     "ReadMe.TXT", "RO.DFL", "Walls.DFL", "_u.dfl"}},
                                           ListCase{"D:SUPPORT\\*.", {".", "..", "Nested", "NOEXT"}},
                                           ListCase{"C:\\MIXED\\DATA.TXT", {"DATA.TXT", "Data.txt", "data.TXT"}},
                                           ListCase{"C:\\ACAD\\SUPPORT\\*.XYZ", {}},
                                           ListCase{"C:\\*", {"Acad", "Mixed"}}),  // a root has no "." and ".."
                         planx::test::PrintedName());

TEST_F(FsTree, ListingCarriesAttributesAndSizes) {
    auto got = fs::list_directory("C:\\ACAD\\SUPPORT", "*.*");
    ASSERT_TRUE(got);
    std::map<std::string, fs::DirEntry> by_name;
    // Indexing the map by a name that was not listed yields a default entry, so a missing file
    // shows up as a failed comparison below.
    for (const auto& e : *got) by_name[e.name] = e;
    EXPECT_EQ(by_name["Walls.DFL"], (fs::DirEntry{"Walls.DFL", fs::ATTR_ARCHIVE, 5}));
    // Read-only comes from the owner's write bit that SetUp removed, hidden from the leading dot
    // of the name.
    EXPECT_EQ(by_name["RO.DFL"].attributes, fs::ATTR_ARCHIVE | fs::ATTR_READONLY);
    EXPECT_EQ(by_name[".hidden.dfl"].attributes, fs::ATTR_ARCHIVE | fs::ATTR_HIDDEN);
    EXPECT_EQ(by_name["Nested"], (fs::DirEntry{"Nested", fs::ATTR_DIRECTORY, 0}));
    EXPECT_EQ(by_name["."].attributes, fs::ATTR_DIRECTORY);
    EXPECT_EQ(by_name[".."].attributes, fs::ATTR_DIRECTORY);
}

TEST_F(FsTree, MissingDirectoryCannotBeSearched) {
    EXPECT_FALSE(fs::find_files("C:\\ACAD\\NOPE\\*.DFL"));
    // The error must quote the folder as the caller spelled it, not the Linux path.
    EXPECT_NE(fs::last_error().find("C:\\ACAD\\NOPE"), std::string::npos) << fs::last_error();
    // The path exists but is a file, which cannot be listed.
    EXPECT_FALSE(fs::list_directory("C:\\ACAD\\SUPPORT\\WALLS.DFL", "*.*"));
}

}  // namespace
