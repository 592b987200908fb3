// The casing cross-section, its plan sections in a casing block (full, simple, on the other face,
// from a style in another unit) with the block-list node, and the preview of the style dialogs.
#include "core/settings.h"
#include "drawing/entmake.h"
#include "host/dxf/dxf.h"
#include "host/session/host_state.h"
#include "support/dxf_out.h"
#include "drawing/style_kind.h"
#include "openings/casings/casing_block.h"
#include "openings/casings/casing_cross_section.h"
#include "openings/casings/casing_preview.h"
#include "openings/casings/casing_style.h"
#include "openings/test_casing_fixture.h"

#include <gmock/gmock.h>

#include <numbers>

namespace {

using namespace casing_test;
using ::testing::ElementsAreArray;

constexpr double pi = std::numbers::pi;
using pts = std::vector<std::pair<double, double>>;

// The size check is fatal because the loop indexes got by want's length. It ends only this helper,
// so the calling test goes on to its next check.
void expect_points(const pts& got, const pts& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << what << " point " << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << what << " point " << i;
    }
}

TEST(CasingCrossSection, PointsOfTheCrossSection) {
    // The five sizes and the angle stand in the order casing_cross_section_of takes them. Traced
    // for "standard": P1 is at the width 4, P2 drops by 1, P3 steps back by 0.75 to x = 3.25, P4
    // drops a further 5.5 to y = -6.5, and the bottom lies at the depth, y = -8. The "parallel"
    // row still gets all its points, with X falling on P5, and only the valid flag tells it apart.
    const struct {
        const char* what;
        double w, d, wo, dpo, bo, a;
        pts want;  // P0 P1 P2 P3 P4 X P5
        bool valid;
    } rows[] = {
        // 45 degrees: X lies as far left of P4 as the approach line drops (8 - 6.5).
        {"standard", 4, 8, 0.75, 1, 5.5, pi / 4, {{0, 0}, {4, 0}, {4, -1}, {3.25, -1}, {3.25, -6.5}, {1.75, -8}, {0, -8}},
         true},
        {"square", 4, 8, 0.75, 1, 5.5, 0, {{0, 0}, {4, 0}, {4, -1}, {3.25, -1}, {3.25, -6.5}, {3.25, -8}, {0, -8}}, true},
        // 60 degrees over a drop of 2: tan 60 * 2 to the left.
        {"steep", 10, 10, 2, 2, 6, pi / 3, {{0, 0}, {10, 0}, {10, -2}, {8, -2}, {8, -8}, {8 - 2 * std::sqrt(3.0), -10},
                                            {0, -10}}, true},
        // A width offset larger than the width puts P3 left of P0.
        {"overhang", 4, 8, 5, 1, 5.5, 0, {{0, 0}, {4, 0}, {4, -1}, {-1, -1}, {-1, -6.5}, {-1, -8}, {0, -8}}, true},
        {"parallel", 4, 8, 0.75, 1, 5.5, pi / 2, {{0, 0}, {4, 0}, {4, -1}, {3.25, -1}, {3.25, -6.5}, {0, -8}, {0, -8}},
         false},
    };
    for (const auto& r : rows) {
        const casing_cross_section o = casing_cross_section_of(r.w, r.d, r.wo, r.dpo, r.bo, r.a);
        pts got;
        for (const auto& p : o.pt) got.emplace_back(p[0], p[1]);
        expect_points(got, r.want, r.what);
        EXPECT_EQ(o.valid, r.valid) << r.what;
    }
}

