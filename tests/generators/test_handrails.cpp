// Handrails: the five pieces of a rail worked out by hand from the two points, the diameter, the
// depth from the wall and the height; the pieces meet (bracket ends and rail ends at the bends),
// the refusals, and answers carried from one rail to the next.
#include "gen_run.h"

#include <cmath>
#include <numbers>

namespace gen_test {
namespace {

constexpr double kPi = std::numbers::pi;

struct piece {
    const char* block;
    pt at;
    double xs, ys, zs, rotation;
};

struct RailCase {
    const char* label;
    bool plan;
    pt p1, p2;
    double d, p, h;
    std::vector<piece> want;
};

// Along +X from (0,0) to (100,0): the wall side is +Y. M = (0,4), N = (3,4), K = (100,4);
// brackets of 4 - 3 = 1, the rail 100 - 6 = 94.
const RailCase kRails[] = {
    {"along_x_in_3d", false, {0, 0, 0}, {100, 0, 7}, 2, 4, 32,
     {{"15ZTRL01", {0, 0, 32}, 1, 2, 2, kPi / 2},
      {"15ZTRL01", {100, 0, 32}, 1, 2, 2, kPi / 2},
      {"15ZTRL01", {3, 4, 32}, 94, 2, 2, 0},
      {"15ZTRL02", {0, 4, 32}, -2, -2, 2, -kPi / 2},
      {"15ZTRL02", {100, 4, 32}, -2, 2, 2, -kPi / 2}}},
    // In plan the pieces stay at the picked elevation.
    {"along_x_in_plan", true, {0, 0, 5}, {100, 0, 0}, 2, 4, 32,
     {{"15PTRL01", {0, 0, 5}, 1, 2, 2, kPi / 2},
      {"15PTRL01", {100, 0, 5}, 1, 2, 2, kPi / 2},
      {"15PTRL01", {3, 4, 5}, 94, 2, 2, 0},
      {"15PTRL02", {0, 4, 5}, -2, -2, 2, -kPi / 2},
      {"15PTRL02", {100, 4, 5}, -2, 2, 2, -kPi / 2}}},
    // Up the 3-4-5 slope from (10,10) to (70,90), 100 long; the wall side turned a quarter left:
    // n = (-0.8, 0.6). Depth 5 of a rail of 1.5: M = (6, 13), N = M + 2.25 (0.6, 0.8).
    {"sloped_in_3d", false, {10, 10, 0}, {70, 90, 0}, 1.5, 5, 36,
     {{"15ZTRL01", {10, 10, 36}, 2.75, 1.5, 1.5, std::atan2(80.0, 60.0) + kPi / 2},
      {"15ZTRL01", {70, 90, 36}, 2.75, 1.5, 1.5, std::atan2(80.0, 60.0) + kPi / 2},
      {"15ZTRL01", {7.35, 14.8, 36}, 95.5, 1.5, 1.5, std::atan2(80.0, 60.0)},
      {"15ZTRL02", {6, 13, 36}, -1.5, -1.5, 1.5, std::atan2(80.0, 60.0) - kPi / 2},
      {"15ZTRL02", {66, 93, 36}, -1.5, 1.5, 1.5, std::atan2(80.0, 60.0) - kPi / 2}}},
};

double turn(double a) { return std::remainder(a, 2 * kPi); }

class HandrailRun : public GenRun {};

TEST_F(HandrailRun, FivePiecesPerRail) {
    for (const RailCase& c : kRails) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        std::vector<std::string> lines;
        if (c.plan) lines.push_back("(NRV_PLANX_SETVAR \"draw_3d\" 0)");
        lines = lines + std::vector<std::string>{"NRV_PLANX_HANDRAILS", point(c.p1[0], c.p1[1], c.p1[2]),
                                                 point(c.p2[0], c.p2[1], c.p2[2]), number(c.d), number(c.p),
                                                 number(c.h), ""};
        const std::string out = run(lines);
        auto ins = entities("INSERT");
        ASSERT_EQ(ins.size(), c.want.size()) << out;
        for (std::size_t i = 0; i < ins.size(); ++i) {
            SCOPED_TRACE(i);
            const piece& w = c.want[i];
            EXPECT_EQ(ins[i].block, w.block);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(ins[i].p10[static_cast<std::size_t>(k)], w.at[static_cast<std::size_t>(k)], 1e-9);
            EXPECT_NEAR(ins[i].xscale, w.xs, 1e-9);
            EXPECT_NEAR(ins[i].yscale, w.ys, 1e-9);
            EXPECT_NEAR(ins[i].zscale, w.zs, 1e-9);
            EXPECT_NEAR(turn(ins[i].rotation - w.rotation), 0, 1e-9);
            EXPECT_EQ(ins[i].tag(12000), "SWAP_BLK");
            EXPECT_EQ(ins[i].tag(10050), std::string("^/15/15ptrl0") + (i < 3 ? "1" : "2"));
            EXPECT_EQ(ins[i].tag(10051), std::string("^/15/15ztrl0") + (i < 3 ? "1" : "2"));
            EXPECT_DOUBLE_EQ(ins[i].tag_real(10053), c.h) << "the height is kept in plan too";
            EXPECT_EQ(ins[i].layer, "HANDRAIL") << ins[i].layer;
        }
        // The pieces meet: each bracket ends 1.5 diameters short of its bend's corner, and the
        // rail runs from one bend to the other.
        const pt& m = c.want[3].at;
        const pt& k = c.want[4].at;
        const double a = std::atan2(c.p2[1] - c.p1[1], c.p2[0] - c.p1[0]);
        const double n = a + kPi / 2;
        EXPECT_NEAR(ins[0].p10[0] + (ins[0].xscale + 1.5 * c.d) * std::cos(n), m[0], 1e-9);
        EXPECT_NEAR(ins[0].p10[1] + (ins[0].xscale + 1.5 * c.d) * std::sin(n), m[1], 1e-9);
        EXPECT_NEAR(ins[2].p10[0] + (ins[2].xscale + 1.5 * c.d) * std::cos(a), k[0], 1e-9);
        EXPECT_NEAR(ins[2].p10[1] + (ins[2].xscale + 1.5 * c.d) * std::sin(a), k[1], 1e-9);
        save(std::string("handrail_") + c.label + ".dxf");
    }
}

TEST_F(HandrailRun, RefusalsAndAnswersCarriedOver) {
    const std::string out = run({"NRV_PLANX_HANDRAILS",
                                 // Too short for two bends of a rail of 2: refused, asked again.
                                 "0,0", "5,0", "2",
                                 // RETURN at the second point asks again; a depth under 3 is refused.
                                 "0,0", "", "60,0", "2", "2", "5", "32",
                                 // The next rail starts from the answers of this one.
                                 "0,100", "60,100", "", "", "", ""});
    EXPECT_NE(out.find("\nThe rail is too short for its bends: it needs more than 6.0000 between its points."),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\nMinimum distance is 3.0000."), std::string::npos) << out;
    EXPECT_NE(out.find("\nRail depth from wall <5.0000>: "), std::string::npos) << out;
    EXPECT_NE(out.find("\nRail height on wall <32.0000>: "), std::string::npos) << out;
    auto ins = entities("INSERT");
    ASSERT_EQ(ins.size(), 10u);
    EXPECT_NEAR(ins[5].xscale, 5 - 3, 1e-9) << "the second rail's brackets take the first rail's depth";
}

// At the least depth, 1.5 diameters, the bends meet the wall: the brackets have no length and
// are left out, never inserted at a zero scale.
TEST_F(HandrailRun, BracketsOfNoLengthAreLeftOut) {
    run({"NRV_PLANX_HANDRAILS", "0,0", "60,0", "2", "3", "32", ""});
    auto ins = entities("INSERT");
    ASSERT_EQ(ins.size(), 3u);
    for (const entity& e : ins) EXPECT_NE(e.xscale, 0.0) << e.block;
    EXPECT_NEAR(ins[0].xscale, 54, 1e-9) << "the rail between the bends";
}

}  // namespace
}  // namespace gen_test
