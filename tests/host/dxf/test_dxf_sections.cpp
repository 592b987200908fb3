// Sections the host does not know are kept as read and written back where they were; a name
// that looks like a slip of a known one is warned of.
#include "host/dxf/dxf.h"
#include "support/dxf_out.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace planx;

namespace {

std::string fixture_text(const std::string& name) {
    std::ifstream f(std::string(PLANX_TEST_DATA) + "/" + name + ".dxf", std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// A section of a name and body, as a file holds it.
std::string section(const std::string& name, const std::string& body) {
    return "  0\nSECTION\n  2\n" + name + "\n" + body + "  0\nENDSEC\n";
}

const std::string kAcdsData =
    " 70\n2\n 71\n6\n  0\nACDSSCHEMA\n 90\n0\n  1\nAcDb3DSolid_ASM_Data\n  2\nAcDbDs::ID\n280\n10\n 91\n8\n";
const std::string kOwn = "  1\nan application's own\n 70\n3\n";
const std::string kSlip = "  0\nLINE\n  5\nFFF0\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n";

// The text with `extra` put after the section `after` ends.
std::string with_after(std::string text, const std::string& after, const std::string& extra) {
    std::size_t at = text.find("  2\n" + after + "\n");
    at = text.find("ENDSEC\n", at);
    text.insert(at + 7, extra);
    return text;
}

TEST(DxfSections, UnknownSectionsAreKeptWhereTheyWere) {
    struct Case {
        std::string name, after, body;
        bool warned;
    } cases[] = {
        {"ACDSDATA", "OBJECTS", kAcdsData, false},
        {"MYSECTION", "TABLES", kOwn, false},
        {"ENTITIESX", "ENTITIES", kSlip, true},
        {"Objects", "BLOCKS", kOwn, true},
        {"-1", "HEADER", kOwn, true},
    };
    std::string text = fixture_text("sample_r2000");
    for (const auto& c : cases) text = with_after(text, c.after, section(c.name, c.body));
    auto r = dxf::dxf_read_buffer(text);
    ASSERT_TRUE(r.ok()) << r.error.text();
    std::string warnings;
    for (const auto& w : r.warnings) warnings += w.text() + "\n";
    std::string out = dxf::dxf_write_string(*r.drawing);
    for (const auto& c : cases) {
        EXPECT_EQ(warnings.find('"' + c.name + '"') != std::string::npos, c.warned) << c.name << ": " << warnings;
        std::size_t end = out.find("ENDSEC\n", out.find("  2\n" + c.after + "\n")) + 7;
        EXPECT_EQ(out.compare(end, section(c.name, c.body).size(), section(c.name, c.body)), 0) << c.name;
    }
    EXPECT_NE(warnings.find("section \"ENTITIESX\" is none the host knows (ENTITIES?): kept as read"), std::string::npos)
        << warnings;
    EXPECT_EQ(r.warnings.size(), 3u) << warnings;
    // Read again, it writes the same.
    auto again = dxf::dxf_read_buffer(out);
    ASSERT_TRUE(again.ok()) << again.error.text();
    EXPECT_EQ(dxf::dxf_write_string(*again.drawing), out);
    // The slip's handle stays taken: nothing new gets it.
    EXPECT_GT(r.drawing->handseed(), 0xFFF0u);
    std::ofstream(test::dxf_out("sections_kept.dxf"), std::ios::binary) << out;
}

}  // namespace
