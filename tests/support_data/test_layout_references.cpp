// Everything the views, levels and layout generators, the movable partitions, the ceiling grid
// and the table seating ask the install tree for is found there as the program looks for it: the
// library blocks by their references (each defined in a drawing from its file), the slides of
// their icon lists, the steel tables, the level templates, the running defaults, the defaults
// database's values and the ceiling grid's standards table; and the library folders hold nothing
// that none of them asks for.
#include "core/defdb.h"
#include "core/dirs.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/rundefs.h"
#include "core/settings.h"
#include "core/stdtbl.h"
#include "core/support.h"
#include "core/tables.h"
#include "drawing/blk.h"
#include "host/files/sld_library.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_path.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;
using planx::dirs;

const stdfs::path kSupport = stdfs::path(PLANX_SOURCE_DIR) / "support";

// ------------------------------------------------------------ what the tools ask for

// The fixtures of the toilet and urinal icon lists, library "15".
const char* const kToiletIcons[] = {"bdt01", "toi01", "toi02", "toi03", "toi04", "toi05", "toi06",
                                    "toi07", "toi08", "toi09", "toi10", "toi11", "toi12"};
const char* const kUrinalIcons[] = {"urn01", "urn02", "urn04", "urn05", "urn06"};

// Block references expanded along the block directories.
std::vector<std::string> block_references() {
    std::vector<std::string> refs{
        // toilet partitions, urinals and handrails: partitions, default fixtures, dispensers,
        // rails, doors
        "^/15/15ptsp04", "^/15/15ztsp04", "^/15/15ptoi06", "^/15/15ztoi06", "^/15/15purn02", "^/15/15zurn02",
        "^/10/10pbac12", "^/10/10zbac12", "^/10/10pbac01", "^/10/10zbac01", "^/15/15ptrl01", "^/15/15ztrl01",
        "^/15/15ptrl02", "^/15/15ztrl02", "^/15/15ptsd03", "^/15/15ztsd03",
        // movable partitions: square and round connectors, panels
        "^/10/10ppan01", "^/10/10zpan01", "^/10/10ppan02", "^/10/10zpan02", "^/10/10ppan03", "^/10/10zpan03",
        // table seating: the chair in plan, quick 3D and 3D
        "^/12/12pstg02", "^/12/12qstg02", "^/12/12zstg02"};
    auto add = [&](const char* stem) {
        for (const char* view : {"p", "z"}) refs.push_back(std::string("^/15/15") + view + stem);
    };
    for (const char* s : kToiletIcons) add(s);
    for (const char* s : kUrinalIcons) add(s);
    return refs;
}

// Blocks found by name in a library folder.
struct Named {
    const char* folder;
    const char* name;
};
const Named kNamedBlocks[] = {
    // column grid columns: rectangular and round, plan and 3D
    {"03", "03pcol01"},
    {"03", "03zcol01"},
    {"03", "03pcol02"},
    {"03", "03zcol02"},
    // the ceiling grid's alignment module
    {"09", "09c01x01"},
    // the tables table seating recognises: rectangular 01 and 15, round 02
    {"12", "12ptbl01"},
    {"12", "12qtbl01"},
    {"12", "12ztbl01"},
    {"12", "12ptbl02"},
    {"12", "12qtbl02"},
    {"12", "12ztbl02"},
    {"12", "12ptbl15"},
    {"12", "12qtbl15"},
    {"12", "12ztbl15"},
};

// Slides of the fixture icon lists.
std::vector<std::string> slide_references() {
    std::vector<std::string> refs;
    auto add = [&](const char* stem) {
        for (const char* view : {"p", "z"}) refs.push_back(std::string("^/15(15") + view + stem + ")");
    };
    for (const char* s : kToiletIcons) add(s);
    for (const char* s : kUrinalIcons) add(s);
    return refs;
}

// The library block of a reference: its folder and name ("^/15/15ptoi06" is "15", "15ptoi06").
std::pair<std::string, std::string> folder_and_name(const std::string& ref) {
    std::size_t slash = ref.rfind('/');
    return {ref.substr(2, slash - 2), ref.substr(slash + 1)};
}

std::string upper(std::string s) { return upcase(s); }

// ------------------------------------------------------------ the install tree, as loaded

class LayoutReferences : public ::testing::Test {
protected:
    void SetUp() override {
        planx::test::reset_session();
        planx::test::reset_program();
        for (const char* var : {"PLANXUSER", "PLANXBLKS", "PLANXSLDS", "PLANXDCLS", "PLANXTMP"}) unsetenv(var);
        dirs().dir = planx::fs::to_dos(kSupport.string());
        init_dirs();
        dfl_registry_init(dfl_registry);
        planx::test::clear_transcript();
    }
    void TearDown() override {
        dfl_registry.reset();
        dirs_free();
    }
    // The search found what it looked for: no alert, no message of a file not found or not read
    // (the host's echo of the commands that define a block aside).
    void expect_quiet() {
        EXPECT_TRUE(planx::host::transcript().alerts().empty());
        const std::string said = planx::test::transcript_text();
        for (const char* bad : {"Could not", "not found", "WARNING", "ERROR", "rror"})
            EXPECT_EQ(said.find(bad), std::string::npos) << said;
        planx::host::transcript().clear();
        planx::test::clear_transcript();
    }
};

