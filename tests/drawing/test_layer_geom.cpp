// Layer helpers (the LAYER requests they send, recorded in the table of host calls) and the plan
// geometry helpers.
#include "drawing/calc.h"
#include "drawing/geom2d.h"
#include "drawing/layer.h"
#include "drawing_fixture.h"
#include "support/host_calls_double.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

constexpr double pi = std::numbers::pi;

// Puts a recorder in place of the host's command calls: each request becomes one line of text with
// its arguments joined by bars, and is answered with RTNORM or RTERROR. Tests compare the lines
// sent and set refuse to make a chosen step fail.
class LayerTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        requests.clear();
        refuse.clear();
        recorder.install();
        recorder.answer = [this](const std::string& line) {
            // The empty text is tested first because find would report it in any line, and then
            // every request would be refused.
            return refuse.empty() || line.find(refuse) == std::string::npos ? RTNORM : RTERROR;
        };
    }
    void TearDown() override {
        recorder.uninstall();
        DrawingTest::TearDown();
    }
    planx::test::HostCallsRecorder recorder;
    // A second name for the recorder's own list, so clearing it here clears the record. The
    // recorder has to stay declared above it, since members are initialised in order of
    // declaration.
    std::vector<std::string>& requests = recorder.requests;
    std::string refuse;  // requests holding this text are refused
};

constexpr const char* ctrl = "_NRV_CONTROL";

TEST_F(LayerTest, ControlLayerStates) {
    struct Case {
        const char* what;
        // Otherwise the flag bits of the layer entry: 1 is frozen and 4 is locked, so 5 is both.
        // The rows show that an existing layer gets a request only for a state it doesn't have
        // yet, whereas a missing one is made, set and frozen in a single request.
        int flags;  // -1: the layer is missing
        bool current;
        int mode;
        std::vector<std::string> sent;
    } cases[] = {
        {"missing, locked", -1, false, CTRL_LAYER_LOCK,
         {"'_.LAYER|_New|_NRV_CONTROL|_Lock|_NRV_CONTROL|_Freeze|_NRV_CONTROL|"}},
        {"missing, unlocked", -1, false, CTRL_LAYER_UNLOCK,
         {"'_.LAYER|_New|_NRV_CONTROL|_Unlock|_NRV_CONTROL|_Freeze|_NRV_CONTROL|"}},
        {"missing, only when it exists", -1, false, CTRL_LAYER_QUIET_LOCK, {}},
        {"thawed and unlocked, locked", 0, false, CTRL_LAYER_LOCK,
         {"'_.LAYER|_Lock|_NRV_CONTROL|", "'_.LAYER|_Freeze|_NRV_CONTROL|"}},
        {"thawed and unlocked, quietly", 0, false, CTRL_LAYER_QUIET_LOCK,
         {"'_.LAYER|_Lock|_NRV_CONTROL|", "'_.LAYER|_Freeze|_NRV_CONTROL|"}},
        {"frozen and locked, unlocked", 5, false, CTRL_LAYER_UNLOCK, {"'_.LAYER|_Unlock|_NRV_CONTROL|"}},
        {"frozen and locked already", 5, false, CTRL_LAYER_LOCK, {}},
        {"the current layer is locked but never frozen", 0, true, CTRL_LAYER_LOCK, {"'_.LAYER|_Lock|_NRV_CONTROL|"}},
    };
    for (const auto& c : cases) {
        // Each row needs a drawing without the layers and the current layer of the row before, so
        // the fixture is set up and torn down by hand. The framework also calls both around the
        // whole test, so they have to bear being run twice in a row.
        SetUp();
        if (c.flags >= 0) add_layer(ctrl, 7, c.flags);
        if (c.current) planx::host::sv_set_str("clayer", ctrl);
        // The result is 1 even where no request was needed, or where the quiet mode passed over a
        // missing layer.
        EXPECT_EQ(control_layer_state(ctrl, c.mode), 1) << c.what;
        EXPECT_EQ(requests, c.sent) << c.what;
        EXPECT_THAT(dt::alerts(), IsEmpty()) << c.what;
        TearDown();
    }
}

