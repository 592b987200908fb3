// The style preview in the 160 by 120 image tile of stair_add: the vectors recorded for the
// built-in style and for its variants: no risers, a square nosing, no nosing, a raked riser.
#include "stair_fixture.h"

#include "stairs/stair_dialogs.h"

#include <gmock/gmock.h>

using namespace stair_test;
using ImageOp = planx::host::dcl::ImageOp;

namespace {

struct vec {
    int x1, y1, x2, y2, color;
    bool operator==(const vec&) const = default;
};

// Lets the test framework print vectors in a failure message. It has to be in the namespace of vec
// to be found by the lookup on the argument type.
std::ostream& operator<<(std::ostream& o, const vec& v) {
    return o << "(" << v.x1 << "," << v.y1 << ")-(" << v.x2 << "," << v.y2 << ") c" << v.color;
}

class StairPreview : public StairTest {
protected:
    // Runs the real dialog with the preview drawn from its setup callback, then reads the
    // operations recorded for the tile. The action is queued before dlg_run, which would otherwise
    // have no input to end on.
    std::vector<vec> draw() {
        actions({"^C"});
        int id = -1;
        EXPECT_EQ(dcl_load("stairs.dcl", &id), 1);
        dlg_run({.dcl_id = id, .name = "stair_add", .setup = [](ads_hdlg dlg) { stair_style_preview(dlg); }});
        ads_unload_dialog(id);
        std::vector<vec> out;
        // Operations of other kinds are dropped; the vectors keep the order in which they were
        // drawn, on which the indexing in the tests relies.
        for (const ImageOp& op : last().tile("image1")->image)
            if (op.kind == ImageOp::Vector) out.push_back({op.x1, op.y1, op.x2, op.y2, op.color});
        return out;
    }
    static std::vector<vec> of(const std::vector<vec>& all, int color) {
        std::vector<vec> out;
        for (const vec& v : all)
            if (v.color == color) out.push_back(v);
        return out;
    }
};

TEST_F(StairPreview, TheBuiltInStyle) {
    auto all = draw();
    // The frame runs along the outermost pixels, 0 to 159 and 0 to 119, because pixel numbers in
    // the 160 by 120 tile start at 0. Y grows downwards.
    EXPECT_THAT(of(all, -16), ::testing::ElementsAre(vec{0, 0, 159, 0, -16}, vec{159, 0, 159, 119, -16},
                                                     vec{159, 119, 0, 119, -16}, vec{0, 119, 0, 0, -16}));
    // The round nosing: a curve of eight vectors from (17, 16) to (17, 34), then the riser face.
    auto nosing = of(all, 1);
    // Eight vectors of the curve and one for the face, checked before the elements are taken by
    // index.
    ASSERT_EQ(nosing.size(), 9u);
    EXPECT_EQ(nosing.front().x1, 17);
    EXPECT_EQ(nosing.front().y1, 16);
    EXPECT_EQ(nosing[7].x2, 17);
    EXPECT_EQ(nosing[7].y2, 34);
    // Stops at 7 because vector 8, the face, does not continue the curve but starts again at its
    // top.
    for (int i = 1; i < 8; ++i) EXPECT_TRUE(nosing[i].x1 == nosing[i - 1].x2 && nosing[i].y1 == nosing[i - 1].y2) << i;
    // Looking at the start points is enough: within the curve each end is the next start, and the
    // last end was found at x 17 above.
    for (const vec& v : nosing) EXPECT_LE(v.x1, 17) << "the nosing stands before the riser face";
    EXPECT_EQ(nosing[8], (vec{17, 16, 17, 34, 1}));
    // The last of these runs from x 17 to x 23, which is the gap between the two riser lines
    // checked next.
    EXPECT_THAT(of(all, 2), ::testing::ElementsAre(vec{17, 16, 148, 16, 2}, vec{17, 16, 17, 34, 2},
                                                   vec{17, 34, 148, 34, 2}, vec{17, 34, 23, 34, 2}));
    EXPECT_THAT(of(all, 3), ::testing::ElementsAre(vec{17, 34, 17, 103, 3}, vec{23, 34, 23, 103, 3}));
}

TEST_F(StairPreview, Variants) {
    const struct {
        const char* what;
        int risers;
        double nosing_width, angle;
        int shape;
        // Dropping the risers removes both riser lines and one tread vector, 4 to 3. A square
        // nosing takes 4 vectors instead of the 9 of the round one. A nosing of zero width still
        // draws its 9, flattened onto the riser face.
        int nosing, tread, riser;  // vectors of each colour
    } cases[] = {
        {"without risers", 0, 0.5, 0, STAIR_NOSING_ROUND, 9, 3, 0},
        {"a square nosing", 1, 0.5, 0, STAIR_NOSING_SQUARE, 4, 4, 2},
        {"no nosing", 1, 0, 0, STAIR_NOSING_ROUND, 9, 4, 2},
        {"a raked riser", 1, 0.5, 0.3, STAIR_NOSING_ROUND, 9, 4, 2},
    };
    for (const auto& c : cases) {
        // All four fields are set for every case, so a variant does not carry over into the next.
        rec.risers = c.risers;
        rec.nosing_width() = c.nosing_width;
        rec.riser_angle() = c.angle;
        rec.nosing_shape = c.shape;
        auto all = draw();
        EXPECT_EQ(of(all, 1).size(), static_cast<size_t>(c.nosing)) << c.what;
        EXPECT_EQ(of(all, 2).size(), static_cast<size_t>(c.tread)) << c.what;
        EXPECT_EQ(of(all, 3).size(), static_cast<size_t>(c.riser)) << c.what;
        if (c.nosing_width == 0) {
            // The first tread vector starts at the face, so its x serves as the reference and no
            // pixel position has to be written down for this variant.
            int face = of(all, 2)[0].x1;
            for (const vec& v : of(all, 1)) EXPECT_TRUE(v.x1 == face && v.x2 == face) << c.what << " " << v;
            for (const vec& v : of(all, 2)) EXPECT_GE(std::min(v.x1, v.x2), face) << "the riser face is the left edge";
        }
        if (c.angle > 0) {
            const vec front = of(all, 3)[0];
            // The line is drawn from the top down, as y2 > y1 confirms, so a larger x2 means that
            // the foot is further from the nosing than the head.
            EXPECT_GT(front.x2, front.x1) << "the riser's foot leans away from the nosing";
            EXPECT_GT(front.y2, front.y1);
        }
    }
}

TEST_F(StairPreview, VariesShowsAnEmptyFrame) {
    stair_current_style = "*varies*";
    auto all = draw();
    // Four vectors in all and four in the frame colour: nothing else was drawn.
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(of(all, -16).size(), 4u);
}

}  // namespace
