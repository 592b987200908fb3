// Glass panes: the faces of every shape with their hidden edges and the area they cover against
// the pane's area worked out by hand (curved edges as the facets cut them: each facet of angle d
// on radius r leaves out r^2 / 2 (d - sin d)); the plan symbol in 2D.
#include "drawing/entmake.h"
#include "opening_model/glass_pane.h"
#include "opening_model/opening_frame.h"
#include "opening_model/openings_fixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using namespace openings_test;

// Hidden-edge values of a fan of faces (9: the two radial edges) and the rectangle after it.
std::vector<int> fan(int faces, int rect = -1) {
    std::vector<int> v(faces, 9);
    if (rect >= 0) v.push_back(rect);
    return v;
}

class GlassPane : public OpeningsTest {
protected:
    int blocks_ = 0;
    block_contents pane(double h, double w, ads_point corner, int shape, double s, int expect = 1) {
        const std::string name = "G" + std::to_string(++blocks_);
        const int ok = in_block(name, [&] { return glass_pane_by_shape(rec.part_glass, h, w, corner, shape, s); });
        EXPECT_EQ(ok, expect);
        return ok ? read_block(name) : block_contents{};
    }
};

TEST_F(GlassPane, FacesByShape) {
    const double gothic = 36 * std::sqrt(3.0) / 2;
    const struct {
        const char* name;
        int shape;
        double h, w, s;
        std::vector<int> edges;  // the hidden-edge value of each face, in order
        double area;
    } rows[] = {
        {"rectangular", 1, 60, 36, 0, {0}, 2160},
        // Two arcs of 60 degrees in 10 facets each about the spring points, over the rectangle.
        {"gothic", 2, 60, 36, gothic, fan(10, 4), 1831.135499},
        // 36 x 42 and half of the 40-gon of radius 18.
        {"half-round", 3, 60, 36, 99, fan(10, 4), 2018.847667},
        // A quarter circle of radius 36 in 10 facets over 36 x 24.
        {"quarter-round", 4, 60, 36, 36, fan(5, 4), 1877.695333},
        {"quarter-round, mirrored", 13, 60, 36, 36, fan(5, 4), 1877.695333},
        // The segment of radius 25 rising 10 over 40 in 20 facets, over 40 x 40.
        {"radius", 5, 50, 40, 10, fan(10, 4), 1878.729286},
        {"round, higher than wide", 6, 60, 36, 0, fan(20, 5), 1877.695333},
        {"round, wider than high", 6, 36, 60, 0, fan(20, 10), 1877.695333},
        // The 40-gon of the ellipse with semi-axes 20 and 10: 40 (20 x 10 / 2) sin 9.
        {"ellipse", 7, 20, 40, 0, fan(20), 625.737860},
        {"trapezoid", 8, 50, 40, 10, {0}, 1800},
        {"trapezoid, mirrored", 14, 50, 40, 10, {0}, 1800},
        {"pentagon", 9, 50, 40, 10, {1, 4}, 1800},
        // The 40 x 60 box less four corners with legs 20 (1 - tan 22.5).
        {"octagon", 11, 60, 40, 0, std::vector<int>(8, 13), 2125.483400},
        {"half-ellipse", 12, 50, 40, 10, fan(10, 4), 1912.868930},
        // The box less four triangles with legs 20 and 20 tan 30.
        {"hexagon, corners at the sides", 15, 40, 60, 0, std::vector<int>(6, 13), 1938.119785},
        {"hexagon, corners at top and bottom", 16, 60, 40, 0, std::vector<int>(6, 13), 1938.119785},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::vector<int>& edges = r.edges;
        ads_point corner = {1.5, -58.5, 0.75};
        const block_contents b = pane(r.h, r.w, corner, r.shape, r.s);
        ASSERT_EQ(b.faces.size(), edges.size());
        double area = 0;
        for (std::size_t i = 0; i < b.faces.size(); ++i) {
            const ent_3dface& f = b.faces[i];
            EXPECT_EQ(f.edge_flags, edges[i]) << "face " << i;
            EXPECT_STREQ(f.h.layer, "W-GLASS");
            for (const double* p : {f.p1, f.p2, f.p3, f.p4}) {
                EXPECT_DOUBLE_EQ(p[1], -0.75) << "in the glass plane";
                EXPECT_GE(p[0], 1.5 - 1e-9);
                EXPECT_LE(p[0], 1.5 + r.w + 1e-9);
                EXPECT_GE(p[2], -58.5 - 1e-9);
                EXPECT_LE(p[2], -58.5 + r.h + 1e-9);
            }
            area += face_area(f);
        }
        EXPECT_NEAR(area, r.area, 1e-5);
    }
}

TEST_F(GlassPane, TrianglesRepeatTheirFirstCorner) {
    ads_point corner = {0, 0, 0};
    const block_contents b = pane(50, 40, corner, 9, 10);
    ASSERT_EQ(b.faces.size(), 2u);
    const ent_3dface& t = b.faces[0];
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(t.p4[k], t.p1[k]);
    EXPECT_DOUBLE_EQ(t.p3[2], 50.0) << "the apex";
}

TEST_F(GlassPane, ShapesWithoutGlass) {
    for (int shape : {10, 0, 17}) {
        host::transcript().clear();
        ads_point corner = {0, 0, 0};
        pane(60, 40, corner, shape, 10, 0);
        EXPECT_THAT(alerts(), ::testing::ElementsAre("Invalid window shape selected.\nCannot create the glass pane."))
            << shape;
    }
}

TEST_F(GlassPane, PlanSymbolIsFlatAcrossTheWall) {
    planx::settings().draw_3d = 0;
    define_library_blocks();
    ads_point corner = {1.5, 0, 0.75};
    const block_contents b = pane(57, 33, corner, 10, 0);
    EXPECT_TRUE(b.faces.empty());
    const auto g = b.inserts_of(glass_plan_block);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_DOUBLE_EQ(g[0].point[0], 1.5);
    EXPECT_DOUBLE_EQ(g[0].point[1], -0.75);
    EXPECT_DOUBLE_EQ(g[0].point[2], 0.0);
    EXPECT_DOUBLE_EQ(g[0].xscale, 33.0);
    // Y scale 0, which the insert builder writes as its smallest scale.
    EXPECT_DOUBLE_EQ(g[0].yscale, 0.00001);
    EXPECT_DOUBLE_EQ(g[0].zscale, 1.0);
    EXPECT_STREQ(g[0].h.layer, "W-GLASS");
}

}  // namespace
