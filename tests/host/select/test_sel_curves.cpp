// Curve access by kind: the pieces, closedness and length of each kind made of planar curves,
// against lengths worked out by hand, and none for the kinds that are not.
#include "select_fixture.h"

#include "host/select/sel_curves.h"

#include <cmath>
#include <functional>
#include <numbers>

using namespace planx;
using namespace planx::select;
using namespace planx::select::testing;

namespace {

constexpr double kPi = std::numbers::pi;

class Curves : public SelectTest {
public:
    using SelectTest::arc;
    using SelectTest::circle;
    using SelectTest::line;
    using SelectTest::make;
    using SelectTest::polyline;
    using SelectTest::insert;
    using SelectTest::block;
    void freeze(const char* layer) {
        const db::TableEntry* l = d().find_entry("LAYER", layer);
        ASSERT_NE(l, nullptr);
        db::set_group(d().edit(l->id)->groups(), {70, S(1)});
    }
};

TEST_F(Curves, EachKindGivesItsPieces) {
    struct Case {
        const char* what;
        std::function<ObjId(Curves&)> make;
        bool has = true;
        std::size_t pieces = 0;
        bool closed = false;
        double length = 0;
    };
    const Case cases[] = {
        {"line 3-4-5", [](Curves& t) { return t.line({1, 1, 0}, {4, 5, 0}); }, true, 1, false, 5},
        {"circle r 2", [](Curves& t) { return t.circle({0, 0, 0}, 2); }, true, 1, true, 4 * kPi},
        {"quarter arc r 1", [](Curves& t) { return t.arc({0, 0, 0}, 1, 0, kPi / 2); }, true, 1, false, kPi / 2},
        {"closed square 2 x 2", [](Curves& t) { return t.polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {}, 1); },
         true, 4, true, 8},
        // A bulge of 1 is a half circle on the chord: radius 1.
        {"half circle by bulge", [](Curves& t) { return t.polyline({{0, 0, 0}, {2, 0, 0}}, {1.0, 0.0}); }, true, 1, false, kPi},
        // Ramanujan's perimeter of the ellipse of semi-axes 2 and 1.
        {"whole ellipse 2 by 1",
         [](Curves& t) {
             return t.make({{0, str("ELLIPSE")}, {10, Point3{1, 1, 0}}, {11, Point3{2, 0, 0}}, {40, 0.5}, {41, 0.0},
                            {42, 2 * kPi}});
         },
         true, 1, true, kPi * (9 - std::sqrt(35.0))},
        {"3D polyline", [](Curves& t) { return t.polyline({{0, 0, 0}, {1, 1, 1}}, {}, 8); }, false},
        {"text", [](Curves& t) { return t.make({{0, str("TEXT")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {1, str("A")}}); }, false},
        {"tilted line",
         [](Curves& t) {
             return t.make({{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 1}}, {210, Point3{0, 0, 1}}});
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjId id = c.make(*this);
        auto got = sel_entity_curves(d(), ent(id));
        ASSERT_EQ(got.has_value(), c.has);
        if (!got) continue;
        EXPECT_EQ(got->path.pieces.size(), c.pieces);
        EXPECT_EQ(got->path.closed, c.closed);
        EXPECT_NEAR(geom::curve_path_length(got->path), c.length, 1e-4);
    }
}

TEST_F(Curves, PiecesLieInTheEntitySystem) {
    // A circle seen from below: its centre (1, 0) in its own system is (-1, 0) in the world.
    ObjId c = make({{0, str("CIRCLE")}, {10, Point3{1, 0, 3}}, {40, 1.0}, {210, Point3{0, 0, -1}}});
    auto got = sel_entity_curves(d(), ent(c));
    ASSERT_TRUE(got);
    EXPECT_NEAR(got->elevation, 3, 1e-12);
    geom::Vec2 centre = got->path.pieces.at(0).centre;
    Point3 world = geom::geom_to_wcs(got->plane, {centre.x, centre.y, got->elevation}, false);
    expect_near(world, {-1, 0, -3});
}

// Curves in the plane of a frame (here 1, 2, 3 from the world's origin): through inserts,
// nested, turned, scaled and arrayed; those of other planes and members nobody sees left out.
// Lengths are worked out by hand; each piece's ends are checked against where the world puts
// them, carried into the frame.
TEST_F(Curves, InThePlaneOfAFrameThroughInserts) {
    geom::Frame plane;
    plane.origin = {1, 2, 3};
    block("PART", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{3, 4, 0}}},
                   {{0, str("ARC")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {50, 0.0}, {51, kPi / 2}},
                   {{0, str("TEXT")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {1, str("A")}}});
    block("HIDDEN", {{{0, str("LINE")}, {8, str("FROZEN")}, {10, Point3{0, 0, 0}}, {11, Point3{1, 0, 0}}},
                     {{0, str("LINE")}, {8, str("0")}, {10, Point3{0, 0, 0}}, {11, Point3{0, 2, 0}}}});
    freeze("FROZEN");
    block("NEST", {{{0, str("INSERT")}, {2, str("PART")}, {10, Point3{5, 0, 0}}, {41, 2.0}, {42, 2.0}, {43, 2.0}}});
    struct Case {
        const char* what;
        std::function<ObjId(Curves&)> make;
        std::size_t pieces;
        double length;
        std::size_t ellipses = 0;
    };
    const Case cases[] = {
        {"a level line high up", [](Curves& t) { return t.line({0, 0, 7}, {3, 4, 7}); }, 1, 5},
        {"a rising line", [](Curves& t) { return t.line({0, 0, 0}, {3, 4, 1}); }, 0, 0},
        {"an arc seen from below", [](Curves& t) {
             return t.make({{0, str("ARC")}, {10, Point3{0, 0, 2}}, {40, 2.0}, {50, 0.0}, {51, kPi}, {210, Point3{0, 0, -1}}});
         }, 1, 2 * kPi},
        {"a circle standing upright", [](Curves& t) {
             return t.make({{0, str("CIRCLE")}, {10, Point3{0, 0, 0}}, {40, 1.0}, {210, Point3{1, 0, 0}}});
         }, 0, 0},
        {"a block's line and arc", [](Curves& t) { return t.insert("PART", {2, 2, 0}); }, 2, 5 + kPi / 2},
        {"scaled 3 and turned", [](Curves& t) { return t.insert("PART", {2, 2, 0}, 3, 1); }, 2, 15 + 3 * kPi / 2},
        {"nested, scaled twice", [](Curves& t) { return t.insert("NEST", {0, 0, 0}, 1.5); }, 2, 3 * (5 + kPi / 2)},
        {"arrayed three by two", [](Curves& t) {
             return t.make({{0, str("INSERT")}, {2, str("PART")}, {10, Point3{0, 0, 0}}, {70, S{3}}, {71, S{2}},
                            {44, 10.0}, {45, 10.0}});
         }, 12, 6 * (5 + kPi / 2)},
        {"scaled unevenly: the arc an ellipse", [](Curves& t) {
             return t.make({{0, str("INSERT")}, {2, str("PART")}, {10, Point3{0, 0, 0}}, {41, 1.0}, {42, 2.0}, {43, 1.0}});
         }, 2, std::hypot(3.0, 8.0), 1},
        {"a member on a frozen layer", [](Curves& t) { return t.insert("HIDDEN", {0, 0, 0}); }, 1, 2},
        {"an insert standing upright", [](Curves& t) {
             return t.make({{0, str("INSERT")}, {2, str("PART")}, {10, Point3{0, 0, 0}}, {210, Point3{0, 1, 0}}});
         }, 0, 0},  // its line rises, its arc stands on edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjId id = c.make(*this);
        std::vector<geom::Curve> got;
        sel_plane_curves(d(), ent(id), plane, got);
        ASSERT_EQ(got.size(), c.pieces);
        double length = 0;
        std::size_t ellipses = 0;
        for (const auto& k : got) {
            if (k.kind == geom::CurveKind::Ellipse) ++ellipses;
            else length += geom::curve_length(k);
        }
        EXPECT_EQ(ellipses, c.ellipses);
        EXPECT_NEAR(length, c.length, 1e-9);
    }
    // Where the pieces lie: the nested copy's line runs from (5, 0) to (5, 0) + 2 (3, 4) in the
    // block placed 1.5 times as large at the origin; in the frame, less (1, 2).
    std::vector<geom::Curve> nested;
    sel_plane_curves(d(), ent(insert("NEST", {0, 0, 0}, 1.5)), plane, nested);
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_NEAR(nested[0].a.x, 7.5 - 1, 1e-12);
    EXPECT_NEAR(nested[0].a.y, -2, 1e-12);
    EXPECT_NEAR(nested[0].b.x, 7.5 + 9 - 1, 1e-12);
    EXPECT_NEAR(nested[0].b.y, 12 - 2, 1e-12);
}

}  // namespace
