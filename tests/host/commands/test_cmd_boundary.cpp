// -BOUNDARY as the tools send it, with a boundary set of their own or none: a table of rooms, the
// polylines made for each (vertex counts and areas worked out by hand, measured by the schoolbook
// formula of support/ring_area.h and by AREA), taken back by U; points round which nothing closes
// leave the command waiting until it is cancelled. Each drawing is saved for the outside check.
#include "cmd_fixture.h"
#include "host/db/db_kinds.h"
#include "host/db/db_records.h"
#include "host/db/db_resbuf.h"
#include "host/dxf/dxf.h"
#include "host/select/sel_sets.h"
#include "host/session/sv_frames.h"
#include "support/case_names.h"
#include "support/drawing_builder.h"
#include "support/dxf_out.h"
#include "support/ring_area.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace planx::host::cmd::testing {
namespace {

using planx::test::add_block;
using planx::test::add_layer;
using planx::test::add_line;
using planx::test::make_entity;

constexpr double kPi = std::numbers::pi;
using S16 = std::int16_t;

std::string str(const char* s) { return s; }

// Entities that may bound the room, as the tool would gather them into its boundary set.
using Set = std::vector<db::ObjId>;

void lines(Set& set, const std::vector<Point3>& corners, bool close = true) {
    for (std::size_t i = 0; i + 1 < corners.size() + (close ? 1 : 0); ++i)
        set.push_back(add_line(corners[i], corners[(i + 1) % corners.size()]));
}
void rectangle(Set& set) { lines(set, {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}}); }

db::ObjId closed_polyline(const std::vector<Point3>& pts, const std::vector<double>& bulges = {}) {
    make_entity({{0, str("POLYLINE")}, {66, S16{1}}, {10, Point3{0, 0, 0}}, {70, S16{1}}});
    for (std::size_t i = 0; i < pts.size(); ++i)
        make_entity({{0, str("VERTEX")}, {10, pts[i]}, {42, i < bulges.size() ? bulges[i] : 0.0}});
    return make_entity({{0, str("SEQEND")}});
}

db::ObjId insert(const char* block, Point3 at, double rotation = 0, double sx = 1, double sy = 1) {
    return make_entity({{0, str("INSERT")}, {2, str(block)}, {10, at}, {41, sx}, {42, sy}, {43, 1.0}, {50, rotation}});
}

// A door: LEAF is its threshold (0,0)-(3,0), its leaf standing open (0,0)-(0,3) and the swing
// between their ends; DOORSET holds LEAF, as an opening tool's block holds its parts.
void door_blocks() {
    add_block("LEAF", {{{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{3, 0, 0}}},
                       {{0, str("LINE")}, {10, Point3{0, 0, 0}}, {11, Point3{0, 3, 0}}},
                       {{0, str("ARC")}, {10, Point3{0, 0, 0}}, {40, 3.0}, {50, 0.0}, {51, kPi / 2}}});
    add_block("DOORSET", {{{0, str("INSERT")}, {2, str("LEAF")}, {10, Point3{0, 0, 0}}}});
}

// The room with its south wall open from 3 to 6 and the door set in the opening.
void room_with_door(Set& set) {
    door_blocks();
    lines(set, {{6, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}, {3, 0, 0}}, false);
    set.push_back(insert("DOORSET", {3, 0, 0}));
}
// The same door in the east wall, open from y 1 to 4, turned a quarter.
void room_with_east_door(Set& set) {
    door_blocks();
    lines(set, {{10, 4, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}, {10, 0, 0}, {10, 1, 0}}, false);
    set.push_back(insert("DOORSET", {10, 1, 0}, kPi / 2));
}
// A room 10 by 8 whose door leaf is drawn twice as long by the insert's Y scale.
void room_with_tall_door(Set& set) {
    door_blocks();
    lines(set, {{6, 0, 0}, {10, 0, 0}, {10, 8, 0}, {0, 8, 0}, {0, 0, 0}, {3, 0, 0}}, false);
    set.push_back(insert("DOORSET", {3, 0, 0}, 0, 1, 2));
}

