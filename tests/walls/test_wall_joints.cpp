// Joints of walls drawn by the engine, as tables of cases. The expected outlines are worked out by
// hand from the plan: "standard" is a wall 10 wide centred on its baseline, "thin" one 6 wide, so a
// straight wall of length L covers 10 L, and a mitred corner neither adds nor takes away area.
#include "walls/wall_engine_fixture.h"

#include "core/settings.h"
#include "wall_engine/wall_line.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using namespace walls_test;

struct wall_def {
    P from, to;
    const char* style = "standard";
    double height = 96.0;
    const char* layer = "A-WALL_BLINE";
    P normal = {0, 0, 1};
};

struct joint_case {
    const char* name;
    std::vector<wall_def> walls;
    std::vector<outline> loops;  // of all the lines of the plan, by area
    std::vector<outline> walls_out;  // hull of each wall's side lines, in wall order
    friend void PrintTo(const joint_case& c, std::ostream* os) { *os << c.name; }
};

const double r2 = std::sqrt(2.0);

// A regular polygon of n walls around the origin, corners at radius r: the outline of a segmented
// curved wall closed on itself.
std::vector<wall_def> ring(int n, double r) {
    std::vector<wall_def> out;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n, b = 2 * M_PI * (i + 1) / n;
        out.push_back({{r * std::cos(a), r * std::sin(a), 0}, {r * std::cos(b), r * std::sin(b), 0}});
    }
    return out;
}
// Area of a regular n-gon with apothem a.
double ngon(int n, double a) { return n * a * a * std::tan(M_PI / n); }
const double ring_apothem = 100 * std::cos(M_PI / 8);

