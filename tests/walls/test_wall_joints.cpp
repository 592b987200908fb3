// Joints of walls drawn by the engine, as tables of cases. The expected outlines are worked out by
// hand from the plan: "standard" is a wall 10 wide centred on its baseline, "thin" one 6 wide, so a
// straight wall of length L covers 10 L, and a mitred corner neither adds nor takes away area.
#include "walls/wall_engine_fixture.h"

#include "core/owned.h"
#include "core/settings.h"
#include "support/group_text.h"
#include "wall_engine/wall_draw.h"
#include "wall_engine/wall_ends.h"
#include "wall_engine/wall_line.h"
#include "wall_engine/wall_session.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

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

// Stars of "standard" walls 100 long meeting at the origin, given by the angles (degrees,
// ascending) at which they leave it; some are drawn towards the origin. Worked out on the plan:
// two neighbours g apart mitre on their bisector, 5 / sin(g/2) from the origin, which lies
// 5 / tan(g/2) along each wall. So each wall's side facing a neighbour runs from that mitre
// point out to the wall's end, its far end is capped, and nothing is drawn at the origin; the
// walls beyond the neighbours leave no mark. The whole star is one outline through the mitre
// points and the walls' far corners.
struct star_case {
    const char* name;
    std::vector<double> angles;
    std::vector<int> inward;  // the walls drawn from their far end to the origin
    friend void PrintTo(const star_case& c, std::ostream* os) { *os << c.name; }
};

std::vector<double> even_angles(int n) {
    std::vector<double> out;
    for (int k = 0; k < n; ++k) out.push_back(360.0 * k / n + 7);
    return out;
}

const star_case star_cases[] = {
    {"five at equal angles", even_angles(5), {}},
    {"eight at equal angles, two drawn inwards", even_angles(8), {2, 5}},
    {"sixteen at equal angles", even_angles(16), {}},
    {"five at uneven angles", {10, 75, 160, 230, 300}, {1}},
    // The first two are all but in line: they mitre a hair from the origin.
    {"six with a pair nearly in line", {0, 179.9, 215, 250, 290, 325}, {1, 4}},
};

class WallStars : public WallEngineTest, public testing::WithParamInterface<star_case> {
protected:
    static constexpr double length = 100, half = 5;
    // Direction and left normal of wall k.
    static XY dir(double deg) { return {std::cos(deg * M_PI / 180), std::sin(deg * M_PI / 180)}; }
    // How far along each wall its side facing the neighbour counter-clockwise (left of a wall
    // leaving the origin) and clockwise begin.
    static std::pair<double, double> mitres(const std::vector<double>& a, std::size_t k) {
        const std::size_t n = a.size();
        const double ccw = (k + 1 < n ? a[k + 1] : a[0] + 360) - a[k];
        const double cw = a[k] - (k > 0 ? a[k - 1] : a[n - 1] - 360);
        auto along = [](double gap) { return half / std::tan(gap / 2 * M_PI / 180); };
        return {along(ccw), along(cw)};
    }
    void draw(const star_case& c) {
        for (std::size_t k = 0; k < c.angles.size(); ++k) {
            const XY u = dir(c.angles[k]);
            const P far{length * u[0], length * u[1], 0};
            const bool in = std::find(c.inward.begin(), c.inward.end(), static_cast<int>(k)) != c.inward.end();
            if (in) wall(far, {0, 0, 0});
            else wall({0, 0, 0}, far);
        }
    }
};

// A segment's ends in either order, to 1e-9.
bool same_segment(const made_entity& m, XY a, XY b) {
    auto at = [](const P& p, XY q) { return std::hypot(p[0] - q[0], p[1] - q[1]) < 1e-9; };
    return (at(m.a, a) && at(m.b, b)) || (at(m.a, b) && at(m.b, a));
}

