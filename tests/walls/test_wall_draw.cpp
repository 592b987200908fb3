// What the drawing of walls makes: lines with their roles and layers in 2D, polyface meshes in 3D,
// the list of generated entities on each baseline, and what a second update leaves.
#include "walls/wall_engine_fixture.h"

#include "core/owned.h"
#include "core/settings.h"
#include "drawing/style_ref.h"
#include "drawing/xtag.h"
#include "host/dxf/dxf.h"
#include "opening_model/wall_tags.h"
#include "support/drawing_builder.h"
#include "support/dxf_out.h"
#include "wall_engine/wall_baseline.h"
#include "wall_engine/wall_generated.h"
#include "wall_engine/wall_regen.h"
#include "wall_engine/wall_session.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using namespace walls_test;

// Every made entity of the plan as a sortable text of its kind, layer, role and ends.
std::vector<std::string> geometry(const std::vector<std::string>& baselines) {
    std::vector<std::string> out;
    char text[200];
    for (const std::string& b : baselines)
        for (const made_entity& m : WallEngineTest::made_by(b)) {
            std::snprintf(text, sizeof text, "%s %s %d %.6f %.6f %.6f %.6f", m.type.c_str(), m.layer.c_str(), m.role,
                          m.a[0], m.a[1], m.b[0], m.b[1]);
            out.push_back(text);
        }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> listed(const std::vector<std::string>& baselines) {
    std::vector<std::string> out;
    for (const std::string& b : baselines)
        for (const made_entity& m : WallEngineTest::made_by(b)) out.push_back(m.handle);
    std::sort(out.begin(), out.end());
    return out;
}

class WallDraw : public WallEngineTest {
protected:
    // An L of two walls and a free-standing wall; the L's components on their own layers.
    void plan() {
        style("standard", {{"wall", -5, 10}});
        style("layered", {{"stud", -5, 10, 0, 0, 1, 0, 10, "S"}, {"finish", 5, 1, 0, 0, 1, 0, 50, "0"}});
        wall({0, 0, 0}, {100, 0, 0}, "layered");
        wall({100, 0, 0}, {100, 100, 0}, "layered");
        wall({300, 0, 0}, {400, 0, 0});
    }
    // A wall of four components side by side, 10 wide, crossed by n walls 6 wide at a spacing of
    // 10; its handle.
    std::string crossed_wall(int n) {
        style("standard", {{"a", -5, 2.5}, {"b", -2.5, 2.5}, {"c", 0, 2.5}, {"d", 2.5, 2.5}});
        style("thin", {{"wall", -3, 6}});
        const std::string through = wall({0, 0, 0}, {10.0 * (n + 1), 0, 0});
        for (int i = 1; i <= n; ++i) wall({10.0 * i, -20, 0}, {10.0 * i, 20, 0}, "thin");
        return through;
    }
    // That plan, alone in the drawing, drawn in 2D or 3D.
    void plan_drawn(int draw_3d) {
        planx::settings().draw_3d = draw_3d;
        clear_walls();
        plan();
        regenerate();
    }
};

TEST_F(WallDraw, Lines2DCarryTheirRolesAndLayers) {
    planx::settings().draw_3d = 0;
    plan();
    regenerate();
    // The free wall: two sides and two end lines, on the wall layer, all of role 0.
    const std::vector<made_entity> free_wall = made_by(baselines[2]);
    ASSERT_EQ(free_wall.size(), 4u);
    for (const made_entity& m : free_wall) {
        EXPECT_EQ(m.type, "LINE");
        EXPECT_EQ(m.layer, "A-WALL");
        EXPECT_EQ(m.role, 0);
    }
    // Each wall of the L: per component two sides and one end line; the finish's layer "0" is the
    // wall layer.
    for (int i = 0; i < 2; ++i) {
        std::vector<std::string> layers;
        for (const made_entity& m : made_by(baselines[i])) layers.push_back(m.layer);
        EXPECT_THAT(layers, testing::UnorderedElementsAre("S", "S", "S", "A-WALL", "A-WALL", "A-WALL"));
    }
    EXPECT_EQ(listed(baselines), wall_entities());
}

TEST_F(WallDraw, Lines2DStandAtTheBaselinesElevationAboveTheirEnds) {
    planx::settings().draw_3d = 0;
    style("standard", {{"wall", -5, 10}});
    const struct {
        const char* name;
        P from, to;
    } rows[] = {
        {"level on the ground", {0, 0, 0}, {100, 0, 0}},
        {"level above", {0, 0, 12.5}, {100, 0, 12.5}},
        {"level below, diagonal", {10, 10, -7}, {70, 90, -7}},
        {"level at minus zero", {0, 0, -0.0}, {100, 0, -0.0}},
        {"rising", {0, 0, 0}, {100, 0, 20}},
        {"falling, diagonal", {10, 10, 30}, {70, 90, -10}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        clear_walls();
        const std::string b = wall(r.from, r.to);
        regenerate();
        const std::vector<made_entity> made = made_by(b);
        ASSERT_EQ(made.size(), 4u);  // two sides, two ends
        const double dx = r.to[0] - r.from[0], dy = r.to[1] - r.from[1], len2 = dx * dx + dy * dy;
        for (const made_entity& m : made)
            for (const P& p : {m.a, m.b}) {
                if (r.from[2] == r.to[2]) {
                    EXPECT_EQ(p[2], r.from[2]);
                    continue;
                }
                const double f = ((p[0] - r.from[0]) * dx + (p[1] - r.from[1]) * dy) / len2;
                EXPECT_NEAR(p[2], r.from[2] + f * (r.to[2] - r.from[2]), 1e-9);
            }
    }
}

TEST_F(WallDraw, MeshesOnePerWallOrOnePerComponent) {
    struct row {
        int wallpface;
        std::vector<int> meshes;  // per wall
    };
    for (const row& r : {row{1, {1, 1, 1}}, row{0, {2, 2, 1}}}) {
        SCOPED_TRACE(r.wallpface);
        planx::settings().draw_3d = 1;
        planx::settings().wallpface = r.wallpface;
        clear_walls();
        plan();
        regenerate();
        for (std::size_t i = 0; i < baselines.size(); ++i) {
            const std::vector<made_entity> made = made_by(baselines[i]);
            ASSERT_EQ(static_cast<int>(made.size()), r.meshes[i]) << "wall " << i;
            int faces = 0;
            for (const made_entity& m : made) {
                EXPECT_EQ(m.type, "POLYLINE");
                const mesh got = mesh_of(m.handle);
                EXPECT_EQ(got.vertices, 4 * got.faces);
                faces += got.faces;
            }
            // A free box has six faces; a component met at one end loses its end face.
            EXPECT_EQ(faces, i == 2 ? 6 : 2 * 5) << "wall " << i;
        }
        // One mesh for the whole wall keeps each component's faces on its own layer.
        if (r.wallpface) {
            const mesh m = mesh_of(made_by(baselines[0]).front().handle);
            EXPECT_EQ(std::count(m.face_layers.begin(), m.face_layers.end(), "S"), 5);
            EXPECT_EQ(std::count(m.face_layers.begin(), m.face_layers.end(), "A-WALL"), 5);
        }
        EXPECT_EQ(listed(baselines), wall_entities());
    }
}

TEST_F(WallDraw, ASecondUpdateGivesTheSameAndLeavesNothingBehind) {
    for (int draw_3d : {0, 1}) {
        SCOPED_TRACE(draw_3d);
        plan_drawn(draw_3d);
        const std::vector<std::string> first = geometry(baselines), first_handles = listed(baselines);
        regenerate();
        EXPECT_EQ(geometry(baselines), first);
        const std::vector<std::string> second_handles = listed(baselines);
        EXPECT_EQ(second_handles.size(), first_handles.size());
        std::vector<std::string> both;
        std::set_intersection(first_handles.begin(), first_handles.end(), second_handles.begin(),
                              second_handles.end(), std::back_inserter(both));
        EXPECT_TRUE(both.empty());
        EXPECT_EQ(second_handles, wall_entities());
        // Saved for the outside check, and read back whole.
        const std::string path = planx::test::dxf_out(draw_3d ? "walls-plan-3d.dxf" : "walls-plan-2d.dxf");
        ASSERT_FALSE(planx::dxf::dxf_write(host::drawing(), path).has_value());
        EXPECT_TRUE(planx::dxf::dxf_read(path).ok());
    }
}

// While the UCS is the world's the engine reads in world coordinates, in any other UCS it reads in
// that UCS: both give the same walls. Two by two rooms (L, T and X joints) drawn under a UCS
// turned and moved, then under the world's.
TEST_F(WallDraw, TheSameWallsComeOutUnderAnyUcs) {
    for (int draw_3d : {0, 1}) {
        SCOPED_TRACE(draw_3d);
        planx::settings().draw_3d = draw_3d;
        std::vector<std::string> drawn[2];
        for (int turned : {1, 0}) {
            clear_walls();
            style("standard", {{"wall", -5, 10}});
            for (int i = 0; i <= 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    wall({120.0 * j, 100.0 * i, 0}, {120.0 * (j + 1), 100.0 * i, 0});
                    wall({120.0 * i, 100.0 * j, 0}, {120.0 * i, 100.0 * (j + 1), 0});
                }
            if (turned) {
                ASSERT_EQ(ads_command(RTSTR, "_.UCS", RTSTR, "_Z", RTREAL, 30.0, RTNONE), RTNORM);
                const ads_point origin = {7, 3, 0};
                ASSERT_EQ(ads_command(RTSTR, "_.UCS", RTSTR, "_O", RT3DPOINT, origin, RTNONE), RTNORM);
            }
            regenerate();
            drawn[turned] = world_shapes(baselines);
            ASSERT_EQ(ads_command(RTSTR, "_.UCS", RTSTR, "_W", RTNONE), RTNORM);
        }
        // Twelve walls, each ending on others: two sides each in 2D, a mesh each in 3D.
        EXPECT_EQ(drawn[1].size(), draw_3d ? 12u : 24u);
        EXPECT_EQ(drawn[1], drawn[0]);
    }
}

// What walls are drawn from is their baselines alone: rooms updated wall by wall first, each wall
// in an update of its own (the walls it meets read only for its joints), come out as rooms drawn
// in one update from the start, with a whole update after them or without, every line ending on
// another.
TEST_F(WallDraw, AWholeUpdateAfterWallByWallUpdatesGivesTheSame) {
    for (int draw_3d : {0, 1}) {
        SCOPED_TRACE(draw_3d);
        planx::settings().draw_3d = draw_3d;
        // Route 0: one whole update; 1: wall by wall, then a whole update; 2: wall by wall alone.
        std::vector<std::string> drawn[3];
        for (int route : {0, 1, 2}) {
            SCOPED_TRACE(route);
            clear_walls();
            style("standard", {{"stud", -5, 10, 0, 0, 1, 0, 10}, {"finish", 5, 1, 0, 0, 1, 0, 50}});
            for (int i = 0; i <= 2; ++i)
                for (int j = 0; j < 2; ++j) {
                    wall({120.0 * j, 100.0 * i, 0}, {120.0 * (j + 1), 100.0 * i, 0});
                    wall({120.0 * i, 100.0 * j, 0}, {120.0 * i, 100.0 * (j + 1), 0});
                }
            if (route)
                for (const std::string& b : std::vector<std::string>(baselines)) regenerate({b});
            if (route != 2) regenerate();
            drawn[route] = world_shapes(baselines);
            if (!draw_3d) {
                std::vector<made_entity> all;
                for (const std::string& b : baselines)
                    for (const made_entity& m : made_by(b)) all.push_back(m);
                EXPECT_EQ(loose_ends(all), 0);
            }
        }
        EXPECT_FALSE(drawn[0].empty());
        EXPECT_EQ(drawn[1], drawn[0]);
        EXPECT_EQ(drawn[2], drawn[0]);
    }
}

// Joints of walls of a stud and a finish updated one wall at a time, in several orders, come out
// as from one update of all of them, and in 2D every line ends on another line.
struct one_by_one_case {
    const char* name;
    std::vector<std::pair<P, P>> walls;
    std::vector<std::vector<int>> orders;
    int loose = 0;  // ends of 2D lines that lie on no other line
    friend void PrintTo(const one_by_one_case& c, std::ostream* os) { *os << c.name; }
};

const one_by_one_case one_by_one_cases[] = {
    {"L", {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 100, 0}}}, {{0, 1}, {1, 0}}},
    {"T of a through wall", {{{0, 0, 0}, {200, 0, 0}}, {{100, 0, 0}, {100, 100, 0}}}, {{0, 1}, {1, 0}}},
    {"T of a through wall, stem ending from the left",
     {{{0, 0, 0}, {200, 0, 0}}, {{100, 100, 0}, {100, 0, 0}}},
     {{0, 1}, {1, 0}}},
    {"T of a through wall, stem ending from the right",
     {{{0, 0, 0}, {200, 0, 0}}, {{100, -100, 0}, {100, 0, 0}}},
     {{0, 1}, {1, 0}}},
    {"T of three ends, stem made first",
     {{{100, -100, 0}, {100, 0, 0}}, {{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {200, 0, 0}}},
     {{0, 1, 2}, {1, 2, 0}, {2, 1, 0}}},
    {"T of three ends, stem made last",
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {200, 0, 0}}, {{100, 100, 0}, {100, 0, 0}}},
     {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}},
    {"T of three ends, stem from below made last",
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {200, 0, 0}}, {{100, -100, 0}, {100, 0, 0}}},
     {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}},
    {"T of three ends, stem made between",
     {{{0, 0, 0}, {100, 0, 0}}, {{100, 100, 0}, {100, 0, 0}}, {{100, 0, 0}, {200, 0, 0}}},
     {{0, 1, 2}, {1, 0, 2}, {2, 1, 0}}},
    {"T of three ends, stem from above made first",
     {{{100, 100, 0}, {100, 0, 0}}, {{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {200, 0, 0}}},
     {{0, 1, 2}, {1, 2, 0}, {2, 1, 0}}},
    {"T of three ends reversed, stem made last",
     {{{200, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {0, 0, 0}}, {{100, 100, 0}, {100, 0, 0}}},
     {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}},
    {"T of three ends reversed, stem from below made last",
     {{{200, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {0, 0, 0}}, {{100, -100, 0}, {100, 0, 0}}},
     {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}},
    {"T of three ends upright, stem from the left made last",
     {{{0, 0, 0}, {0, 100, 0}}, {{0, 100, 0}, {0, 200, 0}}, {{-100, 100, 0}, {0, 100, 0}}},
     {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}},
    {"T of three ends upright, stem from the right made last",
     {{{0, 0, 0}, {0, 100, 0}}, {{0, 100, 0}, {0, 200, 0}}, {{100, 100, 0}, {0, 100, 0}}},
     {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}},
    // The walls in line meet head to head or tail to tail: the finish goes over to the other side
    // at the joint.
    {"T of three ends head to head, stem made last",
     {{{0, 0, 0}, {100, 0, 0}}, {{200, 0, 0}, {100, 0, 0}}, {{100, 100, 0}, {100, 0, 0}}},
     {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}},
    {"T of three ends head to head, stem from below made last",
     {{{0, 0, 0}, {100, 0, 0}}, {{200, 0, 0}, {100, 0, 0}}, {{100, -100, 0}, {100, 0, 0}}},
     {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}},
    {"T of three ends head to head, stem starting at the joint",
     {{{0, 0, 0}, {100, 0, 0}}, {{200, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 100, 0}}},
     {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}},
    {"T of three ends head to head, stem made first",
     {{{100, 100, 0}, {100, 0, 0}}, {{0, 0, 0}, {100, 0, 0}}, {{200, 0, 0}, {100, 0, 0}}},
     {{0, 1, 2}, {1, 2, 0}, {2, 1, 0}}},
    {"T of three ends tail to tail, stem made last",
     {{{100, 0, 0}, {0, 0, 0}}, {{100, 0, 0}, {200, 0, 0}}, {{100, 100, 0}, {100, 0, 0}}},
     {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}},
    {"T of three ends tail to tail, stem from below made last",
     {{{100, 0, 0}, {0, 0, 0}}, {{100, 0, 0}, {200, 0, 0}}, {{100, -100, 0}, {100, 0, 0}}},
     {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}}},
    {"T of three ends tail to tail, stem made first",
     {{{100, 100, 0}, {100, 0, 0}}, {{100, 0, 0}, {0, 0, 0}}, {{100, 0, 0}, {200, 0, 0}}},
     {{0, 1, 2}, {1, 2, 0}, {2, 1, 0}}},
    {"X of four ends",
     {{{0, 0, 0}, {100, 0, 0}}, {{100, -100, 0}, {100, 0, 0}}, {{100, 0, 0}, {200, 0, 0}}, {{100, 0, 0}, {100, 100, 0}}},
     {{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}}},
    {"collinear", {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {200, 0, 0}}}, {{0, 1}, {1, 0}}},
};

