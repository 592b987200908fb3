// The window block generator: the worked single-hung window, every window type's sashes and panes
// in 3D, in 2D and as the simple 2D symbol, the shaped tops' sashes, the spring and hexagon rules,
// the style's block list, units, divided lites by their switches, the library blocks defined
// before the block opens, and what a refused window leaves behind.
#include "drawing/al_props.h"
#include "drawing/entmake.h"
#include "drawing/props.h"
#include "drawing/tbl.h"
#include "host/db/db_entmake.h"
#include "host/session/host_state.h"
#include "opening_model/opening_frame.h"
#include "opening_model/openings_fixture.h"
#include "opening_model/window_block.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

using namespace openings_test;
using ::testing::HasSubstr;

struct box {
    double x, y, e, w, h;
};

// A rectangular band's outer box: its centreline grown by half the band width.
box band_box(const band& b, double width, double depth) {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const ent_vertex& v : b.v) {
        x0 = std::min(x0, v.point[0]);
        x1 = std::max(x1, v.point[0]);
        y0 = std::min(y0, v.point[1]);
        y1 = std::max(y1, v.point[1]);
    }
    return {x0 - width / 2, y0 - width / 2, b.pl.point[2] + depth / 2, x1 - x0 + width, y1 - y0 + width};
}

// A rectangular pane's box: x along the wall, y up (the face's Z), e across (minus its Y).
box face_box(const ent_3dface& f) {
    return {f.p1[0], f.p1[2], -f.p1[1], f.p3[0] - f.p1[0], f.p3[2] - f.p1[2]};
}

void expect_box(const box& got, const box& want, bool plan, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-9) << what;
    EXPECT_NEAR(got.e, want.e, 1e-9) << what;
    EXPECT_NEAR(got.w, want.w, 1e-9) << what;
    if (plan) return;
    EXPECT_NEAR(got.y, want.y, 1e-9) << what;
    EXPECT_NEAR(got.h, want.h, 1e-9) << what;
}

using WindowBlock = WindowBlockTest;

TEST_F(WindowBlock, SingleHungRectangularIn3D) {
    std::string name;
    const block_contents b = make(&name);
    EXPECT_THAT(name, ::testing::StartsWith("*U"));
    EXPECT_DOUBLE_EQ(rec.frame_overall, 1.5);

    ASSERT_EQ(b.bands.size(), 3u);
    const band& frame = b.bands[0];
    EXPECT_STREQ(frame.pl.h.layer, "W-FRAME");
    EXPECT_EQ(frame.pl.flags, 1);
    EXPECT_DOUBLE_EQ(frame.pl.thickness, 5.5);
    EXPECT_DOUBLE_EQ(frame.pl.point[2], -2.75) << "centred on Y = 0";
    // Corner (-1.5, -61.5), overall 63 x 39.
    const struct {
        double x, y;
    } outline[] = {{36.75, -60.75}, {36.75, 0.75}, {-0.75, 0.75}, {-0.75, -60.75}};
    ASSERT_EQ(frame.v.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(frame.v[i].point[0], outline[i].x) << i;
        EXPECT_DOUBLE_EQ(frame.v[i].point[1], outline[i].y) << i;
    }
    // The sashes 30.75 x 36 at (0, -60, -0.75) and (0, -30.75, 0.75), overlapping at the meeting
    // rail; their panes 27.75 x 33.
    expect_box(band_box(b.bands[1], 1.5, 1.5), {0, -60, -0.75, 36, 30.75}, false, "lower sash");
    expect_box(band_box(b.bands[2], 1.5, 1.5), {0, -30.75, 0.75, 36, 30.75}, false, "upper sash");
    EXPECT_STREQ(b.bands[1].pl.h.layer, "W-SASH");
    ASSERT_EQ(b.faces.size(), 2u);
    expect_box(face_box(b.faces[0]), {1.5, -58.5, -0.75, 33, 27.75}, false, "lower pane");
    expect_box(face_box(b.faces[1]), {1.5, -29.25, 0.75, 33, 27.75}, false, "upper pane");
    EXPECT_TRUE(b.inserts.empty());

    // The style's block list: name, style, display mode 5, frame width, (H, W, S).
    ASSERT_FALSE(style->blocks.empty());
    const style_block* entry = &style->blocks.front();
    EXPECT_EQ(style->blocks.size(), 1u);
    EXPECT_EQ(entry->name, name);
    EXPECT_EQ(entry->style, "oak");
    EXPECT_EQ(entry->mode, 5);
    EXPECT_EQ(entry->variant, 0);
    EXPECT_DOUBLE_EQ(entry->frame, 1.5);
    EXPECT_DOUBLE_EQ(entry->height, 60);
    EXPECT_DOUBLE_EQ(entry->width, 36);
    EXPECT_DOUBLE_EQ(entry->spring, 12);
    EXPECT_FALSE(entry->extra.has_value());
}