TEST_P(WallStars, EachWallMitresWithTheWallsBesideIt) {
    const star_case& c = GetParam();
    const std::size_t n = c.angles.size();
    planx::settings().draw_3d = 0;
    style("standard", {{"wall", -5, 10}});
    draw(c);
    regenerate();
    std::vector<made_entity> all;
    std::vector<XY> outline;  // counter-clockwise
    for (std::size_t k = 0; k < n; ++k) {
        SCOPED_TRACE(k);
        const XY u = dir(c.angles[k]), v = {-u[1], u[0]};
        const auto [left, right] = mitres(c.angles, k);
        auto pt = [&](double along, double across) {
            return XY{along * u[0] + across * v[0], along * u[1] + across * v[1]};
        };
        const std::vector<made_entity> made = made_by(baselines[k]);
        all.insert(all.end(), made.begin(), made.end());
        ASSERT_EQ(made.size(), 3u);
        const std::pair<XY, XY> want[] = {{pt(left, half), pt(length, half)},
                                          {pt(right, -half), pt(length, -half)},
                                          {pt(length, -half), pt(length, half)}};
        for (const auto& [a, b] : want)
            EXPECT_EQ(std::count_if(made.begin(), made.end(), [&](const made_entity& m) { return same_segment(m, a, b); }),
                      1)
                << "(" << a[0] << ", " << a[1] << ") - (" << b[0] << ", " << b[1] << ")";
        outline.push_back(pt(length, -half));
        outline.push_back(pt(length, half));
        outline.push_back(pt(left, half));
    }
    double twice = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const XY& p = outline[i];
        const XY& q = outline[(i + 1) % outline.size()];
        twice += p[0] * q[1] - q[0] * p[1];
    }
    const outlines got = chain(all);
    EXPECT_EQ(got.open, 0);
    ASSERT_EQ(got.loops.size(), 1u);
    EXPECT_NEAR(got.loops[0].area, twice / 2, 1e-6);
    EXPECT_EQ(got.loops[0].corners, static_cast<int>(3 * n));
    // In 3D each wall's bottom faces cover its outline: two trapezoids from the baseline out.
    clear_walls();
    planx::settings().draw_3d = 1;
    draw(c);
    regenerate();
    for (std::size_t k = 0; k < n; ++k) {
        const auto [left, right] = mitres(c.angles, k);
        EXPECT_NEAR(bottom_area(baselines[k]), half * (length - left) + half * (length - right), 1e-6) << "wall " << k;
    }
}

// The ends of a joint of many walls come out as pairing every wall with every other gives them:
// with walls of a stud on the baseline and a finish beside it, the finishes end on their
// neighbours' studs, which lie before the lines of the walls beyond. The studs all meet at the
// origin, a tie the two routes settle on different partners, so an end may be fixed a round
// earlier or later and its meeting point found along the other line: equal to rounding.
TEST_P(WallStars, PairingWithTheWallsBesideItEqualsPairingWithAll) {
    const star_case& c = GetParam();
    style("layered", {{"stud", -5, 10, 0, 0, 1, 0, 10, "S"}, {"finish", 5, 1, 0, 0, 1, 0, 50, "F"}});
    for (std::size_t k = 0; k < c.angles.size(); ++k) {
        const XY u = dir(c.angles[k]);
        wall({0, 0, 0}, {length * u[0], length * u[1], 0}, "layered");
    }
    auto ends = [&](end_route route) {
        std::vector<double> out;
        session_scope session(rec);
        EXPECT_NE(session.group, nullptr);
        if (!session.group) return out;
        for (const std::string& h : baselines) {
            wall_line* w = session.line(h);
            if (!w) continue;
            for (wall_intersection& x : w->intersections)
                if (x.kind == WALL_MEETS_WALL && !x.line) x.line = wall_line_get(x.entity, session.group->set);
            EXPECT_EQ(wall_ends_resolve(w, route), 1);
        }
        for (const std::string& h : baselines)
            for (const cline& l : session.line(h)->clines)
                out.insert(out.end(), {l.start[0], l.start[1], l.end[0], l.end[1], double(l.start_butt), double(l.end_butt)});
        return out;
    };
    const std::vector<double> beside = ends(end_route::beside), every = ends(end_route::all_pairs);
    ASSERT_EQ(beside.size(), 12 * c.angles.size());
    ASSERT_EQ(every.size(), beside.size());
    for (std::size_t i = 0; i < beside.size(); ++i) EXPECT_NEAR(beside[i], every[i], 1e-9) << "value " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, WallStars, testing::ValuesIn(star_cases), case_name<star_case>);

// Stars in which the sides of a wall are cut by the walls beside it alone where that is shown to
// change nothing (walls centred on their baselines, of one width, level), and by every wall
// where not: each drawing equals, value for value, the one every cut gives. The walls leave the
// origin at the given angles (degrees), 100 long, of "standard" unless a row says otherwise.
struct shadow_wall {
    double angle;
    const char* style = "standard";
    bool inward = false;     // drawn from its far end to the origin
    double far_z = 0.0;      // elevation of the far end: a sloped baseline
    double height = 96.0;
    bool through = false;    // runs on through the origin, as far again
    double length = 100.0;
};

struct shadow_case {
    const char* name;
    std::vector<shadow_wall> walls;
    int draw_3d = 0;
    bool left_out = true;  // some cuts are left out
    bool pouche = false;   // "standard" is drawn with a solid pouche
    friend void PrintTo(const shadow_case& c, std::ostream* os) { *os << c.name; }
};