TEST(CasingPreview, FittedOutline) {
    // Standard inches in a 200 x 200 tile with the wide margins: the outline is 4 x 8, taller than
    // the tile's free part, so it fits by height: scale (200 - 60) / 8 = 17.5.
    const casing_preview_picture p = casing_preview_compute(200, 200, true, 4, 8, 0.75, 1, 5.5, pi / 4, 1);
    ASSERT_TRUE(p.drawn);
    EXPECT_EQ(p.message, "");
    // bx = (200 - 70) / 2 = 65, by = 30; x1 = 65 + 70, y1 = 30 + 17, x3 = 135 - 13, y4 = 47 + 96,
    // y5 = 30 + 140; X lies 1.75 * 17.5 = 30 right of bx.
    const std::vector<casing_preview_vector> want = {{65, 30, 135, 30},   {135, 30, 135, 47}, {135, 47, 122, 47},
                                                     {122, 47, 122, 143}, {65, 30, 65, 170},  {122, 143, 95, 170},
                                                     {95, 170, 65, 170}};
    // The match is exact and ordered: whole pixels, with the back face {65, 30, 65, 170} in fifth
    // place, before the approach line. Changing the drawing order fails here even if the picture
    // looks the same.
    EXPECT_THAT(p.vectors, ElementsAreArray(want));

    // These rows count vectors against the seven of the full outline: six without the back face,
    // five at 90 degrees, where the rest of the picture is still drawn next to the message, and
    // none when every size is zero.
    const struct {
        const char* what;
        double w, wo, a;
        int back;
        std::size_t vectors;
        const char* message;
    } rows[] = {{"no back face", 4, 0.75, pi / 4, 0, 6, ""},
                {"parallel approach", 4, 0.75, pi / 2, 1, 5, "Invalid approach angle."},
                {"nothing to draw", 0, 0, 0, 1, 0, "Could not draw image."}};
    for (const auto& r : rows) {
        // A zero width also zeroes the depth and both other offsets, so the last row passes an
        // outline with no extent in either direction.
        const double d = r.w ? 8 : 0, dpo = r.w ? 1 : 0, bo = r.w ? 5.5 : 0;
        const casing_preview_picture q = casing_preview_compute(200, 200, false, r.w, d, r.wo, dpo, bo, r.a, r.back);
        EXPECT_EQ(q.vectors.size(), r.vectors) << r.what;
        EXPECT_EQ(q.message, r.message) << r.what;
    }
    // A width offset larger than the width shifts the outline right so that P3 stays inside.
    const casing_preview_picture o = casing_preview_compute(200, 200, true, 4, 8, 6, 1, 5.5, 0, 1);
    // With an offset of 6 on a width of 4, P3 lies at 4 - 6 = -2, left of P0. Both ends of each
    // vector are checked because a line may run either way; only x is checked, as only x is
    // shifted.
    for (const casing_preview_vector& v : o.vectors) {
        EXPECT_GE(std::min(v.x1, v.x2), 0);
        EXPECT_LE(std::max(v.x1, v.x2), 200);
    }
}

class CasingBlock : public CasingTest {
protected:
    // Resets height, spring and shape as well as the values passed in, so a test that wants others
    // must set them after this call and before casing_make_block.
    void opening(double width, double frame_width, double frame_depth, int bottom = 0) {
        rec.op_width = width;
        rec.op_height = 80;
        rec.op_spring = 30;
        rec.op_shape = 1;
        rec.op_frame_width = frame_width;
        rec.op_frame_depth = frame_depth;
        rec.bottom = bottom;
    }
    // A fatal failure in load_styles does not stop this method, so the result can be null. The
    // pointer refers to an entry of rec.styles and has to be fetched again once that list is
    // cleared.
    style_entry* standard() {
        load_styles();
        return rec.styles.find("standard");
    }
};