TEST_F(LayoutReferences, EveryBlockReferenceDefinesItsBlockFromTheInstallTree) {
    for (const std::string& ref : block_references()) {
        SCOPED_TRACE(ref);
        std::string path, name;
        expand_path(dirs().blk_dirs.get(), ref, path);
        EXPECT_EQ(blk_define_from_file(path.c_str(), name, 1), 1);
        EXPECT_EQ(upper(name), upper(folder_and_name(ref).second)) << path;
        EXPECT_TRUE(tbl_exists("BLOCK", name.c_str()));
        expect_quiet();
    }
    for (const Named& n : kNamedBlocks) {
        SCOPED_TRACE(n.name);
        std::string name = n.name, path;
        EXPECT_EQ(blk_find(n.folder, name, &path, 1, 1), 1);
        EXPECT_TRUE(tbl_exists("BLOCK", n.name));
        expect_quiet();
    }
}

TEST_F(LayoutReferences, EveryIconSlideIsInItsSlideLibrary) {
    for (const std::string& ref : slide_references()) {
        SCOPED_TRACE(ref);
        std::string path;
        expand_path(dirs().sld_dirs.get(), ref, path);
        planx::host::sld::Slide slide;
        std::string why;
        const bool found = planx::host::sld::sld_load(
            path, [](const std::string& p) { return planx::fs::resolve(p).value_or(p); }, slide, why);
        EXPECT_TRUE(found) << path << ": " << why;
    }
}

TEST_F(LayoutReferences, TheLibraryFoldersHoldOnlyWhatIsAskedFor) {
    std::map<std::string, std::set<std::string>> asked;
    for (const std::string& ref : block_references()) {
        auto [folder, name] = folder_and_name(ref);
        asked[folder].insert(name);
    }
    for (const Named& n : kNamedBlocks) asked[n.folder].insert(n.name);
    for (const auto& [folder, names] : asked) {
        std::set<std::string> shipped;
        for (const auto& e : stdfs::directory_iterator(kSupport / "blks" / folder)) {
            EXPECT_EQ(e.path().extension(), ".dxf") << e.path();
            shipped.insert(e.path().stem().string());
        }
        EXPECT_EQ(shipped, names) << "folder " << folder;
    }
    // The fixture slides hold the icon lists' slides only.
    std::ifstream in(kSupport / "slds" / "15.slb", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<planx::host::sld::LibEntry> entries;
    std::string why;
    ASSERT_TRUE(planx::host::sld::slb_directory(bytes, entries, why)) << why;
    std::set<std::string> slides, want;
    for (const auto& e : entries) slides.insert(e.name);
    for (const std::string& ref : slide_references()) {
        std::string name = ref.substr(ref.find('(') + 1);
        name.pop_back();
        want.insert(upper(name));
    }
    EXPECT_EQ(slides, want);
}

TEST_F(LayoutReferences, TheSteelTablesAndLevelTemplatesAreInTheirSupportFolders) {
    for (const char* table : {"sbeams.txt", "wbeams.txt", "lbeams.txt", "cbeams.txt"}) {
        std::string path;
        EXPECT_EQ(support_file("steel", table, path, 0), 1) << table;
    }
    std::string dir;
    ASSERT_EQ(support_dir("template\\multilvl", dir), 1);
    nlist_ptr templates;
    dir_list_files(slot_of(templates), dir, "*.LVL");
    EXPECT_GE(nlist_count(templates.get()), 2);
    std::string rdxmat;
    EXPECT_EQ(support_file("defaults", "rdxmat.dft", rdxmat, 0), 1);
    expect_quiet();
}

TEST_F(LayoutReferences, EveryRunningDefaultsFileIsFound) {
    // column grid, parking, urinals, toilets, 2D projection, slide shows, library generator
    for (int id : {5001, 5006, 5008, 5009, 5010, 5011, 5012}) {
        std::string path;
        EXPECT_EQ(dfl_read_path(id, path), 1) << id;
        EXPECT_TRUE(path_exists(path)) << id << " " << path;
    }
    expect_quiet();
}

TEST_F(LayoutReferences, TheDefaultsDatabaseHoldsTheValuesTheToolsRead) {
    // Tags the tools read with their inch and millimetre values where they fix them.
    const struct {
        int tag;
        double inches, mm;  // 0, 0 when only its presence is fixed
    } values[] = {
        {1002, 0, 0},        {1003, 0, 0},    {1013, 0.375, 8}, {1014, 3, 80},   {1015, 500, 1000},
        {1016, 2, 50},       {1017, 0.25, 5}, {1018, 100, 500}, {1019, 32, 800}, {1020, 0, 0},
        {1021, 1000, 25000}, {1023, 0, 0},    {1024, 5, 100},   {1025, 24, 600}, {1026, 120, 1000},
    };
    for (const auto& v : values)
        for (int metric : {0, 1}) {
            SCOPED_TRACE(std::to_string(v.tag) + (metric ? " mm" : " in"));
            planx::settings().metric = metric;
            std::string text;
            EXPECT_EQ(defdb_read(v.tag, nullptr, text), 1);
            if (v.inches != 0 || v.mm != 0) {
                EXPECT_DOUBLE_EQ(std::atof(text.c_str()), metric ? v.mm : v.inches);
            }
        }
    planx::settings().metric = 0;
    expect_quiet();
}

TEST_F(LayoutReferences, TheCeilingGridSpacingsAreAStandardsTable) {
    std::string ref = "^/cgrids";
    stdtbl_data data;
    EXPECT_EQ(stdtbl_read(ref, "cgrids", data), 1);
    expect_quiet();
}

}  // namespace
