// Path texts and directory listings.
#include "core/path_shown.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core_session.h"
#include "platform/fs/fs_file.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

using namespace core_test;

namespace {

// Flattens a list into texts such as "A/1", where the digit tells whether INT1 is set. One
// comparison then covers order, text and flag; a null list gives an empty vector.
std::vector<std::string> names(const nlist* l) {
    std::vector<std::string> v;
    for (; l; l = l->NEXT) v.push_back(std::string(l->STR1) + (l->INT1 ? "/1" : "/0"));
    return v;
}

struct JoinCase {
    const char* dir;
    const char* name;
    const char* joined;
};

TEST(Paths, Join) {
    // A bare drive gets no backslash, since "C:FOO.DWG" is relative to the drive's current
    // directory and "C:\FOO.DWG" is not. Elsewhere exactly one separator stands between the parts,
    // whether the directory ends with it or the name begins with it.
    const JoinCase cases[] = {
        {"C:", "FOO.DWG", "C:FOO.DWG"},   {"C:\\", "FOO.DWG", "C:\\FOO.DWG"}, {"C:\\A\\", "B", "C:\\A\\B"},
        {"", "b.txt", "B.TXT"},           {"c:\\a", "b", "C:\\A\\B"},         {"C:\\A", "\\B", "C:\\A\\B"},
        {"\\", "x", "\\X"},               {"rel", "x.y", "REL\\X.Y"},
    };
    for (const auto& c : cases) EXPECT_EQ(path_join(c.dir, c.name), c.joined) << c.dir << " + " << c.name;
}

struct SplitCase {
    const char* path;
    const char* dir;
    const char* name;
};

TEST(Paths, Split) {
    // A root keeps its backslash, so "C:\B.DWG" gives "C:\" while "C:\A\B.DWG" gives "C:\A". A
    // path ending in a backslash has an empty name, and the server path with a colon comes back
    // whole as the directory.
    const SplitCase cases[] = {
        {"C:\\A\\B.DWG", "C:\\A", "B.DWG"}, {"C:\\B.DWG", "C:\\", "B.DWG"}, {"C:B.DWG", "C:", "B.DWG"},
        {"\\B.DWG", "\\", "B.DWG"},         {"B.DWG", "", "B.DWG"},         {"", "", ""},
        {"c:\\a\\b\\", "C:\\A\\B", ""},     {"\\\\SRV\\X:Y", "\\\\SRV\\X:Y", ""},
    };
    for (const auto& c : cases) {
        std::string p = c.path, d, n;
        path_split(p, d, n);
        EXPECT_EQ(d, c.dir) << c.path;
        EXPECT_EQ(n, c.name) << c.path;
        EXPECT_EQ(p, upper(c.path)) << "the input is upper-cased in place";
    }
}

TEST(Paths, Normalize) {
    // The closing separator goes from "c:/tools/" but stays on a drive root, where removing it
    // would change the meaning, and on a server share.
    const std::pair<const char*, const char*> cases[] = {
        {"c:/tools/", "C:\\TOOLS"}, {"C:\\", "C:\\"}, {"\\\\server\\share\\", "\\\\SERVER\\SHARE\\"},
        {"a/b", "A\\B"},            {"", ""},         {"c:", "C:"},
    };
    for (const auto& [in, want] : cases) {
        std::string s = in;
        EXPECT_EQ(path_normalize(s), want) << in;
    }
}

TEST(Paths, Extensions) {
    // The dot in the directory "A.B" must not be taken for the start of an extension when the name
    // itself has none.
    std::string s = "C:\\A.B\\NAME";
    EXPECT_EQ(fname_strip_ext(s), "C:\\A.B\\NAME");
    s = "C:\\A.B\\NAME.DWG";
    EXPECT_EQ(fname_strip_ext(s), "C:\\A.B\\NAME");
    s = "";
    EXPECT_EQ(fname_strip_ext(s), "");
    std::string ext;
    fname_get_ext("C:\\A.B\\NAME", ext);
    EXPECT_EQ(ext, "");
    // Only the part after the last dot counts. It comes back without the dot and in the case it
    // was given.
    fname_get_ext("x\\y.tar.gz", ext);
    EXPECT_EQ(ext, "gz");

    nlist_ptr l;
    nlist_add(slot_of(l), "A.DFL", NLIST_LAST);
    nlist_add(slot_of(l), "B", NLIST_LAST);
    nlist_strip_ext(l.get());
    EXPECT_EQ(names(l.get()), (std::vector<std::string>{"A/1", "B/1"}));
}

TEST(Paths, SetExtension) {
    clear_output();
    // The name part has twelve letters and is cut to the first eight, "WALLADDI". The old
    // extension is replaced, not counted or kept.
    std::string s = "c:\\x\\walladdition.old";
    EXPECT_EQ(fname_set_ext(s, "dfl"), "C:\\X\\WALLADDI.DFL");
    EXPECT_EQ(output(), "\nWARNING: Filename was truncated to 8 characters.");
    clear_output();
    // A leading dot starts a name, not an extension, so ".hidden" gains one, while "a.b.c" loses
    // only its last part. No name here passes eight characters, which is why no warning may appear
    // after the loop.
    const std::pair<const char*, const char*> cases[] = {
        {"door", "DOOR.SLB"}, {".hidden", ".HIDDEN.SLB"}, {"^\\roofdcl", "^\\ROOFDCL.SLB"}, {"a.b.c", "A.B.SLB"},
        {"C:NAME", "C:NAME.SLB"},
    };
    for (const auto& [in, want] : cases) {
        std::string p = in;
        EXPECT_EQ(fname_set_ext(p, "SLB"), want) << in;
    }
    EXPECT_EQ(output(), "");
}

struct Listings : CoreSession {};

// Messages name files as the file system spells them, not in the program's upper-case DOS form.
TEST_F(Listings, PathsShownAsTheFileSystemSpellsThem) {
    write_file(install / "Defaults" / "Mixed.Dfl", "x");
    std::string upper = dos(install / "defaults" / "mixed.dfl");
    path_normalize(upper);
    // An existing file is shown in its disk spelling whatever case was given. For a file not yet
    // there, the existing directories keep their spelling and the name is shown in lower case. A
    // path with nothing to match comes back unchanged.
    const struct {
        std::string given, shown;
    } rows[] = {
        {dos(install / "Defaults" / "Mixed.Dfl"), (install / "Defaults" / "Mixed.Dfl").string()},
        {upper, (install / "Defaults" / "Mixed.Dfl").string()},
        {dos(install / "Defaults" / "NEW.DFL"), (install / "Defaults" / "new.dfl").string()},
        {"Q:\\NO\\SUCH\\FILE.DFL", "Q:\\NO\\SUCH\\FILE.DFL"},
        {"", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(path_shown(r.given), r.shown) << r.given;
}

TEST_F(Listings, PlainFilesOnly) {
    stdfs::path d = install / "Slds";
    write_file(d / "N.DFL", "x");
    write_file(d / "r.dfl", "x");
    // Read-only files are left out of the listing, as are the dot file and the directory below,
    // although their names fit the pattern.
    chmod((d / "r.dfl").c_str(), 0444);
    write_file(d / ".h.dfl", "x");
    write_file(d / "other.txt", "x");
    stdfs::create_directories(d / "Sub.dfl");
    nlist_ptr l;
    // An entry already in the list must survive, because dir_list_files appends to the list and
    // does not start a new one.
    nlist_add(slot_of(l), "KEPT", NLIST_LAST);
    dir_list_files(slot_of(l), dos(d), "*.DFL");
    EXPECT_EQ(names(l.get()), (std::vector<std::string>{"KEPT/1", "N.DFL/1"}));
    // The list is emptied first, so that a null list afterwards shows that a missing directory
    // adds nothing.
    l.reset();
    dir_list_files(slot_of(l), dos(root / "missing"), "*.*");
    EXPECT_EQ(l, nullptr);
}

TEST_F(Listings, ManyFilesTellTheScan) {
    stdfs::path d = install / "Blks";
    // Sixty files are enough to bring up the scanning message, which must appear once for the
    // listing and not once per file.
    for (int i = 0; i < 60; ++i) write_file(d / ("f" + std::to_string(i) + ".dwg"), "");
    clear_output();
    nlist_ptr l;
    dir_list_files(slot_of(l), dos(d), "*.DWG");
    EXPECT_EQ(nlist_count(l.get()), 60);
    EXPECT_EQ(count(out(), "\nScanning files ... "), 1);
}

TEST_F(Listings, DirectoriesThenDrives) {
    stdfs::create_directories(install / "Blks" / "Zeta");
    stdfs::create_directories(install / "Blks" / "alpha");
    write_file(install / "Blks" / "file.dwg", "");
    nlist_ptr l;
    dir_list_dirs(slot_of(l), dos(install / "blks"), 0);
    auto drives = planx::fs::logical_drives();
    // Directories come first, sorted without regard to case; by character code "Zeta" would stand
    // before "alpha". The plain file is absent, and the drives follow with their flag set.
    std::vector<std::string> want{"alpha/0", "Zeta/0"};
    for (const auto& d : drives) want.push_back(d.substr(0, 2) + "/1");
    EXPECT_EQ(names(l.get()), want);
    l.reset();
    // With the last argument 1 the parent entry ".." leads the list.
    dir_list_dirs(slot_of(l), dos(install / "blks"), 1);
    EXPECT_EQ(names(l.get()).front(), "../0");
    l.reset();
    dir_list_dirs(slot_of(l), dos(root / "missing"), 0);
    // A missing directory still leaves the drives to choose from, so the list is not empty.
    EXPECT_EQ(nlist_count(l.get()), static_cast<int>(drives.size()));
}

TEST_F(Listings, DirectoryTestNeedsADirectory) {
    write_file(install / "plain", "");
    EXPECT_EQ(is_directory(dos(install / "plain")), 0);
    EXPECT_EQ(is_directory(dos(install / "tmp")), 1);
    EXPECT_EQ(is_directory(""), 0);
}

}  // namespace