class WallOneByOne : public WallDraw, public testing::WithParamInterface<one_by_one_case> {};

TEST_P(WallOneByOne, JointsComeOutAsFromOneUpdate) {
    const one_by_one_case& c = GetParam();
    for (int draw_3d : {0, 1}) {
        SCOPED_TRACE(draw_3d);
        planx::settings().draw_3d = draw_3d;
        auto draw = [&](const std::vector<int>* order) {
            clear_walls();
            style("standard", {{"stud", -5, 10, 0, 0, 1, 0, 10}, {"finish", 5, 1, 0, 0, 1, 0, 50}});
            for (const auto& [from, to] : c.walls) wall(from, to);
            if (!order) regenerate();
            else
                for (int i : *order) regenerate({baselines[i]});
            if (!draw_3d) {
                std::vector<made_entity> all;
                for (const std::string& b : baselines)
                    for (const made_entity& m : made_by(b)) all.push_back(m);
                EXPECT_EQ(loose_ends(all), c.loose);
            }
            return world_shapes(baselines);
        };
        const std::vector<std::string> whole = draw(nullptr);
        EXPECT_FALSE(whole.empty());
        for (const std::vector<int>& order : c.orders) {
            SCOPED_TRACE(testing::PrintToString(order));
            EXPECT_EQ(draw(&order), whole);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WallOneByOne, testing::ValuesIn(one_by_one_cases), case_name<one_by_one_case>);

// Face records number their vertices in 16 bits: a wall whose mesh would pass 32767 vertices goes
// on in a second mesh, and both are listed. The wall of four components side by side is crossed by
// n walls 6 wide at a spacing of 10: each side of a component is n + 1 faces, with two end faces,
// the top and the bottom 2 n + 6 per component.
TEST_F(WallDraw, AMeshThatWouldPassTheVertexLimitGoesOnInAnother) {
    planx::settings().draw_3d = 1;
    planx::settings().wallpface = 1;
    const int n = 1030;
    const std::string through = crossed_wall(n);
    regenerate({through});
    const std::vector<made_entity> made = made_by(through);
    ASSERT_EQ(made.size(), 2u);
    int faces = 0;
    for (const made_entity& m : made) {
        const mesh got = mesh_of(m.handle);
        EXPECT_LE(got.vertices, 32767);
        EXPECT_EQ(got.vertices, 4 * got.faces);
        faces += got.faces;
    }
    EXPECT_EQ(faces, 4 * (2 * n + 6));
}

// A wall whose drawing fails half-way (its second component's layer cannot be made) leaves
// nothing: what was made of its first component goes again, and no entity is left unlisted.
TEST_F(WallDraw, AWallThatCannotBeFinishedLeavesNothing) {
    for (int draw_3d : {0, 1}) {
        SCOPED_TRACE(draw_3d);
        planx::settings().draw_3d = draw_3d;
        planx::settings().wallpface = 0;
        clear_walls();
        style("standard", {{"stud", -5, 10, 0, 0, 1, 0, 10, "S"}, {"finish", 5, 1, 0, 0, 1, 0, 50, "F<1>"}});
        wall({0, 0, 0}, {100, 0, 0});
        clear_output();
        regenerate();
        EXPECT_THAT(output(), testing::HasSubstr("ERROR: Could not redraw wall."));
        EXPECT_TRUE(made_by(baselines[0]).empty());
        EXPECT_TRUE(wall_entities().empty());
    }
}

// What a baseline records of itself after an update: its kind, the handle it names as its own
// (13000) and how many entities it lists (13001).
struct recorded {
    std::string kind, own;
    std::size_t listed = 0;
    bool operator==(const recorded&) const = default;
};

std::ostream& operator<<(std::ostream& out, const recorded& r) {
    return out << r.kind << " own \"" << r.own << "\" listing " << r.listed;
}

recorded record_of(const std::string& handle) {
    ads_name e;
    wall_baseline b;
    recorded r;
    if (ads_handent(handle.c_str(), e) != RTNORM || !wall_baseline_read(e, b, COORD_WCS)) return r;
    return {b.kind, b.handle, b.generated.size()};
}

// A baseline taken up for the first time records its own handle whatever comes of its drawing: a
// wall drawn lists what it made, a wall whose drawing fails half-way lists nothing, and a wall
// built only for its joints with the one redrawn lists what it listed before (nothing here). Drawn,
// the wall of two components is four sides and the two caps of its free start: six lines.
TEST_F(WallDraw, ABaselineTakenUpRecordsItselfWhateverComesOfTheDrawing) {
    struct row {
        const char* name;
        bool second_layer_fails;
        std::size_t redrawn_lists;
    };
    const row rows[] = {
        {"drawn", false, 6},
        {"failing half-way", true, 0},
    };
    planx::settings().draw_3d = 0;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        clear_walls();
        style("standard", {{"stud", -5, 10, 0, 0, 1, 0, 10, "S"},
                           {"finish", 5, 1, 0, 0, 1, 0, 50, r.second_layer_fails ? "F<1>" : "F"}});
        const std::string redrawn = wall({0, 0, 0}, {100, 0, 0});
        const std::string joined = wall({100, 0, 0}, {100, 80, 0});
        EXPECT_EQ(record_of(redrawn), (recorded{"BASELINE", "", 0}));
        regenerate({redrawn});
        EXPECT_EQ(record_of(redrawn), (recorded{"BASELINE", redrawn, r.redrawn_lists}));
        EXPECT_EQ(record_of(joined), (recorded{"BASELINE", joined, 0}));
        EXPECT_EQ(wall_entities().size(), r.redrawn_lists);
    }
}

// Extended data are limited: a wall of more lines than its baseline can list (four components
// crossed by 700 walls, 5,616 lines) is not left drawn with lines no baseline lists; they go again.
TEST_F(WallDraw, LinesTheBaselineCannotListGoAgain) {
    planx::settings().draw_3d = 0;
    const std::string through = crossed_wall(700);
    clear_output();
    regenerate({through});
    EXPECT_THAT(output(), testing::HasSubstr("ERROR: Could not redraw wall."));
    EXPECT_TRUE(made_by(through).empty());
    EXPECT_TRUE(wall_entities().empty());
}

// A wall drawn before and drawn again in one update: its old entities go, and its baseline lists
// what the new drawing made, or nothing when the new drawing fails half-way or cannot be listed
// (the baseline is then written without its list, as it was before the wall was drawn at all).
TEST_F(WallDraw, AWallDrawnAgainListsItsNewEntitiesOrNothing) {
    struct row {
        const char* name;
        // The redrawing's style: the first drawing's single component, or this.
        std::vector<comp_spec> again;
        int crossings;
        bool drawn;
    };
    const std::vector<comp_spec> one = {{"a", -5, 10}};
    const std::vector<comp_spec> four = {{"a", -5, 2.5}, {"b", -2.5, 2.5}, {"c", 0, 2.5}, {"d", 2.5, 2.5}};
    const row rows[] = {
        {"the same style", one, 0, true},
        {"four components", four, 0, true},
        {"a layer that cannot be made", {{"a", -5, 5}, {"b", 0, 5, 0, 0, 1, 0, 50, "F<1>"}}, 0, false},
        // One component crossed by 700 walls lists 1,402 lines; four, 5,616: more than fit.
        {"more lines than a baseline lists", four, 700, false},
    };
    for (int draw_3d : {0, 1}) {
        for (const row& r : rows) {
            if (draw_3d && r.crossings) continue;  // the meshes of 3D make few entities
            SCOPED_TRACE(std::string(r.name) + (draw_3d ? " 3D" : " 2D"));
            planx::settings().draw_3d = draw_3d;
            planx::settings().wallpface = 0;
            clear_walls();
            style("standard", one);
            style("thin", {{"wall", -3, 6}});
            const std::string redrawn = wall({0, 0, 0}, {10.0 * (r.crossings + 1), 0, 0});
            for (int i = 1; i <= r.crossings; ++i) wall({10.0 * i, -20, 0}, {10.0 * i, 20, 0}, "thin");
            regenerate({redrawn});
            const std::vector<made_entity> before = made_by(redrawn);
            ASSERT_FALSE(before.empty());
            style("standard", r.again);
            clear_output();
            regenerate({redrawn});
            for (const made_entity& m : before) {
                ads_name e;
                EXPECT_NE(ads_handent(m.handle.c_str(), e), RTNORM) << "old entity " << m.handle << " left";
            }
            const std::vector<made_entity> after = made_by(redrawn);
            EXPECT_EQ(after.empty(), !r.drawn);
            EXPECT_EQ(record_of(redrawn), (recorded{"BASELINE", redrawn, after.size()}));
            // Every wall entity left is listed by its baseline: the redrawn one's, or a crossing's.
            std::vector<std::string> all_listed;
            for (const std::string& b : baselines)
                for (const made_entity& m : made_by(b)) all_listed.push_back(m.handle);
            std::sort(all_listed.begin(), all_listed.end());
            EXPECT_EQ(all_listed, wall_entities());
            if (!r.drawn) {
                EXPECT_THAT(output(), testing::HasSubstr("ERROR: Could not redraw wall."));
            }
        }
    }
}

// walls_update is the one entry: the setting wallauto (0 never, 1 always, 2 ask) decides unless
// the caller forces the update.
TEST_F(WallDraw, TheSettingOrForceDecidesTheUpdate) {
    struct row {
        const char* name;
        int wallauto, force;
        std::vector<std::string> answers;
        bool drawn;
        const char* said;
    };
    const row rows[] = {
        {"never", 0, 0, {}, false, "Suppressed update of 1 wall"},
        {"never, forced", 0, 1, {}, true, ""},
        {"always", 1, 0, {}, true, ""},
        {"ask, yes", 2, 0, {"Y"}, true, "Update walls?"},
        {"ask, no", 2, 0, {"N"}, false, "Suppressed update of 1 wall"},
        {"ask, forced", 2, 1, {}, true, ""},
    };
    planx::settings().draw_3d = 0;
    style("standard", {{"wall", -5, 10}});
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        clear_walls();
        wall({0, 0, 0}, {100, 0, 0});
        planx::settings().wallauto = r.wallauto;
        actions(r.answers);
        clear_output();
        update(baselines, 0, r.force);
        EXPECT_EQ(made_by(baselines[0]).size(), r.drawn ? 4u : 0u);
        EXPECT_THAT(output(), testing::HasSubstr(r.said));
    }
}