TEST_F(WindowBlock, SashLayoutOfEveryTypeIn3DIn2DAndSimple2D) {
    // A rectangular window 36 x 60, sashes 1.5 x 1.5: sash and pane boxes in 3D; 2D keeps the
    // first in_plan of each (the upper awning sash is left out) at the same places along and
    // across the wall.
    const struct {
        int type;
        std::vector<box> sashes, panes;
        std::size_t in_plan;
    } rows[] = {
        {20, {{0, -60, -0.75, 36, 30.75}, {0, -30.75, 0.75, 36, 30.75}},
         {{1.5, -58.5, -0.75, 33, 27.75}, {1.5, -29.25, 0.75, 33, 27.75}}, 2},
        {21, {{0, -60, -0.75, 36, 30.75}, {0, -30.75, 0.75, 36, 30.75}},
         {{1.5, -58.5, -0.75, 33, 27.75}, {1.5, -29.25, 0.75, 33, 27.75}}, 2},
        {22, {{0, -60, 0, 36, 30}, {0, -30, 0, 36, 30}}, {{1.5, -58.5, 0, 33, 27}, {1.5, -28.5, 0, 33, 27}}, 1},
        {23, {{0, -60, 0, 18, 60}, {18, -60, 0, 18, 60}}, {{1.5, -58.5, 0, 15, 57}, {19.5, -58.5, 0, 15, 57}}, 2},
        {24, {{0, -60, -0.75, 18.75, 60}, {17.25, -60, 0.75, 18.75, 60}},
         {{1.5, -58.5, -0.75, 15.75, 57}, {18.75, -58.5, 0.75, 15.75, 57}}, 2},
        {25, {{0, -60, 0, 36, 60}}, {{1.5, -58.5, 0, 33, 57}}, 1},
        {26, {{0, -60, 0, 36, 30}, {0, -30, 0, 36, 30}}, {{1.5, -58.5, 0, 33, 27}, {1.5, -28.5, 0, 33, 27}}, 2},
        {27, {}, {}, 0},
    };
    for (const auto& r : rows) {
        rec.window_type = r.type;
        {
            SCOPED_TRACE("type " + std::to_string(r.type) + " in 3D");
            use(in_3d);
            const block_contents b = make();
            ASSERT_EQ(b.bands.size(), 1 + r.sashes.size());
            for (std::size_t i = 0; i < r.sashes.size(); ++i)
                expect_box(band_box(b.bands[1 + i], 1.5, 1.5), r.sashes[i], false, "sash " + std::to_string(i));
            ASSERT_EQ(b.faces.size(), r.panes.size());
            for (std::size_t i = 0; i < r.panes.size(); ++i)
                expect_box(face_box(b.faces[i]), r.panes[i], false, "pane " + std::to_string(i));
            EXPECT_TRUE(b.inserts.empty());
            EXPECT_EQ(style->blocks.front().mode, 5);
        }
        {
            SCOPED_TRACE("type " + std::to_string(r.type) + " in 2D");
            use(in_2d);
            const block_contents b = make();
            EXPECT_TRUE(b.bands.empty());
            EXPECT_TRUE(b.faces.empty());
            const auto members = b.inserts_of(frame_member_block);
            ASSERT_EQ(members.size(), 3 * (1 + r.in_plan));
            // The frame: jambs 1.5 wide at -1.5 and 36, the member across the overall 39.
            EXPECT_DOUBLE_EQ(members[0].point[0], -1.5);
            EXPECT_DOUBLE_EQ(members[1].point[0], 36);
            EXPECT_DOUBLE_EQ(members[2].xscale, 39);
            for (std::size_t i = 0; i < r.in_plan; ++i) {
                const ent_insert& across = members[3 * (1 + i) + 2];
                expect_box({across.point[0], 0, -across.point[1], across.xscale, 0}, r.sashes[i], true,
                           "sash " + std::to_string(i));
                EXPECT_DOUBLE_EQ(members[3 * (1 + i)].xscale, 1.5);
                EXPECT_DOUBLE_EQ(across.yscale, 1.5);
            }
            const auto glass = b.inserts_of(glass_plan_block);
            ASSERT_EQ(glass.size(), r.in_plan);
            for (std::size_t i = 0; i < r.in_plan; ++i)
                expect_box({glass[i].point[0], 0, -glass[i].point[1], glass[i].xscale, 0}, r.panes[i], true,
                           "pane " + std::to_string(i));
            EXPECT_TRUE(b.inserts_of(window_symbol_block).empty());
            EXPECT_EQ(style->blocks.front().mode, 4);
        }
        {
            SCOPED_TRACE("type " + std::to_string(r.type) + " in simple 2D");
            use(simple_2d);
            const block_contents b = make();
            EXPECT_TRUE(b.bands.empty());
            EXPECT_TRUE(b.faces.empty());
            // Hairline jambs on the nominal width, the member across it.
            const auto members = b.inserts_of(frame_member_block);
            ASSERT_EQ(members.size(), 3u);
            EXPECT_DOUBLE_EQ(members[0].point[0], 0);
            EXPECT_DOUBLE_EQ(members[0].xscale, 0.0001);
            EXPECT_DOUBLE_EQ(members[1].point[0], 36 - 0.0001);
            EXPECT_DOUBLE_EQ(members[2].xscale, 36);
            EXPECT_DOUBLE_EQ(members[2].yscale, 5.5);
            EXPECT_TRUE(b.inserts_of(glass_plan_block).empty());
            const auto symbol = b.inserts_of(window_symbol_block);
            ASSERT_EQ(symbol.size(), r.type == 27 ? 0u : 1u);
            if (!symbol.empty()) {
                EXPECT_DOUBLE_EQ(symbol[0].point[0], 0);
                EXPECT_DOUBLE_EQ(symbol[0].point[1], 0);
                EXPECT_DOUBLE_EQ(symbol[0].xscale, 36);
                EXPECT_DOUBLE_EQ(symbol[0].yscale, 5.5);
                EXPECT_DOUBLE_EQ(symbol[0].zscale, 1);
                EXPECT_STREQ(symbol[0].h.layer, "0");
                EXPECT_STREQ(symbol[0].h.ltype, "BYBLOCK");
                EXPECT_EQ(symbol[0].h.color, 0);
            }
            EXPECT_EQ(style->blocks.front().mode, 2);
        }
    }
}