const joint_case joint_cases[] = {
    {"L turning left", {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 100, 0}}}, {{2000, 6}}, {{1000, 4}, {1000, 4}}},
    {"L turning right", {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, -100, 0}}}, {{2000, 6}}, {{1000, 4}, {1000, 4}}},
    {"L end to end", {{{0, 0, 0}, {100, 0, 0}}, {{100, 100, 0}, {100, 0, 0}}}, {{2000, 6}}, {{1000, 4}, {1000, 4}}},
    {"L start to start", {{{0, 0, 0}, {100, 0, 0}}, {{0, 0, 0}, {0, 100, 0}}}, {{2000, 6}}, {{1000, 4}, {1000, 4}}},
    {"L at 135 degrees",
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100 + 100 / r2, 100 / r2, 0}}},
     {{2000, 6}},
     {{1000, 4}, {1000, 4}}},
    // The stem stops at the through wall's near side: 95 long.
    {"T from the left", {{{0, 0, 0}, {200, 0, 0}}, {{100, 0, 0}, {100, 100, 0}}}, {{2950, 8}}, {{2000, 4}, {950, 4}}},
    {"T from the right", {{{0, 0, 0}, {200, 0, 0}}, {{100, 0, 0}, {100, -100, 0}}}, {{2950, 8}}, {{2000, 4}, {950, 4}}},
    {"T stem ending on the wall", {{{0, 0, 0}, {200, 0, 0}}, {{100, 100, 0}, {100, 0, 0}}}, {{2950, 8}}, {{2000, 4}, {950, 4}}},
    {"T on an upright wall", {{{0, 0, 0}, {0, 200, 0}}, {{-100, 100, 0}, {0, 100, 0}}}, {{2950, 8}}, {{2000, 4}, {950, 4}}},
    // Two walls in line ending where a third, made after them, ends: the side facing the stem
    // stops at the stem's side (95 along), the other runs on to the joint.
    {"T of three ends, stem made last",
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {200, 0, 0}}, {{100, 100, 0}, {100, 0, 0}}},
     {{2950, 8}},
     {{975, 4}, {975, 4}, {950, 4}}},
    {"T of three ends reversed, stem from below made last",
     {{{200, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {0, 0, 0}}, {{100, -100, 0}, {100, 0, 0}}},
     {{2950, 8}},
     {{975, 4}, {975, 4}, {950, 4}}},
    // The same with the walls in line meeting head to head, or tail to tail with the stem from
    // below.
    {"T of three ends head to head",
     {{{0, 0, 0}, {100, 0, 0}}, {{200, 0, 0}, {100, 0, 0}}, {{100, 100, 0}, {100, 0, 0}}},
     {{2950, 8}},
     {{975, 4}, {975, 4}, {950, 4}}},
    {"T of three ends tail to tail, stem from below",
     {{{100, 0, 0}, {0, 0, 0}}, {{100, 0, 0}, {200, 0, 0}}, {{100, -100, 0}, {100, 0, 0}}},
     {{2950, 8}},
     {{975, 4}, {975, 4}, {950, 4}}},
    // Two through walls share the 10 by 10 square at the crossing.
    {"X", {{{0, 0, 0}, {200, 0, 0}}, {{100, -100, 0}, {100, 100, 0}}}, {{3900, 12}}, {{2000, 4}, {2000, 4}}},
    {"X of four ends", 
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {200, 0, 0}}, {{100, -100, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 100, 0}}},
     {{3900, 12}},
     {{950, 4}, {950, 4}, {950, 4}, {950, 4}}},
    {"collinear", {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {200, 0, 0}}}, {{2000, 4}}, {{1000, 4}, {1000, 4}}},
    {"collinear head to head", {{{0, 0, 0}, {100, 0, 0}}, {{200, 0, 0}, {100, 0, 0}}}, {{2000, 4}}, {{1000, 4}, {1000, 4}}},
    {"collinear of two widths",
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {200, 0, 0}, "thin"}},
     {{1600, 8}},
     {{1000, 4}, {600, 4}}},
    // The second wall's band lies wholly left of its baseline: steps on both sides of the joint.
    {"collinear and offset",
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {200, 0, 0}, "offset"}},
     {{2000, 8}},
     {{1000, 4}, {1000, 4}}},
    // The corner of walls 10 and 6 wide: outer sides meet at (103, -5), inner at (97, 5).
    {"L of two widths",
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 100, 0}, "thin"}},
     {{97 * 10 + 6 * 105, 6}},
     {}},
    {"X of two widths",
     {{{0, 0, 0}, {200, 0, 0}}, {{100, -100, 0}, {100, 100, 0}, "thin"}},
     {{2000 + 1200 - 60, 12}},
     {{2000, 4}, {1200, 4}}},
    {"T of a thin stem", {{{0, 0, 0}, {200, 0, 0}}, {{100, 0, 0}, {100, 100, 0}, "thin"}}, {{2570, 8}}, {{2000, 4}, {570, 4}}},
    // One storey above the other: the walls do not meet, each keeps both end caps.
    {"stacked L", {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 96}, {100, 100, 96}}}, {{1000, 4}, {1000, 4}}, {{1000, 4}, {1000, 4}}},
    {"stacked of two widths",
     {{{0, 0, 0}, {100, 0, 0}}, {{0, 0, 96}, {100, 0, 96}, "thin"}},
     {{600, 4}, {1000, 4}},
     {{1000, 4}, {600, 4}}},
    {"L of two layers",
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 100, 0}, "standard", 96.0, "B-WALL_BLINE"}},
     {{1000, 4}, {1000, 4}},
     {{1000, 4}, {1000, 4}}},
    {"L of two normals",
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 100, 0}, "standard", 96.0, "A-WALL_BLINE", {0, 0, -1}}},
     {{1000, 4}, {1000, 4}},
     {{1000, 4}, {1000, 4}}},
    // A closed room 200 by 100 on its centre lines.
    {"room",
     {{{0, 0, 0}, {200, 0, 0}}, {{200, 0, 0}, {200, 100, 0}}, {{200, 100, 0}, {0, 100, 0}}, {{0, 100, 0}, {0, 0, 0}}},
     {{190 * 90, 4}, {210 * 110, 4}},
     {{2000, 4}, {1000, 4}, {2000, 4}, {1000, 4}}},
    // A curved wall as eight straight walls closed on themselves.
    {"ring of eight",
     ring(8, 100),
     {{ngon(8, ring_apothem - 5), 8}, {ngon(8, ring_apothem + 5), 8}},
     {}},
};