// Every entity made for a wall leads back to its baseline.
TEST_F(WallDraw, EveryMadeEntityLeadsToItsBaseline) {
    for (int draw_3d : {0, 1}) {
        SCOPED_TRACE(draw_3d);
        plan_drawn(draw_3d);
        for (const std::string& b : baselines)
            for (const made_entity& m : made_by(b)) {
                ads_name e, found;
                ASSERT_EQ(ads_handent(m.handle.c_str(), e), RTNORM);
                ASSERT_EQ(wall_get_baseline(e, found), 1);
                EXPECT_EQ(handle_of(found), b);
            }
    }
}

// A baseline of a drawing read from its file whose extended data were cut short after its UCS
// has lost its own handle and the list of its wall: the wall entities that still name it are listed again with a warning, so an
// update replaces them, never draws the wall a second time beside them. Whether the damaged wall
// is redrawn itself or only built for the joint of the one redrawn, the plan comes out as before
// and every wall entity of the drawing is listed by its baseline once.
TEST_F(WallDraw, ABaselineThatLostItsListIsNotDrawnTwice) {
    struct row {
        const char* name;
        int draw_3d;
        std::size_t damaged;  // of the plan's baselines
        std::vector<std::size_t> redrawn;  // empty: all
    };
    const row rows[] = {
        {"2D, an L's wall, all redrawn", 0, 0, {}},
        {"2D, the free wall, all redrawn", 0, 2, {}},
        {"3D, an L's wall, all redrawn", 1, 1, {}},
        {"2D, an L's wall, its neighbour redrawn", 0, 0, {1}},
        {"3D, an L's wall, its neighbour redrawn", 1, 0, {1}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        plan_drawn(r.draw_3d);
        const std::vector<std::string> before = geometry(baselines);
        const std::string damaged = baselines[r.damaged];
        const std::size_t had = made_by(damaged).size();
        ASSERT_GT(had, 0u);
        // Cut the baseline's data before its own handle (13000): nothing after it is left.
        {
            ads_name e;
            ASSERT_EQ(ads_handent(damaged.c_str(), e), RTNORM);
            rb_ptr whole;
            resbuf* xdata = nullptr;  // inside whole
            ASSERT_EQ(xdata_entget(e, wall_baseline_app, slot_of(whole), &xdata), 1);
            resbuf* before_cut = nullptr;
            for (resbuf* rb = xdata; rb && rb->rbnext; rb = rb->rbnext)
                if (rb->rbnext->restype == 1070 && rb->rbnext->resval.rint == WALL_TAG_BASELINE) before_cut = rb;
            ASSERT_NE(before_cut, nullptr);
            const rb_ptr cut(std::exchange(before_cut->rbnext, nullptr));
            ASSERT_EQ(ads_entmod(whole.get()), RTNORM);
            ASSERT_TRUE(made_by(damaged).empty());
        }
        // Damage comes with a drawing read from its file.
        const std::string path = planx::test::dxf_out("walls-lost-list.dxf");
        ASSERT_FALSE(planx::dxf::dxf_write(host::drawing(), path).has_value());
        auto reread = planx::dxf::dxf_read(path);
        ASSERT_TRUE(reread.ok()) << reread.error.text();
        host::set_drawing(std::move(reread.drawing));
        style_mesh_refs_clear();
        clear_output();
        if (r.redrawn.empty()) {
            regenerate();
        } else {
            std::vector<std::string> some;
            for (std::size_t i : r.redrawn) some.push_back(baselines[i]);
            regenerate(some);
        }
        EXPECT_THAT(output(), testing::HasSubstr("\nWARNING: Baseline " + damaged + " had lost the list of its wall; " +
                                                 std::to_string(had) + " wall entities naming it were listed again."));
        EXPECT_EQ(geometry(baselines), before);
        EXPECT_EQ(listed(baselines), wall_entities());
        // Repaired, the next update says nothing of it.
        clear_output();
        regenerate();
        EXPECT_THAT(output(), testing::Not(testing::HasSubstr("WARNING: Baseline")));
        EXPECT_EQ(geometry(baselines), before);
        EXPECT_EQ(listed(baselines), wall_entities());
    }
}

// With its undo group the whole update is one step: undoing it gives the drawing back as it was.
TEST_F(WallDraw, OneUndoTakesTheUpdateBack) {
    planx::settings().draw_3d = 0;
    plan();
    regenerate();
    const std::vector<std::string> before = geometry(baselines), entities = wall_entities();
    wall({100, 100, 0}, {0, 100, 0}, "layered");  // closes the L into a U: both old walls change
    update(baselines, 1, 1);
    ASSERT_NE(wall_entities(), entities);
    ASSERT_EQ(ads_command(RTSTR, "_.U", 0), RTNORM);
    baselines.pop_back();
    EXPECT_EQ(geometry(baselines), before);
    EXPECT_EQ(wall_entities(), entities);
}

// A component's linetype that cannot be had gives CONTINUOUS after a warning; a material other
// than BYLAYER goes on the mesh as rendering data, BYLAYER puts none.
TEST_F(WallDraw, ComponentLinetypesAndMaterials) {
    struct row {
        const char* name;
        int draw_3d;
        const char* ltype;
        const char* material;
        const char* want_ltype;  // as the entity has it: a BYLAYER linetype is left out
        bool warned, rendering_data;
    };
    const row rows[] = {
        {"linetype missing", 0, "NOSUCH", nullptr, "CONTINUOUS", true, false},
        {"linetype by layer", 0, "BYLAYER", nullptr, "", false, false},
        {"material", 1, "CONTINUOUS", "BRICK", "CONTINUOUS", false, true},
        {"material by layer", 1, "CONTINUOUS", "BYLAYER", "CONTINUOUS", false, false},
    };
    planx::settings().materials = 1;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        planx::settings().draw_3d = r.draw_3d;
        clear_walls();
        style("standard", {{"wall", -5, 10, 0, 0, 1, 0, 50, "0", nullptr, r.ltype, r.material}});
        wall({0, 0, 0}, {100, 0, 0});
        clear_output();
        regenerate();
        const std::vector<made_entity> made = made_by(baselines[0]);
        ASSERT_FALSE(made.empty());
        for (const made_entity& m : made) EXPECT_EQ(m.ltype, r.want_ltype);
        EXPECT_EQ(output().find("\nWARNING: Could not use linetype \"NOSUCH\", switching to \"CONTINUOUS\".") !=
                      std::string::npos,
                  r.warned);
        ads_name e;
        ASSERT_EQ(ads_handent(made.front().handle.c_str(), e), RTNORM);
        const rb_ptr rdx = data_of(e, "_NRV_RDX");
        EXPECT_EQ(rdx != nullptr, r.rendering_data);
    }
}

