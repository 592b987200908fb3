// Openings cut into walls drawn by the engine: a straight wall, an L and a T joint with a door, a
// window and a custom opening near the joints, checked by the outlines the plan's wall and jamb
// lines close. "standard" is a wall 10 wide centred on its baseline, 96 high; each opening is 36
// wide, so its gap takes 360 from the plan and splits a wall's outline in two.
#include "walls/wall_engine_fixture.h"

#include "core/owned.h"
#include "core/settings.h"
#include "opening_model/wall_tags.h"
#include "wall_engine/wall_generated.h"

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

class OpeningCutsTest : public WallEngineTest {
protected:
    // The opening insert and its marker on the wall's baseline, linked.
    void place(const opening_def& o, const wall_def& w, const std::string& baseline, double width = 36) {
        const double dx = w.to[0] - w.from[0], dy = w.to[1] - w.from[1], len = std::hypot(dx, dy);
        const P at = {w.from[0] + dx / len * o.along, w.from[1] + dy / len * o.along, 0};
        opening_insert in;
        in.kind = o.kind;
        in.width = width;
        in.height = o.height;
        in.header_height = o.header;
        in.display_mode = 4;
        in.baseline = baseline;
        const std::string insert = opening(at, in);
        opening_marker m;
        m.kind = std::string("S_") + o.kind;
        m.baseline = baseline;
        m.insert = insert;
        marker(at, std::atan2(dy, dx), width, m);
    }
};

class OpeningCuts : public OpeningCutsTest, public testing::WithParamInterface<cut_case> {};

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

// A wall of three components side by side: the wall itself (96 high), a low band 0 to 30 high
// left of it and a high band 88 to 96 right of it, each 2 wide and 200 long (outline 400). An
// opening that does not reach a band leaves its outline whole, below it or above it, and also
// when the opening runs past the wall's start.
struct band_case {
    const char* name;
    opening_def opening;
    std::vector<outline> wall, low, high;
    friend void PrintTo(const band_case& c, std::ostream* os) { *os << c.name; }
};

const band_case band_cases[] = {
    {"a window between the bands", {0, 100, "WINDOW", 48, 84}, {{820, 4}, {820, 4}}, {{400, 4}}, {{400, 4}}},
    // The door from the floor cuts the low band as it cuts the wall: 82 long each side.
    {"a door through the low band", {0, 100, "DOOR"}, {{820, 4}, {820, 4}}, {{164, 4}, {164, 4}}, {{400, 4}}},
    // Centred 10 from the start, the opening leaves the wall from 28 on.
    // The jamb line at the start lies over the wall's end line: a loop of no area.
    {"a window past the wall's start", {0, 10, "WINDOW", 48, 84}, {{0, 0}, {1720, 4}}, {{400, 4}}, {{400, 4}}},
    {"a door past the wall's start", {0, 10, "DOOR"}, {{0, 0}, {1720, 4}}, {{0, 0}, {344, 4}}, {{400, 4}}},
};

class OpeningMisses : public OpeningCutsTest, public testing::WithParamInterface<band_case> {};

std::vector<made_entity> on_layer(const std::vector<made_entity>& all, const char* layer) {
    std::vector<made_entity> out;
    for (const made_entity& m : all)
        if (m.layer == layer) out.push_back(m);
    return out;
}

void expect_loops(const std::vector<made_entity>& lines, std::vector<outline> want, const char* what) {
    SCOPED_TRACE(what);
    const outlines got = chain(lines);
    EXPECT_EQ(got.open, 0);
    std::string areas;
    for (const outline& o : got.loops) areas += " " + std::to_string(o.area) + "/" + std::to_string(o.corners);
    ASSERT_EQ(got.loops.size(), want.size()) << areas;
    std::sort(want.begin(), want.end(), [](const outline& a, const outline& b) { return a.area < b.area; });
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got.loops[i].area, want[i].area, 1e-6) << "loop " << i;
        EXPECT_EQ(got.loops[i].corners, want[i].corners) << "loop " << i;
    }
}

