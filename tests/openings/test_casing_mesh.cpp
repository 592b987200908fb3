// The casing meshes: the cross-section placed at the start of the outline, the outline of every
// opening shape, and the meshes swept inside block definitions, saved and read back.
#include "core/owned.h"
#include "core/settings.h"
#include "drawing/anon_block.h"
#include "drawing/entmake.h"
#include "host/db/db_entmake.h"
#include "host/dxf/dxf.h"
#include "host/session/host_state.h"
#include "opening_model/opening_shape.h"
#include "openings/sweep/casing_mesh.h"
#include "openings/sweep/casing_outline.h"
#include "openings/test_sweep_fixture.h"
#include "support/dxf_out.h"
#include "support/test_host.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>

namespace {

using namespace sweep_test;

// Checks the casing meshes in stages: first the cross-section at the start of the path, then the
// path round each opening shape, then the mesh swept from the two. The first two stages compare
// points from case tables, while the mesh stage builds inside a block definition and counts faces
// there, because the builders add their mesh to whatever is open at the time. Openings run from x
// = 0 to the width and from z = 0 at the head down to minus the height, with the wall face at y =
// 3. The last test puts the shapes through a DXF file and back.
constexpr double pi = std::numbers::pi;

// The imperial standard style with the frame of the cases: the outline in profile coordinates
// is P0 (0,0) P1 (4,0) P2 (4,-1) P3 (3.25,-1) P4 (3.25,-6.5) X (1.75,-8) P5 (0,-8).
casing_profile standard(double angle = pi / 4, int back_face = 1) {
    // The points follow from these sizes: P2 lies dp_offset below the face, P3 at 4 - 0.75 = 3.25,
    // P4 at -1 - 5.5 = -6.5. From there 1.5 is left to the depth of 8, and at 45 degrees the
    // approach line moves 1.5 * tan 45 = 1.5 sideways to reach x = 1.75.
    casing_profile p;
    p.width = 4;
    p.depth = 8;
    p.dp_offset = 1;
    p.wd_offset = 0.75;
    p.bl_offset = 5.5;
    p.frame_width = 1.5;
    p.frame_depth = 6;
    p.approach_angle = angle;
    p.back_face = back_face;
    return p;
}

using CasingTest = SweepTest;

// The anchor is the middle of the side the section starts from, so that side begins half of length
// before it: 18 - 36 / 2 = 0. An upright section lies across a horizontal side instead of at the
// foot of a jamb.
struct SectionCase {
    const char* name;
    casing_profile profile;
    double length;
    pt anchor;
    int vertical;
    std::vector<pt> want;
};

// A flat section puts P2 at 0.75 outside the opening and on the wall face, so a profile point (px,
// py) lands at x = -0.75 + (px - 4) and y = 3 + (py + 1). P4 (3.25, -6.5) thus becomes (-1.5,
// -2.5). With a back face the first point is repeated at the end, eight points instead of seven;
// the upright case applies the same x shift to z, from -36.75.
const SectionCase section_cases[] = {
    // Flat at the bottom of a 36 x 80 opening, the wall face at y = 3: P2 on (-0.75, 3).
    {"flat_with_back_face",
     standard(),
     36,
     {18, 3, -80},
     0,
     {{-4.75, 4, -80}, {-0.75, 4, -80}, {-0.75, 3, -80}, {-1.5, 3, -80}, {-1.5, -2.5, -80}, {-3, -4, -80},
      {-4.75, -4, -80}, {-4.75, 4, -80}}},
    {"flat_open",
     standard(pi / 4, 0),
     36,
     {18, 3, -80},
     0,
     {{-4.75, 4, -80}, {-0.75, 4, -80}, {-0.75, 3, -80}, {-1.5, 3, -80}, {-1.5, -2.5, -80}, {-3, -4, -80},
      {-4.75, -4, -80}}},
    // Without an approach angle the approach line drops straight to the back.
    {"square_approach",
     standard(0, 0),
     36,
     {18, 3, 0},
     0,
     {{-4.75, 4, 0}, {-0.75, 4, 0}, {-0.75, 3, 0}, {-1.5, 3, 0}, {-1.5, -2.5, 0}, {-1.5, -4, 0}, {-4.75, -4, 0}}},
    // Upright across the wall at x = 40 under an 80 x 36 opening, P2 0.75 below the bottom.
    {"upright",
     standard(),
     80,
     {80, 3, -36},
     1,
     {{40, 4, -40.75}, {40, 4, -36.75}, {40, 3, -36.75}, {40, 3, -37.5}, {40, -2.5, -37.5}, {40, -4, -39},
      {40, -4, -40.75}, {40, 4, -40.75}}},
};

class Section : public CasingTest, public ::testing::WithParamInterface<SectionCase> {};

TEST_P(Section, OutlinePoints) {
    const SectionCase& c = GetParam();
    const ads_point anchor = {c.anchor.x, c.anchor.y, c.anchor.z};
    nlist_ptr list;
    ASSERT_EQ(casing_section_list(c.profile, c.length, anchor, slot_of(list), c.vertical), 1);
    // The list carries the closed or open state of the section along with its points.
    EXPECT_EQ(list->INT2, c.profile.back_face);
    // The direction is normal to the section's plane: the flat points share one z, so it runs
    // along Z, and the upright points share one x, so it runs along X, pointing to minus.
    EXPECT_EQ(list->POINT[X], c.vertical ? -1.0 : 0.0);
    EXPECT_EQ(list->POINT[Z], c.vertical ? 0.0 : 1.0);
    const std::vector<node> got = list_nodes(list.get());
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, c.want[i].x, 1e-9) << i;
        EXPECT_NEAR(got[i].y, c.want[i].y, 1e-9) << i;
        EXPECT_NEAR(got[i].z, c.want[i].z, 1e-9) << i;
        EXPECT_EQ(got[i].hide_start, 0) << i;
        EXPECT_EQ(got[i].hide_end, 1) << i;
    }
}