// A wall rises along its baseline's normal: the mesh of a wall 100 long, 10 wide and 96 high
// spans that box in the world, whichever way its baseline is extruded.
TEST_F(WallDraw, MeshesRiseAlongTheBaselinesNormal) {
    struct row {
        const char* name;
        P from, to, normal, low, high;
    };
    const row rows[] = {
        {"up", {0, 0, 0}, {100, 0, 0}, {0, 0, 1}, {0, -5, 0}, {100, 5, 96}},
        {"down", {0, 0, 0}, {100, 0, 0}, {0, 0, -1}, {0, -5, -96}, {100, 5, 0}},
        {"along x", {0, 0, 0}, {0, 100, 0}, {1, 0, 0}, {0, 0, -5}, {96, 100, 5}},
    };
    planx::settings().draw_3d = 1;
    style("standard", {{"wall", -5, 10}});
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        clear_walls();
        wall(r.from, r.to, "standard", 96.0, "A-WALL_BLINE", r.normal);
        regenerate();
        const std::vector<made_entity> made = made_by(baselines[0]);
        ASSERT_EQ(made.size(), 1u);
        const mesh m = mesh_of(made[0].handle);
        EXPECT_EQ(m.faces, 6);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m.low[i], r.low[i], 1e-9) << i;
            EXPECT_NEAR(m.high[i], r.high[i], 1e-9) << i;
        }
    }
}