TEST_P(OpeningMisses, BandsTheOpeningDoesNotReachStayWhole) {
    const band_case& c = GetParam();
    planx::settings().draw_3d = 0;
    style("banded", {{"wall", -5, 10},
                     {"low", 7, 2, 0, 30, 0, 0, 50, "A-LOW"},
                     {"high", -9, 2, 88, 8, 0, 0, 50, "A-HIGH"}});
    const wall_def w{{0, 0, 0}, {200, 0, 0}};
    wall(w.from, w.to, "banded");
    place(c.opening, w, baselines[0]);
    regenerate();
    const std::vector<made_entity> lines = with_roles(made_by(baselines[0]), {WALL_LINE_SIDE, WALL_LINE_JAMB});
    expect_loops(on_layer(lines, "A-WALL"), c.wall, "wall");
    expect_loops(on_layer(lines, "A-LOW"), c.low, "low band");
    expect_loops(on_layer(lines, "A-HIGH"), c.high, "high band");
}

INSTANTIATE_TEST_SUITE_P(Bands, OpeningMisses, testing::ValuesIn(band_cases));

// The wall along x (10 wide) has no jamb lines and each of its sides is one line from x = from to
// x = to.
void expect_one_side_span(const std::string& baseline, double from, double to) {
    const std::vector<made_entity> made = WallEngineTest::made_by(baseline);
    EXPECT_TRUE(with_roles(made, {WALL_LINE_JAMB}).empty());
    for (const double y : {-5.0, 5.0}) {
        SCOPED_TRACE(y);
        std::vector<std::array<double, 2>> spans;
        for (const made_entity& m : with_roles(made, {WALL_LINE_SIDE}))
            if (std::fabs(m.a[1] - y) < 1e-9 && std::fabs(m.b[1] - y) < 1e-9)
                spans.push_back({std::min(m.a[0], m.b[0]), std::max(m.a[0], m.b[0])});
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_NEAR(spans[0][0], from, 1e-6);
        EXPECT_NEAR(spans[0][1], to, 1e-6);
    }
}

// The header lines of walls whose components lie on other layers lie on each one's own derived
// layer, whichever wall is drawn first; a layer too long for its derived name is cut to fit, and
// said so, at each header line made on it.
TEST_F(OpeningCutsTest, HeaderLinesLieOnTheDerivedLayerOfTheirOwnComponent) {
    planx::settings().draw_3d = 0;
    // 25 letters: with "_HEAD" the name would take 30 of 31, so it is cut to 24.
    const std::string longest = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    const std::string head_long = longest.substr(0, 24) + "_HEAD";
    style("standard", {{"wall", -5, 10}});
    style("other", {{"wall", -5, 10, 0, 0, 1, 0, 50, "B-WALL"}});
    style("long", {{"wall", -5, 10, 0, 0, 1, 0, 50, longest.c_str()}});
    const struct {
        const char* style;
        std::string head;
        int doors;
    } rows[] = {{"standard", "A-WALL_HEAD", 1}, {"other", "B-WALL_HEAD", 2}, {"standard", "A-WALL_HEAD", 1},
                {"long", head_long, 2}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const wall_def w{{0, 300.0 * static_cast<double>(i), 0}, {200, 300.0 * static_cast<double>(i), 0}};
        wall(w.from, w.to, rows[i].style);
        for (int d = 0; d < rows[i].doors; ++d) place({static_cast<int>(i), 50.0 + 100.0 * d, "DOOR"}, w, baselines[i]);
    }
    clear_output();
    regenerate();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].style);
        const std::vector<made_entity> heads = with_roles(made_by(baselines[i]), {WALL_LINE_HEADER});
        // A door's header is drawn on both sides of the wall.
        ASSERT_EQ(static_cast<int>(heads.size()), 2 * rows[i].doors);
        for (const made_entity& m : heads) EXPECT_EQ(m.layer, rows[i].head);
    }
    const std::string said = output(), notice = "Truncating wall HEADER layer to \"" + longest.substr(0, 24) + "\"";
    std::size_t times = 0;
    for (std::size_t at = said.find(notice); at != std::string::npos; at = said.find(notice, at + 1)) ++times;
    EXPECT_EQ(times, 4u) << said;
}

// A marker beyond the baseline's end, whose span still crosses it, carries the off-baseline mark:
// it is placed back on the baseline at its distance from the nearer end (5 before the end), the
// gap is cut there (from 177 on), but no jamb lines are drawn.
TEST_F(OpeningCutsTest, AMarkerOffTheBaselineCutsTheGapWithoutJambs) {
    planx::settings().draw_3d = 0;
    style("standard", {{"wall", -5, 10}});
    const wall_def w{{0, 0, 0}, {200, 0, 0}};
    wall(w.from, w.to);
    place({0, 205, "WINDOW", 48, 84}, w, baselines[0]);
    regenerate();
    expect_one_side_span(baselines[0], 0, 177);
}

