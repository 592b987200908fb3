// Groups go under the subclass that takes them, whatever order an entity holds them in: entities
// of kinds with two subclasses, their groups in the subclasses' order, reversed and interleaved,
// written as the file gives them, read from a file (in place) and made in the session alike.
#include "host/db/db_drawing.h"
#include "host/dxf/dxf.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

using namespace planx;
using db::Point3;

namespace {

db::ObjId add_entity(db::Drawing& d, const char* type, db::GroupList groups) {
    auto e = std::make_unique<db::Entity>();
    e->type = type;
    e->groups() = std::move(groups);
    db::ObjId id = d.add(std::move(e));
    d.place(id);
    return id;
}

// The tags of the entities section after each entity's handle and owner, one entity a line.
std::vector<std::string> entities_written(const std::string& text) {
    std::size_t at = text.find("ENTITIES\n");
    std::size_t end = text.find("\n  0\nENDSEC\n", at);
    std::vector<std::string> out;
    std::size_t p = text.find("\n  0\n", at);
    while (p != std::string::npos && p < end) {
        std::size_t next = text.find("\n  0\n", p + 1);
        std::string e = text.substr(p + 1, (next == std::string::npos ? end : std::min(next, end)) - p);
        // The kind, then from the first subclass on (the handle and owner vary).
        std::size_t sub = e.find("100\nAcDbEntity\n");
        out.push_back(e.substr(0, e.find('\n', 4) + 1) + (sub == std::string::npos ? "" : e.substr(sub)));
        p = next;
    }
    return out;
}

struct Case {
    const char* what;
    const char* type;
    db::GroupList groups;
    const char* written;  // from the kind's line on, the handle and owner left out
};

const double kQuarter = std::numbers::pi / 2;

std::vector<Case> cases() {
    const db::Group layer{8, std::string("A")}, centre{10, Point3{1, 2, 0}}, radius{40, 3.0}, start{50, 0.0},
        end{51, kQuarter};
    const char* arc = "  0\nARC\n100\nAcDbEntity\n  8\nA\n100\nAcDbCircle\n 10\n1.0\n 20\n2.0\n 30\n0.0\n 40\n3.0\n"
                      "100\nAcDbArc\n 50\n0.0\n 51\n90.0\n";
    const db::Group tag{2, std::string("T")}, value{1, std::string("v")}, flags{70, std::int16_t{0}},
        height{40, 2.5}, at{10, Point3{0, 0, 0}};
    const db::Group prompt{3, std::string("P")};
    const char* attdef = "  0\nATTDEF\n100\nAcDbEntity\n  8\nA\n100\nAcDbText\n 10\n0.0\n 20\n0.0\n 30\n0.0\n"
                         " 40\n2.5\n  1\nv\n100\nAcDbAttributeDefinition\n  3\nP\n  2\nT\n 70\n0\n";
    const db::Group vertical{73, std::int16_t{2}};
    return {
        {"arc in order", "ARC", {layer, centre, radius, start, end}, arc},
        {"arc, its angles first", "ARC", {layer, start, end, centre, radius}, arc},
        {"arc interleaved", "ARC", {layer, start, centre, end, radius}, arc},
        {"attribute definition in order", "ATTDEF", {layer, at, height, value, prompt, tag, flags}, attdef},
        {"attribute definition, its own groups first", "ATTDEF", {layer, prompt, tag, flags, at, height, value}, attdef},
        // (within a subclass, groups keep the order they are held in)
        {"attribute definition interleaved", "ATTDEF", {layer, tag, at, prompt, flags, height, value},
         "  0\nATTDEF\n100\nAcDbEntity\n  8\nA\n100\nAcDbText\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n2.5\n  1\nv\n"
         "100\nAcDbAttributeDefinition\n  2\nT\n  3\nP\n 70\n0\n"},
        {"text, its second part first", "TEXT", {layer, vertical, at, height, value},
         "  0\nTEXT\n100\nAcDbEntity\n  8\nA\n100\nAcDbText\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 40\n2.5\n  1\nv\n"
         "100\nAcDbText\n 73\n2\n"},
        {"line", "LINE", {layer, {11, Point3{4, 5, 6}}, {10, Point3{1, 2, 3}}},
         "  0\nLINE\n100\nAcDbEntity\n  8\nA\n100\nAcDbLine\n 11\n4.0\n 21\n5.0\n 31\n6.0\n 10\n1.0\n 20\n2.0\n 30\n3.0\n"},
    };
}

}  // namespace

TEST(DxfSubclassOrder, GroupsGoUnderTheSubclassThatTakesThem) {
    // All in one drawing, kinds alternating (what a writer learns of one kind serves the next
    // of it), then each read back from the file written and written again.
    auto d = db::Drawing::new_drawing();
    const std::vector<Case> all = cases();
    for (const auto& c : all) add_entity(*d, c.type, c.groups);
    std::string text = dxf::dxf_write_string(*d);
    std::vector<std::string> got = entities_written(text);
    ASSERT_EQ(got.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(got[i], all[i].written) << all[i].what;

    auto r = dxf::dxf_read_buffer(text);
    ASSERT_TRUE(r.ok()) << r.error.text();
    EXPECT_EQ(dxf::dxf_write_string(*r.drawing), text);
}

TEST(DxfSubclassOrder, FlagsChooseTheSubclassOfEachEntity) {
    // Inserts of one block, single and multiple by turns: each is written under its own marker.
    auto d = db::Drawing::new_drawing();
    auto block = std::make_unique<db::TableEntry>();
    block->type = "BLOCK";
    block->name = "B";
    block->groups() = {{70, std::int16_t{0}}, {10, Point3{0, 0, 0}}};
    block->block.emplace();
    d->place(d->add(std::move(block)));
    const std::int16_t columns[] = {1, 3, 1, 2, 4, 1};
    for (std::int16_t n : columns)
        add_entity(*d, "INSERT", {{8, std::string("0")}, {2, std::string("B")}, {10, Point3{0, 0, 0}}, {70, n}, {71, std::int16_t{1}}});
    std::vector<std::string> got = entities_written(dxf::dxf_write_string(*d));
    ASSERT_EQ(got.size(), std::size(columns));
    for (std::size_t i = 0; i < got.size(); ++i) {
        const char* marker = columns[i] > 1 ? "100\nAcDbMInsertBlock\n" : "100\nAcDbBlockReference\n";
        EXPECT_NE(got[i].find(marker), std::string::npos) << i << ": " << got[i];
        EXPECT_EQ(got[i].find(columns[i] > 1 ? "AcDbBlockReference" : "AcDbMInsertBlock"), std::string::npos) << i;
    }
}