TEST_F(WindowBlock, DoubleHungHalfRoundHasAHeadSash) {
    rec.window_type = 21;
    rec.top_type = 3;
    rec.spring = 18;
    block_contents b = make();
    // Sashes 21, 21 and 19.5 high from -60, -40.5 and -19.5; the head half-round.
    ASSERT_EQ(b.bands.size(), 4u);
    const struct {
        double y, h;
    } sashes[] = {{-60, 21}, {-40.5, 21}, {-19.5, 19.5}};
    for (int i = 0; i < 2; ++i) {
        const box s = band_box(b.bands[1 + i], 1.5, 1.5);
        EXPECT_NEAR(s.y, sashes[i].y, 1e-9) << i;
        EXPECT_NEAR(s.h, sashes[i].h, 1e-9) << i;
    }
    const band& head = b.bands[3];
    ASSERT_EQ(head.v.size(), 4u);
    EXPECT_NEAR(head.v[0].point[1], -19.5 + 0.75, 1e-9);
    EXPECT_DOUBLE_EQ(head.v[1].bulge, 1.0);
    EXPECT_NEAR(head.v[1].point[1], 0 - 18, 1e-9) << "the spring line W/2 below the top";
    // Two rectangular panes and the half-round head pane of 10 fan faces over its rectangle.
    EXPECT_EQ(b.faces.size(), 1u + 1u + 11u);
    // In 2D the head sash and its pane are left out.
    use(in_2d);
    b = make();
    EXPECT_EQ(b.inserts_of(frame_member_block).size(), 9u);
    EXPECT_EQ(b.inserts_of(glass_plan_block).size(), 2u);
}

