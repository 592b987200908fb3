// Movable partitions and table seating: connectors and panels of chains laid out by hand, the
// chairs round round and rectangular tables where the arcs worked out by hand put them, and the
// swap data every piece carries.
#include "swap_run.h"

#include "drafting/swap_tools.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace dr_test {
namespace {

using ::testing::HasSubstr;

constexpr double tol = 1e-6;

bool near(const pt& a, const pt& b) { return dist(a, b) < 1e-6; }

// The degrees of a rotation, 0 to 360.
double turn(double d) {
    d = std::fmod(d, 360.0);
    return d < -tol ? d + 360 : (d > 360 - tol ? d - 360 : d);
}

std::vector<std::pair<int, std::string>> swap_items(const char* plan, const char* model, const char* quick = nullptr) {
    std::vector<std::pair<int, std::string>> x = {{1070, "12000"}, {1000, "SWAP_BLK"}, {1070, "10050"}, {1000, plan}};
    if (quick) x.insert(x.end(), {{1070, "10052"}, {1000, quick}});
    x.insert(x.end(), {{1070, "10051"}, {1000, model}});
    return x;
}

class Panels : public SwapRun {};

// A chain from (0,0): thickness 2, height 60, square connectors, a panel of 48 east, then north an
// opening of 36; a second chain branches west from the last connector with a panel of 24.
const lines two_chains = {"(NRV_PLANX_SETVAR \"draw_3d\" 0)", "NRV_PLANX_PANELS", "0,0", "2", "60", "", "0", "48",
                          "90", "O", "36", "", "C", "52,38", "180", "24", "", ""};

TEST_F(Panels, ChainsOfPanelsAndConnectorsLieWhereTheLengthsPutThem) {
    const std::string out = run(two_chains);
    auto connectors = inserts("10ppan01");
    auto panels = inserts("10ppan03");
    ASSERT_EQ(connectors.size(), 4u) << out;
    ASSERT_EQ(panels.size(), 2u);
    // Centres: half a thickness in from the start, then thickness + length on; the opening of 36
    // leaves a gap of 36 between the connectors at (51,0) and (51,38).
    const pt centres[] = {{1, 0, 0}, {51, 0, 0}, {51, 38, 0}, {25, 38, 0}};
    const double turns[] = {0, 0, 0, 180};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(connectors[i].at, centres[i]));
        EXPECT_NEAR(turn(connectors[i].rotation), turns[i], tol) << "a chain keeps its first direction";
        EXPECT_NEAR(connectors[i].xs, 2, tol);
        EXPECT_NEAR(connectors[i].ys, 2, tol);
        EXPECT_NEAR(connectors[i].zs, 60, tol);
        EXPECT_EQ(connectors[i].xdata, swap_items("^/10/10ppan01", "^/10/10zpan01"));
        EXPECT_EQ(connectors[i].layer, connectors[0].layer);
    }
    // Panels start at the connector's edge: length along X, thickness and height as Y and Z.
    EXPECT_TRUE(near(panels[0].at, {2, 0, 0}));
    EXPECT_NEAR(panels[0].xs, 48, tol);
    EXPECT_NEAR(turn(panels[0].rotation), 0, tol);
    EXPECT_TRUE(near(panels[1].at, {50, 38, 0}));
    EXPECT_NEAR(panels[1].xs, 24, tol);
    EXPECT_NEAR(turn(panels[1].rotation), 180, tol);
    for (const auto& p : panels) {
        EXPECT_NEAR(p.ys, 2, tol);
        EXPECT_NEAR(p.zs, 60, tol);
        EXPECT_EQ(p.xdata, swap_items("^/10/10ppan03", "^/10/10zpan03"));
        EXPECT_EQ(p.layer, connectors[0].layer);
    }
    EXPECT_NE(connectors[0].layer, "0") << "the partitions' automatic-layering group";
}

