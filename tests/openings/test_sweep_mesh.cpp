// Sweeping profiles along paths into polyface meshes: bands and their faces, the sections at
// the mitre planes, hidden edges, failures that leave nothing behind, and meshes past the size
// one polyface can hold.
#include "core/owned.h"
#include "host/session/in_source.h"
#include "openings/sweep/sweep_mesh.h"
#include "drawing/calc.h"
#include "openings/test_sweep_fixture.h"
#include "support/test_host.h"

#include <cmath>
#include <string>

namespace {

using namespace sweep_test;

using MeshTest = SweepTest;

void expect_pt(const pt& p, pt want, const std::string& what) {
    EXPECT_NEAR(p.x, want.x, 1e-8) << what;
    EXPECT_NEAR(p.y, want.y, 1e-8) << what;
    EXPECT_NEAR(p.z, want.z, 1e-8) << what;
}

// A profile across the X axis at the origin: n points up the Z axis.
std::vector<node> column(int n) {
    std::vector<node> v;
    for (int i = 0; i < n; ++i) v.push_back({0, 0, static_cast<double>(i)});
    return v;
}

std::vector<node> straight_path(int segments, double step) {
    std::vector<node> v;
    for (int i = 0; i <= segments; ++i) v.push_back({i * step, 0, 0});
    return v;
}

// Every face names its own four vertices in order, and the vertices are all used.
void expect_own_corners(const mesh& m) {
    ASSERT_EQ(m.vertices.size(), 4 * m.faces.size());
    for (std::size_t k = 0; k < m.faces.size(); ++k)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(std::abs(m.faces[k][c]), static_cast<int>(4 * k) + c + 1) << k;
}

struct CountCase {
    const char* name;
    int profile_flags;
    std::vector<node> profile;
    int path_flags;
    std::vector<node> path;
    std::size_t faces;  // faces per band times bands
};

const CountCase count_cases[] = {
    {"open_two_point_path", 0, column(3), 0, {{0, 0, 0}, {10, 0, 0}}, 2 * 1},
    {"open_zigzag", 0, column(3), 0, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {20, 10, 0}}, 2 * 3},
    {"closed_profile", 1, {{0, -1, 0}, {0, 1, 0}, {0, 1, 2}, {0, -1, 2}}, 0, {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}},
     4 * 2},
    // A closed square repeating its first corner: four bands.
    {"closed_square", 0, column(3), 1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, 2 * 4},
    // Two points flagged closed have nothing to close: one open band.
    {"closed_two_points", 0, column(2), 1, {{0, 0, 0}, {10, 0, 0}}, 1},
    // An arc of 180 degrees in four chords per circle: two chords, two bands.
    {"arc_path", 0, column(4), 0, {{0, 0, 0, 1}, {10, 0, 0}}, 3 * 2},
};

class FaceCount : public MeshTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(FaceCount, FacesPerBandTimesBands) {
    const CountCase& c = GetParam();
    nlist_ptr profile{make_list(c.profile_flags, {1, 0, 0}, c.profile)};
    nlist_ptr path{make_list(c.path_flags, {0, 0, 1}, c.path)};
    ASSERT_EQ(sweep(profile.get(), path.get(), 4, 0), 1) << th::printed();
    const std::vector<mesh> meshes = drawing_meshes();
    ASSERT_EQ(meshes.size(), 1u);
    const mesh& m = meshes[0];
    EXPECT_EQ(m.faces.size(), c.faces);
    expect_own_corners(m);
    EXPECT_EQ(m.flags & 64, 64);
    EXPECT_EQ(m.layer, "SWEEP");
    EXPECT_EQ(m.color, 3);
    for (int f : m.face_flags) EXPECT_EQ(f, 128);
}

