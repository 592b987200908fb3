// The dialog slides: every slide name the door, hardware, window, casing, roof and stair dialogs
// can build, composed here from their naming rules, is found in the shipped library by the
// reference the dialogs draw ("library(name)"), and every slide shipped is one of them.
#include "host/files/sld_library.h"
#include "host/files/sld_slide.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;
namespace sld = planx::host::sld;

// Serves two uses in expect_library: the raw library bytes are read from here, and the
// "library(name)" reference is built on the same folder, so both checks look at the same shipped
// file.
const stdfs::path kSlides = stdfs::path(PLANX_SOURCE_DIR) / "support" / "slds";

// ------------------------------------------------------------ the door dialog's images

const std::map<int, const char*> kShapeParts3d{{1, "rec"}, {2, "gth"}, {3, "hlf"}, {12, "hle"},
                                               {5, "rad"}, {8, "tra"}, {9, "pen"}, {4, "qtr"}};
// The keys run from 60 to 79 without a gap and each has its own part. The expected count in the
// door test relies on these 20 distinct entries.
const std::map<int, const char*> kDoorTypeParts{{63, "opn"}, {64, "ddh"}, {60, "sng"}, {61, "dbl"}, {73, "dbo"},
                                                {74, "une"}, {75, "und"}, {76, "uno"}, {66, "bfd"}, {65, "bif"},
                                                {62, "sdh"}, {67, "pkt"}, {68, "dpk"}, {72, "rev"}, {71, "ov6"},
                                                {77, "ov5"}, {78, "ov4"}, {79, "ov1"}, {69, "sld"}, {70, "slt"}};
// The letters do not follow the numeric order of the keys (44 is "b", 41 is "c"), so a letter
// can't be computed from the code. There are 14 entries, keys 40 to 53.
const std::map<int, const char*> kLeafParts{{40, "a"}, {44, "b"}, {41, "c"}, {42, "d"}, {51, "e"},
                                            {52, "f"}, {49, "g"}, {45, "h"}, {46, "i"}, {53, "j"},
                                            {50, "k"}, {47, "l"}, {43, "m"}, {48, "n"}};

// These four types share one base picture in 3D but keep their own part in the leaf and hardware
// names.
bool overhead(int door_type) { return door_type == 71 || door_type == 77 || door_type == 78 || door_type == 79; }
// For these seven types the leaf overlay is named with "rec" whatever the door's shape, so they
// add one set of leaf names instead of one per shape.
bool own_leaf_rule(int door_type) {
    return door_type == 63 || door_type == 67 || door_type == 68 || overhead(door_type);
}

// The slides the door image draws for one style and display setting, in drawing order; empty when
// it alerts instead.
std::vector<std::string> door_image(bool varies, bool draw_3d, bool simple_2d, int shape, int door_type, int leaf_type,
                                    bool hardware) {
    // Tested before the lookups, so a varying style gives its single slide even with codes that
    // are in no table.
    if (varies) return {"dvaries"};
    auto type = kDoorTypeParts.find(door_type);
    auto leaf = kLeafParts.find(leaf_type);
    // An unknown leaf type rejects the whole image, even in the plan views, whose names never use
    // the leaf part.
    if (type == kDoorTypeParts.end() || leaf == kLeafParts.end()) return {};
    std::string shape_part;
    if (draw_3d) {
        auto s = kShapeParts3d.find(shape);
        if (s == kShapeParts3d.end()) return {};
        shape_part = s->second;
    } else {
        shape_part = simple_2d ? "2ds" : "2dd";
    }
    const std::string name = shape_part + type->second;
    // The first slide is the door itself and the later ones are overlays. In 3D, shape 2 with type
    // 60, leaf 44 and hardware gives "gthsng", "gthsngb", "recsng_h"; type 77 with leaf 40 gives
    // "gthov1", "recov5a", "recov5_h".
    std::vector<std::string> out{draw_3d && overhead(door_type) ? shape_part + "ov1" : name};
    if (draw_3d) {
        out.push_back(own_leaf_rule(door_type) ? std::string("rec") + type->second + leaf->second
                                               : name + leaf->second);
        // The 3D hardware overlay has "rec" for every shape, so it depends on the door type alone:
        // 20 names in all.
        if (hardware) out.push_back(std::string("rec") + type->second + "_h");
    } else if (!simple_2d && hardware) {
        // Only the detailed plan look gets a hardware overlay; the simple one stays a single
        // slide.
        out.push_back(name + "_h");
    }
    return out;
}