class WallJoints : public WallEngineTest, public testing::WithParamInterface<joint_case> {};

TEST_P(WallJoints, OutlinesCloseAndCoverThePlan) {
    const joint_case& c = GetParam();
    planx::settings().draw_3d = 0;
    style("standard", {{"wall", -5, 10}});
    style("thin", {{"wall", -3, 6}});
    style("offset", {{"wall", 0, 10}});
    for (const wall_def& w : c.walls) wall(w.from, w.to, w.style, w.height, w.layer, w.normal);
    regenerate();
    std::vector<made_entity> all;
    for (std::size_t i = 0; i < baselines.size(); ++i) {
        const std::vector<made_entity> made = made_by(baselines[i]);
        all.insert(all.end(), made.begin(), made.end());
        if (i >= c.walls_out.size()) continue;
        const std::vector<XY> h = hull(line_points(baselines[i]));
        EXPECT_NEAR(area(h), c.walls_out[i].area, 1e-6) << "wall " << i;
        EXPECT_EQ(static_cast<int>(h.size()), c.walls_out[i].corners) << "wall " << i;
    }
    const outlines got = chain(all);
    EXPECT_EQ(got.open, 0);
    ASSERT_EQ(got.loops.size(), c.loops.size());
    for (std::size_t i = 0; i < c.loops.size(); ++i) {
        EXPECT_NEAR(got.loops[i].area, c.loops[i].area, 1e-6) << "loop " << i;
        EXPECT_EQ(got.loops[i].corners, c.loops[i].corners) << "loop " << i;
    }
    // The same plan in 3D: each wall's bottom faces cover what its 2D lines enclose.
    clear_walls();
    planx::settings().draw_3d = 1;
    for (const wall_def& w : c.walls) wall(w.from, w.to, w.style, w.height, w.layer, w.normal);
    regenerate();
    for (std::size_t i = 0; i < c.walls_out.size(); ++i)
        EXPECT_NEAR(bottom_area(baselines[i]), c.walls_out[i].area, 1e-6) << "wall " << i << " in 3D";
}

INSTANTIATE_TEST_SUITE_P(Cases, WallJoints, testing::ValuesIn(joint_cases), case_name<joint_case>);

// Two walls leaving one joint almost the same way would mitre far beyond it (half the width over
// the sine of half the angle between them): below the mitre limit each ends square at the joint,
// its outline the 10 by 100 rectangle of a lone wall; above it the two still close one outline.
TEST_F(WallEngineTest, WallsAtASharpAngleEndSquare) {
    const struct {
        const char* name;
        double angle;  // degrees between the two walls
        bool square;
    } rows[] = {{"a thousandth off parallel", std::atan2(0.001, 100) * 180 / M_PI, true},
                {"five degrees", 5, true},
                {"twenty degrees", 20, false}};
    planx::settings().draw_3d = 0;
    style("standard", {{"wall", -5, 10}});
    for (const auto& r : rows) {
        const double a = r.angle * M_PI / 180;
        wall({0, 0, 0}, {100, 0, 0});
        wall({0, 0, 0}, {100 * std::cos(a), 100 * std::sin(a), 0});
        regenerate();
        std::vector<made_entity> all;
        for (const std::string& b : baselines) {
            const std::vector<made_entity> made = made_by(b);
            all.insert(all.end(), made.begin(), made.end());
            if (!r.square) continue;
            for (const made_entity& m : made)
                EXPECT_LE(std::hypot(m.b[0] - m.a[0], m.b[1] - m.a[1]), 100 + 1e-6) << r.name;
            const std::vector<XY> h = hull(line_points(b));
            EXPECT_NEAR(area(h), 1000, 1e-6) << r.name;
            EXPECT_EQ(h.size(), 4u) << r.name;
        }
        if (!r.square) {
            EXPECT_EQ(chain(all).open, 0) << r.name;
        }
        clear_walls();
    }
}