// GoogleTest builds the test names from these, so a new case needs a name of its own made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Section, ::testing::ValuesIn(section_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CasingTest, ApproachAnglesOfARightAngleOrMoreAreRefused) {
    const ads_point anchor = {18, 3, 0};
    // 100 degrees would send the approach line backwards, and the others have no finite tangent.
    // The refusal has to cover angles outside the first turn of 90 degrees on both sides.
    for (double degrees : {90.0, 100.0, 270.0, -90.0}) {
        // A plain pointer set to null, so that the check below shows a refused call hands nothing
        // back that would need releasing.
        nlist* list = nullptr;
        EXPECT_EQ(casing_section_list(standard(degrees * pi / 180), 36, anchor, &list, 0), 0) << degrees;
        EXPECT_EQ(list, nullptr) << degrees;
    }
    nlist_ptr list;
    ASSERT_EQ(casing_section_list(standard(89 * pi / 180), 36, anchor, slot_of(list), 0), 1);
    // P4 (3.25, -6.5) runs 1.5 / cos 89 down the approach line to the back.
    const double x = 3.25 - 1.5 * std::tan(89 * pi / 180);
    EXPECT_NEAR(list_nodes(list.get())[5].x, -0.75 + (x - 4), 1e-9);
}

// h, w and s are height, width and the rise or springing measure of the shape. Each wanted point
// may carry a bulge for the arc to the next point, the tangent of a quarter of its angle, negative
// for a clockwise arc. z0 counts only for paths that are not vertical.
struct OutlineCase {
    const char* name;
    int shape;
    double h, w, s;
    int bottom, orientation;
    std::vector<casing_outline_pt> want;
    int closed, vertical;
    double z0;
};

const double hex50 = 25 * 0.57735026918962576;      // (w/2) tan 30 for w 50
const double hex36 = 18 * 0.57735026918962576;      // (h/2) tan 30 for h 36
const double hexe = 18 / 0.86602540378443865;       // (h/2) / cos 30
// The two cuts and the side between them make up the width: 10.54 + 14.91 + 10.54 = 36.
const double oc = 36 * (2 - 1.4142135623730951) / 2;  // the corner cut of an octagon 36 wide
const double ot = 36 * (1.4142135623730951 - 1);      // its side

