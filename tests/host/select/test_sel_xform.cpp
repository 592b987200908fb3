/*
 * Transforms sets of entities with ads_xformss and checks the stored groups by hand-worked
 * numbers: moves, turns, equal scaling and mirroring, for plain entities, inserts with attributes
 * and dimensions. The helpers build matrices, and the fixture's xform() wraps the ids in a
 * temporary set and returns the result code. Transforms within a test add up, so later
 * expectations start from the result of earlier ones. The last tests cover matrices that are
 * refused, undo and locked layers.
 */
#include "select_fixture.h"

#include "host/select/sel_shape.h"

#include <cmath>
#include <numbers>

using namespace planx;
using namespace planx::select;
using namespace planx::select::testing;

namespace {

constexpr double kPi = std::numbers::pi;

Mat4 move(double dx, double dy, double dz = 0) { return Mat4::translation({dx, dy, dz}); }
// Turns counter-clockwise seen from +Z. Matrices act on column vectors, so in a product the
// right-hand one is applied first.
Mat4 turn_z(double a) {
    Mat4 m = Mat4::identity();
    m.m[0][0] = std::cos(a);
    m.m[0][1] = -std::sin(a);
    m.m[1][0] = std::sin(a);
    m.m[1][1] = std::cos(a);
    return m;
}
// Turns +Y towards +Z: at a quarter turn (1, 2, 0) goes to (1, 0, 2).
Mat4 turn_x(double a) {
    Mat4 m = Mat4::identity();
    m.m[1][1] = std::cos(a);
    m.m[1][2] = -std::sin(a);
    m.m[2][1] = std::sin(a);
    m.m[2][2] = std::cos(a);
    return m;
}
Mat4 scale(double sx, double sy, double sz) {
    Mat4 m = Mat4::identity();
    m.m[0][0] = sx;
    m.m[1][1] = sy;
    m.m[2][2] = sz;
    return m;
}

class XformTest : public SelectTest {
protected:
    // Uses EXPECT because the ASSERT macros work only in functions that return void. The set is
    // freed whether or not the transform succeeded.
    int xform(const std::vector<ObjId>& ids, const Mat4& m) {
        ads_name ss;
        EXPECT_EQ(sel_new_set(ids, ss), RTNORM);
        ads_matrix a;
        m.to_ads(a);
        int rc = ads_xformss(ss, a);
        ads_ssfree(ss);
        return rc;
    }
    // Gives the group as stored; for entities kept in their own system use wcs() to get a place in
    // the world.
    Point3 pt(ObjId id, int code) { return db::group_point(ent(id).groups(), code); }
    double real(ObjId id, int code) { return db::group_real(ent(id).groups(), code); }
    // A point of an entity kept in its entity system, in world coordinates.
    Point3 wcs(ObjId id, int code) { return geom::geom_to_wcs(sel_ecs(ent(id).groups()), pt(id, code), false); }
};

}  // namespace

TEST_F(XformTest, MovesTurnsAndScales) {
    ObjId l = line({0, 0, 0}, {1, 0, 0});
    ObjId c = circle({1, 0, 0}, 1);
    ObjId a = arc({0, 0, 0}, 1, 0, kPi / 2);
    ObjId t = make({{0, str("TEXT")}, {10, Point3{1, 1, 0}}, {40, 1.0}, {1, str("X")}, {50, 0.25}});

    ASSERT_EQ(xform({l}, move(2, 3)), RTNORM);
    expect_near(pt(l, 10), {2, 3, 0});
    expect_near(pt(l, 11), {3, 3, 0});

    // The centre (1, 0) goes to (0, 1), and both arc angles grow by a quarter turn, from 0 and
    // pi/2 to pi/2 and pi.
    ASSERT_EQ(xform({c, a, t}, turn_z(kPi / 2)), RTNORM);
    expect_near(pt(c, 10), {0, 1, 0});
    EXPECT_NEAR(real(c, 40), 1, 1e-12);
    EXPECT_NEAR(real(a, 50), kPi / 2, 1e-12);
    EXPECT_NEAR(real(a, 51), kPi, 1e-12);
    expect_near(pt(t, 10), {-1, 1, 0});
    EXPECT_NEAR(real(t, 50), 0.25 + kPi / 2, 1e-12);

    // The circle starts from (0, 1), where the turn left it, so doubling gives (0, 2).
    ASSERT_EQ(xform({c, t}, scale(2, 2, 2)), RTNORM);
    expect_near(pt(c, 10), {0, 2, 0});
    EXPECT_NEAR(real(c, 40), 2, 1e-12);
    EXPECT_NEAR(real(t, 40), 2, 1e-12);
    EXPECT_NEAR(real(t, 50), 0.25 + kPi / 2, 1e-12);  // scaling keeps the direction
}