INSTANTIATE_TEST_SUITE_P(Cases, FaceCount, ::testing::ValuesIn(count_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshTest, StraightPathJoinsTheProfileToItsCopyAtTheEnd) {
    nlist_ptr profile{make_list(0, {1, 0, 0}, {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}})};
    nlist_ptr path{make_list(0, {0, 0, 1}, {{0, 0, 0}, {10, 0, 0}})};
    ASSERT_EQ(sweep(profile.get(), path.get(), 24, 1), 1);
    const std::vector<mesh> meshes = drawing_meshes();
    ASSERT_EQ(meshes.size(), 1u);
    const mesh& m = meshes[0];
    ASSERT_EQ(m.faces.size(), 2u);
    const pt want[2][4] = {{{0, 0, 0}, {0, 1, 0}, {10, 1, 0}, {10, 0, 0}}, {{0, 1, 0}, {0, 1, 1}, {10, 1, 1}, {10, 1, 0}}};
    for (std::size_t f = 0; f < 2; ++f) {
        const auto c = m.corners(f);
        for (int k = 0; k < 4; ++k) expect_pt(c[k], want[f][k], "face " + std::to_string(f));
        EXPECT_EQ(m.hidden(f), 0);  // both section edges drawn
    }
}

TEST_F(MeshTest, ClosedSquareStartsOnTheMitreOfTheSecondCorner) {
    // Three profile points across the path at its start; the first band leaves (10, 0).
    nlist_ptr profile{make_list(0, {1, 0, 0}, {{0, -1, 0}, {0, 1, 0}, {0, 1, 2}})};
    nlist_ptr path{make_list(1, {0, 0, 1}, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}})};
    ASSERT_EQ(sweep(profile.get(), path.get(), 24, 0), 1);
    const std::vector<mesh> meshes = drawing_meshes();
    ASSERT_EQ(meshes.size(), 1u);
    const mesh& m = meshes[0];
    ASSERT_EQ(m.faces.size(), 8u);
    // On the 45-degree planes x + y = 10 at (10, 0) and y = x at (10, 10).
    const auto c = m.corners(0);
    expect_pt(c[0], {11, -1, 0}, "old 0");
    expect_pt(c[1], {9, 1, 0}, "old 1");
    expect_pt(c[2], {9, 9, 0}, "new 1");
    expect_pt(c[3], {11, 11, 0}, "new 0");
    // The last band comes back to the first cut.
    const auto last = m.corners(7);
    expect_pt(last[2], {9, 1, 2}, "closing new 1");
    expect_pt(last[3], {9, 1, 0}, "closing new 0");
}