struct Loop {
    std::size_t vertices;  // 0: not counted (arcs standing in for an ellipse)
    double area;
};

struct Room {
    const char* what;
    void (*build)(Set& set);
    Point3 pick;
    bool with_set;            // sent with the boundary set the builder gathered
    std::vector<Loop> loops;  // outer first, then the islands; none when nothing closes round the pick
};

const Room kRooms[] = {
    {"a rectangle", rectangle, {4, 2, 0}, false, {{4, 60}}},
    {"a rectangle in its own set", rectangle, {4, 2, 0}, true, {{4, 60}}},
    {"an L", [](Set& s) { lines(s, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {5, 5, 0}, {5, 10, 0}, {0, 10, 0}}); },
     {1, 9, 0}, false, {{6, 75}}},
    {"a room with a column island, a label and a face",
     [](Set& s) {
         rectangle(s);
         s.push_back(closed_polyline({{4, 2, 0}, {5, 2, 0}, {5, 3, 0}, {4, 3, 0}}));
         make_entity({{0, str("TEXT")}, {10, Point3{1, 4, 0}}, {40, 0.5}, {1, str("HALL")}});
         make_entity({{0, str("3DFACE")}, {10, Point3{-1, 1, 0}}, {11, Point3{11, 1, 0}}, {12, Point3{11, 1.5, 0}},
                      {13, Point3{-1, 1.5, 0}}});
     },
     {8, 4, 0}, false, {{4, 60}, {4, 1}}},
    {"a room with a round column", [](Set& s) {
         rectangle(s);
         s.push_back(planx::test::add_circle({7, 3, 0}, 1));
     },
     {2, 2, 0}, true, {{4, 60}, {2, kPi}}},
    {"a room shut by a nested door insert", room_with_door, {8, 4, 0}, false, {{7, 60 - 9 * kPi / 4}}},
    {"the swing of that door", room_with_door, {3.5, 1, 0}, true, {{3, 9 * kPi / 4}}},
    {"a door insert turned into the east wall", room_with_east_door, {2, 4, 0}, true, {{7, 60 - 9 * kPi / 4}}},
    {"a door insert scaled unevenly", room_with_tall_door, {8, 7, 0}, false, {{0, 80 - 4.5 * kPi}}},
    {"an arc-sided bay",
     [](Set& s) {
         lines(s, {{10, 6, 0}, {0, 6, 0}, {0, 0, 0}, {10, 0, 0}}, false);
         s.push_back(make_entity({{0, str("ARC")}, {10, Point3{10, 3, 0}}, {40, 3.0}, {50, -kPi / 2}, {51, kPi / 2}}));
     },
     {11, 3, 0}, true, {{4, 60 + 9 * kPi / 2}}},
    {"a line across the room",
     [](Set& s) {
         rectangle(s);
         add_line({5, -1, 0}, {5, 7, 0});
     },
     {2, 2, 0}, false, {{4, 30}}},
    {"a line across the room left out of the set",
     [](Set& s) {
         rectangle(s);
         add_line({5, -1, 0}, {5, 7, 0});
     },
     {2, 2, 0}, true, {{4, 60}}},
    {"a wall on a layer turned off",
     [](Set& s) {
         add_layer("OFF", -7);
         lines(s, {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}}, false);
         s.push_back(add_line({0, 6, 0}, {0, 0, 0}, "OFF"));
     },
     {4, 2, 0}, false, {}},
    {"a point outside everything", rectangle, {50, 50, 0}, false, {}},
    {"a point outside everything of the set", rectangle, {50, 50, 0}, true, {}},
    {"a point on an edge", rectangle, {5, 0, 0}, false, {}},
};

class BoundaryTest : public CmdTest, public ::testing::WithParamInterface<Room> {
protected:
    void SetUp() override {
        CmdTest::SetUp();
        add_layer("ROOMS", 3);
        sv_set_str("clayer", "0");
    }