// The refused word picks the step that fails. The freeze rows start from flags 4, already locked,
// so the lock step is skipped and the first request sent is the freeze.
TEST_F(LayerTest, ControlLayerFailures) {
    struct Case {
        const char* what;
        int flags;
        int mode;
        const char* refused;
        const char* alert;  // null: none
    } cases[] = {
        {"create", -1, CTRL_LAYER_LOCK, "_New", "Could not create layer \"_NRV_CONTROL\"."},
        {"lock", 0, CTRL_LAYER_LOCK, "_Lock", "Could not lock layer \"_NRV_CONTROL\"."},
        {"unlock", 4, CTRL_LAYER_UNLOCK, "_Unlock", "Could not unlock layer \"_NRV_CONTROL\"."},
        {"freeze", 4, CTRL_LAYER_LOCK, "_Freeze", "Could not freeze layer \"_NRV_CONTROL\"."},
        {"lock, quietly", 0, CTRL_LAYER_QUIET_LOCK, "_Lock", nullptr},
        {"freeze, quietly", 4, CTRL_LAYER_QUIET_LOCK, "_Freeze", nullptr},
    };
    for (const auto& c : cases) {
        SetUp();
        if (c.flags >= 0) add_layer(ctrl, 7, c.flags);
        // Has to follow SetUp, which empties refuse.
        refuse = c.refused;
        EXPECT_EQ(control_layer_state(ctrl, c.mode), 0) << c.what;
        if (c.alert) {
            EXPECT_THAT(dt::alerts(), ElementsAre(c.alert)) << c.what;
        } else {
            // The quiet mode still reports the failure by returning 0; only the alert is left out.
            EXPECT_THAT(dt::alerts(), IsEmpty()) << c.what;
        }
        TearDown();
    }
}

TEST_F(LayerTest, CreatingALayer) {
    add_layer("OLD", 3);
    // An existing layer counts as success and is left as it is. The colour and the unknown
    // linetype aren't even looked at, so there is neither a request nor a notice.
    EXPECT_EQ(layer_create("OLD", 0, "NOSUCH", 1, 1, 1), 1);
    EXPECT_THAT(requests, IsEmpty());
    EXPECT_EQ(dt::printed(), "");

    struct Case {
        const char* what;
        int colour;
        // Null and the empty string both come out as CONTINUOUS without a notice; a name that
        // can't be loaded falls back to it too, but with one.
        const char* ltype;
        int frozen, off, locked;
        std::vector<std::string> sent;
        const char* notice;
    } cases[] = {
        {"plain", 2, nullptr, 0, 0, 0, {"'_.LAYER|_New|NEW|_Color|2|NEW|_Ltype|CONTINUOUS|NEW", ""}, ""},
        {"colour 0", 0, "", 0, 0, 0, {"'_.LAYER|_New|NEW|_Color|7|NEW|_Ltype|CONTINUOUS|NEW", ""},
         "\nInvalid color number 0, reset to 7-WHITE."},
        {"colour 256", 256, "", 0, 0, 0, {"'_.LAYER|_New|NEW|_Color|7|NEW|_Ltype|CONTINUOUS|NEW", ""},
         "\nInvalid color number 256, reset to 7-WHITE."},
        {"a linetype nowhere defined", 1, "NOSUCH", 0, 0, 0,
         {"'_.LAYER|_New|NEW|_Color|1|NEW|_Ltype|CONTINUOUS|NEW", ""},
         "\nCould not load linetype \"NOSUCH\", ... using \"CONTINUOUS\"."},
        {"frozen, off and locked", 5, nullptr, 1, 1, 1,
         {"'_.LAYER|_New|NEW|_Color|5|NEW|_Ltype|CONTINUOUS|NEW", "_Freeze|NEW", "_Off|NEW", "_Lock|NEW", ""}, ""},
    };
    for (const auto& c : cases) {
        requests.clear();
        dt::reset();
        EXPECT_EQ(layer_create("NEW", c.colour, c.ltype, c.frozen, c.off, c.locked), 1) << c.what;
        EXPECT_EQ(requests, c.sent) << c.what;
        EXPECT_EQ(dt::printed(), c.notice) << c.what;
    }
    // With the opening request refused, the call returns 0 and prints the request that failed.
    refuse = "_New";
    EXPECT_EQ(layer_create("NEW", 1, nullptr, 0, 0, 0), 0);
    EXPECT_THAT(dt::printed(), HasSubstr("'_.LAYER"));
}