// The update of whole groups (after a tool moved walls to other layers): asked once for all the
// groups, each group redrawn under its own progress line, or all of them counted as left alone.
TEST_F(WallDraw, GroupsAreUpdatedOnOneAnswer) {
    struct row {
        const char* name;
        int force;
        std::vector<std::string> answers;
        bool drawn;
    };
    const row rows[] = {{"yes", 0, {"Y"}, true}, {"no", 0, {"N"}, false}, {"forced", 1, {}, true}};
    planx::settings().draw_3d = 0;
    planx::settings().wallauto = 2;
    style("standard", {{"wall", -5, 10}});
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        clear_walls();
        wall({0, 0, 0}, {100, 0, 0});
        wall({0, 50, 0}, {100, 50, 0}, "standard", 96.0, "B-WALL_BLINE");
        actions(r.answers);
        clear_output();
        {
            session_scope session(rec);
            baseline_groups groups;
            ads_name set;
            baseline_set(baselines, set);
            baseline_groups_add(set, groups);
            ads_ssfree(set);
            ASSERT_EQ(groups.size(), 2u);
            walls_update_groups(groups, r.force);
        }
        const std::string said = output();
        std::size_t asked = 0;
        for (std::size_t at = said.find("Update walls?"); at != std::string::npos; at = said.find("Update walls?", at + 1))
            ++asked;
        EXPECT_EQ(asked, r.force ? 0u : 1u);
        EXPECT_EQ(said.find("\nSuppressed update of 2 walls.") != std::string::npos, !r.drawn);
        EXPECT_EQ(said.find("baseline layer \"B-WALL_BLINE\"") != std::string::npos, r.drawn);
        for (const std::string& h : baselines) EXPECT_EQ(made_by(h).size(), r.drawn ? 4u : 0u);
    }
}