std::vector<shadow_wall> shadow_star(int n, double uneven = 0.0) {
    std::vector<shadow_wall> out;
    for (int k = 0; k < n; ++k) out.push_back({360.0 * k / n + 7 + (k % 3 == 1 ? uneven : 0.0)});
    return out;
}

template <class F>
std::vector<shadow_wall> shadow_star(int n, F change) {
    std::vector<shadow_wall> out = shadow_star(n);
    for (int k = 0; k < n; ++k) change(k, out[static_cast<std::size_t>(k)]);
    return out;
}

const shadow_case shadow_cases[] = {
    {"twelve plain walls", shadow_star(12)},
    {"twelve plain walls in 3D", shadow_star(12), 1},
    {"twelve plain walls with a solid pouche, some inwards",
     shadow_star(12, [](int k, shadow_wall& w) { w.inward = k % 2 == 1; }), 0, true, true},
    {"ten plain walls at uneven angles, three drawn inwards",
     shadow_star(10, [](int k, shadow_wall& w) {
         w.angle += (k % 3 == 1) ? 11 : 0;
         w.inward = k % 4 == 2;
     })},
    {"nine plain walls drawn inwards in 3D", shadow_star(9, [](int, shadow_wall& w) { w.inward = true; }), 1},
    {"plain walls with one passing through the joint",
     shadow_star(11, [](int k, shadow_wall& w) { w.through = k == 3; })},
    {"plain walls with one sloped", shadow_star(10, [](int k, shadow_wall& w) { w.far_z = k == 4 ? 30 : 0; })},
    {"plain walls with one sloped, in 3D, some inwards",
     shadow_star(10, [](int k, shadow_wall& w) {
         w.far_z = k == 4 ? 30 : 0;
         w.inward = k % 3 == 0;
     }),
     1},
    {"plain walls with one lower", shadow_star(10, [](int k, shadow_wall& w) { w.height = k == 6 ? 60 : 96; })},
    {"plain walls drawn inwards with one lower, in 3D",
     shadow_star(10, [](int k, shadow_wall& w) {
         w.height = k == 6 ? 60 : 96;
         w.inward = true;
     }),
     1},
    {"plain and offset walls mixed", shadow_star(12, [](int k, shadow_wall& w) { w.style = k % 3 ? "standard" : "offset"; }),
     0, false},
    {"plain and thin walls mixed", shadow_star(12, [](int k, shadow_wall& w) { w.style = k == 5 ? "thin" : "standard"; }),
     0, false},
    {"layered walls", shadow_star(10, [](int, shadow_wall& w) { w.style = "layered"; }), 0, false},
    {"layered walls in 3D", shadow_star(10, [](int, shadow_wall& w) { w.style = "layered"; }), 1, false},
};

class ShadowTest : public WallEngineTest {
protected:
    void styles(bool pouche) {
        planx::settings().wallpouche = pouche ? 1 : 0;
        if (pouche) style("standard", {{"wall", -5, 10, 0, 0, 1, 0, 50, "0", "SOLID"}});
        else style("standard", {{"wall", -5, 10}});
        style("offset", {{"wall", 0, 10}});
        style("thin", {{"wall", -3, 6}});
        style("layered", {{"stud", -5, 10, 0, 0, 1, 0, 10, "S"}, {"finish", 5, 1, 0, 0, 1, 0, 50, "F"}});
    }
    // The drawings of the star with every cut and with cuts left out, and how many were.
    struct both {
        std::vector<std::string> every, beside;
        long left_out = 0;
    };
    both draw_both(const std::vector<shadow_wall>& walls) {
        both out;
        {
            wall_cut_route route(end_route::all_pairs);
            draw(walls);
            regenerate();
            out.every = drawing();
            EXPECT_EQ(route.left_out(), 0);
            clear_walls();
        }
        wall_cut_route route(end_route::beside);
        draw(walls);
        regenerate();
        out.beside = drawing();
        out.left_out = route.left_out();
        clear_walls();
        return out;
    }
    void draw(const std::vector<shadow_wall>& walls) {
        for (const shadow_wall& s : walls) {
            const double a = s.angle * M_PI / 180;
            const P far{s.length * std::cos(a), s.length * std::sin(a), s.far_z};
            const P from = s.through ? P{-far[0], -far[1], 0} : P{0, 0, 0};
            if (s.inward) wall(far, from, s.style, s.height);
            else wall(from, far, s.style, s.height);
        }
    }
    // Everything the baselines list, each entity with its sub-entities (a mesh's vertices), as
    // the drawing holds it but for handles and owners, floating values to the bit.
    std::vector<std::string> drawing() const {
        std::vector<std::string> out;
        for (const std::string& b : baselines)
            for (const made_entity& m : made_by(b)) {
                std::ostringstream text;
                text << std::hexfloat;
                ads_name e;
                if (ads_handent(m.handle.c_str(), e) != RTNORM) {
                    out.push_back("(gone)");
                    continue;
                }
                for (bool first = true;; first = false) {
                    rb_ptr list(ads_entget(e));
                    std::string type;
                    for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
                        const int code = rb->restype;
                        if (code == -1 || code == 5 || code == 330) continue;
                        if (code == 0) type = rb->resval.rstring;
                        group_text(text, rb);
                    }
                    if (!first && type != "VERTEX") break;
                    if (first && type != "POLYLINE") break;
                    if (ads_entnext(e, e) != RTNORM) break;
                }
                out.push_back(text.str());
            }
        return out;
    }
};