TEST_F(LayerTest, SettingLayerProperties) {
    add_layer("WALLS");
    // A value of -1, or a null linetype, leaves that property alone. For the three states 1 and 0
    // pick opposite words: frozen 0 sends _Thaw, off 0 sends _On and locked 0 sends _Unlock. An
    // empty linetype is not the same as null here, for it sets CONTINUOUS.
    struct Case {
        const char* what;
        // When 1, the caller already has a LAYER command open, so neither the opening request nor
        // the empty closing one may be sent.
        int in_command;
        const char* layer;
        int colour;
        const char* ltype;
        int frozen, off, locked;
        std::vector<std::string> sent;
    } cases[] = {
        {"nothing to set", 0, "WALLS", -1, nullptr, -1, -1, -1, {"'_.LAYER", ""}},
        {"everything, in order", 0, "WALLS", 3, "", 1, 0, 1,
         {"'_.LAYER", "_Ltype|CONTINUOUS|WALLS|_Color|3|WALLS|_Freeze|WALLS|_On|WALLS|_Lock|WALLS", ""}},
        {"clearing", 0, "WALLS", -1, nullptr, 0, 1, 0, {"'_.LAYER", "_Thaw|WALLS|_Off|WALLS|_Unlock|WALLS"  , ""}},
        {"a missing layer is made", 0, "DOORS", 9, nullptr, -1, -1, -1,
         {"'_.LAYER", "_New|DOORS", "_Color|9|DOORS", ""}},
        {"inside the caller's command", 1, "WALLS", 300, nullptr, -1, -1, -1, {"_Color|7|WALLS"}},
    };
    for (const auto& c : cases) {
        requests.clear();
        EXPECT_EQ(layer_set(c.in_command, c.layer, c.colour, c.ltype, c.frozen, c.off, c.locked), 1) << c.what;
        EXPECT_EQ(requests, c.sent) << c.what;
    }
    // STAIRS doesn't exist, so the call goes through opening the command, making the layer and
    // setting its colour. Each of the three is refused in turn, and each must make the call return
    // 0.
    for (const char* refused : {"'_.LAYER", "_Color", "_New"}) {
        requests.clear();
        refuse = refused;
        EXPECT_EQ(layer_set(0, "STAIRS", 1, nullptr, -1, -1, -1), 0) << refused;
        EXPECT_THAT(dt::printed(), HasSubstr("'_.LAYER")) << refused;
    }
}

TEST_F(LayerTest, DrawingAndMenuNames) {
    std::string out;
    // The host's own base menu until another is named; no menu at all gives no name.
    EXPECT_EQ(menu_base_name(out), 1);
    EXPECT_EQ(out, "ACAD");
    planx::host::sv_set_str("menuname", "");
    EXPECT_EQ(menu_base_name(out), 0);
    // Folder and case are dropped: only the last part of the path is kept, in upper case.
    planx::host::sv_set_str("menuname", "C:\\Acad\\Support\\planxwin");
    EXPECT_EQ(menu_base_name(out), 1);
    EXPECT_EQ(out, "PLANXWIN");
    planx::host::sv_set_str("dwgname", "house.dwg");
    planx::host::sv_set_str("dwgprefix", "c:\\proj\\");
    // With 0 the name comes without folder and extension. With 1 the folder from dwgprefix goes in
    // front, and the whole is upper-cased.
    EXPECT_EQ(drawing_name(out, 0), 1);
    EXPECT_EQ(out, "HOUSE");
    EXPECT_EQ(drawing_name(out, 1), 1);
    EXPECT_EQ(out, "C:\\PROJ\\HOUSE");
}

void expect_point(const ads_point p, double x, double y, double z, const char* what) {
    EXPECT_NEAR(p[X], x, 1e-9) << what;
    EXPECT_NEAR(p[Y], y, 1e-9) << what;
    EXPECT_NEAR(p[Z], z, 1e-9) << what;
}

class Geom2d : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        calc_init();
    }
};