TEST_F(Panels, BranchingFromA3DConnectorIn2DUsesThe2DBlockOfItsShape) {
    // Drawn in 3D with round connectors, continued in 2D from the last one.
    const std::string out =
        run({"(NRV_PLANX_SETVAR \"draw_3d\" 1)", "NRV_PLANX_PANELS", "0,0", "4", "80", "R", "0", "36", "", "",
             "(NRV_PLANX_SETVAR \"draw_3d\" 0)", "NRV_PLANX_PANELS", "C", "20,2", "44,0", "90", "30", "^C",
             "(getvar \"snapang\")"});
    auto round3d = inserts("10zpan02");
    auto round2d = inserts("10ppan02");
    ASSERT_EQ(round3d.size(), 2u) << out;
    EXPECT_THAT(out, HasSubstr("\nA panel connector must be selected.")) << "a panel is no connector";
    ASSERT_EQ(round2d.size(), 1u) << out;
    // The 2D connector sits 4 + 30 north of the 3D one at (42,0), at the picked one's size.
    EXPECT_TRUE(near(round2d[0].at, {42, 34, 0}));
    EXPECT_NEAR(round2d[0].xs, 4, tol);
    EXPECT_NEAR(round2d[0].zs, 80, tol);
    EXPECT_NEAR(turn(round2d[0].rotation), 90, tol);
    EXPECT_EQ(round2d[0].xdata, swap_items("^/10/10ppan02", "^/10/10zpan02"));
    auto panel2d = inserts("10ppan03");
    ASSERT_EQ(panel2d.size(), 1u);
    EXPECT_TRUE(near(panel2d[0].at, {42, 2, 0}));
    EXPECT_NEAR(panel2d[0].xs, 30, tol);
    EXPECT_THAT(out, HasSubstr("\n0.0\n")) << "SNAPANG is back after a cancel";
}

class Seating : public SwapRun {
protected:
    // The table inserted with the host's INSERT (attribute answers after the rotation).
    lines table(const char* name, const char* at, const char* xs, const char* ys, const lines& attributes = {}) {
        return lines{"INSERT", block_file("12", name), at, xs, ys, "0"} + attributes;
    }
    static std::vector<placed> chairs(const char* block = "12pstg02") { return inserts(block); }
};

TEST_F(Seating, ARoundTableOf48GetsSixChairsAllAround) {
    const std::string out = run(table("12ptbl02", "100,100", "48", "48") +
                                lines{"NRV_PLANX_TBLCHAIRS", "100,124", "", ""});
    EXPECT_THAT(out, HasSubstr("Number of chairs <6>"));
    auto c = chairs();
    ASSERT_EQ(c.size(), 6u) << out;
    // On the circle of 24 + 5 round the centre, every 60 degrees from east, facing the centre.
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const double a = i * 60.0 * M_PI / 180;
        EXPECT_TRUE(near(c[i].at, {100 + 29 * std::cos(a), 100 + 29 * std::sin(a), 0}));
        EXPECT_NEAR(turn(c[i].rotation), turn(180 + i * 60.0), 1e-6);
        EXPECT_NEAR(c[i].xs, 1, tol);
        EXPECT_EQ(c[i].xdata, swap_items("^/12/12pstg02", "^/12/12zstg02", "^/12/12qstg02"));
    }
}

struct rect_case {
    const char* name;
    const char* block;
    const char* xs;
    const char* ys;
    lines attributes;
    const char* chair;
    const char* pick;
    // The row on the insertion point's side, then its mirror about the long axis, then the ends.
    std::vector<pt> row, mirrored;
    pt end1, end2;
};

class RectSeating : public Seating, public ::testing::WithParamInterface<rect_case> {};