TEST_F(WindowBlock, CasementLeavesSplitTheTop) {
    rec.window_type = 23;
    // A half-round top: a quarter-round left leaf and its mirror on the right, both rising W/2.
    rec.top_type = 3;
    block_contents b = make();
    ASSERT_EQ(b.bands.size(), 3u);
    for (int i : {1, 2}) {
        ASSERT_EQ(b.bands[i].v.size(), 5u) << i;
        EXPECT_NEAR(band_box(b.bands[i], 1.5, 1.5).w, 18, 1e-9) << i;
    }
    EXPECT_NEAR(b.bands[1].v[3].point[1], -18, 1e-9) << "the left leaf's spring point";
    EXPECT_NEAR(b.bands[2].v[2].point[1], -18, 1e-9) << "the right leaf's spring point";
    EXPECT_EQ(b.faces.size(), 12u) << "two quarter-round panes of 5 fan faces and a rectangle";
    // A trapezoid top 12 high: the left leaf 54 high, both rising 6, the right one to the head.
    rec.top_type = 8;
    b = make();
    ASSERT_EQ(b.bands.size(), 3u);
    // Each leaf's top from its low jamb up 6 over 18 (slope 1/3), the centreline 0.75 sqrt(10/9)
    // below it, at the right jamb's centreline 17.25 along.
    const double below = 0.75 * std::sqrt(1 + 1.0 / 9);
    EXPECT_NEAR(b.bands[1].v[1].point[1], -12 + 17.25 / 3 - below, 1e-9);
    EXPECT_NEAR(b.bands[2].v[1].point[1], -6 + 17.25 / 3 - below, 1e-9);
}

TEST_F(WindowBlock, SpringAndHexagonRules) {
    // Half-round: S = W/2 whatever the record says; the block list keeps the record's spring.
    rec.window_type = 25;
    rec.top_type = 3;
    block_contents b = make();
    EXPECT_NEAR(b.bands[0].v[1].point[1], 1.5 - 19.5, 1e-9) << "the frame's spring line, ow/2 below its top";
    EXPECT_DOUBLE_EQ(style->blocks.front().spring, 12);
    // Quarter-round: S = W; the outer arc of radius 37.5 about (36, -36), squared off at the top.
    rec.top_type = 4;
    b = make();
    const struct {
        double x, y, bulge;
    } quarter[] = {{36.75, -60.75, 0}, {36.75, 0.75, 0}, {36, 0.75, std::tan(M_PI / 8)}, {-0.75, -36, 0}, {-0.75, -60.75, 0}};
    ASSERT_EQ(b.bands[0].v.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(b.bands[0].v[i].point[0], quarter[i].x, 1e-9) << i;
        EXPECT_NEAR(b.bands[0].v[i].point[1], quarter[i].y, 1e-9) << i;
        EXPECT_NEAR(b.bands[0].v[i].bulge, quarter[i].bulge, 1e-9) << i;
    }
    EXPECT_DOUBLE_EQ(style->blocks.front().spring, 12);
    // Hexagons: wider than high the corners at the sides, else at the top and bottom.
    rec.top_type = 10;
    const double k = 1.5 / std::cos(M_PI / 6);
    const struct {
        double w, h;
        bool sides;
    } hexagons[] = {{40, 30, true}, {30, 40, false}, {40, 40, false}};
    for (const auto& h : hexagons) {
        SCOPED_TRACE(std::to_string(h.w) + " x " + std::to_string(h.h));
        rec.width = h.w;
        rec.height = h.h;
        b = make();
        ASSERT_EQ(b.bands.size(), 2u);
        const band& frame = b.bands[0];
        ASSERT_EQ(frame.v.size(), 6u);
        if (h.sides) {
            // The right corner on the window's middle line, the band's corner k outside the opening.
            EXPECT_NEAR(frame.v[0].point[1], -h.h / 2, 1e-9);
            EXPECT_NEAR(frame.v[0].point[0], h.w + k - 0.75 / std::cos(M_PI / 6), 1e-9);
        } else {
            EXPECT_NEAR(frame.v[1].point[0], h.w / 2, 1e-9);
            EXPECT_NEAR(frame.v[1].point[1], k - 0.75 / std::cos(M_PI / 6), 1e-9) << "the top point";
        }
        // The pane one sash width inside the sash, measured square to the slanted edges.
        ASSERT_EQ(b.faces.size(), 6u);
        double x0 = 1e300, z0 = 1e300;
        for (const ent_3dface& f : b.faces)
            for (const double* p : {f.p1, f.p2, f.p3}) {
                x0 = std::min(x0, p[0]);
                z0 = std::min(z0, p[2]);
            }
        EXPECT_NEAR(x0, h.sides ? k : 1.5, 1e-9);
        EXPECT_NEAR(z0, -h.h + (h.sides ? 1.5 : k), 1e-9);
    }
}

