/*
 * Checks ads_trans, which carries a point or a displacement from one coordinate system to another.
 * A system is given as a resbuf holding a code (0 world, 1 UCS, 2 display), a normal vector or an
 * entity name; small helpers build these, and trans makes the call and returns status and point
 * together. One fixture sets a tilted UCS with its own origin, so that mixed-up axes or a
 * forgotten origin change the result. The last test follows one session through a chain of UCS
 * changes, where each step starts from the state the step before it left.
 */
#include "geom_fixture.h"
#include "host/db/db_undo.h"
#include "host/include/ads.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using planx::db::Point3;

resbuf code(int c) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(c);
    return rb;
}

// The vector stands for the entity system whose Z axis points along it. Its length does not
// matter, as (0, 0, 5) serves for +Z, but it must not be zero.
resbuf normal(double x, double y, double z) {
    resbuf rb{};
    rb.restype = RT3DPOINT;
    rb.resval.rpoint[0] = x;
    rb.resval.rpoint[1] = y;
    rb.resval.rpoint[2] = z;
    return rb;
}

// The entity id travels in the first half of the name, and the second half is zero.
resbuf ename(planx::db::ObjId id) {
    resbuf rb{};
    rb.restype = RTENAME;
    rb.resval.rlname[0] = static_cast<int64_t>(id);
    rb.resval.rlname[1] = 0;
    return rb;
}

struct Trans {
    int status;
    Point3 p;
};

// disp 0 moves a point, origins included; 1 turns a displacement, where origins play no part. The
// point is meaningful when status is RTNORM, so callers that use the point mostly assert the
// status first.
Trans trans(Point3 p, const resbuf& from, const resbuf& to, int disp) {
    ads_point in = {p[0], p[1], p[2]}, out = {0, 0, 0};
    int st = ads_trans(in, &from, &to, disp, out);
    return {st, {out[0], out[1], out[2]}};
}

void expect_near(const Point3& a, const Point3& b, const char* what) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-9) << what << " [" << k << "]";
}

// A UCS whose X axis is world Y and whose Y axis is world Z, at (10, 20, 30).
class TransTilted : public FreshSession {
protected:
    // The UCS Z axis follows as X cross Y, which is world X here. The UCS point (1, 2, 3) is
    // therefore (10 + 3, 20 + 1, 30 + 2) = (13, 21, 32) in the world.
    void SetUp() override {
        FreshSession::SetUp();
        planx::host::sv_set_point("ucsorg", {10, 20, 30});
        planx::host::sv_set_point("ucsxdir", {0, 1, 0});
        planx::host::sv_set_point("ucsydir", {0, 0, 1});
    }
};

// The axes of an entity system come from its normal by the arbitrary axis rule. For -Z they are
// world -X, Y and -Z, so (1, 2, 3) becomes (-1, 2, -3). For +X they are world Y, Z and X, so the
// UCS point goes through the world point (13, 21, 32) to (21, 32, 13).
TEST_F(TransTilted, BetweenTheSystems) {
    struct Case {
        const char* name;
        Point3 p;
        resbuf from, to;
        int disp;
        Point3 result;
    } cases[] = {
        {"UCS to WCS", {1, 2, 3}, code(1), code(0), 0, {13, 21, 32}},
        {"UCS to WCS, displacement", {1, 2, 3}, code(1), code(0), 1, {3, 1, 2}},
        {"WCS to UCS", {13, 21, 32}, code(0), code(1), 0, {1, 2, 3}},
        {"WCS to WCS", {1, 2, 3}, code(0), code(0), 0, {1, 2, 3}},
        {"WCS to the ECS of -Z", {1, 2, 3}, code(0), normal(0, 0, -1), 0, {-1, 2, -3}},
        {"ECS of +Z is the WCS", {1, 2, 3}, normal(0, 0, 5), code(0), 0, {1, 2, 3}},
        {"UCS to the ECS of +X", {1, 2, 3}, code(1), normal(1, 0, 0), 0, {21, 32, 13}},
        {"ECS to ECS", {1, 2, 3}, normal(0, 0, -1), normal(1, 0, 0), 1, {2, -3, -1}},
    };
    for (const auto& c : cases) {
        Trans t = trans(c.p, c.from, c.to, c.disp);
        ASSERT_EQ(t.status, RTNORM) << c.name;
        expect_near(t.p, c.result, c.name);
    }
}