// The bulge of a flat arch is twice the rise over the chord, so 10 over 36 gives 20 / 36, and 1
// stands for a half circle. z0 need not be the z of the first point: round_tall starts at -62 but
// has its z0 at mid height, -40. quarter_round is given 99 for s and still expects an arc of
// radius 36, the width. hexagon_lying and octagon_tall begin partway along a side and end at a
// corner of that same side.
const OutlineCase outline_cases[] = {
    {"rectangular_door", 1, 80, 36, 0, 0, 0, {{0, -80}, {0, 0}, {36, 0}, {36, -80}}, 0, 0, -80},
    {"rectangular_window", 1, 80, 36, 0, 1, 0, {{0, -80}, {0, 0}, {36, 0}, {36, -80}, {0, -80}}, 1, 0, -80},
    {"radius_10", 5, 80, 36, 10, 0, 0, {{0, -80}, {0, -10, -20.0 / 36}, {36, -10}, {36, -80}}, 0, 0, -80},
    // A rise of 20 over 36 is more than a half circle.
    {"radius_20", 5, 80, 36, 20, 1, 0, {{0, -80}, {0, -20, -40.0 / 36}, {36, -20}, {36, -80}, {0, -80}}, 1, 0, -80},
    // Springing w sqrt(3)/2 below the apex: two arcs of 60 degrees.
    {"gothic_equilateral",
     2,
     80,
     36,
     18 * 1.7320508075688772,
     0,
     0,
     {{0, -80}, {0, -18 * 1.7320508075688772, -0.2679491924311227}, {18, 0, -0.2679491924311227},
      {36, -18 * 1.7320508075688772}, {36, -80}},
     0,
     0,
     -80},
    {"half_round", 3, 80, 36, 0, 0, 0, {{0, -80}, {0, -18, -1}, {36, -18}, {36, -80}}, 0, 0, -80},
    {"quarter_round", 4, 80, 36, 99, 0, 0, {{0, -80}, {0, -36, -0.41421356237309503}, {36, 0}, {36, -80}}, 0, 0, -80},
    {"round_circle", 6, 36, 36, 0, 0, 0, {{0, -18, -1}, {36, -18, -1}, {0, -18}}, 1, 0, -18},
    {"round_tall", 6, 80, 36, 0, 0, 0, {{0, -62}, {0, -18, -1}, {36, -18}, {36, -62, -1}, {0, -62}}, 1, 0, -40},
    // Lying: along the bottom first, the section upright.
    {"round_wide", 6, 36, 80, 0, 0, 0, {{62, -36}, {18, -36, -1}, {18, 0}, {62, 0, -1}, {62, -36}}, 1, 1, 0},
    {"trapezoid", 8, 80, 36, 10, 0, 0, {{0, -80}, {0, -10}, {36, 0}, {36, -80}}, 0, 0, -80},
    {"pentagon", 9, 80, 36, 10, 1, 0, {{0, -80}, {0, -10}, {18, 0}, {36, -10}, {36, -80}, {0, -80}}, 1, 0, -80},
    {"hexagon_upright",
     10,
     60,
     50,
     0,
     0,
     1,
     {{0, -hex50}, {0, -60 + hex50}, {25, -60}, {50, -60 + hex50}, {50, -hex50}, {25, 0}, {0, -hex50}},
     1,
     0,
     -30},
    {"hexagon_lying",
     10,
     36,
     80,
     0,
     0,
     0,
     {{80 - hex36 - hexe, -36}, {80 - hex36, -36}, {80, -18}, {80 - hex36, 0}, {hex36, 0}, {0, -18}, {hex36, -36}},
     1,
     1,
     0},
    {"octagon_tall",
     11,
     80,
     36,
     0,
     0,
     0,
     {{0, -80 + oc + ot}, {0, -80 + oc}, {oc, -80}, {36 - oc, -80}, {36, -80 + oc}, {36, -oc}, {36 - oc, 0}, {oc, 0},
      {0, -oc}},
     1,
     0,
     -40},
    {"octagon_wide",
     11,
     36,
     80,
     0,
     0,
     0,
     {{0, -oc}, {0, -36 + oc}, {oc, -36}, {80 - oc, -36}, {80, -36 + oc}, {80, -oc}, {80 - oc, 0}, {oc, 0}, {0, -oc}},
     1,
     0,
     -18},
};

