// The preview slides of the window dialogs: the names by style, shape, type, lites and display
// settings, every name found in the shipped windcl.slb, and every window preview of the library
// reached by some window.
#include "doors_windows/windows/window_preview.h"
#include "doors_windows/windows/window_work.h"
#include "host/files/sld_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace sld = planx::host::sld;

// A 3D name joins shape, type and lites: shape 2, type 21 with lites gives "gth" + "dbl" + "wd".
// Type 27 takes the undivided picture slide even with lites on. The 2D names ignore shape and
// lites. A pair without a slide, such as shape 6 with type 23, gives an empty name, but "*VARIES*"
// is answered before shape and type are considered.
TEST(WindowPreview, SlideNames) {
    enum { in_3d = 1, simple = 2, detailed = 3 };
    const struct {
        const char* style;
        int shape, type, lites, look;
        const char* slide;
    } rows[] = {
        {"*VARIES*", 6, 23, 1, in_3d, "wvaries"},
        {"*VARIES*", 1, 20, 0, detailed, "wvaries"},
        {"standard", 2, 21, 1, in_3d, "gthdblwd"},
        {"standard", 2, 27, 1, in_3d, "gthpicw"},
        {"standard", 1, 20, 0, in_3d, "recsngw"},
        {"standard", 12, 26, 1, in_3d, "hletrnwd"},
        {"standard", 8, 24, 0, in_3d, "tragldw"},
        {"standard", 6, 25, 1, in_3d, "rndpicwd"},
        {"standard", 11, 27, 0, in_3d, "octpicw"},
        {"standard", 6, 23, 0, in_3d, ""},
        {"standard", 10, 20, 1, in_3d, ""},
        {"standard", 13, 20, 0, in_3d, ""},
        {"standard", 1, 28, 0, in_3d, ""},
        {"standard", 1, 27, 0, simple, "sch2dopn"},
        {"standard", 6, 22, 1, simple, "sch2dcse"},
        {"standard", 1, 27, 0, detailed, "det2dopn"},
        {"standard", 1, 25, 0, detailed, "det2dpic"},
        {"standard", 1, 26, 0, detailed, "det2dpic"},
        {"standard", 1, 22, 0, detailed, "det2dpic"},
        {"standard", 1, 20, 0, detailed, "det2dsng"},
        {"standard", 1, 21, 1, detailed, "det2dsng"},
        {"standard", 1, 24, 0, detailed, "det2dgld"},
        {"standard", 1, 23, 0, detailed, "det2dcse"},
        {"standard", 1, 19, 0, detailed, ""},
    };
    // The look becomes two flags, and detailed is the case where both are off.
    for (const auto& r : rows)
        EXPECT_EQ(window_slide_name(r.style, r.shape, r.type, r.lites, r.look == in_3d, r.look == simple), r.slide)
            << r.style << " " << r.shape << " " << r.type << " " << r.lites << " " << r.look;
}

// Checks both directions: each name the function can give for a standard window exists in the
// library, and only two library slides are left unreached.
TEST(WindowPreview, EveryWindowFindsItsSlideInTheShippedLibrary) {
    const std::filesystem::path lib = std::filesystem::path(PLANX_SOURCE_DIR) / "support" / "slds" / "windcl.slb";
    std::ifstream in(lib, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::vector<sld::LibEntry> dir;
    std::string why;
    ASSERT_TRUE(sld::slb_directory(bytes.str(), dir, why)) << why;
    std::set<std::string> library;
    for (const sld::LibEntry& e : dir) library.insert(e.name);

    std::set<std::string> reached;
    for (int shape = 1; shape <= 12; ++shape)
        for (int type = WINDOW_SINGLE_HUNG; type <= WINDOW_OPENING; ++type)
            for (int lites : {0, 1})
                for (auto [d3, simple] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{0, 0}}) {
                    std::string name = window_slide_name("standard", shape, type, lites, d3, simple);
                    if (name.empty()) continue;
                    // The function gives lower-case names, while the library's entries are
                    // compared in capitals.
                    std::transform(name.begin(), name.end(), name.begin(),
                                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
                    EXPECT_TRUE(library.count(name)) << name;
                    reached.insert(name);
                }
    // The loops use only "standard", so the slide for mixed styles has to be added by hand. For
    // the count below, types 20 to 26 with two lite suffixes make 14 names per full shape, and
    // type 27 adds none: 8 + 112 + 8 = 128.
    reached.insert("WVARIES");
    // Seven 2D looks and "wvaries", 14 per shape for the eight shapes of every type, and the
    // picture-only shapes with and without lites.
    EXPECT_EQ(reached.size(), 8u + 8 * 14 + 8);
    // The library's other slides are the divided-lites picture and the casing section.
    std::set<std::string> rest;
    // set_difference needs both ranges sorted in the same way, which std::set provides.
    std::set_difference(library.begin(), library.end(), reached.begin(), reached.end(),
                        std::inserter(rest, rest.begin()));
    EXPECT_EQ(rest.size(), 2u);
    EXPECT_TRUE(rest.count("DIVLITES"));
}

}  // namespace