TEST_F(XformTest, EntitySystemPointsStayInTheirSystem) {
    // A circle seen from below: its centre (1, 0) in its own system is (-1, 0) in the world.
    ObjId c = make({{0, str("CIRCLE")}, {10, Point3{1, 0, 0}}, {40, 1.0}, {210, Point3{0, 0, -1}}});
    expect_near(wcs(c, 10), {-1, 0, 0});
    // The normal points down, so the stored X axis runs against the world's: a move by +1 in the
    // world takes 1 off the stored x.
    ASSERT_EQ(xform({c}, move(1, 0)), RTNORM);
    expect_near(wcs(c, 10), {0, 0, 0});
    expect_near(pt(c, 210), {0, 0, -1});
    // Turned about X a quarter: the circle stands up and its centre goes with it.
    ObjId up = circle({1, 2, 0}, 1);
    ASSERT_EQ(xform({up}, turn_x(kPi / 2)), RTNORM);
    expect_near(pt(up, 210), {0, -1, 0});
    expect_near(wcs(up, 10), {1, 0, 2});
}

TEST_F(XformTest, MirrorsKeepTheShape) {
    ObjId a = arc({0, 0, 0}, 1, 0, kPi / 2);
    block("B", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 1, 0}}}});
    ObjId i = insert("B", {0, 0, 0});
    ObjId p = polyline({{0, 0, 0}, {2, 0, 0}}, {1.0, 0.0});
    ObjId t = make({{0, str("TEXT")}, {10, Point3{1, 0, 0}}, {40, 1.0}, {1, str("X")}});
    // Mirroring in x takes an angle t to pi - t, so the arc's ends 0 and pi/2 become pi and pi/2.
    // They have to be swapped for the arc to run counter-clockwise from pi/2 to pi.
    ASSERT_EQ(xform({a, i, p, t}, scale(-1, 1, 1)), RTNORM);
    // The arc of the first quadrant becomes the arc of the second, still counter-clockwise.
    EXPECT_NEAR(real(a, 50), kPi / 2, 1e-12);
    EXPECT_NEAR(real(a, 51), kPi, 1e-12);
    // The insert is turned half round and flipped in its Y direction: (1, 1) lands on (-1, 1).
    EXPECT_NEAR(real(i, 50), kPi, 1e-12);
    EXPECT_NEAR(real(i, 41), 1, 1e-12);
    EXPECT_NEAR(real(i, 42), -1, 1e-12);
    // Checks the drawn line too, since rotation and scales are right only in combination: (1, 1)
    // flipped is (1, -1), and half a turn takes that to (-1, 1).
    Shape s = sel_entity_shape(d(), ent(i));
    ASSERT_EQ(s.pieces.size(), 1u);
    const auto& seg = std::get<geom::HitSegment>(s.pieces[0].piece);
    expect_near(seg.b, {-1, 1, 0});
    // Vertices go across and their bulges change sign.
    ObjId v0 = ent(p).subs.at(0), v1 = ent(p).subs.at(1);
    expect_near(pt(v0, 10), {0, 0, 0});
    expect_near(pt(v1, 10), {-2, 0, 0});
    EXPECT_EQ(real(v0, 42), -1.0);
    // Text is drawn upside down at half a turn: the same as mirrored.
    EXPECT_NEAR(real(t, 50), kPi, 1e-12);
    // Bit 4 of group 71 means upside down; it is masked so that the other bits do not matter.
    EXPECT_EQ(db::group_int(ent(t).groups(), 71) & 4, 4);
    expect_near(pt(t, 10), {-1, 0, 0});
}