class Outline : public CasingTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(Outline, PathPoints) {
    const OutlineCase& c = GetParam();
    // The 24 is the chord resolution for ellipses; none of the shapes in this table is one, so it
    // does not affect the points.
    const casing_outline o = casing_outline_of(c.shape, c.h, c.w, c.s, c.bottom, c.orientation, 24);
    EXPECT_EQ(o.closed, c.closed);
    EXPECT_EQ(o.vertical, c.vertical);
    if (!c.vertical) {
        EXPECT_DOUBLE_EQ(o.z0, c.z0);
    }
    ASSERT_EQ(o.points.size(), c.want.size());
    for (std::size_t i = 0; i < c.want.size(); ++i) {
        EXPECT_NEAR(o.points[i].x, c.want[i].x, 1e-9) << i;
        EXPECT_NEAR(o.points[i].z, c.want[i].z, 1e-9) << i;
        EXPECT_NEAR(o.points[i].bulge, c.want[i].bulge, 1e-12) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Outline, ::testing::ValuesIn(outline_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CasingTest, EllipsesTakeTheirChordsFromTheResolution) {
    // A full ellipse has two chords for each step of n, so 12 gives 24 chords and 25 points. A
    // half ellipse has n chords and n + 1 points, one more for each jamb foot, and one more again
    // when the sill closes it.
    const struct {
        int shape, n, bottom;
        std::size_t points;  // chords + 1, and the jambs and sill of a half ellipse
    } cases[] = {
        {7, 12, 0, 25}, {7, 24, 0, 49}, {12, 12, 0, 1 + 13 + 1}, {12, 12, 1, 1 + 13 + 1 + 1}, {12, 24, 0, 1 + 25 + 1},
    };
    for (const auto& c : cases) {
        const casing_outline o = casing_outline_of(c.shape, 80, 36, 10, c.bottom, 0, c.n);
        ASSERT_EQ(o.points.size(), c.points) << c.shape << " " << c.n;
        // The middle of the head lies at (18, 0); a full ellipse starts and ends at (0, -40).
        const casing_outline_pt& top = c.shape == 7 ? o.points[c.n / 2] : o.points[1 + c.n / 2];
        EXPECT_NEAR(top.x, 18, 1e-9);
        EXPECT_NEAR(top.z, 0, 1e-9);
        if (c.shape == 7) {
            EXPECT_NEAR(o.points.front().z, -40, 1e-9);
            EXPECT_NEAR(o.points.back().x, 0, 1e-9);
            EXPECT_NEAR(o.points.back().z, -40, 1e-9);
        }
    }
    // An unknown shape code and a resolution of zero both give an empty path, which is the sign of
    // failure a caller has to test for.
    EXPECT_TRUE(casing_outline_of(13, 80, 36, 10, 0, 0, 24).points.empty());
    EXPECT_TRUE(casing_outline_of(7, 80, 36, 10, 0, 0, 0).points.empty());
}

// One builder call by shape code with the family's arguments.
int build(int shape, const casing_profile& p, double h, double w, double s, int bottom) {
    // The layer and color set here are what the mesh has to take over; the block test compares
    // them at its end.
    ent_polyline source;
    ent_init_polyline(source);
    ent_set_text(source.h.layer, "CASING");
    source.h.color = 5;
    // The anchor is the middle of the head on the wall face, at z = 0, whatever the shape.
    const ads_point anchor = {w / 2, 3, 0};
    switch (shape) {
    case 1: return casing_mesh_rectangular(source, p, h, w, anchor, bottom);
    case 2: return casing_mesh_gothic(source, p, h, w, anchor, s, bottom);
    case 3: return casing_mesh_half_round(source, p, h, w, anchor, bottom);
    case 4: return casing_mesh_quarter_round(source, p, h, w, anchor, s, bottom);
    case 5: return casing_mesh_radius(source, p, h, w, anchor, s, bottom);
    case 6: return casing_mesh_round(source, p, h, w, anchor);
    case 7: return casing_mesh_ellipse(source, p, h, w, anchor);
    case 8: return casing_mesh_trapezoid(source, p, h, w, anchor, s, bottom);
    case 9: return casing_mesh_pentagon(source, p, h, w, anchor, s, bottom);
    // The orientation is derived from the sizes: 50 wide by 60 high stands upright, 80 wide by 36
    // high lies.
    case 10: return casing_mesh_hexagon(source, p, h, w, anchor, w <= h ? 1 : 0);
    case 11: return casing_mesh_octagon(source, p, h, w, anchor);
    case 12: return casing_mesh_half_ellipse(source, p, h, w, anchor, s, bottom);
    // Codes without a builder report failure in the same way as a builder does, and nothing is
    // drawn.
    default: return 0;
    }
}

// bands counts the path segments the section is swept along, so a rectangular door has 3 (jamb,
// head, jamb) and a window with its sill has 4.
struct MeshCase {
    const char* name;
    int shape;
    double h, w, s;
    int bottom;
    std::size_t bands;  // path segments after the arcs became chords of at most 15 degrees
};

// The closed cross-section of eight points gives eight faces a band.
const MeshCase mesh_cases[] = {
    {"rectangular_door", 1, 80, 36, 0, 0, 3},
    {"rectangular_window", 1, 80, 36, 0, 1, 4},
    {"gothic", 2, 80, 36, 18 * 1.7320508075688772, 0, 1 + 4 + 4 + 1},  // two arcs of 60 degrees
    {"half_round", 3, 80, 36, 0, 1, 1 + 12 + 1 + 1},
    {"quarter_round", 4, 80, 36, 0, 0, 1 + 6 + 1},
    {"radius", 5, 80, 36, 10, 0, 1 + 7 + 1},  // 116.2 degrees
    {"round_circle", 6, 36, 36, 0, 0, 24},
    {"round_wide", 6, 36, 80, 0, 0, 12 + 1 + 12 + 1},
    {"ellipse", 7, 80, 36, 0, 0, 48},
    {"trapezoid", 8, 80, 36, 10, 1, 4},
    {"pentagon", 9, 80, 36, 10, 0, 4},
    {"hexagon_upright", 10, 60, 50, 0, 0, 6},
    {"hexagon_lying", 10, 36, 80, 0, 0, 6},
    {"octagon", 11, 80, 36, 0, 0, 8},
    {"half_ellipse", 12, 80, 36, 10, 1, 1 + 24 + 1 + 1},
};

class CasingMesh : public CasingTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(CasingMesh, FacesPerBandTimesBandsInsideABlock) {
    const MeshCase& c = GetParam();
    std::string name;
    {
        // The block has to be open before the builder runs, or the mesh would go into the drawing.
        // The scope ends the block's use before its definition is read.
        open_block block;
        ASSERT_EQ(block.open(), 1);
        ASSERT_EQ(build(c.shape, standard(), c.h, c.w, c.s, c.bottom), 1) << th::printed();
        ASSERT_EQ(block.close(name), 1);
    }
    const std::vector<mesh> meshes = block_meshes(name);
    ASSERT_EQ(meshes.size(), 1u);
    // A rectangular door with 3 bands has 24 faces. No corner is shared between faces, so it has
    // 96 vertices.
    EXPECT_EQ(meshes[0].faces.size(), 8 * c.bands);
    EXPECT_EQ(meshes[0].vertices.size(), 4 * meshes[0].faces.size());
    EXPECT_EQ(meshes[0].layer, "CASING");
    EXPECT_EQ(meshes[0].color, 5);
    // Makes sure that the mesh exists in the block alone and was not also added to the drawing.
    EXPECT_TRUE(drawing_meshes().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CasingMesh, ::testing::ValuesIn(mesh_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The section point P2 (its reference point) and P0 (the outer corner of the face) run round a
// door's outline offset outwards by 0.75 and 4.75: the traces of the cuts.
TEST_F(CasingTest, RectangularCutsFollowTheOutlineOutside) {
    std::string name;
    {
        open_block block;
        ASSERT_EQ(block.open(), 1);
        ASSERT_EQ(build(1, standard(), 80, 36, 0, 0), 1);
        ASSERT_EQ(block.close(name), 1);
    }
    const std::vector<mesh> meshes = block_meshes(name);
    ASSERT_EQ(meshes.size(), 1u);
    const mesh& m = meshes[0];
    ASSERT_EQ(m.faces.size(), 24u);
    // Faces are stored band by band, eight to a band, and face i of a band starts at section point
    // i. The trace takes the start corner from the first band and then the far corner of the same
    // face from each band, which gives four points for three bands.
    const auto trace = [&](int i) {
        std::vector<pt> out = {m.corners(i)[0]};
        for (int band = 0; band < 3; ++band) out.push_back(m.corners(8 * band + i)[3]);
        return out;
    };
    // The offset grows to the outside on jambs and head alike: the right jamb lies at 36 + 0.75
    // and the head at 0 + 0.75. For P0 the distance is 0.75 + 4 = 4.75, and its y is 4, one in
    // front of the wall face.
    const std::vector<pt> p2 = {{-0.75, 3, -80}, {-0.75, 3, 0.75}, {36.75, 3, 0.75}, {36.75, 3, -80}};
    const std::vector<pt> p0 = {{-4.75, 4, -80}, {-4.75, 4, 4.75}, {40.75, 4, 4.75}, {40.75, 4, -80}};
    for (const auto& [index, want] : {std::pair{2, p2}, std::pair{0, p0}}) {
        const std::vector<pt> got = trace(index);
        for (std::size_t k = 0; k < want.size(); ++k) {
            EXPECT_NEAR(got[k].x, want[k].x, 1e-9) << index << " " << k;
            EXPECT_NEAR(got[k].y, want[k].y, 1e-9) << index << " " << k;
            EXPECT_NEAR(got[k].z, want[k].z, 1e-9) << index << " " << k;
        }
    }
}

TEST_F(CasingTest, AFailedBuildLeavesNothingOpen) {
    // An approach angle of 90 degrees has no approach point.
    EXPECT_EQ(build(1, standard(pi / 2), 80, 36, 0, 0), 0);
    // 13 ends in the default of build, so this call checks the helper's own refusal and not a
    // builder's.
    EXPECT_EQ(build(13, standard(), 80, 36, 0, 0), 0);
    // A mesh is made as a header, its vertices and an end mark. If a failed builder left that
    // sequence open, the next entity made would fall into it.
    EXPECT_FALSE(planx::db::db_making_complex(planx::host::drawing()));
    EXPECT_TRUE(drawing_meshes().empty());
    EXPECT_TRUE(th::alerts().empty());  // the builders show nothing of their own
}

// Every shape in a block of its own, inserted side by side, saved for the outside check and read
// back with the same faces.
TEST_F(CasingTest, MeshesInBlocksSaveAndReadBack) {
    // Face counts by block name. The names come from closing the blocks, and the same names are
    // looked up again after the file is read.
    std::map<std::string, std::size_t> made;
    double x = 0;
    for (const MeshCase& c : mesh_cases) {
        std::string name;
        {
            open_block block;
            ASSERT_EQ(block.open(), 1);
            ASSERT_EQ(build(c.shape, standard(), c.h, c.w, c.s, c.bottom), 1) << c.name;
            ASSERT_EQ(block.close(name), 1);
        }
        made[name] = block_meshes(name)[0].faces.size();
        ent_insert ins;
        ent_init_insert(ins);
        ent_set_text(ins.block, name.c_str());
        ins.point[X] = x;
        ASSERT_EQ(entmake_insert(ins, ENT_MAKE, COORD_WCS), 1);
        // The widest opening is 80, or 80 + 2 * 4.75 = 89.5 with its casing, so steps of 120 keep
        // the inserts apart.
        x += 120;
    }
    const std::string path = planx::test::dxf_out("openings-casing-meshes.dxf");
    // The writer returns an optional error, so a value means that saving failed.
    ASSERT_FALSE(planx::dxf::dxf_write(planx::host::drawing(), path).has_value());
    auto reopened = planx::dxf::dxf_read(path);
    ASSERT_TRUE(reopened.ok()) << reopened.error.text();
    // Replaces the host's drawing, so that block_meshes below looks into the file's content and
    // not into the drawing the meshes were built in.
    planx::host::set_drawing(std::move(reopened.drawing));
    std::map<std::string, std::size_t> read;
    for (const auto& [name, faces] : made) {
        const std::vector<mesh> m = block_meshes(name);
        // A block that did not come back counts as 0 faces, so the comparison of the maps reports
        // it by name instead of the test stopping on an empty vector.
        read[name] = m.empty() ? 0 : m[0].faces.size();
    }
    EXPECT_EQ(read, made);
}

}  // namespace