std::set<std::string> door_slides() {
    std::set<std::string> names;
    // The ranges run past both ends of the tables (door types 58 to 81 against keys 60 to 79), so
    // the rejected codes are exercised too; they return an empty list and add nothing. The set
    // merges the many combinations that lead to the same name.
    for (bool varies : {false, true})
        for (bool draw_3d : {false, true})
            for (bool simple_2d : {false, true})
                for (int shape = 0; shape <= 18; ++shape)
                    for (int door_type = 58; door_type <= 81; ++door_type)
                        for (int leaf_type = 38; leaf_type <= 55; ++leaf_type)
                            for (bool hardware : {false, true})
                                for (const std::string& n :
                                     door_image(varies, draw_3d, simple_2d, shape, door_type, leaf_type, hardware))
                                    names.insert(n);
    return names;
}

// The hardware dialog's two images: the slide of each side's code.
std::set<std::string> hardware_slides() {
    const std::map<int, const char*> slides{{80, "08zdnb01"}, {81, "08zdnb02"}, {82, "08zdnb03"}, {83, "08zdnb04"},
                                            {84, "08zdnb06"}, {85, "08zdnb05"}, {86, "08zdnb08"}, {87, "08zdnb09"},
                                            {88, "08zdnb10"}, {89, "08zdnb11"}};
    std::set<std::string> names;
    // Codes 78, 79, 90 and 91 lie outside the table and fall back to "08zdnb01", which code 80
    // already gives, so the result is ten names.
    for (int code = 78; code <= 91; ++code) {
        auto it = slides.find(code);
        names.insert(it == slides.end() ? "08zdnb01" : it->second);
    }
    return names;
}

// ------------------------------------------------------------ the window, casing and roof dialogs

// The preview slide of the window dialogs; empty when none results.
std::string window_preview(bool varies, bool draw_3d, bool simple_2d, int shape, int window_type, bool lites) {
    if (varies) return "wvaries";
    if (!draw_3d) {
        // No type is rejected here: whatever isn't 27 gets the "cse" picture, even a code missing
        // from the 3D table.
        if (simple_2d) return window_type == 27 ? "sch2dopn" : "sch2dcse";
        switch (window_type) {
        case 27: return "det2dopn";
        case 25:
        case 26:
        case 22: return "det2dpic";
        case 20:
        case 21: return "det2dsng";
        case 24: return "det2dgld";
        case 23: return "det2dcse";
        default: return "";
        }
    }
    const std::map<int, const char*> prefixes{{1, "rec"}, {2, "gth"},  {3, "hlf"},  {4, "qtr"},
                                              {5, "rad"}, {6, "rnd"},  {7, "ell"},  {8, "tra"},
                                              {9, "pen"}, {10, "hex"}, {11, "oct"}, {12, "hle"}};
    const std::map<int, const char*> stems{{20, "sng"}, {21, "dbl"}, {22, "awn"}, {23, "cse"},
                                           {24, "gld"}, {25, "pic"}, {26, "trn"}, {27, "pic"}};
    auto p = prefixes.find(shape);
    auto s = stems.find(window_type);
    if (p == prefixes.end() || s == stems.end()) return "";
    // These four shapes accept only types 25 and 27, which share the stem "pic"; any other type
    // gives an empty name.
    const bool picture_only_shape = shape == 6 || shape == 7 || shape == 10 || shape == 11;
    if (picture_only_shape && window_type != 25 && window_type != 27) return "";
    // Type 27 never takes the "d" suffix, so it repeats the name of type 25 without lites: shape 1
    // gives "recpicw" for both, and only type 25 with lites gives "recpicwd".
    return std::string(p->second) + s->second + "w" + (lites && window_type != 27 ? "d" : "");
}

std::set<std::string> window_library_slides() {
    std::set<std::string> names{"divlites", "caseing"};  // the divided-lites and casing style dialogs
    for (bool varies : {false, true})
        for (bool draw_3d : {false, true})
            for (bool simple_2d : {false, true})
                for (int shape = 0; shape <= 18; ++shape)
                    for (int type = 18; type <= 29; ++type)
                        for (bool lites : {false, true})
                            if (std::string n = window_preview(varies, draw_3d, simple_2d, shape, type, lites);
                                !n.empty())
                                names.insert(n);
    return names;
}