TEST_F(XformTest, AttributesGoWithTheirInsert) {
    block("TAG", {{{0, str("ATTDEF")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {1, str("")}, {3, str("?")}, {2, str("T")}}},
          {0, 0, 0}, 2);
    make({{0, str("INSERT")}, {66, S(1)}, {2, str("TAG")}, {10, Point3{5, 0, 0}}});
    make({{0, str("ATTRIB")}, {10, Point3{5, 1, 0}}, {40, 1.0}, {1, str("A")}, {2, str("T")}});
    // For an entity with attributes the id is taken from the closing SEQEND, which completes the
    // insert.
    ObjId ins = make({{0, str("SEQEND")}});
    ObjId att = ent(ins).subs.at(0);
    // The turn comes first, then the move: the insert goes (5, 0), (0, 5), (10, 5) and the
    // attribute (5, 1), (-1, 5), (9, 5).
    ASSERT_EQ(xform({ins}, move(10, 0) * turn_z(kPi / 2)), RTNORM);
    expect_near(pt(ins, 10), {10, 5, 0});
    expect_near(pt(att, 10), {9, 5, 0});
    EXPECT_NEAR(real(att, 50), kPi / 2, 1e-12);
    EXPECT_NEAR(real(ins, 50), kPi / 2, 1e-12);
}

TEST_F(XformTest, DimensionsTakeTheirBlockAlong) {
    // Flag 1 makes the block anonymous: it is defined as *D and stored under the numbered name
    // *D1, which the dimension refers to.
    block("*D", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{4, 0, 0}}}}, {0, 0, 0}, 1);
    ObjId dim = make({{0, str("DIMENSION")}, {2, str("*D1")}, {10, Point3{4, 0, 0}}, {13, Point3{0, -1, 0}},
                      {14, Point3{4, -1, 0}}, {11, Point3{2, 0.5, 0}}});
    ASSERT_EQ(xform({dim}, move(1, 2)), RTNORM);
    expect_near(pt(dim, 10), {5, 2, 0});
    expect_near(pt(dim, 13), {1, 1, 0});
    expect_near(pt(dim, 11), {3, 2.5, 0});
    // The line inside the block must move as well, from (4, 0) to (5, 2), or the drawn dimension
    // would stay behind its definition points.
    ObjId member = d().find_entry("BLOCK", "*D1")->block->members().at(0);
    expect_near(pt(member, 11), {5, 2, 0});
}

TEST_F(XformTest, RefusesMatricesThatDoNotScaleAlike) {
    ObjId l = line({0, 0, 0}, {1, 1, 0});
    Mat4 shear = Mat4::identity();
    shear.m[0][1] = 0.5;
    Mat4 perspective = Mat4::identity();
    // A nonzero entry in the bottom row makes the divisor depend on x, so the matrix is no longer
    // affine.
    perspective.m[3][0] = 0.1;
    struct Case {
        const char* what;
        Mat4 m;
    } cases[] = {{"stretch", scale(2, 1, 1)}, {"shear", shear}, {"perspective", perspective},
                 {"flattening", scale(1, 1, 0)}};
    for (const auto& c : cases) {
        // Reset for each case, so that the 82 cannot be left over from the one before.
        host::set_errno(0);
        EXPECT_EQ(xform({l}, c.m), RTERROR) << c.what;
        EXPECT_EQ(host::get_errno(), 82) << c.what;
        // A refusal must leave the entity as it was.
        expect_near(pt(l, 11), {1, 1, 0});
    }
    // A set name that was never handed out; the valid matrix makes sure the set is what gets
    // refused.
    ads_name bad = {12345, 1};
    ads_matrix m;
    Mat4::identity().to_ads(m);
    EXPECT_EQ(ads_xformss(bad, m), RTERROR);
    EXPECT_EQ(host::get_errno(), 4);
}

TEST_F(XformTest, UndoPutsTheSetBackAndLockedLayersStay) {
    ObjId l = line({0, 0, 0}, {1, 0, 0});
    ObjId k = line({0, 5, 0}, {1, 5, 0}, "LOCKED");
    const db::TableEntry* layer = d().find_entry("LAYER", "LOCKED");
    // Bit 4 of group 70 locks the layer.
    db::set_group(d().edit(layer->id)->groups(), {70, S(4)});
    // The locked line is skipped without making the call fail; the other line still moves.
    ASSERT_EQ(xform({l, k}, move(0, 1)), RTNORM);
    expect_near(pt(l, 10), {0, 1, 0});
    expect_near(pt(k, 10), {0, 5, 0});
    // One step takes back the transform but not the drawing of the line before it.
    d().journal().steps(1);
    expect_near(pt(ent(l).id, 10), {0, 0, 0});
}