TEST_F(TransTilted, RoundTripsComeBack) {
    const Point3 points[] = {{0, 0, 0}, {1, -2, 3.5}, {1e4, 2e-3, -7}};
    // The last normal leans so little from Z that the arbitrary axis rule builds its X axis from
    // world Y; the one before it takes the other branch, from world Z.
    const resbuf systems[] = {code(0), code(1), code(2), normal(0.3, -0.4, 0.866), normal(0.001, 0.002, 1)};
    for (const auto& a : systems)
        for (const auto& b : systems)
            for (int disp = 0; disp <= 1; ++disp)
                for (const auto& p : points) {
                    Trans there = trans(p, a, b, disp);
                    ASSERT_EQ(there.status, RTNORM);
                    Trans back = trans(there.p, b, a, disp);
                    ASSERT_EQ(back.status, RTNORM);
                    // The tolerance grows with the coordinate, since 1e4 cannot be held to the
                    // same absolute error as 2e-3.
                    for (int k = 0; k < 3; ++k) EXPECT_NEAR(back.p[k], p[k], 1e-8 * (1 + std::fabs(p[k])));
                }
}

TEST_F(TransTilted, ArbitraryAxisKeepsTheFrameSquare) {
    // The ECS axes of any normal are unit length and square: lengths and the normal's own
    // direction (the ECS Z axis) carry over.
    const resbuf n = normal(2, -3, 6);
    // The normal (2, -3, 6) has length 7, the root of 4 + 9 + 36, so 7 units along the system's Z
    // axis must give back the normal itself.
    Trans z = trans({0, 0, 7}, n, code(0), 1);
    ASSERT_EQ(z.status, RTNORM);
    expect_near(z.p, {2, -3, 6}, "Z axis along the normal");
    Trans x = trans({1, 0, 0}, n, code(0), 1);
    EXPECT_NEAR(std::hypot(x.p[0], x.p[1], x.p[2]), 1.0, 1e-12);
    // The dot product with the normal, which is zero when the X axis is square to it.
    EXPECT_NEAR(x.p[0] * 2 - x.p[1] * 3 + x.p[2] * 6, 0.0, 1e-12);
    EXPECT_NEAR(x.p[2], 0.0, 1e-12);  // the ECS X axis lies in the world XY plane
}

// The three entities differ in how group 210 counts: the circle's sets its system, the line's is
// ignored, and the text has none and falls back to world Z. The drawing takes over each entity
// through the moved pointer, so the test keeps the ids to name them by.
TEST_F(TransTilted, EntitySystemByName) {
    auto& dwg = planx::host::drawing();
    auto circle = std::make_unique<planx::db::Entity>();
    circle->type = "CIRCLE";
    circle->groups() = {{10, Point3{1, 2, 3}}, {40, 1.0}, {210, Point3{0, 0, -1}}};
    auto circle_id = dwg.add(std::move(circle));
    auto line = std::make_unique<planx::db::Entity>();
    line->type = "LINE";
    line->groups() = {{10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}, {210, Point3{0, 0, -1}}};
    auto line_id = dwg.add(std::move(line));
    auto plain = std::make_unique<planx::db::Entity>();
    plain->type = "TEXT";
    auto plain_id = dwg.add(std::move(plain));

    Trans c = trans({1, 2, 3}, ename(circle_id), code(0), 0);
    ASSERT_EQ(c.status, RTNORM);
    expect_near(c.p, {-1, 2, -3}, "circle's own system");
    Trans l = trans({1, 2, 3}, ename(line_id), code(0), 0);
    ASSERT_EQ(l.status, RTNORM);
    expect_near(l.p, {1, 2, 3}, "a line keeps world coordinates");
    Trans t = trans({1, 2, 3}, code(0), ename(plain_id), 0);
    ASSERT_EQ(t.status, RTNORM);
    expect_near(t.p, {1, 2, 3}, "no 210: the world Z axis");

    // An erased entity and an id that was not added both fail, but with different error numbers:
    // 17 for the erased one and 2 for the unknown one.
    dwg.edit(circle_id)->erased = true;
    EXPECT_EQ(trans({1, 2, 3}, ename(circle_id), code(0), 0).status, RTERROR);
    EXPECT_EQ(planx::host::get_errno(), 17);
    EXPECT_EQ(trans({1, 2, 3}, code(0), ename(9999), 0).status, RTERROR);
    EXPECT_EQ(planx::host::get_errno(), 2);
}

