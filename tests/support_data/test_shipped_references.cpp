// Every block, slide and file that the drafting, record, report, view and navigator tools can ask
// for is found where they look: blocks by the program's block lookup along the block directories,
// slides in their libraries along the slide directories, support files and directories in the
// install tree, standards tables among the defaults, and the navigator's data files in "nav".
#include "core/dirs.h"
#include "core/names.h"
#include "core/owned.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/stdtbl.h"
#include "core/support.h"
#include "drawing/blk.h"
#include "host/files/sld_library.h"
#include "host/session/tr_transcript.h"
#include "platform/fs/fs_path.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

const stdfs::path kSupport = stdfs::path(PLANX_SOURCE_DIR) / "support";

class ShippedReferences : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : {"PLANXUSER", "PLANXBLKS", "PLANXSLDS", "PLANXDCLS", "PLANXTMP"}) unsetenv(v);
        planx::test::reset_program();
        planx::dirs().dir = upcase_copy(planx::fs::to_dos(kSupport.string()));
        init_dirs();
        planx::host::transcript().clear();
    }
    void TearDown() override { EXPECT_TRUE(planx::host::transcript().alerts().empty()) << alerts(); }

    static std::string upcase_copy(std::string s) { return upcase(s); }
    static std::string alerts() {
        std::string out;
        for (const auto& a : planx::host::transcript().alerts()) out += a + "\n";
        return out;
    }

    // A block of a library folder, as the tools look for it (not in the drawing, not defined).
    static void expect_block(const char* folder, const std::string& name) {
        std::string n = name, path;
        EXPECT_EQ(blk_find(folder, n, &path, 0, 0), 1) << folder << "/" << name;
    }
    // A block by a reference such as "^/01/01psdw01".
    static void expect_block_ref(const std::string& ref) {
        std::string name, path;
        EXPECT_EQ(blk_find_expanded(ref.c_str(), &path, name, 0, 0), 1) << ref;
    }
    // A slide by a reference such as "^/01(01psdw01)", found in its library along the slide
    // directories.
    static void expect_slide(const std::string& ref) {
        std::string expanded;
        expand_path(planx::dirs().sld_dirs.get(), ref, expanded);
        planx::host::sld::Slide slide;
        std::string why;
        auto resolve = [](const std::string& dos) {
            auto real = planx::fs::resolve(dos);
            return real ? *real : dos;
        };
        EXPECT_TRUE(planx::host::sld::sld_load(expanded, resolve, slide, why)) << ref << ": " << why;
        EXPECT_FALSE(slide.items.empty()) << ref << " is empty";
    }
    static void expect_file(const char* sub, const char* name) {
        std::string path;
        EXPECT_EQ(support_file(sub, name, path, 0), 1) << sub << "/" << name;
    }
};

std::vector<std::string> fields(const std::string& value, char sep) {
    std::vector<std::string> out(1);
    for (char c : value) {
        if (c == sep) out.emplace_back();
        else if (c != ' ' && c != '\t') out.back() += c;
    }
    return out;
}

// The key and value of a data line, or an empty key for a comment or a blank line.
std::pair<std::string, std::string> key_value(const std::string& line) {
    if (line.empty() || line[0] == '#') return {};
    std::size_t end = line.find_first_of(" :\t");
    std::string key = line.substr(0, end);
    std::size_t v = end == std::string::npos ? line.size() : line.find_first_not_of(" :\t", end);
    return {key, v == std::string::npos ? "" : line.substr(v)};
}

TEST_F(ShippedReferences, TheBlocksTheToolsInsertByName) {
    const char* const folder01[] = {
        "01parw01", "01pbub01",                                            // leaders
        "01psbd01", "01psbb01", "01psel01", "01psie02", "01psie03", "01psie04",
        "01psie05", "01psie06", "01psep01", "01psep02", "01psep03", "01psfn01",
        "01psfn02", "01psah01",                                            // drafting symbols
        "01psbl01",                                                        // break symbol
        "01pspc01",                                                        // area bubble
        "01pgsc01",                                                        // graphic scale
        "01parw03", "01pkyn01", "01pkyx01",                                // keynotes
        "01pucs01",                                                        // UCS icon, tripod
        "01pdot01", "01pchk01",                                            // report boolean symbols
        "01pssf01",                                                        // section end symbol
        "_rdxcam",                                                         // camera
    };
    for (const char* b : folder01) expect_block("01", b);
    for (const char* b : {"01psgb01", "01psgb02", "01psgb03"}) {  // the column grid's bubble list
        expect_block_ref(std::string("^/01/") + b);
        expect_slide(std::string("^/01(") + b + ")");
    }
}

TEST_F(ShippedReferences, TheTagBlocksAndSlidesOfTheAssociativeTags) {
    int choices = 0;
    std::ifstream in(kSupport / "defaults" / "assoctag.dfl");
    for (std::string line; std::getline(in, line);) {
        auto [key, value] = key_value(line);
        if (key != "TAG_BLK") continue;
        auto f = fields(value, ',');
        ASSERT_EQ(f.size(), 5u) << line;
        ++choices;
        expect_slide(f[1]);
        expect_block_ref(f[2]);
        EXPECT_FALSE(f[4].empty()) << line;
    }
    EXPECT_EQ(choices, 9);
}