TEST_P(RectSeating, RowsAlongTheArcMirroredAndAChairAtEachEnd) {
    const rect_case& c = GetParam();
    const std::string out =
        run(table(c.block, "0,0", c.xs, c.ys, c.attributes) + lines{"NRV_PLANX_TBLCHAIRS", c.pick, "", "", ""});
    EXPECT_THAT(out, HasSubstr("Number of chairs per side <3>"));
    auto got = chairs(c.chair);
    ASSERT_EQ(got.size(), 8u) << out;
    std::vector<pt> want = c.row;
    want.insert(want.end(), c.mirrored.begin(), c.mirrored.end());
    want.push_back(c.end1);
    want.push_back(c.end2);
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(got[i].at, want[i])) << got[i].at[0] << "," << got[i].at[1];
    }
    // The middle chair of the first row faces across the table; the end chairs face each other.
    const double across = c.row[1][1] < c.mirrored[1][1] ? 90 : 270;
    EXPECT_NEAR(turn(got[1].rotation), across, 1e-6);
    EXPECT_NEAR(turn(got[6].rotation), 0, tol);
    EXPECT_NEAR(turn(got[7].rotation), 180, tol);
}

// A 72 by 36 table at the origin with a chair offset of 5: the plain table's row runs from 5 to 67
// on an arc 5 out at its ends and 10 out at its middle; a shaped ("15") table's arc starts 5
// inside the edge and bows 5 out, and with a negative Y scale the table lies below its insertion
// point, so that its first row is still on the insertion point's side.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectSeating,
    ::testing::Values(
        rect_case{"attributes", "12ptbl01", "1", "1", {"72", "36"}, "12pstg02", "1,0",
                  {{5, -5, 0}, {36, -10, 0}, {67, -5, 0}}, {{5, 41, 0}, {36, 46, 0}, {67, 41, 0}},
                  {-5, 18, 0}, {77, 18, 0}},
        rect_case{"scaled_3d", "12ztbl01", "72", "36", {"", ""}, "12zstg02", "1,0",
                  {{5, -5, 0}, {36, -10, 0}, {67, -5, 0}}, {{5, 41, 0}, {36, 46, 0}, {67, 41, 0}},
                  {-5, 18, 0}, {77, 18, 0}},
        rect_case{"shaped_flipped", "12qtbl15", "72", "-72", {"", ""}, "12qstg02", "36,0",
                  {{5, -5, 0}, {36, 5, 0}, {67, -5, 0}}, {{5, -31, 0}, {36, -41, 0}, {67, -31, 0}},
                  {-5, -18, 0}, {77, -18, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Seating, TablesThatCannotBeSizedAreSkippedAndOthersRefused) {
    // A connector is no table, a plain table at 1,1 with a zero width is refused, and a table block
    // without attributes has no size at 1,1; the pick after each goes on.
    const std::string round = block_file("12", "12ptbl02");
    const std::string out = run(lines{"INSERT", block_file("10", "10ppan02"), "0,-50", "10", "10", "0"} + table("12ptbl01", "0,0", "1", "1", {"72", "0"}) +
                                lines{"INSERT", "12ptbl05=" + round, "200,0", "1", "1", "0"} +
                                lines{"NRV_PLANX_TBLCHAIRS", "5,-50", "1,0", "200.5,0", ""});
    EXPECT_THAT(out, HasSubstr("\nThe table must be a \"12_tbl__\" block."));
    EXPECT_THAT(out, HasSubstr("\nAn invalid width and/or length was found in block \"12PTBL01\"."));
    EXPECT_THAT(out, HasSubstr("\nBlock 12PTBL05 does not contain attribute information."));
    EXPECT_TRUE(chairs().empty());
}

TEST(RealToShort, TruncatesInsideTheShortRange) {
    struct row {
        double x;
        int ok, value;
    } rows[] = {{6.28, 1, 6}, {-2.9, 1, -2}, {32767.0, 1, 32767}, {32767.5, 0, 0}, {-32768.0, 1, -32768},
                {-32768.5, 0, 0}};
    for (const auto& r : rows) {
        int v = 0, ok = -1;
        real_to_short(r.x, &v, &ok);
        EXPECT_EQ(ok, r.ok) << r.x;
        if (r.ok) {
            EXPECT_EQ(v, r.value) << r.x;
        }
    }
}

}  // namespace
}  // namespace dr_test