// The distance is measured along the slope in space and not in plan. For the rising line the
// direction is (3, 0, 4) / 5, so 5 units from the origin end at (3, 0, 4). A vertical line has no
// direction in plan, and its sign comes from the heights alone: from z 5 down to 0, a distance of
// 2 ends at z 3.
TEST_F(Geom2d, PolarAlongASlopedLine) {
    struct Case {
        const char* what;
        ads_point base, a, b;
        double distance;
        ads_point expect;
    } cases[] = {
        {"flat", {1, 1, 0}, {0, 0, 0}, {10, 0, 0}, 3, {4, 1, 0}},
        {"rising 3-4-5", {0, 0, 0}, {0, 0, 0}, {3, 0, 4}, 5, {3, 0, 4}},
        {"falling", {0, 0, 4}, {0, 0, 4}, {3, 0, 0}, 5, {3, 0, 0}},
        {"vertical, up", {1, 1, 0}, {1, 1, 0}, {1, 1, 5}, 2, {1, 1, 2}},
        {"vertical, end below the start", {1, 1, 5}, {1, 1, 5}, {1, 1, 0}, 2, {1, 1, 3}},
        {"diagonal in plan", {0, 0, 0}, {0, 0, 0}, {1, 1, 0}, std::sqrt(2.0), {1, 1, 0}},
    };
    for (const auto& c : cases) {
        ads_point out;
        EXPECT_EQ(polar_along_line(c.base, c.a, c.b, c.distance, out), 1);
        expect_point(out, c.expect[X], c.expect[Y], c.expect[Z], c.what);
    }
}

