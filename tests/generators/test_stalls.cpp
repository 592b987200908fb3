// Toilet partitions and urinals: rows of stalls along a wall line built from the first stall and
// copied with ARRAY. Positions are worked out by hand in the stall frame (along the row, into the
// stall) from the stall's width, length, partition thickness and floor gap; the door, panels and
// grab bars from their offsets.
#include "gen_run.h"

#include "support/files.h"

#include <cmath>
#include <map>
#include <numbers>

namespace gen_test {
namespace {

constexpr double kPi = std::numbers::pi;

double turn(double a) { return std::remainder(a, 2 * kPi); }

// The inserts of the drawing by the plan block reference they carry.
std::map<std::string, std::vector<entity>> by_reference() {
    std::map<std::string, std::vector<entity>> out;
    for (entity& e : GenRun::entities("INSERT")) out[e.tag(10050)].push_back(std::move(e));
    for (auto& [ref, list] : out)
        std::sort(list.begin(), list.end(), [](const entity& a, const entity& b) {
            return a.p10[0] != b.p10[0] ? a.p10[0] < b.p10[0] : a.p10[1] < b.p10[1];
        });
    return out;
}

void expect_at(const entity& e, pt want, const std::string& what) {
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(e.p10[k], want[k], 1e-9) << what << " coordinate " << k;
}

class StallRun : public GenRun {};

// Four standard stalls of 36 along a row of 144 on +X, standing on +Y; the door hung at the
// left of its opening swinging out (the first trial door, its leaf picked halfway along it).
// The partitions, drawn as boxes, are picked on an edge.
// Door: span 37, panels (37 - 30) / 2 = 3.5 each side; the front line 59.5 from the wall,
// starting half a partition left of the row start.
TEST_F(StallRun, AToiletRowOfFourStandardStalls) {
    const std::string out =
        run({"NRV_PLANX_TOILETS", "0,0", "144,0", "0.5,30", "", "3,74.5", ""});
    auto refs = by_reference();
    const auto& partitions = refs["^/15/15ptsp04"];
    // Five partitions and two front panels a stall.
    ASSERT_EQ(partitions.size(), 5u + 8u) << out;
    std::vector<entity> walls, panels;
    for (const entity& e : partitions) (std::fabs(e.p10[1]) < 1e-9 ? walls : panels).push_back(e);
    ASSERT_EQ(walls.size(), 5u);
    for (std::size_t i = 0; i < walls.size(); ++i) {
        expect_at(walls[i], {36.0 * static_cast<double>(i), 0, 12}, "partition");
        EXPECT_NEAR(walls[i].xscale, 59, 1e-9);
        EXPECT_NEAR(walls[i].yscale, 1, 1e-9);
        EXPECT_NEAR(walls[i].zscale, 48, 1e-9);
        EXPECT_NEAR(turn(walls[i].rotation - kPi / 2), 0, 1e-9);
        EXPECT_DOUBLE_EQ(walls[i].tag_real(10053), 12);
    }
    ASSERT_EQ(panels.size(), 8u);
    for (std::size_t i = 0; i < 4; ++i) {
        expect_at(panels[2 * i], {-0.5 + 36.0 * static_cast<double>(i), 59.5, 0}, "left panel");
        expect_at(panels[2 * i + 1], {33 + 36.0 * static_cast<double>(i), 59.5, 0}, "right panel");
        EXPECT_NEAR(panels[2 * i].xscale, 3.5, 1e-9);
        EXPECT_NEAR(panels[2 * i + 1].zscale, 60, 1e-9);
        EXPECT_EQ(panels[2 * i].tag(10053), "") << "panels stand on the floor";
    }
    const auto& toilets = refs["^/15/15ptoi06"];
    const auto& papers = refs["^/10/10pbac01"];
    const auto& seats = refs["^/10/10pbac12"];
    const auto& doors = refs["^/15/15ptsd03"];
    ASSERT_EQ(toilets.size(), 4u);
    ASSERT_EQ(papers.size(), 4u);
    ASSERT_EQ(seats.size(), 4u);
    ASSERT_EQ(doors.size(), 4u) << "the other trial doors are gone";
    for (std::size_t i = 0; i < 4; ++i) {
        const double x = 36.0 * static_cast<double>(i);
        expect_at(toilets[i], {x + 18, 0, 0}, "toilet");
        EXPECT_NEAR(turn(toilets[i].rotation - kPi / 2), 0, 1e-9);
        expect_at(seats[i], {x + 18, 0, 36}, "seat-cover dispenser");
        expect_at(papers[i], {x + 35.5, 20, 18}, "toilet-paper dispenser");
        EXPECT_NEAR(turn(papers[i].rotation - kPi), 0, 1e-9);
        EXPECT_DOUBLE_EQ(papers[i].tag_real(10053), 18);
        expect_at(doors[i], {x + 3, 59.5, 12}, "door");
        EXPECT_NEAR(doors[i].xscale, 30, 1e-9);
        EXPECT_NEAR(doors[i].yscale, 30, 1e-9);
        EXPECT_NEAR(doors[i].zscale, 48, 1e-9);
    }
    save("toilets_standard.dxf");
}

// A handicap stall 60 wide: two trial doors only (the second, hung at the right, picked); the
// grab bars of rail 2 thick, 36 long, 30 wide, 4 from the wall at 32 on the first partition and
// the back wall. The toilet 18 from the partition, the door 32 wide 19 from it.
TEST_F(StallRun, AHandicapStallWithItsGrabBars) {
    const std::string out = run({"NRV_PLANX_TOILETS", "0,0", "60,0", "0.5,30",
                                 // Change: handicap, the rail questions at their defaults, no dispensers.
                                 "Change", "Handicap", "", "", "", "", "", "No", "No",
                                 // width, length, height, floor gap, fixture offset, door width, door offset
                                 "60", "", "", "", "18", "32", "19", "",
                                 // door 2 hangs at D2 = (50.5, 59.5), its leaf open out of the stall
                                 "50.5,74.5", ""});
    auto refs = by_reference();
    ASSERT_EQ(refs["^/15/15ptsd03"].size(), 1u) << out;
    const entity& door = refs["^/15/15ptsd03"][0];
    // span 61, left panel 19, door 32: D2 = -0.5 + 19 + 32.
    expect_at(door, {50.5, 59.5, 12}, "door");
    EXPECT_NEAR(door.xscale, 32, 1e-9);
    EXPECT_NEAR(door.yscale, -32, 1e-9);
    EXPECT_EQ(out.find("Select the door swing: ") == std::string::npos, false);
    ASSERT_EQ(refs["^/15/15ptoi06"].size(), 1u);
    expect_at(refs["^/15/15ptoi06"][0], {18, 0, 0}, "toilet");
    EXPECT_TRUE(refs["^/10/10pbac01"].empty());
    EXPECT_TRUE(refs["^/10/10pbac12"].empty());
    // A0 (0.5,36) A (4.5,36) P1 (4.5,33) C (4.5,6) D (0.5,6) B0 (30.5,0) B (30.5,4) E0 (6,0)
    // E (6,4) F1 (9,4); m1 = |4 - 3|, m2 = |30 - 6|, m3 = |24.5 - 6|.
    struct piece {
        pt at;
        double xs;
        double rotation;
    };
    const piece straight[] = {{{0.5, 6, 32}, 1, 0},          {{0.5, 36, 32}, 1, 0},  {{4.5, 33, 32}, 24, -kPi / 2},
                              {{6, 0, 32}, 1, kPi / 2},       {{9, 4, 32}, 18.5, 0}, {{30.5, 0, 32}, 1, kPi / 2}};
    const auto& rails = refs["^/15/15ptrl01"];
    ASSERT_EQ(rails.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        expect_at(rails[i], straight[i].at, "straight rail");
        EXPECT_NEAR(rails[i].xscale, straight[i].xs, 1e-9);
        EXPECT_NEAR(rails[i].yscale, 2, 1e-9);
        EXPECT_NEAR(turn(rails[i].rotation - straight[i].rotation), 0, 1e-9);
        EXPECT_DOUBLE_EQ(rails[i].tag_real(10053), 32);
    }
    const piece bends[] = {{{4.5, 6, 32}, 2, 0}, {{4.5, 36, 32}, 2, 0}, {{6, 4, 32}, -2, 0}, {{30.5, 4, 32}, 2, 0}};
    const auto& corners = refs["^/15/15ptrl02"];
    ASSERT_EQ(corners.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        expect_at(corners[i], bends[i].at, "bend");
        EXPECT_NEAR(corners[i].xscale, bends[i].xs, 1e-9);
        EXPECT_NEAR(turn(corners[i].rotation), 0, 1e-9) << "dir - 90 degrees";
    }
    save("toilets_handicap.dxf");
}

// Urinal stalls of 30 on a row of 100: three, 10 left (under the minimum of 12); the urinal in
// the middle of each, on the floor. RETURN at the first endpoint asks again.
TEST_F(StallRun, AUrinalRow) {
    const std::string out = run({"NRV_PLANX_URINALS", "0,0", "", "100,0", "0.5,10", "", ""});
    EXPECT_NE(out.find("\nEndpoint for row of urinal stalls: \nEndpoint for row of urinal stalls: 100,0"),
              std::string::npos)
        << out;
    auto refs = by_reference();
    const auto& partitions = refs["^/15/15ptsp04"];
    ASSERT_EQ(partitions.size(), 4u) << out;
    for (std::size_t i = 0; i < 4; ++i) {
        expect_at(partitions[i], {30.0 * static_cast<double>(i), 0, 12}, "partition");
        EXPECT_NEAR(partitions[i].xscale, 17, 1e-9);
    }
    const auto& urinals = refs["^/15/15purn02"];
    ASSERT_EQ(urinals.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) expect_at(urinals[i], {15 + 30.0 * static_cast<double>(i), 0, 0}, "urinal");
    EXPECT_EQ(out.find("dispenser"), std::string::npos) << "urinals ask for no dispensers";
    EXPECT_EQ(out.find("door"), std::string::npos);
    EXPECT_EQ(out.find("Handicap"), std::string::npos);
    save("urinals.dxf");
}

// Stalls on the other side of a row running down the page: the frame turns with the row.
TEST_F(StallRun, ARowDownThePageWithTheStallsToItsLeft) {
    run({"NRV_PLANX_URINALS", "0,0", "0,-60", "10,0.5", "", ""});
    auto refs = by_reference();
    const auto& urinals = refs["^/15/15purn02"];
    ASSERT_EQ(urinals.size(), 2u);
    // Along the row is -Y, into the stalls +X.
    std::vector<double> y = {urinals[0].p10[1], urinals[1].p10[1]};
    std::sort(y.begin(), y.end());
    EXPECT_NEAR(y[0], -45, 1e-9);
    EXPECT_NEAR(y[1], -15, 1e-9);
    EXPECT_NEAR(turn(urinals[0].rotation), 0, 1e-9);
}

// Settings with a list of their own: FIXTURE_ICON lines replace the built-in list, and empty
// height fields give the height 0 (the built-in entry of urn01 says 24).
TEST_F(StallRun, AFixtureListOfTheSettingsReplacesTheBuiltInOne) {
    write_support("defaults/urinals.dfl",
                  "FIXTURE_BLKNAME     : ^/15/15purn01,^/15/15zurn01\n"
                  "FIXTURE_ICON        : ,^/15/15purn01,^/15(15purn01),^/15/15zurn01,^/15(15zurn01),,\n");
    run({"NRV_PLANX_URINALS", "0,0", "30,0", "0.5,10", "", ""});
    auto refs = by_reference();
    ASSERT_EQ(refs["^/15/15purn01"].size(), 1u);
    EXPECT_NEAR(refs["^/15/15purn01"][0].p10[2], 0, 1e-9);
    EXPECT_DOUBLE_EQ(refs["^/15/15purn01"][0].tag_real(10053), 0);
    TearDown();
    SetUp();
    write_support("defaults/urinals.dfl", "FIXTURE_BLKNAME     : ^/15/15purn01,^/15/15zurn01\n");
    run({"NRV_PLANX_URINALS", "0,0", "30,0", "0.5,10", "", ""});
    refs = by_reference();
    ASSERT_EQ(refs["^/15/15purn01"].size(), 1u);
    EXPECT_NEAR(refs["^/15/15purn01"][0].p10[2], 24, 1e-9) << "the built-in list's height";
}

// Stalls of 30 keep no door of 30: it is narrowed to 30 - 1, for the next stalls and the
// settings file too.
TEST_F(StallRun, ADoorWiderThanTheStallIsNarrowed) {
    write_support("defaults/toilets.dfl", "STALL_WID           : [30][900]\n");
    // Door 1 of the first stall hangs at -0.5 + (31 - 29) / 2.
    run({"NRV_PLANX_TOILETS", "0,0", "60,0", "0.5,30", "", "0.5,74.5", "", "NRV_PLANX_SAVEDEFS", "[running_defs]",
         "toggle13=1", "!accept", "[px_yesd_no]", "!button1"});
    auto refs = by_reference();
    ASSERT_EQ(refs["^/15/15ptsd03"].size(), 2u);
    for (const entity& door : refs["^/15/15ptsd03"]) EXPECT_NEAR(door.xscale, 29, 1e-9);
    const std::string written = planx::test::read_file(install / "defaults" / "toilets.dfl");
    EXPECT_NE(written.find("DOOR_WIDTH          : [29][750]\n"), std::string::npos) << written;
    EXPECT_NE(written.find("STALL_WID           : [30][900]\n"), std::string::npos) << written;
    EXPECT_NE(written.find("FIXTURE_ICON        : ,^/15/15ptoi12,^/15(15ptoi12),^/15/15ztoi12,^/15(15ztoi12),0,0\n"),
              std::string::npos)
        << "the built-in list is written with the settings";
}

}  // namespace
}  // namespace gen_test