TEST_F(WindowBlock, SashesPanesAndLitesStayInsideTheNominalOpening) {
    // Every type with every top its tool offers, in 3D with divided lites: the sashes' vertices,
    // the glass and the muntins lie within the box of the opening, X 0 to W and Z -H to 0.
    const std::vector<int> hung = {2, 12, 3, 9, 4, 5, 1, 8}, casement = {2, 3, 9, 1, 8},
                           all = {7, 2, 12, 3, 10, 11, 9, 4, 5, 1, 6, 8};
    const struct {
        int type;
        const std::vector<int>& shapes;
    } types[] = {{20, hung}, {21, hung}, {22, hung}, {23, casement}, {24, hung}, {25, all}, {26, hung}};
    rec.divided_lites = 1;
    rec.lite_height = 10;
    rec.lite_width = 11;
    rec.muntin_width = 0.5;
    rec.muntin_depth = 0.75;
    rec.spring = 18;
    const double eps = 1e-6, W = rec.width, H = rec.height;
    auto inside = [&](double x, double z) { return x >= -eps && x <= W + eps && z >= -H - eps && z <= eps; };
    for (const auto& t : types)
        for (int shape : t.shapes) {
            SCOPED_TRACE("type " + std::to_string(t.type) + ", shape " + std::to_string(shape));
            rec.window_type = t.type;
            rec.top_type = shape;
            const block_contents b = make();
            ASSERT_GE(b.bands.size(), 2u);
            std::size_t muntins = 0;
            for (std::size_t i = 1; i < b.bands.size(); ++i) {
                muntins += std::string(b.bands[i].pl.h.layer) == "W-MUNTIN";
                for (const ent_vertex& v : b.bands[i].v)
                    EXPECT_TRUE(inside(v.point[0], v.point[1])) << b.bands[i].pl.h.layer << " " << v.point[0] << ", "
                                                                << v.point[1];
            }
            EXPECT_GT(muntins, 0u);
            ASSERT_FALSE(b.faces.empty());
            for (const ent_3dface& f : b.faces)
                for (const double* p : {f.p1, f.p2, f.p3, f.p4})
                    EXPECT_TRUE(inside(p[0], p[2])) << "glass " << p[0] << ", " << p[2];
        }
}

TEST_F(WindowBlock, DisplayModesOfTheBlockList) {
    const struct {
        mode m;
        int display;
        bool bands;
    } rows[] = {{in_3d, 5, true}, {both, 3, true}, {in_2d, 4, false}, {simple_2d, 2, false}};
    for (const auto& r : rows) {
        use(r.m);
        const block_contents b = make();
        EXPECT_EQ(style->blocks.front().mode, r.display);
        EXPECT_EQ(!b.bands.empty(), r.bands) << r.display;
    }
}

