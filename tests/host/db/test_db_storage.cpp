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
