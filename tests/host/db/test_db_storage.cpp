#include "host/db/db_drawing.h"

#include <gtest/gtest.h>

using namespace planx::db;

TEST(DbStorage, NewDrawingHasTheHostsDefaults) {
    auto d = Drawing::new_drawing();
    struct Case { const char* table; const char* name; } cases[] = {
        {"LAYER", "0"}, {"LTYPE", "CONTINUOUS"}, {"LTYPE", "BYLAYER"}, {"LTYPE", "BYBLOCK"},
        {"STYLE", "STANDARD"}, {"DIMSTYLE", "STANDARD"}, {"APPID", "ACAD"}, {"VPORT", "*ACTIVE"},
        {"layer", "0"}, {"ltype", "continuous"},
    };
    for (const auto& c : cases) EXPECT_NE(d->find_entry(c.table, c.name), nullptr) << c.table << " " << c.name;
    EXPECT_EQ(d->tables().size(), 9u);
    EXPECT_EQ(d->tables().front().name, "VPORT");
    EXPECT_EQ(d->tables().back().name, "BLOCK");
}

TEST(DbStorage, HandlesAreNeverReusedAndStayAboveOnesRead) {
    Drawing d;
    auto e = std::make_unique<Entity>();
    e->handle = 0x100;
    ObjId a = d.add(std::move(e));
    ObjId b = d.add(std::make_unique<Entity>());
    EXPECT_EQ(d.by_handle(0x100), a);
    EXPECT_GT(d.record(b)->handle, Handle{0x100});
    EXPECT_EQ(d.by_handle(d.record(b)->handle), b);
    EXPECT_EQ(d.record(999), nullptr);
    EXPECT_EQ(d.entity(a)->kind, RecordKind::Entity);
    EXPECT_EQ(d.table_entry(a), nullptr);
}

namespace {

// A record read from a file: its lists packed in the drawing's store.
ObjId add_packed(Drawing& d, GroupList groups, Kept kept = {}) {
    auto e = std::make_unique<Entity>();
    e->type = "LINE";
    e->groups() = std::move(groups);
    e->kept() = std::move(kept);
    d.pack(*e);
    return d.add(std::move(e));
}

}  // namespace

TEST(DbStorage, PackedListsDecodeToWhatWasPacked) {
    const std::string long_text(300, 'x');  // a length of more than one byte
    struct Case {
        const char* what;
        GroupList groups;
        Kept kept;
    } cases[] = {
        {"every value kind",
         {{8, std::string("WALLS")}, {10, Point3{1.5, -2.25, 1e300}}, {40, -0.0}, {62, std::int16_t{-7}},
          {90, std::int32_t{-100000}}, {160, std::int64_t{1} << 40}, {-2, EntRef{42}}, {310, Binary{0, 255, 7}},
          {0, Value{}}},
         {}},
        {"empty and long texts", {{1, std::string()}, {3, long_text}, {1000, std::string("a\0b", 3)}}, {}},
        {"kept runs",
         {},
         {{"", {{102, "{ACAD_REACTORS"}, {330, "1F"}, {102, "}"}}},
          {"AcDbEntity", {{370, "-1"}, {420, long_text}}},
          {"AcDbText", {}}}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        Drawing d;
        ObjId id = add_packed(d, c.groups, c.kept);
        const Record& r = *d.record(id);
        EXPECT_EQ(r.packed_groups() != nullptr, !c.groups.empty()) << c.what;
        EXPECT_EQ(r.packed_kept() != nullptr, !c.kept.empty()) << c.what;
        EXPECT_EQ(r.groups(), c.groups) << c.what;
        EXPECT_EQ(r.kept(), c.kept) << c.what;
        EXPECT_EQ(r.packed_groups(), nullptr) << c.what << ": decoded once asked for";
        EXPECT_EQ(r.packed_kept(), nullptr) << c.what;
    }
}

TEST(DbStorage, APackedRecordIsReadWithoutDecodingAndCopiedDecoded) {
    Drawing d;
    GroupList groups{{8, std::string("DOORS")}, {10, Point3{1, 2, 3}}, {8, std::string("second")}};
    ObjId id = add_packed(d, groups, {{"AcDbEntity", {{370, "25"}}}});
    const Record& r = *d.record(id);
    struct Case {
        int code;
        bool found;
        Value value;
    } cases[] = {{8, true, std::string("DOORS")}, {10, true, Point3{1, 2, 3}}, {62, false, {}}};
    for (const auto& c : cases) {
        Group g;
        EXPECT_EQ(r.find(c.code, g), c.found) << c.code;
        if (c.found) EXPECT_EQ(g.value, c.value) << c.code;
    }
    EXPECT_NE(r.packed_groups(), nullptr) << "find decodes nothing";

    // A copy may outlive the store: it holds the lists themselves, and the original stays packed.
    Entity copy(static_cast<const Entity&>(r));
    EXPECT_EQ(copy.packed_groups(), nullptr);
    EXPECT_EQ(copy.packed_kept(), nullptr);
    EXPECT_NE(r.packed_groups(), nullptr);
    EXPECT_EQ(copy.groups(), groups);
    EXPECT_EQ(copy.kept(), r.kept());
}

TEST(DbStorage, UndoOfAnEditOfAPackedRecordRestoresItsLists) {
    Drawing d;
    GroupList groups{{8, std::string("0")}, {10, Point3{0, 0, 0}}, {11, Point3{5, 5, 0}}};
    Kept kept{{"AcDbEntity", {{370, "-3"}}}};
    ObjId id = add_packed(d, groups, kept);
    d.place(id);
    d.journal().clear();
    d.journal().begin_step("CHANGE");
    set_group(d.edit(id)->groups(), {8, std::string("MOVED")});
    d.edit(id)->kept().clear();
    d.journal().end_step();
    EXPECT_EQ(group_str(d.record(id)->groups(), 8), "MOVED");
    d.journal().steps(1);
    EXPECT_EQ(d.record(id)->groups(), groups);
    EXPECT_EQ(d.record(id)->kept(), kept);
    d.journal().redo();
    EXPECT_EQ(group_str(d.record(id)->groups(), 8), "MOVED");
    EXPECT_TRUE(d.record(id)->kept().empty());
}