    // The tool's call: with its boundary set, or letting the host use everything it shows.
    int boundary(const Point3& p, const Set* set) {
        std::vector<A> a{S("_.-BOUNDARY"), S("_Advanced"), S("_Object"), S("_Polyline")};
        if (set) {
            ads_name ss;
            EXPECT_EQ(select::sel_new_set(*set, ss), RTNORM);
            for (A x : {S("_Boundary"), S("_New"), PICKS(ss), kEnter}) a.push_back(x);
        }
        for (A x : {kEnter, P(p[0], p[1]), kEnter}) a.push_back(x);
        return send(a);
    }

    // The polyline's vertices (as stored: the world, for a world UCS) and whether it is closed.
    static std::vector<planx::test::RingVertex> ring_of(const db::Entity& pl, bool& closed) {
        closed = (db::group_int(pl.groups(), 70) & 1) != 0;
        std::vector<planx::test::RingVertex> ring;
        for (db::ObjId s : pl.subs) {
            const db::Entity* v = drawing().entity(s);
            if (v == nullptr || v->row().kind != db::Kind::Vertex) continue;
            Point3 p = db::group_point(v->groups(), 10);
            ring.push_back({p[0], p[1], db::group_real(v->groups(), 42)});
        }
        return ring;
    }

    double area_of(db::ObjId id) {
        ads_name n;
        db::make_name(drawing(), id, n);
        EXPECT_EQ(send({S("_.AREA"), S("_Entity"), E(n)}), RTNORM);
        return sv_get_real("area");
    }
};