// Walls of a stud 10 wide on its baseline (layer "S", rank 10) with a finish 1 thick on its left
// (layer "F", rank 50, between 5 and 6 left of the baseline). Each layer's lines close on their
// own: the studs mitre as one wall, the finishes mitre with each other at the corner.
struct layered_case {
    const char* name;
    std::vector<wall_def> walls;
    std::vector<outline> studs, finishes;
    int finish_ends = 0;  // ends of finish lines on a stud that passes through the finish
    friend void PrintTo(const layered_case& c, std::ostream* os) { *os << c.name; }
};

const layered_case layered_cases[] = {
    // Finish inside the corner: 95 long on its stud side, 94 on its face, on each wall.
    {"L with the finish inside",
     {{{0, 0, 0}, {100, 0, 0}, "layered"}, {{100, 0, 0}, {100, 100, 0}, "layered"}},
     {{2000, 6}},
     {{2 * 94.5, 6}}},
    // Finish round the outside: 105 and 106.
    {"L with the finish outside",
     {{{0, 0, 0}, {100, 0, 0}, "layered"}, {{100, 0, 0}, {100, -100, 0}, "layered"}},
     {{2000, 6}},
     {{2 * 105.5, 6}}},
    {"straight run", {{{0, 0, 0}, {100, 0, 0}, "layered"}, {{100, 0, 0}, {200, 0, 0}, "layered"}}, {{2000, 4}}, {{200, 4}}},
    // The stem's stud passes through the through wall's finish to its stud: the finish opens on
    // both its sides there, the studs make one T.
    {"T into the finish",
     {{{0, 0, 0}, {200, 0, 0}, "layered"}, {{100, 0, 0}, {100, 100, 0}, "layered"}},
     {{2950, 8}},
     {},
     4},
    // The stem stops at the through stud, its finish too; the finish on the far side runs on.
    {"T from the bare side",
     {{{0, 0, 0}, {200, 0, 0}, "layered"}, {{100, 0, 0}, {100, -100, 0}, "layered"}},
     {{2950, 8}},
     {{200, 4}},
     2},
    // T joints of two walls in line and a stem, all three ending at the joint: a finish the stem's
    // stud passes through ends on that stud; on the bare side the finishes run through.
    {"T of three ends into the finish",
     {{{0, 0, 0}, {100, 0, 0}, "layered"}, {{100, 0, 0}, {200, 0, 0}, "layered"}, {{100, 100, 0}, {100, 0, 0}, "layered"}},
     {{2950, 8}},
     {},
     4},
    // Made first, the stem's finish side also closes the corner it shares with the second wall's
    // finish: their L (95 by 1 and 1 by 94) is one loop.
    {"T of three ends into the finish, stem made first",
     {{{100, 100, 0}, {100, 0, 0}, "layered"}, {{0, 0, 0}, {100, 0, 0}, "layered"}, {{100, 0, 0}, {200, 0, 0}, "layered"}},
     {{2950, 8}},
     {{95 + 94, 6}},
     2},
    {"T of three ends from the bare side",
     {{{0, 0, 0}, {100, 0, 0}, "layered"}, {{100, 0, 0}, {200, 0, 0}, "layered"}, {{100, -100, 0}, {100, 0, 0}, "layered"}},
     {{2950, 8}},
     {{200, 4}},
     2},
    // Walls in line meeting head to head or tail to tail: the finish goes over to the other face
    // at the joint. On the face the stem comes from, the finish the stem's stud passes through
    // ends on that stud (95 along) and the stem's finish on the stud of the wall in line; the
    // finish of the other face runs on to the joint (100 along) and is closed there.
    {"T of three ends head to head",
     {{{0, 0, 0}, {100, 0, 0}, "layered"}, {{200, 0, 0}, {100, 0, 0}, "layered"}, {{100, 100, 0}, {100, 0, 0}, "layered"}},
     {{2950, 8}},
     {{100, 4}},
     4},
    {"T of three ends head to head, stem from below",
     {{{0, 0, 0}, {100, 0, 0}, "layered"}, {{200, 0, 0}, {100, 0, 0}, "layered"}, {{100, -100, 0}, {100, 0, 0}, "layered"}},
     {{2950, 8}},
     {{100, 4}},
     4},
    // Where the stem's finish faces the finish in line, the two make an L inside the corner of
    // the studs (95 by 1 and 1 by 94).
    {"T of three ends head to head, stem starting at the joint",
     {{{0, 0, 0}, {100, 0, 0}, "layered"}, {{200, 0, 0}, {100, 0, 0}, "layered"}, {{100, 0, 0}, {100, 100, 0}, "layered"}},
     {{2950, 8}},
     {{100, 4}, {95 + 94, 6}},
     0},
    {"T of three ends tail to tail",
     {{{100, 0, 0}, {0, 0, 0}, "layered"}, {{100, 0, 0}, {200, 0, 0}, "layered"}, {{100, 100, 0}, {100, 0, 0}, "layered"}},
     {{2950, 8}},
     {{100, 4}, {95 + 94, 6}},
     0},
    {"T of three ends tail to tail, stem from below",
     {{{100, 0, 0}, {0, 0, 0}, "layered"}, {{100, 0, 0}, {200, 0, 0}, "layered"}, {{100, -100, 0}, {100, 0, 0}, "layered"}},
     {{2950, 8}},
     {{100, 4}, {95 + 94, 6}},
     0},
    // Each stud opens the other wall's finish on both sides; the finishes meet at one corner.
    {"X", {{{0, 0, 0}, {200, 0, 0}, "layered"}, {{100, -100, 0}, {100, 100, 0}, "layered"}}, {{3900, 12}}, {}, 6},
};

