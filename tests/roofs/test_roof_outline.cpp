// The footprint of a new roof: three wall corners (a Hip's span is its shorter wall whatever
// order they come in, a Gable Hip's eave side must be at least half its gable side), or the
// outline polyline of a polygon roof.
#include "core/owned.h"
#include "roof_session.h"
#include "support/case_names.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace roof_test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

using lines = std::vector<std::string>;

lines add(int position, const lines& picks) {
    return lines{"NRV_PLANX_ROOFS", "Add", "[roof_add]", "pop1=" + std::to_string(position), "!accept"} + picks +
           lines{"", "", "^C", ""};
}

// Every corner of every face, rounded, in one sorted list: two roofs alike give the same list.
std::vector<pt> shape_of(const roof& r) {
    std::vector<pt> out;
    for (const face& f : r.faces)
        for (pt p : f.corners) {
            for (double& v : p) v = std::round(v * 1e6) / 1e6;
            out.push_back(p);
        }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(RoofRun, AHipIsTheSameWhicheverWallIsPickedFirst) {
    run(add(0, {"0,0", "240,0", "240,360"}));
    std::vector<pt> short_first = shape_of(roofs().at(0));
    run({"ERASE", "ALL", ""});
    run(add(0, {"240,0", "240,360", "0,360"}));
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(shape_of(all[0]), short_first);
}

// A roof made in a tilted UCS is kept in the world and rebuilt in a UCS of its own normal, from
// whatever UCS the user is in.
TEST_F(RoofRun, ARoofIsRebuiltInTheUCSItWasMadeIn) {
    run(lines{"UCS", "X", "30"} + add(1, {"0,0", "240,0", "240,360"}) + lines{"UCS", "W"});
    auto made = roofs();
    ASSERT_EQ(made.size(), 1u);
    auto normal = made[0].points(12016);
    ASSERT_EQ(normal.size(), 1u);
    EXPECT_NEAR(normal[0][1], -0.5, 1e-9);
    EXPECT_NEAR(normal[0][2], std::sqrt(3.0) / 2, 1e-9);
    run({"UCS", "Y", "45"});
    auto x_axis = [] {
        resbuf rb{};
        EXPECT_EQ(ads_getvar("ucsxdir", &rb), RTNORM);
        return pt{rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]};
    };
    const pt users = x_axis();
    run({"NRV_PLANX_ROOFS", "Update", "ALL", "", ""});
    EXPECT_EQ(x_axis(), users);
    auto rebuilt = roofs();
    ASSERT_EQ(rebuilt.size(), 1u);
    EXPECT_NE(rebuilt[0].handle, made[0].handle);
    EXPECT_EQ(shape_of(rebuilt[0]), shape_of(made[0]));
}

TEST_F(RoofRun, AGableHipNeedsAnEaveSideOfHalfItsGableSide) {
    std::string out = run(add(4, {"0,0", "240,0", "240,119", "0,0", "240,0", "240,120"}));
    EXPECT_THAT(alerts(), Contains("The gable side of the roof must be shorter\nthan the eave side of the roof."));
    EXPECT_EQ(std::count(alerts().begin(), alerts().end(), alerts().front()), 1);
    EXPECT_EQ(roofs().size(), 1u) << out;
}

TEST_F(RoofRun, TheThirdPointMakesAParallelogram) {
    run(add(1, {"0,0", "240,0", "300,360"}));
    auto corners = roofs().at(0).points(17608);
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_NEAR(corners[3][0], 60, 1e-9);
    EXPECT_NEAR(corners[3][1], 360, 1e-9);
}

// Corners that coincide or lie on one line span no roof (it was built with no depth): refused with
// a message, and the corners asked again.
TEST_F(RoofRun, CornersOnOneLineAreRefusedAndAskedAgain) {
    const struct {
        const char* what;
        lines picks;
    } rows[] = {
        {"three in line", {"0,0", "240,0", "480,0"}},
        {"the third back on the first", {"0,0", "240,0", "0,0"}},
        {"the first two together", {"0,0", "0,0", "240,360"}},
        {"the last two together", {"0,0", "240,0", "240,0"}},
    };
    for (const auto& r : rows)
        for (int position : {0, 1, 2}) {
            std::string out = run(add(position, r.picks + lines{"0,0", "240,0", "240,360"}));
            EXPECT_EQ(std::count(alerts().begin(), alerts().end(),
                                 "The roof corners must be three different points\nthat do not lie on one line."),
                      1)
                << r.what << " " << position;
            EXPECT_EQ(roofs().size(), 1u) << r.what << " " << position << out;
            run({"ERASE", "ALL", ""});
        }
}

struct outline_case {
    const char* what;
    lines polyline;   // drawn with PLINE
    int position;     // 3 Polygon, 8 Projected Polygon
    lines picks;
    int planes;       // exterior faces of the fan, -1 when no roof is made
    int base_points;
    const char* alert;
};

const lines plane = wall_face(600, -100, 400, 0, 1000) + lines{};