TEST_F(WindowBlock, OpeningHasOnlyItsFrame) {
    rec.window_type = 27;
    const block_contents b = make();
    EXPECT_EQ(b.bands.size(), 1u);
    EXPECT_TRUE(b.faces.empty());
    EXPECT_TRUE(b.inserts.empty());
}

TEST_F(WindowBlock, EveryCallMakesANewBlockNewestFirst) {
    std::string first, second;
    make(&first);
    make(&second);
    EXPECT_NE(first, second);
    ASSERT_FALSE(style->blocks.empty());
    ASSERT_GE(style->blocks.size(), 2u);
    EXPECT_EQ(style->blocks.front().name, second);
    EXPECT_EQ(std::next(style->blocks.begin())->name, first);
}

TEST_F(WindowBlock, StyleLengthsAreConverted) {
    int mm = -1;
    for (const nlist* u = planx::settings().baseunits.get(); u; u = u->NEXT)
        if (u->STR2 && std::string(u->STR2) == "mm") mm = u->INDEX;
    ASSERT_GE(mm, 0);
    rec.style_unit = std::to_string(mm);
    rec.frame_width = 38.1;
    rec.frame_depth = 139.7;
    rec.sash_width = rec.sash_depth = 38.1;
    const block_contents b = make();
    EXPECT_NEAR(rec.frame_overall, 1.5, 1e-9);
    EXPECT_NEAR(style->blocks.front().frame, 1.5, 1e-9);
    ASSERT_EQ(b.bands.size(), 3u);
    EXPECT_NEAR(b.bands[0].pl.thickness, 5.5, 1e-9);
    expect_box(band_box(b.bands[1], 1.5, 1.5), {0, -60, -0.75, 36, 30.75}, false, "lower sash");
}

TEST_F(WindowBlock, DividedLitesFollowTheirSwitches) {
    // Panes 27.75 x 33 in lites of 10 x 11: 2 bars each way.
    rec.lite_height = 10;
    rec.lite_width = 11;
    rec.muntin_width = 0.5;
    rec.muntin_depth = 0.75;
    auto muntins = [&] {
        const block_contents b = make();
        return std::count_if(b.bands.begin(), b.bands.end(),
                             [](const band& m) { return std::string(m.pl.h.layer) == "W-MUNTIN"; });
    };
    const struct {
        int on, t1, t2, t3;
        mode m;
        long bars;
    } rows[] = {{0, 1, 1, 1, in_3d, 0}, {1, 1, 1, 1, in_3d, 8}, {1, 1, 1, 0, in_3d, 4},
                {1, 0, 0, 1, in_3d, 4}, {1, 1, 1, 1, in_2d, 0}};
    for (const auto& r : rows) {
        rec.divided_lites = r.on;
        rec.divlite_toggle1 = r.t1;
        rec.divlite_toggle2 = r.t2;
        rec.divlite_toggle3 = r.t3;
        use(r.m);
        EXPECT_EQ(muntins(), r.bars) << r.on << r.t1 << r.t2 << r.t3;
    }
}

