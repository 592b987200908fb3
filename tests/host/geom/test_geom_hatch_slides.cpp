// The host's acad slide library: a swatch for every pattern of the pattern file, found by the
// slide references the program gives, acad(NAME).
#include "host/files/fil_pat.h"
#include "host/files/sld_library.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace planx::host::sld;

namespace {

const std::string kData = PLANX_HOST_DATA;

std::string in_data(const std::string& file) { return kData + "/" + file; }

TEST(GeomHatchSlides, OneSwatchPerPatternByName) {
    auto patterns = planx::files::pat_read(in_data("acad.pat"));
    ASSERT_TRUE(patterns);
    std::ifstream in(in_data("acad.slb"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<LibEntry> dir;
    std::string why;
    ASSERT_TRUE(slb_directory(bytes, dir, why)) << why;
    ASSERT_EQ(dir.size(), patterns->patterns.size());
    for (std::size_t i = 0; i < dir.size(); ++i) {
        const std::string& name = patterns->patterns[i].name;
        EXPECT_EQ(dir[i].name, name);
        Slide s;
        ASSERT_TRUE(sld_load("acad(" + name + ")", in_data, s, why)) << why;
        std::size_t fills = 0, vectors = 0;
        for (const auto& item : s.items) (item.kind == Item::Fill ? fills : vectors)++;
        // The swatch's outline, and the pattern's lines or the fill inside it.
        EXPECT_GT(vectors, name == "SOLID" ? 3u : 4u) << name;
        EXPECT_EQ(fills > 0, name == "SOLID") << name;
    }
    Slide s;
    EXPECT_TRUE(sld_load("acad(ansi31)", in_data, s, why)) << why;
    EXPECT_FALSE(sld_load("acad(NOSUCH)", in_data, s, why));
}

}  // namespace