TEST_P(BoundaryTest, Rooms) {
    const Room& room = GetParam();
    Set set;
    room.build(set);
    sv_set_str("clayer", "ROOMS");
    std::size_t before = drawing().entities().size(), live_before = live_count();
    ASSERT_EQ(boundary(room.pick, room.with_set ? &set : nullptr), RTNORM) << transcript().text();
    if (room.loops.empty()) {
        // The host's message, and the command waits until the tool's two empty calls.
        EXPECT_TRUE(said("No closed boundary was found round the point.") || said("The point lies on a boundary."))
            << transcript().text();
        EXPECT_EQ(cmd_active_bits() & 1, 1);
        EXPECT_EQ(send({}), RTNORM);
        EXPECT_EQ(send({}), RTNORM);
        EXPECT_FALSE(cmd_active());
        EXPECT_EQ(live_count(), live_before) << "nothing is made";
        return;
    }
    EXPECT_FALSE(cmd_active()) << transcript().text();
    std::vector<db::ObjId> made(drawing().entities().begin() + static_cast<std::ptrdiff_t>(before),
                                drawing().entities().end());
    ASSERT_EQ(made.size(), room.loops.size()) << transcript().text();
    EXPECT_EQ(db::last_entity(drawing()), made.back()) << "the last polyline made is the last entity";
    for (std::size_t i = 0; i < made.size(); ++i) {
        const db::Entity* pl = drawing().entity(made[i]);
        ASSERT_NE(pl, nullptr);
        EXPECT_EQ(pl->type, "POLYLINE");
        EXPECT_EQ(db::entity_layer(*pl), "ROOMS");
        bool closed = false;
        auto ring = ring_of(*pl, closed);
        EXPECT_TRUE(closed) << "loop " << i;
        if (room.loops[i].vertices) {
            EXPECT_EQ(ring.size(), room.loops[i].vertices) << "loop " << i;
        }
        EXPECT_NEAR(std::abs(planx::test::ring_area(ring)), room.loops[i].area, 1e-6) << "loop " << i;
    }
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    name = "cmd_boundary_" + name + ".dxf";
    EXPECT_FALSE(dxf::dxf_write(drawing(), planx::test::dxf_out(name)).has_value());
    // U takes the polylines back, and REDO brings them again.
    ASSERT_EQ(send({S("_.U")}), RTNORM);
    EXPECT_EQ(live_count(), live_before);
    ASSERT_EQ(send({S("_.REDO")}), RTNORM);
    EXPECT_EQ(live_count(), live_before + made.size());
    // AREA agrees: of the outer polyline, and of the region once the islands are taken out.
    double region = 0;
    for (std::size_t i = 0; i < made.size(); ++i) {
        double area = area_of(made[i]);
        EXPECT_NEAR(area, room.loops[i].area, 1e-6) << "loop " << i;
        region += i == 0 ? area : -area;
    }
    double expected = room.loops[0].area;
    for (std::size_t i = 1; i < room.loops.size(); ++i) expected -= room.loops[i].area;
    EXPECT_NEAR(region, expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Table, BoundaryTest, ::testing::ValuesIn(kRooms),
                         [](const ::testing::TestParamInfo<Room>& info) {
                             static std::set<std::string> taken;
                             return planx::test::case_name(info.param.what, info.index, taken);
                         });

class Boundary : public CmdTest {
protected:
    // The polylines made since the drawing had `before` main entities, each as its ring.
    std::vector<std::vector<planx::test::RingVertex>> made_since(std::size_t before) {
        std::vector<std::vector<planx::test::RingVertex>> out;
        const auto& all = drawing().entities();
        for (std::size_t i = before; i < all.size(); ++i) {
            const db::Entity* pl = drawing().entity(all[i]);
            if (pl == nullptr || pl->erased || pl->type != "POLYLINE") continue;
            std::vector<planx::test::RingVertex> ring;
            for (db::ObjId s : pl->subs) {
                const db::Entity* v = drawing().entity(s);
                if (v == nullptr || v->row().kind != db::Kind::Vertex) continue;
                Point3 q = db::group_point(v->groups(), 10);
                ring.push_back({q[0], q[1], db::group_real(v->groups(), 42)});
            }
            out.push_back(std::move(ring));
        }
        return out;
    }
};

// What the prompts take and refuse, typed or sent; the room is the rectangle with a line across
// it at x = 5 that the boundary set leaves out.
TEST_F(Boundary, PromptsAndRefusals) {
    Set set;
    rectangle(set);
    add_line({5, -1, 0}, {5, 7, 0});
    ads_name ss;
    ASSERT_EQ(select::sel_new_set(set, ss), RTNORM);
    struct Case {
        const char* what;
        std::vector<A> answers;
        int rc;
        const char* says;  // a line the transcript holds ("" for none)
        std::vector<double> areas;  // of the polylines made
    } cases[] = {
        {"RETURN at once", {S("_.-BOUNDARY"), kEnter}, RTNORM, "", {}},
        {"two points", {S("_.-BOUNDARY"), P(2, 2), P(8, 2), kEnter}, RTNORM, "BOUNDARY created 2 polylines.", {30, 30}},
        {"a point in a region found already", {S("_.-BOUNDARY"), P(2, 2), P(3, 3), kEnter}, RTNORM,
         "The point lies in a boundary already found.", {30}},
        {"the boundary set", {S("_.-BOUNDARY"), S("_A"), S("_B"), S("_N"), PICKS(ss), kEnter, kEnter, P(2, 2), kEnter},
         RTNORM, "", {60}},
        {"the boundary set, then everything again",
         {S("_.-BOUNDARY"), S("_A"), S("_B"), S("_N"), PICKS(ss), kEnter, S("_B"), S("_E"), S("_X"), P(2, 2), kEnter},
         RTNORM, "", {30}},
        {"a new boundary set of nothing",
         {S("_.-BOUNDARY"), S("_A"), S("_B"), S("_N"), kEnter, kEnter, P(2, 2), kEnter}, RTNORM,
         "No objects selected: the boundary set is everything.", {30}},
        {"polylines are what it makes", {S("_.-BOUNDARY"), S("_A"), S("_O"), S("_P"), kEnter, P(8, 2), kEnter}, RTNORM, "", {30}},
        {"a failed point acknowledged, then RETURN", {S("_.-BOUNDARY"), P(50, 50), kEnter, kEnter}, RTNORM,
         "No closed boundary was found round the point.", {}},
        {"a failed point, then a good one", {S("_.-BOUNDARY"), P(5, 0), kEnter, P(8, 2), kEnter}, RTNORM,
         "The point lies on a boundary.", {30}},
        {"regions refused", {S("_.-BOUNDARY"), S("_Advanced"), S("_Object"), S("_Region")}, RTERROR,
         "Boundary objects of type Region are not available here.", {}},
        {"an unknown option", {S("_.-BOUNDARY"), S("_Advanced"), S("_Islands")}, RTERROR, "Unknown option", {}},
        {"a number for the point", {S("_.-BOUNDARY"), R(3)}, RTERROR, "", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        transcript().clear();
        std::size_t before = drawing().entities().size();
        EXPECT_EQ(send(k.answers), k.rc) << transcript().text();
        EXPECT_FALSE(cmd_active());
        if (*k.says) {
            EXPECT_TRUE(said(k.says)) << transcript().text();
        }
        auto made = made_since(before);
        ASSERT_EQ(made.size(), k.areas.size());
        for (std::size_t i = 0; i < made.size(); ++i)
            EXPECT_NEAR(std::abs(planx::test::ring_area(made[i])), k.areas[i], 1e-9) << "polyline " << i;
        if (!made.empty()) {
            ASSERT_EQ(send({S("_.U")}), RTNORM);
        }
    }
}

// Several rooms in one command: each room's outer boundary and then its islands, in the order
// the points came.
TEST_F(Boundary, RegionsInTheOrderOfTheirPoints) {
    Set set;
    rectangle(set);
    lines(set, {{10, 0, 0}, {20, 0, 0}, {20, 6, 0}, {10, 6, 0}});
    planx::test::add_circle({15, 3, 0}, 1);
    closed_polyline({{12, 1, 0}, {13, 1, 0}, {13, 2, 0}, {12, 2, 0}});
    std::size_t before = drawing().entities().size();
    ASSERT_EQ(send({S("_.-BOUNDARY"), P(18, 5), P(2, 2), kEnter}), RTNORM);
    auto made = made_since(before);
    ASSERT_EQ(made.size(), 4u);
    std::vector<double> areas;
    for (const auto& r : made) areas.push_back(std::abs(planx::test::ring_area(r)));
    EXPECT_NEAR(areas[0], 60, 1e-9);
    // Its islands, the circle and the square, in either order; then the first room.
    EXPECT_NEAR(areas[1] + areas[2], kPi + 1, 1e-9);
    EXPECT_NEAR(areas[1] * areas[2], kPi, 1e-9);
    EXPECT_NEAR(areas[3], 60, 1e-9);
    for (const auto& v : made[0]) EXPECT_GE(v.x, 10 - 1e-9) << "the first polyline is the east room's";
    for (const auto& v : made[3]) EXPECT_LE(v.x, 10 + 1e-9) << "the last polyline is the west room's";
}

// In a UCS moved up and turned, the polyline lies in the UCS's plane at the point's height, its
// corners those of the room seen from above.
TEST_F(Boundary, InTheCurrentUcs) {
    Set set;
    rectangle(set);
    ASSERT_EQ(send({S("_.UCS"), S("_Origin"), P3(2, 3, 5)}), RTNORM);
    ASSERT_EQ(send({S("_.UCS"), S("_Z"), S("30")}), RTNORM);
    Point3 inside = sv_wcs_to_ucs({4, 2, 5}, false);
    EXPECT_NEAR(inside[2], 0, 1e-9);
    std::size_t before = drawing().entities().size();
    ASSERT_EQ(send({S("_.-BOUNDARY"), P3(inside[0], inside[1], 1), kEnter}), RTNORM) << transcript().text();
    ASSERT_EQ(drawing().entities().size(), before + 1);
    const db::Entity* pl = last();
    ASSERT_NE(pl, nullptr);
    EXPECT_NEAR(db::group_point(pl->groups(), 10)[2], 6, 1e-9) << "at the point's height in the UCS";
    auto made = made_since(before);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0].size(), 4u);
    EXPECT_NEAR(std::abs(planx::test::ring_area(made[0])), 60, 1e-9);
    for (const auto& v : made[0]) {
        bool corner = (std::abs(v.x) < 1e-9 || std::abs(v.x - 10) < 1e-9) && (std::abs(v.y) < 1e-9 || std::abs(v.y - 6) < 1e-9);
        EXPECT_TRUE(corner) << v.x << "," << v.y;
    }
}

}  // namespace
}  // namespace planx::host::cmd::testing