// Lengths that reach zero: a baseline shorter than the point tolerance (the storage refuses to
// write one, so it is shortened in the drawing afterwards), and an opening as wide as its wall.
// The update finishes, in 2D and in 3D, and whatever it draws has finite ends.
TEST_F(OpeningCutsTest, LengthsOfZeroGiveNoUndefinedPoints) {
    style("standard", {{"wall", -5, 10}});
    const struct {
        double length, along, width;
        int draw_3d;
    } cases[] = {{5e-5, 2.5e-5, 36, 0}, {200, 100, 200, 0}, {5e-5, 2.5e-5, 36, 1}, {200, 100, 200, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << (c.draw_3d ? " 3D" : " 2D"));
        planx::settings().draw_3d = c.draw_3d;
        clear_walls();
        baselines.clear();
        const wall_def w{{0, 0, 0}, {200, 0, 0}};
        wall(w.from, w.to);
        ads_name e;
        ASSERT_EQ(ads_handent(baselines[0].c_str(), e), RTNORM);
        rb_ptr list(ads_entget(e));
        for (resbuf* rb = list.get(); rb; rb = rb->rbnext)
            if (rb->restype == 11) rb->resval.rpoint[0] = c.length;
        EXPECT_EQ(ads_entmod(list.get()), RTNORM);
        place({0, c.along, "WINDOW", 48, 84}, {{0, 0, 0}, {c.length, 0, 0}}, baselines[0], c.width);
        regenerate();
        for (const made_entity& m : made_by(baselines[0]))
            for (double v : {m.a[0], m.a[1], m.a[2], m.b[0], m.b[1], m.b[2]}) EXPECT_TRUE(std::isfinite(v)) << m.type;
    }
}

// A marker whose link leads to an entity that is no opening insert (another kind, or an insert
// without data of its own) cuts nothing: the wall is drawn whole and, verbose, the cut says it
// skipped a stale intersection.
TEST_F(OpeningCutsTest, AMarkerLinkedToNoOpeningInsertCutsNothing) {
    planx::settings().draw_3d = 0;
    style("standard", {{"wall", -5, 10}});
    const P a = {100, 20, 0}, b = {120, 20, 0};
    const struct {
        const char* name;
        bool line;
    } rows[] = {{"a line", true}, {"an insert without data of its own", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        clear_walls();
        baselines.clear();
        const wall_def w{{0, 0, 0}, {200, 0, 0}};
        wall(w.from, w.to);
        // A real opening elsewhere makes sure of the block.
        opening_insert in;
        in.kind = "WINDOW";
        opening({500, 500, 0}, in);
        rb_ptr list(r.line ? ads_buildlist(RTDXF0, "LINE", 8, "0", 10, a.data(), 11, b.data(), 0)
                              : ads_buildlist(RTDXF0, "INSERT", 2, "OPENING", 8, "0", 10, a.data(), 0));
        ASSERT_EQ(ads_entmake(list.get()), RTNORM);
        ads_name linked;
        ASSERT_EQ(ads_entlast(linked), RTNORM);
        // The line carries an opening's data, so that only its kind tells it from an insert.
        if (r.line) {
            ASSERT_EQ(xdata_update(linked, xtag_default_app,
                                   [](resbuf** x) {
                                       xtag_set_string(x, WALL_TAG_KIND, "WINDOW", xtag_default_app);
                                       xtag_set_real(x, OPEN_TAG_WIDTH, 36, xtag_default_app);
                                   }),
                      1);
        }
        opening_marker m;
        m.kind = "S_WINDOW";
        m.baseline = baselines[0];
        m.insert = handle_of(linked);
        marker({100, 0, 0}, 0.0, 36, m);
        planx::settings().verbose = 1;
        clear_output();
        regenerate();
        planx::settings().verbose = 0;
        EXPECT_THAT(output(), testing::HasSubstr("\nStale intersection found, skipping ..."));
        expect_one_side_span(baselines[0], 0, 200);
    }
}

}  // namespace
