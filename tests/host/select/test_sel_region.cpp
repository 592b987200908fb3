// The region search over a plan of many rooms: what the search near the point finds is what the
// curves of the whole drawing give, for rooms, rooms with columns, rooms opened into one another,
// the walls between rooms (whose region is the whole plan) and points outside it; in a plan view
// and in a view from aside, where the index cannot be used.
#include "select_fixture.h"

#include "host/geom/geom_curve_loop.h"
#include "host/select/sel_curves.h"
#include "host/select/sel_geometry.h"
#include "host/select/sel_region.h"
#include "host/session/sv_frames.h"

#include <cmath>

using namespace planx;
using namespace planx::select;
using namespace planx::select::testing;

namespace {

constexpr int kCols = 14, kRows = 11;
constexpr double kW = 10, kH = 8, kWall = 0.5;

class Region : public SelectTest {
protected:
    // Rooms kW by kH inside walls kWall thick: each room the four faces of its walls (cut where
    // other walls meet them), the plan's outline round them; a square column in every third
    // room, and every fifth room open into the one east of it through its wall.
    void plan() {
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c) {
                double x0 = c * (kW + kWall), y0 = r * (kH + kWall), x1 = x0 + kW, y1 = y0 + kH;
                bool open = (r * kCols + c) % 5 == 0 && c + 1 < kCols;
                bool opened = c > 0 && (r * kCols + c - 1) % 5 == 0;
                line({x0, y0, 0}, {x1, y0, 0});
                line({x0, y1, 0}, {x1, y1, 0});
                if (open) {
                    line({x1, y0, 0}, {x1, y0 + 3, 0});
                    line({x1, y0 + 5, 0}, {x1, y1, 0});
                    line({x1, y0 + 3, 0}, {x1 + kWall, y0 + 3, 0});
                    line({x1, y0 + 5, 0}, {x1 + kWall, y0 + 5, 0});
                } else {
                    line({x1, y0, 0}, {x1, y1, 0});
                }
                if (opened) {
                    line({x0, y0, 0}, {x0, y0 + 3, 0});
                    line({x0, y0 + 5, 0}, {x0, y1, 0});
                } else {
                    line({x0, y0, 0}, {x0, y1, 0});
                }
                if ((r * kCols + c) % 3 == 0)
                    polyline({{x0 + 2, y0 + 2, 0}, {x0 + 3, y0 + 2, 0}, {x0 + 3, y0 + 3, 0}, {x0 + 2, y0 + 3, 0}}, {}, 1);
            }
        double w = kCols * (kW + kWall) - kWall, h = kRows * (kH + kWall) - kWall;
        polyline({{-kWall, -kWall, 0}, {w + kWall, -kWall, 0}, {w + kWall, h + kWall, 0}, {-kWall, h + kWall, 0}}, {}, 1);
    }

    // The region from the curves of every entity at once.
    geom::CurveRegion by_all(geom::Vec2 p) {
        std::vector<geom::Curve> pieces;
        for (ObjId id : d().entities())
            if (const db::Entity* e = d().entity(id); e && sel_selectable(d(), *e))
                sel_plane_curves(d(), *e, host::sv_ucs_frame(), pieces);
        return geom::curve_region_at(pieces, p, 1e-6);
    }

    static void expect_same(const geom::CurveRegion& got, const geom::CurveRegion& want, const std::string& what) {
        ASSERT_EQ(got.status, want.status) << what;
        if (got.status != geom::RegionStatus::Found) return;
        EXPECT_NEAR(geom::curve_loop_area(got.outer), geom::curve_loop_area(want.outer), 1e-6) << what;
        EXPECT_EQ(got.outer.pieces.size(), want.outer.pieces.size()) << what;
        ASSERT_EQ(got.islands.size(), want.islands.size()) << what;
        double a = 0, b = 0;
        for (const auto& l : got.islands) a += geom::curve_loop_area(l);
        for (const auto& l : want.islands) b += geom::curve_loop_area(l);
        EXPECT_NEAR(a, b, 1e-6) << what;
    }
};

struct Pick {
    const char* what;
    geom::Vec2 p;
    geom::RegionStatus status;
    double area;  // of the outer loop, worked out from the plan
    std::size_t islands;
};