// Bit 8 in group 70 marks a 3D polyline, whose 210 is then ignored. The vertex carries no groups
// of its own and is judged by its owner.
TEST_F(TransTilted, ThreeDimensionalPolylinesKeepWorldCoordinates) {
    auto& dwg = planx::host::drawing();
    auto poly = std::make_unique<planx::db::Entity>();
    poly->type = "POLYLINE";
    poly->groups() = {{70, std::int16_t{8}}, {210, Point3{0, 0, -1}}};
    auto poly_id = dwg.add(std::move(poly));
    auto vertex = std::make_unique<planx::db::Entity>();
    vertex->type = "VERTEX";
    vertex->owner = poly_id;
    auto vertex_id = dwg.add(std::move(vertex));
    expect_near(trans({1, 2, 3}, ename(poly_id), code(0), 0).p, {1, 2, 3}, "3D polyline");
    expect_near(trans({1, 2, 3}, ename(vertex_id), code(0), 0).p, {1, 2, 3}, "its vertex");
    // Clearing the flag on the polyline alone must change the result for its untouched vertex.
    // Index 0 is group 70 because it comes first in the list above.
    dwg.edit(poly_id)->groups()[0].value = std::int16_t{0};
    expect_near(trans({1, 2, 3}, ename(vertex_id), code(0), 0).p, {-1, 2, -3}, "2D polyline vertex");
}

TEST_F(TransTilted, BadSystemsFail) {
    struct Case {
        const char* name;
        resbuf from;
        int err;
    } cases[] = {
        {"code 3", code(3), 16},
        {"code -1", code(-1), 16},
        {"zero normal", normal(0, 0, 0), 15},
        {"not a system", [] { resbuf r{}; r.restype = RTREAL; return r; }(), 16},
    };
    for (const auto& c : cases) {
        // Cleared before each call, so an error number left by the previous row cannot satisfy the
        // check.
        planx::host::set_errno(0);
        EXPECT_EQ(trans({1, 2, 3}, c.from, code(0), 0).status, RTERROR) << c.name;
        EXPECT_EQ(planx::host::get_errno(), c.err) << c.name;
    }
    ads_point p = {1, 2, 3}, out;
    resbuf w = code(0);
    EXPECT_EQ(ads_trans(p, nullptr, &w, 0, out), RTERROR);
    EXPECT_EQ(planx::host::get_errno(), 15);
}

// Input and output are the same array, so the conversion must be done reading all three
// coordinates before it overwrites the first: every world coordinate here depends on a different
// UCS one.
TEST_F(TransTilted, ResultMayBeTheInput) {
    ads_point p = {1, 2, 3};
    resbuf u = code(1), w = code(0);
    ASSERT_EQ(ads_trans(p, &u, &w, 0, p), RTNORM);
    expect_near({p[0], p[1], p[2]}, {13, 21, 32}, "in place");
}

class TransDisplay : public FreshSession {};