TEST_F(CasingBlock, PlanSections) {
    use_unit("in");
    // This is the standard cross-section moved by (-4.75, 4). P3 then lands on (-1.5, 3), which is
    // the frame width 1.5 outside the opening's edge at x = 0 and half the frame depth of 6 from
    // the middle of the wall.
    const pts left = {{-4.75, 4}, {-0.75, 4}, {-0.75, 3}, {-1.5, 3}, {-1.5, -2.5}, {-3, -4}, {-4.75, -4}};
    // Reflects about the middle of the 36 wide opening, so -4.75 becomes 40.75. The points keep
    // their order, so the right section is expected to start at the same corner as the left one.
    auto mirror = [](const pts& p) {
        pts out;
        for (auto [x, y] : p) out.emplace_back(36 - x, y);
        return out;
    };
    // The other face is a shift by the whole frame depth, 6, and not a reflection in y: the edge
    // at y = 3 goes to -3 and the one at 4 to -2.
    auto shifted = [](const pts& p, double dy) {
        pts out;
        for (auto [x, y] : p) out.emplace_back(x, y + dy);
        return out;
    };
    // The last number is the mode stored with the block: 4 for the detailed plan and 2 for the
    // simple one, plus 32 when bottom is set and 64 when flip is set. The simple section is just
    // two points on the opening's edge, from -2.5 to 3, and still carries the closed flag.
    const struct {
        const char* what;
        look mode;
        int flip, bottom;
        const char* unit;
        bool closed;
        pts left, right;
        int flags;
    } rows[] = {
        {"detailed", in_2d, 0, 0, "in", true, left, mirror(left), 4},
        {"simple", simple_2d, 0, 1, "in", true, {{0, -2.5}, {0, 3}}, {{36, -2.5}, {36, 3}}, 2 + 32},
        {"other face", in_2d, 1, 0, "in", true, shifted(left, -6), shifted(mirror(left), -6), 4 + 64},
        {"style in mm", in_2d, 0, 0, "mm", true, left, mirror(left), 4},
    };
    for (const auto& r : rows) {
        use(r.mode);
        style_entry* style = standard();
        ASSERT_NE(style, nullptr);
        // The same five sizes as "standard", times 25.4, so the block must come out with the inch
        // coordinates. This has to follow standard(), which applies the stored style to the
        // record.
        if (std::string(r.unit) == "mm") {
            casing_style_set_unit(rec, "mm");
            const double mm[] = {101.6, 203.2, 19.05, 25.4, 139.7};
            for (int i = 0; i < 5; ++i) rec.size(i) = mm[i];
        }
        opening(36, 1.5, 6, r.bottom);
        rec.flip = r.flip;
        std::string name;
        ASSERT_EQ(casing_make_block(rec, name, style), 1) << r.what;
        const std::vector<plan_section> s = block_sections(name);
        ASSERT_EQ(s.size(), 2u) << r.what;
        EXPECT_EQ(s[0].closed, r.closed) << r.what;
        expect_points(s[0].points, r.left, std::string(r.what) + " left");
        expect_points(s[1].points, r.right, std::string(r.what) + " right");
        ASSERT_FALSE(style->blocks.empty());
        EXPECT_EQ(style->blocks.front().name, name);
        EXPECT_EQ(style->blocks.front().mode, r.flags) << r.what;
        // 3.25 is the width less the width offset, 4 - 0.75, and is in inches for the mm style
        // too.
        EXPECT_DOUBLE_EQ(rec.cut_extra, 3.25) << r.what;
        // Drops the style together with its block list, so that front() in the next pass can only
        // be that row's block.
        rec.styles.clear();
    }
}

TEST_F(CasingBlock, OneMeshForEveryShape) {
    use(in_3d);
    // Shapes 6, 10 and 11 appear both taller than wide and wider than tall, and 6 also with equal
    // sides.
    const struct {
        int shape;
        double width, height;
    } rows[] = {{1, 36, 80}, {2, 36, 80}, {3, 36, 80}, {4, 36, 80}, {5, 36, 80},  {6, 36, 80}, {6, 36, 36},
                {6, 80, 36}, {7, 36, 80}, {8, 36, 80}, {9, 36, 80}, {10, 50, 60}, {10, 80, 36}, {11, 36, 80},
                {11, 80, 36}, {12, 36, 80}};
    double x = 0;
    for (const auto& r : rows) {
        style_entry* style = standard();
        opening(r.width, 1.5, 6, 1);
        // Set after opening(), which would put back 80, 30 and shape 1. A spring of 10 stays below
        // the smallest height, 36.
        rec.op_height = r.height;
        rec.op_spring = 10;
        rec.op_shape = r.shape;
        std::string name;
        ASSERT_EQ(casing_make_block(rec, name, style), 1) << r.shape;
        EXPECT_EQ(block_count(name, "POLYLINE"), 1) << r.shape;
        ASSERT_FALSE(style->blocks.empty());
        EXPECT_EQ(style->blocks.front().mode, 5 + 32) << r.shape;
        EXPECT_EQ(style->blocks.front().variant, r.shape);
        rec.styles.clear();
        ent_insert ins;
        ent_init_insert(ins);
        ent_set_text(ins.block, name.c_str());
        ins.point[0] = x;
        ASSERT_EQ(entmake_insert(ins, ENT_MAKE, COORD_WCS), 1);
        // The widest opening is 80, so a step of 120 leaves room for the casing on both sides and
        // keeps the inserted blocks apart.
        x += 120;
    }
    // The blocks go to the outside check.
    ASSERT_FALSE(planx::dxf::dxf_write(planx::host::drawing(), planx::test::dxf_out("openings-casing-blocks.dxf"))
                     .has_value());
}

TEST_F(CasingBlock, ShapeWithoutAMeshIsRefused) {
    use(in_3d);
    style_entry* style = standard();
    opening(36, 1.5, 6);
    // 13 is one past the highest shape in the mesh test above. The refusal must leave no node in
    // the style's block list, or a later lookup could find a block that was not made.
    rec.op_shape = 13;
    std::string name;
    EXPECT_EQ(casing_make_block(rec, name, style), 0);
    EXPECT_THAT(alerts(), ::testing::Contains("Invalid shape selected 13 - cannot create the casing."));
    EXPECT_TRUE(style->blocks.empty());
}

}  // namespace