const double kPlanW = kCols * (kW + kWall) - kWall, kPlanH = kRows * (kH + kWall) - kWall;

const Pick kPicks[] = {
    {"a room", {3 * (kW + kWall) + 5, 1 * (kH + kWall) + 4}, geom::RegionStatus::Found, kW * kH, 0},
    {"a room with a column", {5 * (kW + kWall) + 7, 2 * (kH + kWall) + 6}, geom::RegionStatus::Found, kW * kH, 1},
    {"two rooms opened into one", {0 * (kW + kWall) + 5, 0 * (kH + kWall) + 4}, geom::RegionStatus::Found,
     2 * kW * kH + 2 * kWall, 1},
    {"a corner room with a column", {13 * (kW + kWall) + 5, 10 * (kH + kWall) + 4}, geom::RegionStatus::Found, kW * kH, 1},
    // The walls make one piece round every room, inside the plan's outline.
    {"in a wall", {kW + kWall / 2, 3 * (kH + kWall) + 4}, geom::RegionStatus::Found,
     (kPlanW + 2 * kWall) * (kPlanH + 2 * kWall), 0},
    {"on a wall", {4 * (kW + kWall) + 5, 4 * (kH + kWall)}, geom::RegionStatus::OnEdge, 0, 0},
    {"outside the plan", {-20, 30}, geom::RegionStatus::Outside, 0, 0},
    {"far away", {1e4, -1e4}, geom::RegionStatus::Outside, 0, 0},
};

TEST_F(Region, NearThePointAsInTheWholeDrawing) {
    plan();
    for (const Pick& k : kPicks) {
        geom::CurveRegion got = sel_region_at(d(), {k.p.x, k.p.y, 0}, nullptr);
        ASSERT_EQ(got.status, k.status) << k.what;
        expect_same(got, by_all(k.p), k.what);
        if (k.status != geom::RegionStatus::Found) continue;
        EXPECT_NEAR(geom::curve_loop_area(got.outer), k.area, 1e-6) << k.what;
        // In a wall every room is an island, two rooms opened into one another one island.
        std::size_t islands = k.islands;
        if (k.what == std::string("in a wall"))
            for (int i = 0; i < kCols * kRows; ++i) islands += i % 5 == 0 && i % kCols + 1 < kCols ? 0 : 1;
        EXPECT_EQ(got.islands.size(), islands) << k.what;
    }
}

// With a boundary set of its own the search keeps to it; from aside (no plan view) it reads the
// whole drawing and finds the same.
TEST_F(Region, ABoundarySetAndAViewFromAside) {
    plan();
    geom::Vec2 room{3 * (kW + kWall) + 5, 1 * (kH + kWall) + 4};
    // Every entity but the room's south face: the region is then the walls' own.
    double y0 = 1 * (kH + kWall);
    std::vector<ObjId> set;
    for (ObjId id : d().entities()) {
        const db::Entity& e = ent(id);
        bool south = e.type == "LINE" && db::group_point(e.groups(), 10)[1] == y0 &&
                     db::group_point(e.groups(), 11)[1] == y0 && db::group_point(e.groups(), 10)[0] == 3 * (kW + kWall);
        if (!south) set.push_back(id);
    }
    ASSERT_EQ(set.size() + 1, d().entities().size());
    geom::CurveRegion open = sel_region_at(d(), {room.x, room.y, 0}, &set);
    ASSERT_EQ(open.status, geom::RegionStatus::Found);
    EXPECT_NEAR(geom::curve_loop_area(open.outer), (kPlanW + 2 * kWall) * (kPlanH + 2 * kWall), 1e-6);

    geom::CurveRegion in_plan = sel_region_at(d(), {room.x, room.y, 0}, nullptr);
    host::sv_set_point("viewdir", {1, -1, 1});
    geom::CurveRegion aside = sel_region_at(d(), {room.x, room.y, 0}, nullptr);
    expect_same(aside, in_plan, "seen from aside");
    EXPECT_NEAR(geom::curve_loop_area(aside.outer), kW * kH, 1e-6);
}

}  // namespace