TEST_F(WindowBlock, ComponentsComeFromTheStyleResolved) {
    const ads_point none = {0, 0, 0};
    const ads_point own = {0, props_style_node_mark, 0};
    nlist_insert(slot_of(rec.props), props_node_new("*ASSEMBLY*", PROPS_MODE_KEEP, "Windows", "W-MAIN", 7, "BYLAYER", "", 6024, own),
                 NLIST_LAST);
    nlist_insert(slot_of(rec.props), props_node_new("Frames", PROPS_MODE_KEEP, "NONE", "F-2", 5, "BYLAYER", "", 6020, none),
                 NLIST_LAST);
    nlist_insert(slot_of(rec.props), props_node_new("Glass", PROPS_MODE_KEEP, "NONE", "G-2", 6, "BYLAYER", "", 6021, none),
                 NLIST_LAST);
    window_props_resolve(rec);
    ASSERT_NE(rec.part_frames, nullptr);
    ASSERT_NE(rec.part_glass, nullptr);
    EXPECT_EQ(rec.part_muntins, nullptr) << "a component the style lacks";
    EXPECT_EQ(rec.part_sashes, nullptr);
    // Again: a new copy, the nodes pointing into it.
    window_props_resolve(rec);
    bool in_copy = false;
    for (const nlist* n = rec.props_resolved.get(); n; n = n->NEXT) in_copy = in_copy || n == rec.part_frames;
    EXPECT_TRUE(in_copy);
    EXPECT_STREQ(rec.part_frames->STR3, "F-2");
    const block_contents b = make();
    EXPECT_STREQ(b.bands[0].pl.h.layer, "F-2");
    EXPECT_EQ(b.bands[0].pl.h.color, 5);
    EXPECT_STREQ(b.bands[1].pl.h.layer, "0") << "no Sashes component";
    EXPECT_STREQ(b.faces[0].h.layer, "G-2");
}

TEST_F(WindowBlock, SpyTellsWhatIsMade) {
    planx::settings().spy = 1;
    make();
    EXPECT_THAT(output(), HasSubstr("\nSPY: Creating new Window block (STYLE=oak, WIDTH=36.0000, HEIGHT=60.0000, "
                                    "SPRING=12.0000)"));
}

TEST_F(WindowBlock, LibraryBlocksAreDefinedBeforeTheBlockOpens) {
    // A drawing without them: both plan modes define what their inserts name, and only that.
    const struct {
        mode m;
        std::vector<const char*> defined, absent;
        std::size_t inserts;
    } rows[] = {{in_2d, {frame_member_block, glass_plan_block}, {window_symbol_block}, 11},
                {simple_2d, {frame_member_block, window_symbol_block}, {glass_plan_block}, 4}};
    for (const auto& r : rows) {
        host::set_drawing(planx::db::Drawing::new_drawing());
        use(r.m);
        const block_contents b = make();
        EXPECT_EQ(b.inserts.size(), r.inserts);
        for (const char* d : r.defined) EXPECT_TRUE(tbl_exists("BLOCK", d)) << d;
        for (const char* a : r.absent) EXPECT_FALSE(tbl_exists("BLOCK", a)) << a;
    }
}

TEST_F(WindowBlock, RefusedWindowsLeaveNoBlockOpen) {
    // An unknown type: the alert, no block, no entry.
    for (int type : {19, 28, 0}) {
        host::transcript().clear();
        rec.window_type = type;
        std::string name;
        EXPECT_EQ(window_make_block(rec, name, style), 0);
        EXPECT_THAT(alerts(), ::testing::ElementsAre("Window type selected is not supported.")) << type;
        EXPECT_FALSE(planx::db::db_making_block(planx::host::drawing()));
    }
    EXPECT_FALSE(tbl_exists("BLOCK", "*NRV1"));
    // Library blocks that cannot be found in 2D: refused before the block is opened.
    rec.window_type = 20;
    use(in_2d);
    stdfs::remove_all(install / "Blks" / "08");
    host::transcript().clear();
    std::string name;
    EXPECT_EQ(window_make_block(rec, name, style), 0);
    EXPECT_THAT(alerts(), ::testing::ElementsAre(HasSubstr("The block \"08pwic01\" was not found")));
    EXPECT_FALSE(planx::db::db_making_block(planx::host::drawing()));
    // A frame that cannot be drawn: the block abandoned, the next one made as usual.
    use(in_3d);
    rec.top_type = 5;
    rec.spring = 0;
    EXPECT_EQ(window_make_block(rec, name, style), 0);
    EXPECT_FALSE(planx::db::db_making_block(planx::host::drawing()));
    EXPECT_TRUE(style->blocks.empty());
    // The window tool abandons the definition once more; nothing is left to abandon.
    entmake_cancel();
    EXPECT_FALSE(planx::db::db_making_block(planx::host::drawing()));
    rec.top_type = 1;
    make();
    EXPECT_FALSE(style->blocks.empty());
}

}  // namespace
