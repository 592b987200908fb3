// The polyline group tools: one PEDIT option over a selection of polylines with the counts of
// those edited and ignored, and lines, arcs and polylines joined into polylines, circles made
// doughnuts, wall lines left out, and the objects moved or copied to a layer first.
#include "band_check.h"

#include "core/owned.h"
#include "support/drawing_builder.h"

#include <gmock/gmock.h>

namespace dr_test {
namespace {

using ::testing::HasSubstr;
using P = planx::db::Point3;
using planx::test::make_entity;

// Adds a 3D polyline (flag 8, vertices 32) directly to the database. The records must come in this
// order, with SEQEND closing the entity. It lies at y = 100, clear of the two polylines drawn by
// command, and rises from 0 to 5.
void three_d_polyline() {
    make_entity({{0, std::string("POLYLINE")}, {66, std::int16_t(1)}, {70, std::int16_t(8)}, {10, P{0, 0, 0}}});
    make_entity({{0, std::string("VERTEX")}, {10, P{0, 100, 0}}, {70, std::int16_t(32)}});
    make_entity({{0, std::string("VERTEX")}, {10, P{100, 100, 5}}, {70, std::int16_t(32)}});
    make_entity({{0, std::string("SEQEND")}});
}

// Two flat polylines drawn by command. The empty entry after each set of points ends that PLINE,
// so other commands can be appended directly.
const lines two_plines = {"PLINE", "0,0", "50,0", "50,50", "", "PLINE", "0,-20", "50,-20", "80,0", ""};

struct curve_case {
    const char* option;
    lines extra;  // after the option
    const char* edited;
    const char* ignored;  // empty: no such line
};

class GrpCurve : public DraftRun, public ::testing::WithParamInterface<curve_case> {};

TEST_P(GrpCurve, CountsWhatItEdits) {
    const curve_case& c = GetParam();
    three_d_polyline();
    // The selection takes three polylines, two flat and one 3D. The extra answers belong to the
    // option, such as the width 2, and "X" leaves the command, which would otherwise ask for the
    // next option.
    std::string out = run(two_plines + lines{"NRV_PLANX_GRP_CURVE", "ALL", "", c.option} + c.extra + lines{"X"});
    EXPECT_THAT(out, HasSubstr(c.edited));
    // An empty string in the case means that the line about ignored polylines must not appear at
    // all.
    if (*c.ignored) EXPECT_THAT(out, HasSubstr(c.ignored));
    else EXPECT_THAT(out, ::testing::Not(HasSubstr("non-option")));
}

// Fit and Width do not apply to a 3D polyline, so they edit 2 and ignore 1. Spline and Decurve
// work on it as well and edit all 3.
INSTANTIATE_TEST_SUITE_P(Cases, GrpCurve,
                         ::testing::Values(curve_case{"Fit", {}, "2 polyline(s) edited.", "1 non-option polyline(s) ignored."},
                                           curve_case{"Width", {"2"}, "2 polyline(s) edited.",
                                                      "1 non-option polyline(s) ignored."},
                                           curve_case{"Spline", {}, "3 polyline(s) edited.", ""},
                                           curve_case{"Decurve", {}, "3 polyline(s) edited.", ""}),
                         [](const auto& info) { return std::string(info.param.option); });

TEST_F(DraftRun, GrpCurveAsksAgainWithTheSameSelection) {
    // There is no 3D polyline here, so both options edit the same two objects. The selection is
    // made once, and the same count twice shows that it was kept for the second option.
    std::string out = run(two_plines + lines{"NRV_PLANX_GRP_CURVE", "ALL", "", "Fit", "Decurve", "Exit"});
    EXPECT_EQ(count(out, "2 polyline(s) edited."), 2);
}

TEST_F(DraftRun, GrpJoinJoinsLinesAndArcsIntoOnePolyline) {
    // The ends meet: the lines run from 0,0 over 100,0 to 100,50, and the arc goes on from there
    // through 80,70 to 60,50. That makes a single chain, so one polyline is expected and the
    // originals must be gone.
    std::string out = run({"LINE", "0,0", "100,0", "", "LINE", "100,0", "100,50", "", "ARC", "100,50", "80,70",
                           "60,50", "NRV_PLANX_GRP_JOIN", "ALL", "", "2", "No", "Yes"});
    EXPECT_THAT(out, HasSubstr("Joined:  0 polyline(s), 2 line(s), 0 circle(s), 1 arc(s)."));
    EXPECT_TRUE(entities("LINE").empty());
    EXPECT_TRUE(entities("ARC").empty());
    auto pl = entities("POLYLINE");
    ASSERT_EQ(plain_polylines(pl), 1u);
}

TEST_F(DraftRun, GrpJoinMakesACircleADoughnutOfTheWidth) {
    std::string out = run({"CIRCLE", "20,30", "5", "NRV_PLANX_GRP_JOIN", "ALL", "", "", "", ""});
    EXPECT_THAT(out, HasSubstr("Joined:  0 polyline(s), 0 line(s), 1 circle(s), 0 arc(s)."));
    EXPECT_TRUE(entities("CIRCLE").empty());
    // Width 0: inner and outer diameter 10, so every vertex lies on the old circle.
    bool found = false;
    for (const entity& e : entities("POLYLINE")) {
        // Polylines with extended data are passed over, since the doughnut made by the join
        // carries none.
        if (!e.xdata.empty()) continue;
        found = true;
        for (const pt& v : e.vertices) EXPECT_NEAR(dist(v, {20, 30, 0}), 5, 1e-9);
    }
    // Without this the test would pass when no plain polyline was made, because the distance check
    // in the loop would never run.
    EXPECT_TRUE(found);
}

TEST_F(DraftRun, GrpJoinLeavesWallLinesOut) {
    // Both applications must be registered before entities with their extended data are made.
    ads_regapp("_NRV_PLANX");
    ads_regapp("_NRV_PLANX_BASELINE");
    // The baseline is made first because the wall line below refers to it by handle, and the
    // handle (group 5) can be read only once the entity is stored.
    make_entity({{0, std::string("LINE")}, {10, P{0, 50, 0}}, {11, P{100, 50, 0}}, {-3, std::monostate{}},
                 {1001, std::string("_NRV_PLANX_BASELINE")}, {1070, std::int16_t(12000)},
                 {1000, std::string("BASELINE")}});
    ads_name baseline;
    ads_entlast(baseline);
    const rb_ptr bl{ads_entget(baseline)};
    std::string handle;
    for (resbuf* r = bl.get(); r; r = r->rbnext)
        if (r->restype == 5) handle = r->resval.rstring;
    make_entity({{0, std::string("LINE")}, {10, P{0, 60, 0}}, {11, P{100, 60, 0}}, {-3, std::monostate{}},
                 {1001, std::string("_NRV_PLANX")}, {1070, std::int16_t(12000)}, {1000, std::string("WALL")},
                 {1070, std::int16_t(13000)}, {1005, handle}});
    // The crossing window from -10,-10 to 110,65 takes in the lines at y = 0, 50 and 60. The last
    // two are the baseline and the wall line, which leaves one line to join.
    std::string out = run({"LINE", "0,0", "100,0", "", "NRV_PLANX_GRP_JOIN", "C", "-10,-10", "110,65", "", "", "", ""});
    // The baseline and the wall line are left out.
    EXPECT_THAT(out, HasSubstr("2 non-option object(s) ignored."));
    EXPECT_THAT(out, HasSubstr("Joined:  0 polyline(s), 1 line(s), 0 circle(s), 0 arc(s)."));
    // The plain line has become a polyline; the two lines left are the baseline and the wall line.
    EXPECT_EQ(entities("LINE").size(), 2u);
}

TEST_F(DraftRun, GrpJoinCopiesToALayerAndJoinsTheSelectedObjectsThere) {
    // The layer has to exist before the command is given its name.
    planx::test::add_layer("DEST");
    run({"LINE", "0,0", "100,0", "", "LINE", "100,0", "100,50", "", "NRV_PLANX_GRP_JOIN", "ALL", "", "", "", "No",
         "DEST", "Copy"});
    int on_dest = 0;
    for (const entity& e : entities("POLYLINE"))
        if (e.layer == "DEST") ++on_dest;
    // The two lines meet at 100,0, so their copies on DEST make exactly one polyline.
    EXPECT_EQ(on_dest, 1);
    auto ls = entities("LINE");
    ASSERT_EQ(ls.size(), 2u);
    // "Copy" works on duplicates, so both lines must still be there on their old layer. With a
    // move they would have gone into the polyline.
    for (const entity& e : ls) EXPECT_EQ(e.layer, "0");
}

}  // namespace
}  // namespace dr_test