TEST_F(MeshTest, HiddenEdgesFollowThePathFlags) {
    const struct {
        const char* name;
        std::vector<node> path;
        int b;
        std::vector<int> hidden;  // per band: bit 0 start section, bit 2 end section
    } cases[] = {
        {"end_flags", {{0, 0, 0, 0, 0, 1}, {10, 0, 0, 0, 0, 1}, {10, 10, 0, 0, 0, 1}}, 0, {4, 0}},
        {"start_and_end", {{0, 0, 0, 0, 1, 1}, {10, 0, 0, 0, 1, 1}, {10, 10, 0, 0, 1, 1}}, 0, {5, 1}},
        // Along a tessellated arc: everything hidden but the path's own ends.
        {"suppressed_arc", {{0, 0, 0, 1}, {10, 0, 0}}, 1, {4, 1}},
        {"drawn_arc", {{0, 0, 0, 1}, {10, 0, 0}}, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        th::reset();
        calc_init();
        nlist_ptr profile{make_list(0, {1, 0, 0}, column(2))};
        nlist_ptr path{make_list(0, {0, 0, 1}, c.path)};
        ASSERT_EQ(sweep(profile.get(), path.get(), 4, c.b), 1) << c.name;
        const std::vector<mesh> meshes = drawing_meshes();
        ASSERT_EQ(meshes.size(), 1u) << c.name;
        ASSERT_EQ(meshes[0].faces.size(), c.hidden.size()) << c.name;
        for (std::size_t f = 0; f < c.hidden.size(); ++f) EXPECT_EQ(meshes[0].hidden(f), c.hidden[f]) << c.name << f;
    }
}

TEST_F(MeshTest, ProjectionParallelToThePlaneFails) {
    nlist_ptr section{make_list(0, {1, 0, 0}, column(2))};
    // The plane y = 0 holds the direction of projection, +X.
    const ads_point prev = {0, 0, 0}, cur = {1, 0, 0}, o0 = {0, 0, 0}, o1 = {1, 0, 0}, o2 = {0, 0, 1};
    nlist* out = nullptr;
    EXPECT_EQ(sweep_project_section(section.get(), prev, cur, o0, o1, o2, &out), 0);
    EXPECT_EQ(out, nullptr);
    ASSERT_FALSE(th::alerts().empty());
    EXPECT_EQ(th::alerts().back(), "Could not find intersection with plane.");
}

TEST_F(MeshTest, FailuresLeaveNoMesh) {
    const struct {
        const char* name;
        std::vector<std::string> input;
        std::vector<node> path;
        const char* printed;  // part of the transcript, or null
        const char* alert;    // the last alert, or null
    } cases[] = {
        {"user_break", {"#break"}, straight_path(3, 5), "\n*Cancel*", nullptr},
        {"turning_back", {}, {{0, 0, 0}, {10, 0, 0}, {5, 0, 0}}, nullptr, "Could not compute 3D included angle."},
        {"one_point", {}, {{0, 0, 0}}, nullptr, "The path of a sweep needs at least two points."},
    };
    for (const auto& c : cases) {
        th::reset();
        calc_init();
        planx::host::input::source().set_lines(c.input);
        nlist_ptr profile{make_list(0, {1, 0, 0}, column(3))};
        nlist_ptr path{make_list(0, {0, 0, 1}, c.path)};
        EXPECT_EQ(sweep(profile.get(), path.get(), 24, 0), 0) << c.name;
        EXPECT_TRUE(drawing_meshes().empty()) << c.name;
        EXPECT_EQ(mesh_faces.head, nullptr) << c.name;
        if (c.printed) {
            EXPECT_NE(th::printed().find(c.printed), std::string::npos) << c.name;
        }
        if (c.alert) {
            ASSERT_FALSE(th::alerts().empty()) << c.name;
            EXPECT_EQ(th::alerts().back(), c.alert) << c.name;
        }
    }
}

TEST_F(MeshTest, ProgressCountsEveryStep) {
    nlist_ptr profile{make_list(0, {1, 0, 0}, column(2))};
    nlist_ptr path{make_list(0, {0, 0, 1}, straight_path(3, 5))};
    ASSERT_EQ(sweep(profile.get(), path.get(), 24, 0), 1);
    EXPECT_NE(th::printed().find("\rProcessing segment: 3     "), std::string::npos);
    EXPECT_EQ(th::printed().find("Processing segment: 4"), std::string::npos);
}

// 65 profile points give 64 faces a band: 130 bands are 8320 faces, more than one mesh holds.
TEST_F(MeshTest, PastTheLimitTheSweepGoesOnInAFurtherMesh) {
    nlist_ptr profile{make_list(0, {1, 0, 0}, column(65))};
    nlist_ptr path{make_list(0, {0, 0, 1}, straight_path(130, 1))};
    ASSERT_EQ(sweep(profile.get(), path.get(), 24, 0), 1);
    const std::vector<mesh> meshes = drawing_meshes();
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0].faces.size(), 8191u);
    EXPECT_EQ(meshes[1].faces.size(), 8320u - 8191u);
    for (const mesh& m : meshes) {
        expect_own_corners(m);
        EXPECT_EQ(m.layer, "SWEEP");
        EXPECT_EQ(m.color, 3);
    }
}

TEST_F(MeshTest, FailurePastTheLimitErasesTheFinishedMesh) {
    nlist_ptr profile{make_list(0, {1, 0, 0}, column(65))};
    std::vector<node> p = straight_path(130, 1);
    p.push_back({50, 0, 0});  // turning straight back at the end
    nlist_ptr path{make_list(0, {0, 0, 1}, p)};
    EXPECT_EQ(sweep(profile.get(), path.get(), 24, 0), 0);
    EXPECT_TRUE(drawing_meshes().empty());
}

}  // namespace