// A twist of a quarter turn moves world X onto the display's Y axis, which fixes the direction of
// the turn as well as its size.
TEST_F(TransDisplay, PlanViewTwistedAQuarterTurn) {
    planx::host::sv_set_real("viewtwist", std::numbers::pi / 2);
    Trans d = trans({1, 0, 0}, code(0), code(2), 0);
    ASSERT_EQ(d.status, RTNORM);
    expect_near(d.p, {0, 1, 0}, "world X shows upward");
}

TEST_F(TransDisplay, OriginAtTargetAndZTowardTheViewer) {
    planx::host::sv_set_point("target", {5, 5, 0});
    planx::host::sv_set_point("viewdir", {1, 1, 1});
    Trans t = trans({5, 5, 0}, code(0), code(2), 0);
    expect_near(t.p, {0, 0, 0}, "target");
    // The point lies at target + (1, 1, 1), straight along the view direction, so X and Y vanish
    // and Z is the length of that step, the root of 3.
    Trans eye = trans({6, 6, 1}, code(0), code(2), 0);
    expect_near(eye.p, {0, 0, std::sqrt(3.0)}, "along the view direction");
    // Passed as a displacement, so the target is not subtracted and the direction alone is tested.
    Trans up = trans({0, 0, 1}, code(0), code(2), 1);
    EXPECT_GT(up.p[1], 0.0);  // world up shows up on the screen
    EXPECT_NEAR(up.p[0], 0.0, 1e-12);
}

}  // namespace

TEST_F(FreshSession, TheUcsOfAConversionFollowsEveryChange) {
    // The UCS (and whether it is the world) is worked out once and kept: each change of it must be
    // seen by the next conversion.
    using planx::host::sv_set_point;
    // A pointer, so that the step that resets the host can aim it at the new drawing's journal.
    planx::db::Journal* journal = &planx::host::drawing().journal();
    const struct {
        const char* what;
        std::function<void()> change;
        Point3 ucs;  // of the world point (1, 2, 3)
        int world;   // worlducs
    } steps[] = {
        {"the world", [] {}, {1, 2, 3}, 1},
        {"origin moved", [] { sv_set_point("ucsorg", {1, 1, 1}); }, {0, 1, 2}, 0},
        {"tilted: X along world Y, Y along world Z",
         [] {
             // Y is set first so that the axes stay square in between; X first would put both
             // along world Y. This order also makes the X axis the latest change, the one that
             // undoing a single step takes back.
             sv_set_point("ucsydir", {0, 0, 1});
             sv_set_point("ucsxdir", {0, 1, 0});
         },
         {1, 2, 0}, 0},
        {"the X axis undone: Y along world Z, Z along world -Y", [&] { journal->steps(1); }, {0, 2, -1}, 0},
        {"redone", [&] { journal->redo(); }, {1, 2, 0}, 0},
        {"a new drawing", [&] {
             planx::host::reset_host();
             journal = &planx::host::drawing().journal();
         },
         {1, 2, 3}, 1},
        {"the header set by a file's reader", [] {
             // This writes the header variable directly and not through sv_set_point, so the kept
             // UCS has to notice changes made by that route too.
             planx::host::drawing().edit_header_var("$UCSORG").groups = {{10, Point3{0, 0, 3}}};
         },
         {1, 2, 0}, 0},
    };
    // With the origin at (1, 1, 1), the world point is (0, 1, 2) away from it. The tilted axes
    // read that as Y, Z, X, giving (1, 2, 0), and after the undo as X, Z, -Y, giving (0, 2, -1).
    for (const auto& s : steps) {
        s.change();
        Trans t = trans({1, 2, 3}, code(0), code(1), 0);
        ASSERT_EQ(t.status, RTNORM) << s.what;
        expect_near(t.p, s.ucs, s.what);
        EXPECT_EQ(planx::host::sv_get_int("worlducs"), s.world) << s.what;
    }
}
