// Steel sections: the list rows of the section tables, the tables as read, and whole runs that
// build a section's block from its outline (rounded by FILLET, joined by PEDIT, made a block) and
// insert members of it. Areas are worked out from the section's dimensions: flanges and web, plus
// the quarter-round fillets where the web meets a flange, less the rounded convex corners.
#include "gen_run.h"

#include "core/owned.h"
#include "generators/steel_table.h"
#include "support/files.h"

#include <cmath>
#include <numbers>

namespace gen_test {
namespace {

constexpr double kPi = std::numbers::pi;
// What a fillet of radius r adds in a concave corner or takes from a convex one.
double corner(double r) { return (1 - kPi / 4) * r * r; }

struct RowCase {
    const char* label;
    std::vector<std::string> fields;
    int show_depth;
    const char* want;
};

const RowCase kRows[] = {
    {"w_beam_example", {"W8X31", "x", "8", "31", "8.00", "0.285", "7.995", "0.435", "0.4375"}, 1,
     "    8 x    31\t    8.00\t   0.285\t   7.995\t   0.435\t  0.4375"},
    {"same_depth_after_the_first", {"W8X24", "x", "8", "24", "7.93", "0.245", "6.495", "0.400", "0.4375"}, 0,
     "      x    24\t    7.93\t   0.245\t   6.495\t   0.400\t  0.4375"},
    {"angle", {"L4X3X1_2", "x", "4", "3", "0.500", "11.1"}, 1, "    4 x     3\t   0.500\t    11.1"},
    {"fields_cut_to_their_widths", {"C", "x", "1234567", "7654321", "123456789", "3.25"}, 1,
     "12345 x 76543\t12345678\t    3.25"},
};

TEST(SteelRows, AreTheFieldsRightAlignedAndCut) {
    for (const RowCase& c : kRows) {
        std::string out;
        steel_row_text(c.fields, c.show_depth, out);
        EXPECT_EQ(out, c.want) << c.label;
    }
}

TEST(SteelTable, SkipsCommentsAndBlankLinesAndReadsMissingFieldsAsZero) {
    planx::test::TempDir dir("planx-steel");
    const auto path = dir.path() / "wbeams.txt";
    planx::test::write_file(path, "# W beams\n\nW8X31,x,8,31,8.00,0.285,7.995,0.435,0.4375\n"
                                  "W 8 X 24 , x , 8 , 24 , 7.93 , 0.245 , 6.495 , 0.400 , 0.4375\n"
                                  "W10X12,x,10,12,9.87\n");
    nlist_ptr sections;
    ASSERT_EQ(steel_read_table(path.string().c_str(), STEEL_W_BEAM, slot_of(sections)), 1);
    ASSERT_EQ(nlist_count(sections.get()), 3);
    const nlist* a = sections.get();
    const nlist* b = a->NEXT;
    const nlist* c = b->NEXT;
    EXPECT_STREQ(a->STR2, "W8X31");
    EXPECT_STREQ(b->STR2, "W8X24") << "blanks are taken out of every field";
    EXPECT_EQ(std::string(b->STR1).substr(0, 5), "     ") << "the depth is shown once per depth";
    EXPECT_EQ(std::string(c->STR1).substr(0, 5), "   10");
    EXPECT_DOUBLE_EQ(a->POINT[2], 8.00);
    ASSERT_NE(a->RB, nullptr);
    EXPECT_DOUBLE_EQ(a->RB->resval.rpoint[1], 7.995);
    EXPECT_DOUBLE_EQ(a->REAL, 0.4375);
    EXPECT_DOUBLE_EQ(c->POINT[2], 9.87);
    EXPECT_DOUBLE_EQ(c->RB->resval.rpoint[0], 0.0) << "a missing field reads as 0";
    sections.reset();
    EXPECT_EQ(steel_read_table((dir.path() / "none.txt").string().c_str(), STEEL_W_BEAM, slot_of(sections)), 0);
}

class SteelRun : public GenRun {
protected:
    void SetUp() override {
        GenRun::SetUp();
        // One section of each kind, the W beam the catalogue's W8X31.
        write_support("steel/sbeams.txt", "S12X35,x,12,35,0.428,5.078,0.544,0.5625\n");
        write_support("steel/wbeams.txt", "W10X12,x,10,12,9.87,0.190,3.960,0.210,0.1875\n"
                                          "W8X31,x,8,31,8.00,0.285,7.995,0.435,0.4375\n");
        write_support("steel/lbeams.txt", "L4X3X1_2,x,4,3,0.500,11.1\n");
        write_support("steel/cbeams.txt", "C10X20,x,10,20,0.400,2.739\n");
    }
    // One member of the table's row, of the length, at the point.
    static std::vector<std::string> member(const char* kind, const char* dialog, int row, double length, double x) {
        return {"NRV_PLANX_STEEL", kind, std::string("[") + dialog + "]", "list1=" + std::to_string(row), "!accept",
                number(length), "#drag 0,0", point(x, 0), "0", "#drag 0,0", "", "X", "^C", "X"};
    }
};

struct OutlineCase {
    const char* kind;
    const char* dialog;
    int row;
    const char* block;
    std::size_t vertices;  // corners, with two for each rounded one
    double area;
    double width, depth;
};

// D depth, B flange width (or leg), tw web, tf flange, t thickness.
const OutlineCase kOutlines[] = {
    // W8X31: two flanges 7.995 x 0.435, the web 0.285 between them, four web fillets of 0.435.
    {"W", "wbeams", 1, "W8X31", 16, 2 * 7.995 * 0.435 + (8 - 2 * 0.435) * 0.285 + 4 * corner(0.435), 7.995, 8},
    // S12X35: also its four flange tips rounded by 0.543.
    {"S", "sbeams", 0, "S12X35", 20,
     2 * 5.078 * 0.544 + (12 - 2 * 0.544) * 0.428 + 4 * corner(0.544) - 4 * corner(0.543), 5.078, 12},
    // L4X3X1/2: legs 4 and 3 of 0.5, the inner corner filleted 0.5 and both leg tips 0.499.
    {"L", "lbeams", 0, "L4X3X1_2", 9, 3 * 0.5 + (4 - 0.5) * 0.5 + corner(0.5) - 2 * corner(0.499), 3, 4},
    // C10X20: web and flanges 0.4, flanges 2.739.
    {"Channel", "cbeams", 0, "C10X20", 12,
     2 * 2.739 * 0.4 + (10 - 0.8) * 0.4 + 2 * corner(0.4) - 2 * corner(0.399), 2.739, 10},
};

TEST_F(SteelRun, EachKindsBlockIsItsClosedFilletedOutline) {
    for (const OutlineCase& c : kOutlines) {
        SCOPED_TRACE(c.block);
        TearDown();
        SetUp();
        run(member(c.kind, c.dialog, c.row, 120, 0));
        auto parts = block(c.block);
        ASSERT_EQ(parts.size(), 1u);
        const entity& pl = parts[0];
        ASSERT_EQ(pl.type, "POLYLINE");
        EXPECT_TRUE(pl.closed());
        EXPECT_EQ(pl.vertices.size(), c.vertices);
        EXPECT_DOUBLE_EQ(pl.thickness, 1.0);
        EXPECT_EQ(pl.layer, "0");
        EXPECT_EQ(pl.color, 0);
        EXPECT_EQ(pl.linetype, "BYBLOCK");
        EXPECT_NEAR(std::fabs(enclosed_area(pl.vertices)), c.area, 1e-9);
        double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
        for (const vertex& v : pl.vertices) {
            x0 = std::min(x0, v.p[0]), x1 = std::max(x1, v.p[0]);
            y0 = std::min(y0, v.p[1]), y1 = std::max(y1, v.p[1]);
        }
        EXPECT_NEAR(x1 - x0, c.width, 1e-9);
        EXPECT_NEAR(y1 - y0, c.depth, 1e-9);
        auto ins = entities("INSERT");
        ASSERT_EQ(ins.size(), 1u);
        EXPECT_EQ(ins[0].block, c.block);
        EXPECT_DOUBLE_EQ(ins[0].zscale, 120);
        EXPECT_EQ(ins[0].tag(12000), "STEEL_BLK");
        EXPECT_DOUBLE_EQ(ins[0].tag_real(10040), 120);
        save(std::string("steel_") + c.block + ".dxf");
    }
}

TEST_F(SteelRun, ASecondMemberOfTheSectionReusesItsBlock) {
    const std::string out = run(member("W", "wbeams", 1, 120, 0) + member("W", "wbeams", 1, 96, 50));
    EXPECT_EQ(block("W8X31").size(), 1u);
    auto ins = entities("INSERT");
    ASSERT_EQ(ins.size(), 2u);
    EXPECT_DOUBLE_EQ(ins[1].zscale, 96);
    EXPECT_DOUBLE_EQ(ins[1].p10[0], 50);
    EXPECT_DOUBLE_EQ(ins[1].tag_real(10040), 96);
    // FILLET is run for the four corners of the first block only.
    std::size_t fillets = 0;
    for (std::size_t at = out.find("fillet radius"); at != std::string::npos; at = out.find("fillet radius", at + 1))
        ++fillets;
    EXPECT_EQ(fillets, 4u) << out;
    EXPECT_TRUE(entities("LINE").empty());
    EXPECT_TRUE(entities("ARC").empty());
}

// In a plan drawing the member is a flat outline at Z scale 1, never a zero scale.
TEST_F(SteelRun, APlanDrawingGetsTheFlatSectionAtScaleOne) {
    run(std::vector<std::string>{"(NRV_PLANX_SETVAR \"draw_3d\" 0)"} + member("W", "wbeams", 1, 120, 0));
    auto ins = entities("INSERT");
    ASSERT_EQ(ins.size(), 1u);
    EXPECT_DOUBLE_EQ(ins[0].zscale, 1);
    EXPECT_DOUBLE_EQ(ins[0].tag_real(10040), 120) << "the length is kept";
    auto parts = block(ins[0].block);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_DOUBLE_EQ(parts[0].thickness, 0.0);
    EXPECT_FALSE(block_exists("W8X31"));
    save("steel_plan.dxf");
}

TEST_F(SteelRun, AMissingTableEndsTheCommandWithTheSearchAlert) {
    std::filesystem::remove(install / "steel" / "lbeams.txt");
    run({"NRV_PLANX_STEEL", "L", "S", "[sbeams]", "^C", "X"});
    ASSERT_FALSE(alerts().empty());
    EXPECT_NE(alerts().back().find("LBEAMS.TXT"), std::string::npos) << alerts().back();
    EXPECT_TRUE(entities("INSERT").empty());
}

}  // namespace
}  // namespace gen_test
