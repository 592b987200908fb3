// What a drawing read holds comes back as it was: an unknown subclass with its marker, a vertex's
// markers in order, angles as their text was, the text of a UTF-8 file in its own code page,
// and handles that are never handed out twice. A dimension naming a missing block is told.
#include "host/db/db_handle_limit.h"
#include "host/db/db_records.h"
#include "host/dxf/dxf.h"
#include "host/dxf/dxf_angles.h"
#include "platform/fs/fs_codepage.h"
#include "support/dxf_out.h"

#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <limits>
#include <random>
#include <set>
#include <vector>
#include <string>

using namespace planx;

namespace {

std::string entities(const std::string& body) { return "  0\nSECTION\n  2\nENTITIES\n" + body + "  0\nENDSEC\n  0\nEOF\n"; }

std::string written(const std::string& text) {
    auto r = dxf::dxf_read_buffer(text);
    EXPECT_TRUE(r.ok()) << r.error.text();
    if (!r.ok()) return {};
    return dxf::dxf_write_string(*r.drawing);
}

// Whether `out` holds the tags of `want` in order with nothing between them.
bool holds(const std::string& out, const std::string& want) { return out.find(want) != std::string::npos; }

TEST(DxfKept, AnUnknownSubclassKeepsItsMarkerAndGroups) {
    std::string out = written(entities(
        "  0\nLINE\n  5\n2A\n100\nAcDbEntity\n  8\n0\n100\nAcDbLine\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 11\n3.0\n 21\n4.0\n 31\n0.0\n"
        "100\nAcDbOtherProgram\n 40\n2.5\n 70\n3\n"));
    EXPECT_TRUE(holds(out, "100\nAcDbOtherProgram\n 40\n2.5\n 70\n3\n")) << out;
    // The line's own groups stay under its own marker.
    EXPECT_TRUE(holds(out, "100\nAcDbLine\n 10\n1.0\n")) << out;
    EXPECT_EQ(written(out), out);
}

TEST(DxfKept, AVertexHasBothMarkersBeforeItsGroups) {
    struct Case {
        int polyline_flags, vertex_flags;
        const char* marker;
    } cases[] = {{0, 0, "AcDb2dVertex"}, {8, 32, "AcDb3dPolylineVertex"}, {16, 64, "AcDbPolygonMeshVertex"}};
    for (const auto& c : cases) {
        std::string vertex = "  0\nVERTEX\n  8\n0\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 70\n" + std::to_string(c.vertex_flags) + "\n";
        std::string out = written(entities("  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n" +
                                           std::to_string(c.polyline_flags) + "\n" + vertex + vertex + "  0\nSEQEND\n  8\n0\n"));
        EXPECT_TRUE(holds(out, std::string("100\nAcDbVertex\n100\n") + c.marker + "\n 10\n1.0\n")) << c.marker << "\n" << out;
    }
}

// Degree values whose radians another value shares: the shortest text of the radians is not theirs.
std::vector<double> shared_degrees(int count) {
    std::mt19937_64 gen(45);
    std::uniform_real_distribution<double> angle(0.0, 360.0);
    std::vector<double> out;
    while (static_cast<int>(out.size()) < count) {
        double v = angle(gen);
        if (dxf::dxf_degrees(dxf::dxf_radians(v)) != v) out.push_back(v);
    }
    return out;
}

std::string shortest(double v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

TEST(DxfKept, AnAngleNotChangedIsWrittenAsRead) {
    for (double v : shared_degrees(5)) {
        std::string text = shortest(v);
        std::string file = entities("  0\nTEXT\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n  1\nx\n 50\n" + text + "\n");
        auto r = dxf::dxf_read_buffer(file);
        ASSERT_TRUE(r.ok()) << r.error.text();
        db::Drawing& d = *r.drawing;
        EXPECT_TRUE(holds(dxf::dxf_write_string(d), " 50\n" + text + "\n")) << text;
        // Another group of the text changed: the angle stays as read.
        db::ObjId id = d.entities().front();
        db::set_group(d.edit_entity(id)->groups(), {40, 2.0});
        EXPECT_TRUE(holds(dxf::dxf_write_string(d), " 50\n" + text + "\n")) << text;
        // The angle changed: written from its new value.
        double turned = db::group_real(d.entity(id)->groups(), 50) + 0.5;
        db::set_group(d.edit_entity(id)->groups(), {50, turned});
        std::string out = dxf::dxf_write_string(d);
        EXPECT_FALSE(holds(out, " 50\n" + text + "\n")) << text;
        auto back = dxf::dxf_read_buffer(out);
        ASSERT_TRUE(back.ok());
        // (Not every radian value has a degree value of its own: within an ulp or two.)
        EXPECT_DOUBLE_EQ(db::group_real(back.drawing->entity(back.drawing->entities().front())->groups(), 50), turned);
    }
}

std::string utf8_drawing(const std::string& codepage, const std::string& layer, const std::string& text) {
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  9\n$DWGCODEPAGE\n  3\n" + codepage +
           "\n  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  5\n2\n330\n0\n100\nAcDbSymbolTable\n 70\n1\n"
           "  0\nLAYER\n  5\n10\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n  2\n" + layer +
           "\n 70\n0\n 62\n1\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n" +
           entities("  0\nTEXT\n  5\n20\n100\nAcDbEntity\n  8\n" + layer +
                    "\n100\nAcDbText\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n1.0\n  1\n" + text + "\n100\nAcDbText\n");
}

TEST(DxfKept, AUtf8DrawingIsWrittenInItsOwnCodePage) {
    struct Case {
        const char* codepage;
        std::string layer, text;             // UTF-8, as the file holds them
        std::string layer_out, text_out;     // as the saved file holds them
    } cases[] = {
        {"ANSI_932", "\xE8\xA1\xA8\xE7\xA4\xBA", "\xE3\x82\xBD \xF0\x9F\x98\x80", "\x95\x5C\x8E\xA6", "\x83\x5C \\U+0001F600"},
        {"ANSI_1252", "Caf\xC3\xA9", "\xCE\xA9 \xE2\x82\xAC", "Caf\xE9", "\\U+03A9 \x80"},
    };
    for (const auto& c : cases) {
        auto r = dxf::dxf_read_buffer(utf8_drawing(c.codepage, c.layer, c.text));
        ASSERT_TRUE(r.ok()) << r.error.text();
        EXPECT_EQ(db::group_str(r.drawing->header_var("$DWGCODEPAGE")->groups, 3), c.codepage);
        std::string out = dxf::dxf_write_string(*r.drawing);
        EXPECT_TRUE(holds(out, "$DWGCODEPAGE\n  3\n" + std::string(c.codepage) + "\n")) << c.codepage;
        EXPECT_TRUE(holds(out, "\n" + c.layer_out + "\n")) << c.codepage;
        EXPECT_TRUE(holds(out, "\n" + c.text_out + "\n")) << c.codepage;
        // The escape reads back as the character.
        EXPECT_EQ(fs::CodePage::named(c.codepage).to_utf8(c.text_out), c.text) << c.codepage;
        std::ofstream(test::dxf_out(std::string("codepage_") + c.codepage + ".dxf"), std::ios::binary) << out;
    }
}

TEST(DxfKept, NoHandleIsHandedOutPastTheLast) {
    constexpr db::Handle kLast = std::numeric_limits<db::Handle>::max();
    db::Drawing d;
    d.note_handle(kLast - 2);
    EXPECT_EQ(d.new_handle(), kLast - 1);
    EXPECT_EQ(d.new_handle(), kLast);
    EXPECT_THROW(d.new_handle(), db::HandlesExhausted);
    // A file near the end reads, its fresh handles all above its own; one holding the last
    // handle cannot give what it adds a handle of its own, and is refused.
    auto line = [](const std::string& handle) {
        return "  0\nLINE\n  5\n" + handle + "\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n0.0\n";
    };
    auto near = dxf::dxf_read_buffer(entities(line("FFFFFFFFFFFFFF00")));
    ASSERT_TRUE(near.ok()) << near.error.text();
    std::string out = dxf::dxf_write_string(*near.drawing);
    std::set<std::string> handles;
    std::size_t count = 0;
    for (std::size_t at = 0; (at = out.find("\n  5\n", at)) != std::string::npos; at += 5) {
        std::size_t from = at + 5, to = out.find('\n', from);
        handles.insert(out.substr(from, to - from));
        ++count;
    }
    EXPECT_GT(count, 10u);
    EXPECT_EQ(handles.size(), count) << "no handle given twice";
    auto last = dxf::dxf_read_buffer(entities(line("FFFFFFFFFFFFFFFF")));
    EXPECT_FALSE(last.ok());
    EXPECT_NE(last.error.message.find("no handle is left"), std::string::npos) << last.error.text();
}

TEST(DxfKept, ADimensionNamingAMissingBlockIsTold) {
    std::string dim = "  0\nDIMENSION\n  5\n40\n  8\n0\n  2\n*D9\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n 70\n0\n"
                      " 13\n0.0\n 23\n0.0\n 14\n5.0\n 24\n0.0\n";
    auto r = dxf::dxf_read_buffer(entities(dim));
    ASSERT_TRUE(r.ok()) << r.error.text();
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(r.warnings[0].text(), "DIMENSION 40 names block \"*D9\", which the drawing does not have: it is drawn without one");
}

// Dimensions of the spaces are told first, in the order of the drawing, then those of block
// definitions, block by block; an R12 dimension's groups of no kind go wherever it is.
TEST(DxfKept, DimensionsOfSpacesAndBlocksAreToldInTheirOrder) {
    auto dim = [](const std::string& handle, const std::string& block) {
        return "  0\nDIMENSION\n  5\n" + handle + "\n  8\n0\n  2\n" + block +
               "\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n 70\n0\n 13\n0.0\n 23\n0.0\n 14\n5.0\n 24\n0.0\n"
               " 15\n0.0\n 25\n0.0\n";
    };
    auto block = [](const std::string& name, const std::string& handle, const std::string& body) {
        return "  0\nBLOCK\n  5\n" + handle + "\n  8\n0\n  2\n" + name + "\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\n" +
               name + "\n" + body + "  0\nENDBLK\n  8\n0\n";
    };
    const std::string text = "  0\nSECTION\n  2\nBLOCKS\n" + block("B1", "A0", dim("A1", "*D1") + dim("A2", "B2")) +
                             block("*Paper_Space", "B0", dim("B1", "*D2")) + block("B2", "C0", dim("C1", "*D3")) +
                             "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n" + dim("D1", "*D4") + dim("D2", "B1") +
                             "  0\nENDSEC\n  0\nEOF\n";
    auto r = dxf::dxf_read_buffer(text);
    ASSERT_TRUE(r.ok()) << r.error.text();
    std::vector<std::string> told;
    for (const auto& w : r.warnings)
        if (w.message.rfind("DIMENSION", 0) == 0) told.push_back(w.message.substr(0, w.message.find(' ', 10)));
    EXPECT_EQ(told, (std::vector<std::string>{"DIMENSION B1", "DIMENSION D1", "DIMENSION A1", "DIMENSION C1"}));
    std::string out = dxf::dxf_write_string(*r.drawing);
    for (const char* handle : {"A1", "A2", "B1", "C1", "D1", "D2"}) {
        std::size_t at = out.find("\n  5\n" + std::string(handle) + "\n");
        ASSERT_NE(at, std::string::npos) << handle;
        std::string part = out.substr(at, out.find("  0\n", at) - at);
        EXPECT_FALSE(holds(part, " 15\n0.0\n")) << handle << ": an aligned dimension has no 15 group\n" << part;
        EXPECT_TRUE(holds(part, " 14\n5.0\n")) << handle << "\n" << part;
    }
    EXPECT_EQ(written(out), out);
}

// An R12 dimension holds every definition point and angle; those its kind has not go.
TEST(DxfKept, AnR12DimensionKeepsOnlyTheGroupsOfItsKind) {
    struct Case {
        int type;
        const char* gone;  // groups a dimension of this kind has not
        const char* kept;
    } cases[] = {{0, " 15\n0.0\n", " 50\n0.0\n"}, {4, " 13\n0.0\n", " 15\n3.0\n"}};
    for (const auto& c : cases) {
        std::string dim = "  0\nDIMENSION\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n" + std::to_string(c.type) +
                          "\n 13\n0.0\n 23\n0.0\n 33\n0.0\n 14\n0.0\n 24\n0.0\n 34\n0.0\n 15\n" + (c.type == 4 ? "3.0" : "0.0") +
                          "\n 25\n0.0\n 35\n0.0\n 16\n0.0\n 26\n0.0\n 36\n0.0\n 40\n0.0\n 50\n0.0\n";
        auto r = dxf::dxf_read_buffer(entities(dim));
        ASSERT_TRUE(r.ok()) << r.error.text();
        std::string out = dxf::dxf_write_string(*r.drawing);
        std::size_t at = out.find("AcDbDimension");
        ASSERT_NE(at, std::string::npos);
        std::string part = out.substr(at, out.find("  0\n", at) - at);
        EXPECT_FALSE(holds(part, c.gone)) << c.type << "\n" << part;
        EXPECT_TRUE(holds(part, c.kept)) << c.type << "\n" << part;
        EXPECT_EQ(written(out), out);
    }
}

}  // namespace