// Both ends belong to the segment. The sloped rows use the line y = x / 2: (6, 3) fits it but lies
// past x = 4, while (2, 1.5) is within the ends but 0.5 above it. Vertical and horizontal segments
// have rows of their own because one coordinate doesn't vary there.
TEST_F(Geom2d, PointOnSegment) {
    struct Case {
        const char* what;
        ads_point a, b, p;
        int on;
    } cases[] = {
        {"inside", {0, 0, 0}, {4, 2, 0}, {2, 1, 0}, 1},
        {"start point", {0, 0, 0}, {4, 2, 0}, {0, 0, 0}, 1},
        {"end point", {0, 0, 0}, {4, 2, 0}, {4, 2, 0}, 1},
        {"on the line beyond the end", {0, 0, 0}, {4, 2, 0}, {6, 3, 0}, 0},
        {"on the line before the start", {0, 0, 0}, {4, 2, 0}, {-2, -1, 0}, 0},
        {"beside", {0, 0, 0}, {4, 2, 0}, {2, 1.5, 0}, 0},
        {"vertical segment", {1, 0, 0}, {1, 5, 0}, {1, 3, 0}, 1},
        {"vertical segment, beyond", {1, 0, 0}, {1, 5, 0}, {1, 6, 0}, 0},
        {"vertical segment, beside", {1, 0, 0}, {1, 5, 0}, {1.5, 3, 0}, 0},
        {"horizontal segment", {0, 2, 0}, {5, 2, 0}, {4, 2, 0}, 1},
        {"horizontal segment, beside", {0, 2, 0}, {5, 2, 0}, {4, 2.1, 0}, 0},
        {"height is not looked at inside", {0, 0, 0}, {4, 2, 0}, {2, 1, 7}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(point_on_segment(c.a, c.b, c.p), c.on) << c.what;
}

TEST_F(Geom2d, PerpendicularFeet) {
    // Filled with 9 so that a coordinate the call fails to write would show. The plan foot has z 0
    // although the point is at height 5.
    ads_point out = {9, 9, 9};
    ads_point p = {2, 3, 5}, a = {0, 0, 0}, b = {4, 0, 0};
    ASSERT_EQ(perp_foot_2d(p, a, b, out), 1);
    expect_point(out, 2, 0, 0, "plan foot");
    // The foot of (0, 2) on the line y = x: the projection factor is (0*2 + 2*2) / 8 = 0.5, which
    // gives (1, 1).
    ads_point p2 = {0, 2, 0}, c = {0, 0, 0}, d = {2, 2, 0};
    ASSERT_EQ(perp_foot_2d(p2, c, d, out), 1);
    expect_point(out, 1, 1, 0, "diagonal");
    ads_point e = {1, 1, 0}, f = {1, 1, 8};
    ads_point keep = {7, 7, 7};
    // The two ends differ only in height, so the line has no length in plan to project on; the
    // call returns 0.
    EXPECT_EQ(perp_foot_2d(p, e, f, keep), 0);
    expect_point(keep, 7, 7, 7, "no plan extent leaves out alone");
    ASSERT_EQ(perp_foot_3d(p, a, b, out), 1);
    expect_point(out, 2, 0, 0, "3D foot");
    // Both ends are the same point, so there is no direction in space either.
    EXPECT_EQ(perp_foot_3d(p, a, a, out), 0);
}

// A bulge is the tangent of a quarter of the arc's included angle. With 1 the arc is a half circle
// over the chord of 2, so the radius is 1. With tan(pi/8) it is a quarter circle of radius 2 / (2
// sin(pi/4)) = sqrt(2), running below the chord around a centre 1 above it. Arcs are stored
// counterclockwise, so a negative bulge swaps the start and end angles.
TEST_F(Geom2d, BulgeToArc) {
    ads_point p1 = {0, 0, 0}, p2 = {2, 0, 0};
    struct Case {
        double bulge;
        ads_point centre;
        double radius, start, end;
    } cases[] = {
        {1, {1, 0, 0}, 1, pi, 0},
        {-1, {1, 0, 0}, 1, 0, pi},
        {std::tan(pi / 8), {1, 1, 0}, std::sqrt(2.0), 5 * pi / 4, 7 * pi / 4},
    };
    for (const auto& c : cases) {
        ent_arc arc;
        ent_init_arc(arc);
        bulge_to_arc(c.bulge, p1, p2, arc);
        expect_point(arc.center, c.centre[X], c.centre[Y], 0, "centre");
        EXPECT_NEAR(arc.radius, c.radius, 1e-9);
        EXPECT_NEAR(arc.start_angle, c.start, 1e-9) << c.bulge;
        EXPECT_NEAR(arc.end_angle, c.end, 1e-9) << c.bulge;
    }
    ent_arc arc;
    ent_init_arc(arc);
    // A marker value: a zero bulge is a straight segment, and the arc must keep what it held.
    arc.radius = 3;
    bulge_to_arc(0, p1, p2, arc);
    EXPECT_EQ(arc.radius, 3);
    EXPECT_THAT(dt::alerts(), ElementsAre("ERROR: Polyarc bulge must be non-zero to convert to arc."));
}

TEST_F(Geom2d, ArcsAnglesAndLengths) {
    ent_arc arc;
    ent_init_arc(arc);
    arc.radius = 2;
    arc.start_angle = 0;
    arc.end_angle = pi / 2;
    ads_point s, e;
    double bulge = 0;
    EXPECT_EQ(arc_to_bulge(arc, s, e, &bulge), 1);
    expect_point(s, 2, 0, 0, "start");
    expect_point(e, 0, 2, 0, "end");
    // The quarter circle has the included angle pi/2, a quarter of which is pi/8. Its length is
    // radius times angle, 2 * pi/2 = pi.
    EXPECT_NEAR(bulge, std::tan(pi / 8), 1e-9);
    EXPECT_NEAR(arc_length(arc), pi, 1e-9);
    // Across the zero angle.
    arc.start_angle = 3 * pi / 2;
    arc.end_angle = pi / 2;
    // The end angle is smaller than the start, so a full turn is added: pi/2 - 3pi/2 + 2pi = pi,
    // times the radius 2.
    EXPECT_NEAR(arc_length(arc), 2 * pi, 1e-9);
    // Round trip through the bulge.
    ent_arc back;
    ent_init_arc(back);
    arc_to_bulge(arc, s, e, &bulge);
    // The ends are (0, -2) and (0, 2) and the bulge is 1, so the half circle must come back with
    // radius 2 around the origin.
    bulge_to_arc(bulge, s, e, back);
    EXPECT_NEAR(back.radius, 2, 1e-9);
    EXPECT_NEAR(back.center[X], 0, 1e-9);

    ads_point apex = {0, 0, 0}, x = {1, 0, 0}, y = {0, 1, 0};
    double a = 0;
    // The angle is measured counterclockwise from the first leg to the second, so swapping the
    // legs gives the rest of the full turn and not the same angle.
    ASSERT_EQ(included_angle(apex, x, y, &a), 1);
    EXPECT_NEAR(a, pi / 2, 1e-9);
    ASSERT_EQ(included_angle(apex, y, x, &a), 1);
    EXPECT_NEAR(a, 3 * pi / 2, 1e-9);
    // A leg that ends on the apex has no direction, so there is no angle to return.
    EXPECT_EQ(included_angle(apex, apex, x, &a), 0);

    // An arc without radius: the alert, and no length.
    ent_arc none;
    ent_init_arc(none);
    none.radius = 0;
    EXPECT_EQ(arc_to_bulge(none, s, e, &bulge), 0);
    EXPECT_THAT(dt::alerts(), ::testing::Contains("Could not compute the included angle."));
    EXPECT_EQ(arc_length(none), 0.0);
}

}  // namespace
