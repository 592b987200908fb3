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

}  // namespace
