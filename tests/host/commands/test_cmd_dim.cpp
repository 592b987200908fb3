// DIM1 and DIM: Rotated dimensions with the answers the wall tool sends, their "*D" blocks and
// measured texts, dimension variables and Restore; DIMENSION entities made by the application get
// their blocks too. The drawings are written for the outside check.
#include "cmd_fixture.h"
#include "host/ads/ads_entity.h"
#include "host/dxf/dxf.h"
#include "support/dxf_out.h"

#include <map>
#include <set>
#include <numbers>

namespace planx::host::cmd::testing {
namespace {

constexpr double kPi = std::numbers::pi;

class DimTest : public CmdTest {
protected:
    const db::TableEntry* block_of(const db::Entity& dim) {
        return drawing().find_entry("BLOCK", db::group_str(dim.groups(), 2));
    }
    // What the block holds, by kind, and its texts.
    std::map<std::string, int> kinds(const db::Entity& dim) {
        std::map<std::string, int> out;
        for (db::ObjId id : block_of(dim)->block->members()) ++out[drawing().entity(id)->type];
        return out;
    }
    std::vector<const db::Entity*> members_of(const db::Entity& dim, const char* type) {
        std::vector<const db::Entity*> out;
        for (db::ObjId id : block_of(dim)->block->members())
            if (drawing().entity(id)->type == type) out.push_back(drawing().entity(id));
        return out;
    }
    void save(const std::string& name) {
        ASSERT_FALSE(dxf::dxf_write(drawing(), planx::test::dxf_out(name)).has_value());
    }
};

// The column grid dimensions its bays with HORizontal and VErtical: rotated dimensions along the
// UCS's X and Y axes, each with its own "*D" block.
TEST_F(DimTest, HorizontalAndVerticalDimensionsOfTheColumnGrid) {
    struct Case {
        const char* option;
        Point3 p1, p2, at;
        double angle;
        std::string text;
        Point3 def_point;
    } cases[] = {
        {"_Horizontal", {0, 0, 0}, {10, 5, 0}, {5, 8, 0}, 0, "10.0000", {10, 8, 0}},
        {"_Vertical", {0, 0, 0}, {10, 5, 0}, {-3, 2, 0}, kPi / 2, "5.0000", {-3, 5, 0}},
        {"_HOR", {2, 2, 0}, {-4, 0, 0}, {0, -3, 0}, 0, "6.0000", {-4, -3, 0}},
        {"_VE", {0, 12, 0}, {0, 0, 0}, {4, 0, 0}, kPi / 2, "12.0000", {4, 0, 0}},
    };
    std::set<std::string> blocks;
    for (const auto& c : cases) {
        ASSERT_EQ(send({S("_.DIM1"), S(c.option), P3(c.p1[0], c.p1[1], c.p1[2]), P3(c.p2[0], c.p2[1], c.p2[2]),
                        P3(c.at[0], c.at[1], c.at[2]), S("")}),
                  RTNORM)
            << c.option << transcript().text();
        EXPECT_FALSE(cmd_active()) << c.option;
        const db::Entity* dim = last();
        ASSERT_EQ(dim->type, "DIMENSION") << c.option;
        std::string block = db::group_str(dim->groups(), 2);
        EXPECT_EQ(block.substr(0, 2), "*D") << c.option;
        EXPECT_TRUE(blocks.insert(block).second) << "a block of its own";
        EXPECT_NEAR(db::group_real(dim->groups(), 50), c.angle, 1e-12) << c.option;
        expect_point(db::group_point(dim->groups(), 10), c.def_point);
        auto texts = members_of(*dim, "TEXT");
        ASSERT_EQ(texts.size(), 1u) << c.option;
        EXPECT_EQ(db::group_str(texts[0]->groups(), 1), c.text) << c.option;
    }
    save("cmd_dim_horizontal_vertical.dxf");
}

TEST_F(DimTest, RotatedDimensionsOfTheWallTool) {
    // The wall tool sends the angle in radians (aunits 3), the points as 3D points and "" for the
    // host's own text.
    struct Case {
        const char* what;
        double angle;
        Point3 p1, p2, at;
        std::string text;
        Point3 def_point;  // the second origin's foot on the dimension line
    } cases[] = {
        {"along X", 0, {0, 0, 0}, {10, 0, 0}, {5, 2, 0}, "10.0000", {10, 2, 0}},
        {"along Y", kPi / 2, {0, 0, 0}, {3, 4, 0}, {-2, 0, 0}, "4.0000", {-2, 4, 0}},
        {"along X between points apart in Y", 0, {1, 1, 0}, {4.5, 6, 0}, {0, 8, 0}, "3.5000", {4.5, 8, 0}},
    };
    sv_set_int("aunits", 3);
    for (const auto& c : cases) {
        ASSERT_EQ(send({S("_.DIM1"), S("_Rotated"), R(c.angle), P3(c.p1[0], c.p1[1], c.p1[2]),
                        P3(c.p2[0], c.p2[1], c.p2[2]), P3(c.at[0], c.at[1], c.at[2]), S("")}),
                  RTNORM)
            << c.what << transcript().text();
        EXPECT_FALSE(cmd_active()) << c.what;
        const db::Entity* dim = last();
        ASSERT_EQ(dim->type, "DIMENSION") << c.what;
        EXPECT_EQ(db::group_str(dim->groups(), 2).substr(0, 2), "*D") << c.what;
        EXPECT_EQ(db::group_str(dim->groups(), 3), "STANDARD") << c.what;
        EXPECT_EQ(db::group_str(dim->groups(), 1), "") << c.what;
        EXPECT_NEAR(db::group_real(dim->groups(), 50), c.angle, 1e-12) << c.what;
        expect_point(db::group_point(dim->groups(), 13), c.p1);
        expect_point(db::group_point(dim->groups(), 14), c.p2);
        expect_point(db::group_point(dim->groups(), 10), c.def_point);
        auto texts = members_of(*dim, "TEXT");
        ASSERT_EQ(texts.size(), 1u) << c.what;
        EXPECT_EQ(db::group_str(texts[0]->groups(), 1), c.text) << c.what;
        EXPECT_NEAR(db::group_real(texts[0]->groups(), 40), 0.18, 1e-12) << c.what;
        // Two extension lines and the dimension line broken round the text; two arrowheads; the
        // three definition points on DEFPOINTS.
        auto k = kinds(*dim);
        EXPECT_EQ(k["LINE"], 4) << c.what;
        EXPECT_EQ(k["SOLID"], 2) << c.what;
        EXPECT_EQ(k["POINT"], 3) << c.what;
        for (const db::Entity* p : members_of(*dim, "POINT")) EXPECT_EQ(db::group_str(p->groups(), 8), "DEFPOINTS");
    }
    EXPECT_NE(drawing().find_entry("LAYER", "DEFPOINTS"), nullptr);
    save("cmd_dim_rotated.dxf");
}

TEST_F(DimTest, InARotatedUcsTheDimensionFollowsItsAxes) {
    // Along the UCS Y axis, which is the world's -X after a quarter turn about Z.
    ASSERT_EQ(send({S("_.UCS"), S("_Z"), R(90)}), RTNORM);
    ASSERT_EQ(send({S("_.DIM1"), S("_Rotated"), R(90), P(0, 0), P(2, 5), P(-1, 0), kEnter}), RTNORM)
        << transcript().text();
    const db::Entity* dim = last();
    EXPECT_NEAR(db::group_real(dim->groups(), 50), kPi, 1e-12);
    expect_point(db::group_point(dim->groups(), 14), {-5, 2, 0});
    expect_point(db::group_point(dim->groups(), 10), {-5, -1, 0});
    EXPECT_EQ(db::group_str(members_of(*dim, "TEXT")[0]->groups(), 1), "5.0000");
}

TEST_F(DimTest, TypedTextAndTheVariables) {
    // DIMSCALE and DIMTSZ set at the Dim prompt: ticks instead of arrows, twice as large text.
    ASSERT_EQ(send({S("_.DIM"), S("dimscale"), S("2"), S("DIMTSZ"), R(0.1), S("_Rotated"), R(0), P(0, 0), P(6, 0),
                    P(3, 1), S("<> wide"), S("_Exit")}),
              RTNORM)
        << transcript().text();
    EXPECT_FALSE(cmd_active());
    EXPECT_DOUBLE_EQ(sv_get_real("dimscale"), 2);
    const db::Entity* dim = last();
    EXPECT_EQ(db::group_str(dim->groups(), 1), "<> wide");
    auto texts = members_of(*dim, "TEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(db::group_str(texts[0]->groups(), 1), "6.0000 wide");
    EXPECT_NEAR(db::group_real(texts[0]->groups(), 40), 0.36, 1e-12);
    EXPECT_EQ(kinds(*dim)["SOLID"], 0);
    EXPECT_TRUE(said("Current value <1> New value: "));
    // A name the prompt does not know ends the command.
    EXPECT_EQ(send({S("_.DIM1"), S("NOSUCH")}), RTERROR);
    EXPECT_FALSE(cmd_active());
}

// A lone "." clears a text variable, as it turns off a suffix or the arrow block.
TEST_F(DimTest, ADotClearsATextVariable) {
    ASSERT_EQ(send({S("_.DIM1"), S("dimblk"), S("_DOT")}), RTNORM) << transcript().text();
    EXPECT_EQ(sv_get_str("dimblk"), "_DOT");
    ASSERT_EQ(send({S("_.DIM1"), S("dimblk"), S(".")}), RTNORM);
    EXPECT_EQ(sv_get_str("dimblk"), "");
    ASSERT_EQ(send({S("_.DIM1"), S("dimpost"), S("<> mm")}), RTNORM);
    ASSERT_EQ(send({S("_.DIM1"), S("dimpost"), S(".")}), RTNORM);
    EXPECT_EQ(sv_get_str("dimpost"), "");
}

TEST_F(DimTest, RestoreMakesAStyleCurrent) {
    ASSERT_EQ(ads::make_entity({{0, std::string("DIMSTYLE")}, {2, std::string("ARCH")}, {70, std::int16_t{0}},
                                {40, 48.0}, {140, 0.125}, {77, std::int16_t{1}}}),
              RTNORM);
    ASSERT_EQ(send({S("_.DIM1"), S("_Restore"), S("arch")}), RTNORM) << transcript().text();
    EXPECT_DOUBLE_EQ(sv_get_real("dimscale"), 48);
    EXPECT_DOUBLE_EQ(sv_get_real("dimtxt"), 0.125);
    EXPECT_EQ(sv_get_int("dimtad"), 1);
    EXPECT_EQ(sv_get_str("dimstyle"), "ARCH");
    ASSERT_EQ(send({S("_.DIM1"), S("_Rotated"), R(0), P(0, 0), P(120, 0), P(60, 24), kEnter}), RTNORM);
    EXPECT_EQ(db::group_str(last()->groups(), 3), "ARCH");
    EXPECT_NEAR(db::group_real(members_of(*last(), "TEXT")[0]->groups(), 40), 6.0, 1e-12);
    EXPECT_EQ(send({S("_.DIM1"), S("_Restore"), S("NONE")}), RTERROR);
    save("cmd_dim_restore.dxf");
}

TEST_F(DimTest, EntmadeDimensionsGetTheirBlocks) {
    struct Case {
        const char* what;
        int type;
        double angle;
        std::string text;
    } cases[] = {
        {"rotated", 0, 0, "8.0000"},
        {"aligned", 1, 0, "10.0000"},
    };
    for (const auto& c : cases) {
        db::GroupList g{{0, std::string("DIMENSION")}, {10, Point3{0, 9, 0}}, {13, Point3{0, 0, 0}},
                        {14, Point3{8, 6, 0}},         {50, c.angle},         {70, std::int16_t(c.type)}};
        ASSERT_EQ(ads::make_entity(g), RTNORM) << c.what;
        const db::Entity* dim = last();
        ASSERT_NE(block_of(*dim), nullptr) << c.what;
        auto texts = members_of(*dim, "TEXT");
        ASSERT_EQ(texts.size(), 1u) << c.what;
        EXPECT_EQ(db::group_str(texts[0]->groups(), 1), c.text) << c.what;
    }
    // A dimension naming a block of its own keeps it.
    ASSERT_EQ(ads::make_entity({{0, std::string("BLOCK")}, {2, std::string("*D")}, {70, std::int16_t{1}},
                                {10, Point3{0, 0, 0}}}),
              RTNORM);
    ASSERT_EQ(ads::make_entity({{0, std::string("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}}), RTNORM);
    ASSERT_EQ(ads::make_entity({{0, std::string("ENDBLK")}}), RTKWORD);
    std::string own = db::db_last_block_name(drawing());
    ASSERT_EQ(ads::make_entity({{0, std::string("DIMENSION")}, {2, own}, {10, Point3{0, 9, 0}},
                                {13, Point3{0, 0, 0}}, {14, Point3{8, 6, 0}}}),
              RTNORM);
    EXPECT_EQ(db::group_str(last()->groups(), 2), own);
    save("cmd_dim_entmake.dxf");
}

TEST_F(DimTest, DviewOffClearsThePerspective) {
    sv_set_int("viewmode", 1 | 16);
    ASSERT_EQ(send({S("_.DVIEW"), kEnter, S("_Off"), kEnter}), RTNORM) << transcript().text();
    EXPECT_FALSE(cmd_active());
    EXPECT_EQ(sv_get_int("viewmode"), 16);
    EXPECT_EQ(send({S("_.DVIEW"), kEnter, S("_CAmera")}), RTERROR);
    EXPECT_EQ(send({S("_.DVIEW"), kEnter, S("_Bogus")}), RTERROR);
}

}  // namespace
}  // namespace planx::host::cmd::testing