// The baseline's extended data as text, item by item.
std::string baseline_data(const std::string& baseline) {
    ads_name e;
    rb_ptr x;
    if (ads_handent(baseline.c_str(), e) != RTNORM || !xdata_get(e, wall_baseline_app, slot_of(x))) return "none";
    std::string out;
    char text[100];
    for (const resbuf* rb = x.get(); rb; rb = rb->rbnext) {
        if (rb->restype == 1070) std::snprintf(text, sizeof text, " %d:%d", rb->restype, rb->resval.rint);
        else if (rb->restype == 1040) std::snprintf(text, sizeof text, " %d:%.17g", rb->restype, rb->resval.rreal);
        else if (rb->restype == 1010)
            std::snprintf(text, sizeof text, " %d:%.17g,%.17g,%.17g", rb->restype, rb->resval.rpoint[0],
                          rb->resval.rpoint[1], rb->resval.rpoint[2]);
        else std::snprintf(text, sizeof text, " %d:%s", rb->restype, rb->resval.rstring ? rb->resval.rstring : "-");
        out += text;
    }
    return out;
}

// Storing the handles of a wall just drawn writes the baseline's data as the plain update of its
// data with the handle setters writes it: its own handle when it names itself, the handles newest
// first, one whose entity is gone as "0", no list when nothing was made; the session's list is
// emptied.
TEST_F(WallDraw, StoringTheHandlesWritesWhatThePlainUpdateWrites) {
    struct row {
        const char* name;
        int listed_before, made;
        bool one_gone, names_itself;
    };
    const row rows[] = {
        {"a first drawing", 0, 3, false, true},
        {"nothing made", 0, 0, false, true},
        {"more than listed before", 2, 5, false, false},
        {"fewer than listed before, one gone", 4, 2, true, true},
        {"none of those listed before", 3, 0, false, false},
        {"one made, gone", 0, 1, true, false},
    };
    planx::settings().draw_3d = 0;
    style("standard", {{"wall", -5, 10}});
    auto new_line = [](double y) {
        planx::test::add_line({0, y, 0}, {100, y, 0});
        ads_name e;
        ads_entlast(e);
        return handle_of(e);
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        clear_walls();
        const std::string base = wall({0, 0, 0}, {100, 0, 0});
        ads_name e;
        ASSERT_EQ(ads_handent(base.c_str(), e), RTNORM);
        for (int i = 0; i < r.listed_before; ++i)
            ASSERT_EQ(baseline_add_wall_entity(e, new_line(10.0 + i).c_str()), 1);
        std::vector<std::string> made;  // oldest first, as a drawing collects them
        for (int i = 0; i < r.made; ++i) made.push_back(new_line(-10.0 - i));
        if (r.one_gone) {
            ads_name gone;
            ASSERT_EQ(ads_handent(made.front().c_str(), gone), RTNORM);
            ASSERT_EQ(ads_entdel(gone), RTNORM);
        }
        session_scope session(rec);
        wall_line* w = session.line(base);
        ASSERT_NE(w, nullptr);
        w->names_itself_later = r.names_itself;
        rb_ptr before;
        resbuf* xdata = nullptr;  // inside before
        ASSERT_EQ(xdata_entget(e, wall_baseline_app, slot_of(before), &xdata), 1);

        std::vector<std::string> newest_first(made.rbegin(), made.rend());
        ASSERT_EQ(baseline_xdata_update(e, [&](resbuf** x) {
                      if (r.names_itself) xtag_set_handle(x, WALL_TAG_BASELINE, w->handle.c_str(), wall_baseline_app);
                      generated_handles_write(x, newest_first);
                  }),
                  1);
        const std::string plain = baseline_data(base);
        ASSERT_EQ(ads_entmod(before.get()), RTNORM);
        before.reset();

        wall_current_session->handles = made;
        EXPECT_EQ(baseline_store_handles(e), 1);
        EXPECT_EQ(baseline_data(base), plain);
        EXPECT_TRUE(wall_current_session->handles.empty());
        EXPECT_FALSE(w->names_itself_later);
        EXPECT_EQ(plain.find(" 1005:0") != std::string::npos, r.one_gone) << plain;
    }
}

}  // namespace
