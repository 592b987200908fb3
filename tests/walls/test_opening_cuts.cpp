// Openings cut into walls drawn by the engine: a straight wall, an L and a T joint with a door, a
// window and a custom opening near the joints, checked by the outlines the plan's wall and jamb
// lines close. "standard" is a wall 10 wide centred on its baseline, 96 high; each opening is 36
// wide, so its gap takes 360 from the plan and splits a wall's outline in two.
#include "walls/wall_engine_fixture.h"

#include "core/settings.h"
#include "walls/engine/wall_tags.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace walls_test;

struct opening_def {
    int wall;            // index of the wall it stands in
    double along;        // distance of its centre from the wall's start
    const char* kind;    // DOOR, WINDOW or CUSTOM_OPENING
    double height = 80, header = 80;
};

struct wall_def {
    P from, to;
};

struct cut_case {
    const char* name;
    std::vector<wall_def> walls;
    std::vector<opening_def> openings;
    std::vector<outline> loops;  // of the wall and jamb lines, by area
    int jambs;                   // jamb lines (role 3)
    int heads, sills;            // header and sill lines, on the wall layer's _HEAD and _SILL layers
    friend void PrintTo(const cut_case& c, std::ostream* os) { *os << c.name; }
};

const cut_case cut_cases[] = {
    {"straight wall, a door", {{{0, 0, 0}, {200, 0, 0}}}, {{0, 100, "DOOR"}}, {{820, 4}, {820, 4}}, 2, 2, 0},
    {"straight wall, a window", {{{0, 0, 0}, {200, 0, 0}}}, {{0, 100, "WINDOW", 48, 84}}, {{820, 4}, {820, 4}}, 2, 2, 2},
    {"straight wall, a custom opening", {{{0, 0, 0}, {200, 0, 0}}}, {{0, 30, "CUSTOM_OPENING"}}, {{120, 4}, {1520, 4}}, 2, 2, 0},
    // The L's mitred corner: the gap 42 to 78 leaves 420 at the free end and the rest of the L.
    {"L, a door near the corner",
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 100, 0}}},
     {{0, 60, "DOOR"}},
     {{420, 4}, {1220, 6}},
     2, 2, 0},
    {"L, a window in the second wall",
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 100, 0}}},
     {{1, 40, "WINDOW", 48, 84}},
     {{1220, 6}, {420, 4}},
     2, 2, 2},
    // The T: a window and a door in the through wall either side of the stem, a custom opening in
    // the stem; the middle piece is the through wall from 78 to 132 with the stem up to 32.
    {"T, all three",
     {{{0, 0, 0}, {200, 0, 0}}, {{100, 0, 0}, {100, 100, 0}}},
     {{0, 60, "WINDOW", 48, 84}, {0, 150, "DOOR"}, {1, 50, "CUSTOM_OPENING"}},
     {{320, 4}, {320, 4}, {420, 4}, {810, 8}},
     6, 6, 2},
};

class OpeningCuts : public WallEngineTest, public testing::WithParamInterface<cut_case> {
protected:
    // The opening insert and its marker on the wall's baseline, linked.
    void place(const opening_def& o, const wall_def& w, const std::string& baseline) {
        const double dx = w.to[0] - w.from[0], dy = w.to[1] - w.from[1], len = std::hypot(dx, dy);
        const P at = {w.from[0] + dx / len * o.along, w.from[1] + dy / len * o.along, 0};
        opening_insert in;
        in.kind = o.kind;
        in.width = 36;
        in.height = o.height;
        in.header_height = o.header;
        in.display_mode = 4;
        in.baseline = baseline;
        const std::string insert = opening(at, in);
        opening_marker m;
        m.kind = std::string("S_") + o.kind;
        m.baseline = baseline;
        m.insert = insert;
        marker(at, std::atan2(dy, dx), 36, m);
    }
};

std::vector<made_entity> with_roles(const std::vector<made_entity>& all, std::initializer_list<int> roles) {
    std::vector<made_entity> out;
    for (const made_entity& m : all)
        if (m.type == "LINE" && std::find(roles.begin(), roles.end(), m.role) != roles.end()) out.push_back(m);
    return out;
}

TEST_P(OpeningCuts, GapsAndJambsCloseThePiecesOfThePlan) {
    const cut_case& c = GetParam();
    planx::settings().draw_3d = 0;
    style("standard", {{"wall", -5, 10}});
    for (const wall_def& w : c.walls) wall(w.from, w.to);
    for (const opening_def& o : c.openings) place(o, c.walls[o.wall], baselines[o.wall]);
    regenerate();
    std::vector<made_entity> all;
    for (const std::string& b : baselines) {
        const std::vector<made_entity> made = made_by(b);
        all.insert(all.end(), made.begin(), made.end());
    }
    const std::vector<made_entity> outline_lines = with_roles(all, {WALL_LINE_SIDE, WALL_LINE_JAMB});
    EXPECT_EQ(static_cast<int>(with_roles(all, {WALL_LINE_JAMB}).size()), c.jambs);
    const std::vector<made_entity> heads = with_roles(all, {WALL_LINE_HEADER}), sills = with_roles(all, {WALL_LINE_SILL});
    EXPECT_EQ(static_cast<int>(heads.size()), c.heads);
    EXPECT_EQ(static_cast<int>(sills.size()), c.sills);
    for (const made_entity& m : heads) EXPECT_EQ(m.layer, "A-WALL_HEAD");
    for (const made_entity& m : sills) EXPECT_EQ(m.layer, "A-WALL_SILL");
    const outlines got = chain(outline_lines);
    EXPECT_EQ(got.open, 0);
    ASSERT_EQ(got.loops.size(), c.loops.size());
    std::vector<outline> want = c.loops;
    std::sort(want.begin(), want.end(), [](const outline& a, const outline& b) {
        return a.area != b.area ? a.area < b.area : a.corners < b.corners;
    });
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got.loops[i].area, want[i].area, 1e-6) << "loop " << i;
        EXPECT_EQ(got.loops[i].corners, want[i].corners) << "loop " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, OpeningCuts, testing::ValuesIn(cut_cases));

}  // namespace