class WallLayered : public WallEngineTest, public testing::WithParamInterface<layered_case> {};

TEST_P(WallLayered, EachComponentClosesOnItsLayer) {
    const layered_case& c = GetParam();
    planx::settings().draw_3d = 0;
    style("layered", {{"stud", -5, 10, 0, 0, 1, 0, 10, "S"}, {"finish", 5, 1, 0, 0, 1, 0, 50, "F"}});
    for (const wall_def& w : c.walls) wall(w.from, w.to, w.style, w.height, w.layer, w.normal);
    regenerate();
    std::vector<made_entity> studs, finishes, all;
    for (const std::string& b : baselines)
        for (const made_entity& m : made_by(b)) {
            (m.layer == "S" ? studs : finishes).push_back(m);
            all.push_back(m);
        }
    EXPECT_EQ(loose_ends(all), 0);
    for (const auto& [lines, want] : {std::pair{&studs, &c.studs}, std::pair{&finishes, &c.finishes}}) {
        const outlines got = chain(*lines);
        EXPECT_EQ(got.open, lines == &finishes ? c.finish_ends : 0);
        ASSERT_EQ(got.loops.size(), want->size());
        for (std::size_t i = 0; i < want->size(); ++i) {
            EXPECT_NEAR(got.loops[i].area, (*want)[i].area, 1e-6);
            EXPECT_EQ(got.loops[i].corners, (*want)[i].corners);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WallLayered, testing::ValuesIn(layered_cases), case_name<layered_case>);

// What meets a wall from (0,0,0) to (100,0,0), 96 high, and how: the meeting flags (4 its start,
// 16 its end, 8 between; 1 the other lies left, 2 right) and which end of the other is there.
struct meeting_case {
    const char* name;
    P a, b;
    double height;
    int meets, flags, other_end;
    friend void PrintTo(const meeting_case& c, std::ostream* os) { *os << c.name; }
};

const meeting_case meeting_cases[] = {
    {"L at the start, leaving left", {0, 0, 0}, {0, 100, 0}, 96, 1, 5, 4},
    {"L at the start, leaving right", {0, 0, 0}, {0, -100, 0}, 96, 1, 6, 4},
    {"L at the start, arriving from the left", {0, 100, 0}, {0, 0, 0}, 96, 1, 5, 16},
    {"start on the other's middle", {0, -50, 0}, {0, 50, 0}, 96, 1, 7, 8},
    {"continued in line", {100, 0, 0}, {200, 0, 0}, 96, 1, 19, 8},
    {"met head to head", {200, 0, 0}, {100, 0, 0}, 96, 1, 17, 16},
    {"L at the end, leaving left", {100, 0, 0}, {100, 100, 0}, 96, 1, 17, 4},
    {"L at the end, leaving right", {100, 0, 0}, {100, -100, 0}, 96, 1, 18, 4},
    {"L at the end, arriving from the left", {100, 100, 0}, {100, 0, 0}, 96, 1, 17, 16},
    {"T from the left", {50, 0, 0}, {50, 100, 0}, 96, 1, 9, 4},
    {"T from the right", {50, 0, 0}, {50, -100, 0}, 96, 1, 10, 4},
    {"T ending from the left", {50, 100, 0}, {50, 0, 0}, 96, 1, 9, 16},
    {"crossing", {50, -50, 0}, {50, 50, 0}, 96, 1, 11, 8},
    {"apart", {0, 10, 0}, {100, 10, 0}, 96, 0, 0, 0},
    {"a storey above", {0, 0, 96}, {0, 100, 96}, 96, 0, 0, 0},
    {"half a storey above", {0, 0, 48}, {0, 100, 48}, 96, 1, 5, 4},
    {"below and reaching up", {50, -50, -100}, {50, 50, -100}, 101, 1, 11, 8},
    // Walls leaving one point at a sharp angle would mitre far beyond it: they do not meet.
    {"leaving the start almost along it", {0, 0, 0}, {100, 0.001, 0}, 96, 0, 0, 0},
    {"arriving at the end almost along it", {0, 0.001, 0}, {100, 0, 0}, 96, 0, 0, 0},
    {"a stem leaving at five degrees", {50, 0, 0}, {150, 8.7489, 0}, 96, 0, 0, 0},
    {"leaving the start at twenty degrees", {0, 0, 0}, {93.97, 34.2, 0}, 96, 1, 5, 4},
    {"crossing at a sharp angle", {0, -1, 0}, {100, 1, 0}, 96, 1, 11, 8},
};

class WallMeetings : public testing::TestWithParam<meeting_case> {};

TEST_P(WallMeetings, FlagsAndOtherEnd) {
    const meeting_case& c = GetParam();
    wall_line w;
    w.end[0] = 100;
    w.start_height = w.end_height = 96;
    int flags = 0, other_end = 0;
    ads_point at;
    const ads_point a = {c.a[0], c.a[1], c.a[2]}, b = {c.b[0], c.b[1], c.b[2]};
    EXPECT_EQ(wall_intersection_classify(w, a, b, c.height, c.height, at, &flags, &other_end), c.meets);
    if (!c.meets) return;
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(other_end, c.other_end);
}

INSTANTIATE_TEST_SUITE_P(Cases, WallMeetings, testing::ValuesIn(meeting_cases), case_name<meeting_case>);

// Styles are kept in the unit they were made in and drawn in the drawing's: a wall 10 inches wide
// in a drawing in centimetres is 25.4 wide.
TEST_F(WallEngineTest, StylesAreDrawnInTheDrawingsUnit) {
    planx::settings().draw_3d = 0;
    use_unit("in");
    style("standard", {{"wall", -5, 10}});
    use_unit("cm");
    wall({0, 0, 0}, {100, 0, 0});
    regenerate();
    const std::vector<XY> h = hull(line_points(baselines[0]));
    EXPECT_NEAR(area(h), 100 * 25.4, 1e-6);
    EXPECT_EQ(h.size(), 4u);
}

}  // namespace