TEST_F(ShippedReferences, TheSupportFilesAndFoldersOfTheTools) {
    for (const char* f : {"planx.key", "gscale.dft", "allvars.dft", "sysvars.dft", "dimvars.dft", "recobmap.dfl",
                          "assoctag.dfl", "rep_func.dfl", "rep_tags.dfl", "rep_page.dfl", "parll.dfl", "areabnd.dfl",
                          "rep_add.dfl", "misc.dfl", "attstyle.dfl", "algroups.dfl"})
        expect_file("defaults", f);
    std::string path;
    for (const char* d : {"styles\\record", "styles\\layer", "styles\\sysvars", "template\\mparll",
                          "template\\reports", "nav"})
        EXPECT_EQ(support_dir(d, path), 1) << d;

    // The record styles the record map attaches, as the default records import them.
    ASSERT_EQ(support_dir("styles\\record", path), 1);
    std::ifstream map(kSupport / "defaults" / "recobmap.dfl");
    for (std::string line; std::getline(map, line);) {
        auto [kind, value] = key_value(line);
        if (kind.empty()) continue;
        for (const std::string& style : fields(value, ','))
            if (!style.empty()) {
                std::string file = path_join(path, style);
                fname_set_ext(file, "REC");
                EXPECT_TRUE(planx::fs::resolve(file).has_value()) << file;
            }
    }
    // REPORTS Add lists the templates of the templates folder.
    ASSERT_EQ(support_dir("template\\reports", path), 1);
    nlist_ptr templates;
    dir_list_files(slot_of(templates), path, "*.RPT");
    EXPECT_GE(nlist_count(templates.get()), 1);
}

TEST_F(ShippedReferences, TheNavigatorsSampleLibrary) {
    std::string index;
    ASSERT_EQ(support_file("nav", "standard.nvx", index, 0), 1);
    std::string nav;
    ASSERT_EQ(support_dir("nav", nav), 1);
    nlist_ptr one;
    nlist_add(slot_of(one), nav.c_str(), NLIST_LAST);
    std::ifstream in(kSupport / "nav" / "standard.nvx");
    int entries = 0;
    std::vector<std::string> data_files;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line[0] == '*') continue;
        auto f = fields(line, ';');
        ASSERT_EQ(f.size(), 5u) << line;
        ++entries;
        expect_slide(f[0]);
        std::string data;
        expand_path(one.get(), f[3], data);
        fname_set_ext(data, "NVI");
        EXPECT_TRUE(planx::fs::resolve(data).has_value()) << data;
    }
    EXPECT_GT(entries, 0);

    // Each block the data sections name, and the related slides.
    std::ifstream nvi(kSupport / "nav" / "standard.nvi");
    bool related = false;
    for (std::string line; std::getline(nvi, line);) {
        auto [key, value] = key_value(line);
        if (key == "SWAP_2D" || key == "SWAP_3D" || key == "SWAP_QUICK") expect_block_ref(value);
        else if (key == "RELATED_SLIDES->") related = true;
        else if (key == "<-RELATED_SLIDES") related = false;
        else if (related && !key.empty()) expect_slide(fields(line, ';')[0]);
        else if (key == "FUNC") {
            auto f = fields(value, ',');
            if (f.size() > 3 && !f[3].empty()) {
                std::string table;
                EXPECT_EQ(stdtbl_find(f[3], table), 1) << f[3];
            }
        }
    }
    // The blocks of the index's entries, in the folders their DIR lines give.
    std::ifstream again(kSupport / "nav" / "standard.nvi");
    std::string tag;
    std::vector<std::pair<std::string, std::string>> dirs;  // tag, DIR
    for (std::string line; std::getline(again, line);) {
        if (line.rfind("**", 0) == 0) tag = line.substr(2);
        auto [key, value] = key_value(line);
        if (key == "DIR") dirs.emplace_back(tag, value);
    }
    std::ifstream index_again(kSupport / "nav" / "standard.nvx");
    for (std::string line; std::getline(index_again, line);) {
        if (line.empty() || line[0] == '#' || line[0] == '*') continue;
        auto f = fields(line, ';');
        for (const auto& [t, d] : dirs)
            if (t == f[4]) expect_block_ref(d + "/" + f[1]);
    }
}

TEST_F(ShippedReferences, TheLayerGroupsTheShippedDataNamesAreInTheStandardListing) {
    std::set<std::string> groups;
    std::ifstream listing(kSupport / "autolayr" / "standard.lst");
    for (std::string line; std::getline(listing, line);)
        if (line.rfind("GRP:", 0) == 0) groups.insert(line.substr(4));
    std::vector<std::string> named;
    std::ifstream tags(kSupport / "defaults" / "assoctag.dfl");
    for (std::string line; std::getline(tags, line);) {
        auto [key, value] = key_value(line);
        if (key == "TAG_BLK") named.push_back(fields(value, ',').at(4));
    }
    std::ifstream nvi(kSupport / "nav" / "standard.nvi");
    for (std::string line; std::getline(nvi, line);) {
        auto [key, value] = key_value(line);
        if (key == "GRP") named.push_back(value);
    }
    ASSERT_FALSE(named.empty());
    for (const std::string& g : named) EXPECT_TRUE(groups.count(g)) << g;
}

}  // namespace