// Every roof shape's preview and complex-pitch slide.
std::set<std::string> roof_slides() {
    return {"pri_hip1", "pri_hip2", "pri_gab1", "pri_gab2", "pri_shd1", "pri_shd2", "pri_poly", "pri_ghp1", "pri_ghp2",
            "pro_hip1", "pro_hip2", "pro_gab1", "pro_gab2", "pro_shd1", "pro_shd2", "pro_poly", "pro_rig1", "pro_rig2"};
}

// ------------------------------------------------------------ checks

std::string read_file(const stdfs::path& p) {
    // Binary mode keeps the bytes as stored, since newline translation would shift positions
    // inside the library. A file that can't be opened yields an empty string, not an error here.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each name is found in the library and is a slide with more than its frame, and the library
// holds no other slide. The dialogs draw a slide by its "library(name)" reference.
void expect_library(const char* library, const std::set<std::string>& names) {
    const stdfs::path lib = kSlides / library;
    sld::Slide s;
    std::string why;
    // Dropping the extension turns "doordcl.slb" into a reference such as
    // ".../slds/doordcl(2ddbfd)". One name is enough to try this route; the loop below checks the
    // rest on the bytes. The set must not be empty, as its first element is dereferenced.
    const std::string ref = (lib.parent_path() / lib.stem()).string() + "(" + *names.begin() + ")";
    EXPECT_TRUE(sld::sld_load(ref, nullptr, s, why)) << ref << ": " << why;
    const std::string bytes = read_file(lib);
    for (const std::string& n : names) {
        std::string slide;
        ASSERT_TRUE(sld::slb_extract(bytes, n, slide, why)) << library << " " << n << ": " << why;
        ASSERT_TRUE(sld::sld_read(slide, s, why)) << library << " " << n << ": " << why;
        EXPECT_GT(s.items.size(), 4u) << library << " " << n << " holds no more than its frame";
    }
    std::vector<sld::LibEntry> dir;
    ASSERT_TRUE(sld::slb_directory(bytes, dir, why)) << why;
    std::set<std::string> upper;
    for (std::string n : names) {
        // The directory's names are compared in upper case, while the composed names are lower
        // case. The cast to unsigned char is needed because toupper is undefined for negative
        // values.
        for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        upper.insert(n);
    }
    for (const sld::LibEntry& e : dir)
        EXPECT_TRUE(upper.count(e.name)) << library << " holds " << e.name << ", never asked for";
    // With every entry already known to be an expected name, equal sizes also rule out an entry
    // listed twice.
    EXPECT_EQ(dir.size(), names.size()) << library;
}

TEST(DialogSlides, DoorImagesAndTheirOverlays) {
    const std::set<std::string> names = door_slides();
    // dvaries; 8 shapes x 17 types (3D overhead doors show the one-panel picture) and the two
    // plan looks x 20 types; the leaf overlays; the 3D and the detailed plan hardware overlays.
    EXPECT_EQ(names.size(), 1u + 8 * 17 + 2 * 20 + (8 * 13 + 7) * 14 + 2 * 20);
    expect_library("doordcl.slb", names);
}

TEST(DialogSlides, HardwareImages) { expect_library("hrdwdcl.slb", hardware_slides()); }

TEST(DialogSlides, WindowPreviewsDividedLitesAndTheCasingSection) {
    const std::set<std::string> names = window_library_slides();
    // The 9 are two simple and five detailed plan slides plus "divlites" and "caseing". Eight
    // shapes take 7 stems with and without "d", the four picture-only shapes give 2 each, and
    // "wvaries" is the last: 130.
    EXPECT_EQ(names.size(), 9u + 8 * 14 + 8 + 1);
    expect_library("windcl.slb", names);
}

TEST(DialogSlides, RoofShapes) { expect_library("roofdcl.slb", roof_slides()); }

TEST(DialogSlides, TheStairStringersPictureIsASlideFile) {
    sld::Slide s;
    std::string why;
    // Read directly as a single slide, with no library lookup. The assertion stops the test on
    // failure, before the items are counted.
    ASSERT_TRUE(sld::sld_read_file((kSlides / "px_stair.sld").string(), s, why)) << why;
    EXPECT_GT(s.items.size(), 4u);
}

}  // namespace
