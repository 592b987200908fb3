// Saving leaves out the anonymous definitions nothing references, following references into
// nested definitions; the names of those kept are the same after reloading.
#include "db_fixture.h"
#include "host/dxf/dxf.h"
#include "host/session/host_state.h"

#include <map>

namespace planx::db::testing {
namespace {

class DbUnused : public DbTest {
protected:
    // An anonymous definition holding inserts of the blocks named (a point when none); its name.
    std::string anonymous(const char* kind, std::vector<std::string> inner = {}) {
        EXPECT_EQ(make({{0, str("BLOCK")}, {2, str(kind)}, {70, S{1}}, {10, Point3{0, 0, 0}}}), RTNORM);
        if (inner.empty()) {
            EXPECT_EQ(make({{0, str("POINT")}, {10, Point3{0, 0, 0}}}), RTNORM);
        }
        for (const auto& n : inner) EXPECT_EQ(make({{0, str("INSERT")}, {2, n}, {10, Point3{0, 0, 0}}}), RTNORM);
        EXPECT_EQ(make({{0, str("ENDBLK")}}), RTKWORD);
        return db_last_block_name(d());
    }
    Name insert(const std::string& block) {
        EXPECT_EQ(make({{0, str("INSERT")}, {2, block}, {10, Point3{0, 0, 0}}}), RTNORM);
        return last();
    }
    // The block names a save and reload keep.
    std::vector<std::string> saved_blocks() {
        std::string text = dxf::dxf_write_string(d());
        auto r = dxf::dxf_read_buffer(text);
        EXPECT_TRUE(r.ok());
        std::vector<std::string> out;
        for (ObjId id : r.drawing->table("BLOCK")->entries()) {
            const TableEntry* e = r.drawing->table_entry(id);
            if (e && !layout_block_name(e->name)) out.push_back(upper(e->name));
        }
        return out;
    }
};

TEST_F(DbUnused, UnreferencedAnonymousDefinitionsAreLeftOut) {
    std::map<std::string, std::string> n;
    n["used"] = anonymous("*nrv");
    insert(n["used"]);
    n["replaced"] = anonymous("*nrv");
    Name old_insert = insert(n["replaced"]);
    ASSERT_EQ(ads_entdel(old_insert.data()), RTNORM);  // a tool's Modify erases the old insert
    n["in named"] = anonymous("*nrv");
    ASSERT_EQ(make({{0, str("BLOCK")}, {2, str("NAMED")}, {70, S{0}}, {10, Point3{0, 0, 0}}}), RTNORM);
    ASSERT_EQ(make({{0, str("INSERT")}, {2, n["in named"]}, {10, Point3{0, 0, 0}}}), RTNORM);
    ASSERT_EQ(make({{0, str("ENDBLK")}}), RTKWORD);
    n["in unused"] = anonymous("*nrv");
    n["unused outer"] = anonymous("*nrv", {n["in unused"]});
    n["in used"] = anonymous("*nrv");
    n["used outer"] = anonymous("*nrv", {n["in used"]});
    insert(n["used outer"]);
    n["hatch"] = anonymous("*X");
    n["dimension"] = anonymous("*D");
    ASSERT_EQ(make({{0, str("DIMENSION")}, {2, n["dimension"]}, {10, Point3{0, 0, 0}}, {13, Point3{0, 0, 0}},
                    {14, Point3{1, 0, 0}}}),
              RTNORM);

    std::vector<std::string> want{n["used"], n["in named"], "NAMED", n["in used"], n["used outer"], n["dimension"]};
    EXPECT_EQ(saved_blocks(), want);
    // The drawing keeps them all: bringing the old insert back keeps its definition again.
    EXPECT_NE(d().find_entry("BLOCK", n["replaced"]), nullptr);
    ASSERT_EQ(ads_entdel(old_insert.data()), RTNORM);
    want.insert(want.begin() + 1, n["replaced"]);
    EXPECT_EQ(saved_blocks(), want);
}

TEST_F(DbUnused, NamesStayTheSameAfterReloading) {
    std::string a = anonymous("*nrv"), b = anonymous("*nrv");
    insert(b);
    ASSERT_EQ(a, "*U1");
    ASSERT_EQ(b, "*U2");
    std::string text = dxf::dxf_write_string(d());
    auto r = dxf::dxf_read_buffer(text);
    ASSERT_TRUE(r.ok());
    host::set_drawing(std::move(r.drawing));
    ASSERT_NE(d().find_entry("BLOCK", "*U2"), nullptr);
    EXPECT_EQ(group_str(*get(last()), 2), "*U2");
    // A new definition goes above every number used so far.
    EXPECT_EQ(anonymous("*nrv"), "*U3");
}

}  // namespace
}  // namespace planx::db::testing