class WallShadows : public ShadowTest, public testing::WithParamInterface<shadow_case> {};

TEST_P(WallShadows, LeavingCutsOutDrawsWhatEveryCutDraws) {
    const shadow_case& c = GetParam();
    planx::settings().draw_3d = c.draw_3d;
    styles(c.pouche);
    const both got = draw_both(c.walls);
    EXPECT_EQ(got.left_out > 0, c.left_out) << got.left_out << " cuts left out";
    ASSERT_EQ(got.beside.size(), got.every.size());
    ASSERT_FALSE(got.every.empty());
    for (std::size_t i = 0; i < got.every.size(); ++i) EXPECT_EQ(got.beside[i], got.every[i]) << "entity " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, WallShadows, testing::ValuesIn(shadow_cases), case_name<shadow_case>);

// Stars drawn from a seeded generator: of 5 to 16 walls at any angles and lengths, mostly plain,
// some drawn inwards, lower, sloped, thin or off their baselines, one at times passing through,
// in 2D and 3D. Each draws as with every cut.
TEST_F(ShadowTest, StarsOfAnyWallsDrawAsWithEveryCut) {
    std::mt19937 random(44);
    auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
    long left_out = 0;
    for (int star = 0; star < 24; ++star) {
        SCOPED_TRACE(star);
        planx::settings().draw_3d = star % 3 == 2 ? 1 : 0;
        styles(star % 5 == 4);
        const int n = std::uniform_int_distribution<int>(5, 16)(random);
        std::vector<shadow_wall> walls;
        bool through = false;
        for (int k = 0; k < n; ++k) {
            shadow_wall w{std::uniform_real_distribution<double>(0, 360)(random)};
            w.length = std::uniform_real_distribution<double>(40, 160)(random);
            w.inward = chance(0.3);
            if (chance(0.08)) w.height = 60;
            if (chance(0.08)) w.far_z = 25;
            if (chance(0.04)) w.style = chance(0.5) ? "thin" : "offset";
            if (!through && chance(0.05)) w.through = through = true;
            walls.push_back(w);
        }
        const both got = draw_both(walls);
        left_out += got.left_out;
        ASSERT_EQ(got.beside.size(), got.every.size());
        for (std::size_t i = 0; i < got.every.size(); ++i) EXPECT_EQ(got.beside[i], got.every[i]) << "entity " << i;
    }
    EXPECT_GT(left_out, 0);
}

// Walls whose band lies wholly left of the baseline, many at one point: each band's line is paired
// with its neighbours', not with the lines of walls across the star that it would also reach,
// and the lines close with no end left open or loose.
TEST_F(WallEngineTest, AStarOfWallsOffTheirBaselinesCloses) {
    planx::settings().draw_3d = 0;
    style("offset", {{"wall", 0, 10}});
    for (const auto& [n, uneven] : {std::pair{8, 0.0}, std::pair{16, 9.0}}) {
        SCOPED_TRACE(n);
        for (int k = 0; k < n; ++k) {
            const double a = (360.0 * k / n + 7 + (k % 2) * uneven) * M_PI / 180;
            wall({0, 0, 0}, {100 * std::cos(a), 100 * std::sin(a), 0}, "offset");
        }
        regenerate();
        std::vector<made_entity> all;
        for (const std::string& b : baselines) {
            const std::vector<made_entity> made = made_by(b);
            all.insert(all.end(), made.begin(), made.end());
        }
        EXPECT_EQ(chain(all).open, 0);
        EXPECT_EQ(loose_ends(all), 0);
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