const outline_case outline_cases[] = {
    {"a closed square", {"0,0", "240,0", "240,240", "0,240", "C"}, 3, {"0,0"}, 4, 5, nullptr},
    {"an open square", {"0,0", "240,0", "240,240", "0,240", ""}, 3, {"0,0"}, 3, 4, nullptr},
    {"a regular hexagon",
     {"100,0", "50,86.6025403784439", "-50,86.6025403784439", "-100,0", "-50,-86.6025403784439",
      "50,-86.6025403784439", "C"},
     3, {"100,0"}, 6, 7, nullptr},
    {"two points", {"0,0", "240,0", ""}, 3, {"0,0"}, -1, 2,
     "At least 3 segments are needed\nto create a primary polygon roof."},
    {"three points in line", {"0,0", "100,0", "200,0", "200,100", "C"}, 3, {"0,0"}, -1, 5, "Intersection failed."},
    {"every vertex on one line", {"0,0", "100,0", "200,0", "300,0", ""}, 3, {"0,0"}, -1, 0,
     "The polyline's ends must be different points, and its vertices\nmust not all lie on one line."},
    {"an open outline back at its start", {"0,0", "0,-120", "240,-120", "0,0", ""}, 8, {"0,0"}, -1, 0,
     "The polyline's ends must be different points, and its vertices\nmust not all lie on one line."},
    // The circle through the first three points is centred at 50,50, on the line of the edge
    // from 100,100 to 200,200: that edge has no plane rising to the apex.
    {"an apex on the line of an edge", {"0,0", "100,0", "100,100", "200,200", "0,200", "C"}, 3, {"0,0"}, -1, 6,
     "The apex of the polygon roof lies on the line of an outline edge."},
    {"a closed outline for a projected polygon", {"0,0", "0,-120", "240,-120", "240,0", "C"}, 8, {"0,0"}, -1, 0,
     "The polyline for a projected polygon roof must be open."},
};

void PrintTo(const outline_case& c, std::ostream* os) { *os << c.what; }

class Outlines : public RoofRun, public ::testing::WithParamInterface<outline_case> {};

TEST_P(Outlines, GiveAPlanePerEdge) {
    const outline_case& c = GetParam();
    std::string out = run(lines{"PLINE"} + c.polyline + plane + add(c.position, c.picks + lines{"10,600", "Y"}));
    auto all = roofs();
    if (c.alert) {
        EXPECT_THAT(alerts(), Contains(c.alert)) << out;
    }
    if (c.planes < 0) {
        EXPECT_TRUE(all.empty());
        return;
    }
    ASSERT_EQ(all.size(), 1u) << out;
    EXPECT_EQ(all[0].count(0), c.planes);
    EXPECT_EQ(static_cast<int>(all[0].points(17617).size()), c.base_points);
    auto base = all[0].points(17617);
    if (c.polyline.back() == "C") {
        EXPECT_EQ(base.front(), base.back());
    } else {
        EXPECT_NE(base.front(), base.back());
    }
}

INSTANTIATE_TEST_SUITE_P(Roofs, Outlines, ::testing::ValuesIn(outline_cases), planx::test::PrintedName());

TEST_F(RoofRun, ARegularPolygonRisesToAnApexOverItsCentre) {
    run(lines{"PLINE", "100,0", "50,86.6025403784439", "-50,86.6025403784439", "-100,0", "-50,-86.6025403784439",
              "50,-86.6025403784439", "C"} +
        add(3, {"100,0"}));
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    std::vector<double> areas;
    for (const face& f : all[0].faces) {
        if (f.component != 0) continue;
        EXPECT_NEAR(f.corners[2][0], 0, 1e-9);
        EXPECT_NEAR(f.corners[2][1], 0, 1e-9);
        areas.push_back(f.area());
    }
    ASSERT_EQ(areas.size(), 6u);
    for (double a : areas) EXPECT_NEAR(a, areas[0], 1e-6);
    // The eaves are a hexagon whose apothem is the outline's plus the eave overhang.
    const double apothem = 100 * std::sqrt(3.0) / 2 + 18;
    EXPECT_NEAR(areas[0] * 6, 6 * apothem * apothem * std::tan(M_PI / 6) * std::sqrt(1.25), 1e-6);
}

TEST_F(RoofRun, APolylineWithThicknessPutsTheRoofOnItsTop) {
    run({"(setvar \"thickness\" 96)", "PLINE", "0,0", "240,0", "240,240", "0,240", "C", "(setvar \"thickness\" 0)"});
    run(add(3, {"0,0"}));
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    for (const pt& p : all[0].points(17617)) EXPECT_NEAR(p[2], 96, 1e-9);
}

TEST_F(RoofRun, A3DPolylineIsRefusedAndAnotherPicked) {
    run({"PLINE", "200,0", "440,0", "440,240", "200,240", "C"});
    // A 3D polyline along 0,0 .. 100,0 .. 100,100.
    const rb_ptr head{ads_buildlist(RTDXF0, "POLYLINE", 66, 1, 70, 8, 0)};
    ASSERT_EQ(ads_entmake(head.get()), RTNORM);
    const ads_point points[3] = {{0, 0, 0}, {100, 0, 10}, {100, 100, 0}};
    for (const auto& p : points) {
        const rb_ptr v{ads_buildlist(RTDXF0, "VERTEX", 10, p, 70, 32, 0)};
        ASSERT_EQ(ads_entmake(v.get()), RTNORM);
    }
    const rb_ptr end{ads_buildlist(RTDXF0, "SEQEND", 0)};
    ASSERT_EQ(ads_entmake(end.get()), RTNORM);
    run(add(3, {"(entlast)", "200,100"}));
    EXPECT_THAT(alerts(), Contains("3D Polylines and Polygon or Polyface meshes cannot be used."));
    auto all = roofs();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].count(0), 4);
}

}  // namespace
}  // namespace roof_test
