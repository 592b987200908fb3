// Tread-and-riser units: the faces, the nosing's arc and its end fans of one step, built into a
// block and read back, for each nosing, riser setting and the 2D outline.
#include "core/owned.h"
#include "stair_fixture.h"

#include "drawing/props.h"
#include "stairs/stair_block.h"

#include <gmock/gmock.h>

#include <numbers>

using namespace stair_test;

namespace {

constexpr double pi = std::numbers::pi;

class StairUnit : public StairTest {
protected:
    nlist_ptr parts;
    nlist *treads = nullptr, *nosing = nullptr, *risers = nullptr;
    stair_item_context c;

    void SetUp() override {
        StairTest::SetUp();
        const char* names[] = {"Treads", "Nosing", "Risers"};
        const char* layers[] = {"A-TREAD", "A-NOSE", "A-RISER"};
        nlist** slot[] = {&treads, &nosing, &risers};
        for (int i = 0; i < 3; ++i) {
            *slot[i] = props_node_new(names[i], 2, "NONE", layers[i], i + 1, "CONTINUOUS", "", 6043 + i, nullptr);
            nlist_insert(slot_of(parts), *slot[i], NLIST_LAST);
        }
        // The default imperial style on a flight of clear width 36, rise 7, run 11.
        c.clear_width = 36;
        c.tread_rise = 7;
        c.tread_run = 11;
        c.tread_t = 1.5;
        c.nosing_w = 0.5;
        c.nosing_t = 1.5;
        c.riser_t = 0.5;
    }
    void TearDown() override {
        StairTest::TearDown();
    }
    std::vector<block_entity> build(int last = 0) {
        stair_builder b;
        EXPECT_EQ(stair_unit_block(b, c, last, treads, nosing, risers), 1) << out();
        return block_entities(b.name());
    }
    static std::vector<block_entity> on(const std::vector<block_entity>& all, const std::string& layer) {
        std::vector<block_entity> out;
        for (const auto& e : all)
            if (e.layer == layer) out.push_back(e);
        return out;
    }
    // The longest tread face along X.
    static double tread_length(const std::vector<block_entity>& all) {
        double len = 0;
        for (const auto& e : on(all, "A-TREAD"))
            for (const auto& p : e.pts) len = std::max(len, p.x);
        return len;
    }
};

TEST_F(StairUnit, FacesOfEachVariant) {
    const struct {
        const char* what;
        double nw, nt, t, tr, angle;
        int riser_on, shape, last;
        int riser_faces, tread_faces, nosing_faces, arcs;
        double length;
    } cases[] = {
        {"default style", 0.5, 1.5, 1.5, 0.5, 0, 1, STAIR_NOSING_ROUND, 0, 4, 5, 6, 1, 11.5},
        {"the last unit ends at the tread run", 0.5, 1.5, 1.5, 0.5, 0, 1, STAIR_NOSING_ROUND, 1, 4, 5, 6, 1, 11},
        {"a half-cylinder nosing with its flat part", 1.25, 1.5, 1.5, 0.5, 0, 1, STAIR_NOSING_ROUND, 0, 4, 5, 10, 1,
         11.5},
        {"no nosing: the tread's front face", 0, 1.5, 1.5, 0.5, 0, 1, STAIR_NOSING_ROUND, 0, 4, 6, 0, 0, 11.5},
        {"a tread thicker than its nosing", 0.5, 1, 1.5, 0.5, 0, 1, STAIR_NOSING_ROUND, 0, 4, 6, 10, 1, 11.5},
        {"a riser without thickness", 0.5, 1.5, 1.5, 0, 0, 1, STAIR_NOSING_ROUND, 0, 1, 5, 6, 1, 11},
        {"no risers: the tread still reaches over the riser", 0.5, 1.5, 1.5, 0.5, 0, 0, STAIR_NOSING_ROUND, 0, 0, 5, 6,
         1, 11.5},
        {"a raked riser", 0.5, 1.5, 1.5, 0.75, 0.3, 1, STAIR_NOSING_ROUND, 0, 4, 5, 6, 1, 11 + 1.6254 + 0.7821},
        {"a square nosing", 0.5, 1.5, 1.5, 0.5, 0, 1, STAIR_NOSING_SQUARE, 0, 4, 5, 5, 0, 11.5},
    };
    for (const auto& k : cases) {
        c.nosing_w = k.nw;
        c.nosing_t = k.nt;
        c.tread_t = k.t;
        c.riser_t = k.tr;
        c.riser_angle = k.angle;
        rec.risers = k.riser_on;
        rec.nosing_shape = k.shape;
        auto all = build(k.last);
        EXPECT_EQ(on(all, "A-RISER").size(), static_cast<size_t>(k.riser_faces)) << k.what;
        EXPECT_EQ(on(all, "A-TREAD").size(), static_cast<size_t>(k.tread_faces)) << k.what;
        auto nose = on(all, "A-NOSE");
        EXPECT_EQ(count(nose, "3DFACE"), k.nosing_faces) << k.what;
        EXPECT_EQ(count(nose, "ARC"), k.arcs) << k.what;
        EXPECT_NEAR(tread_length(all), k.length, 1e-4) << k.what;
    }
}

TEST_F(StairUnit, TheDefaultStepFaceByFace) {
    auto all = build();
    ASSERT_EQ(all.size(), 16u);
    // The riser's front face from the floor to the underside of the tread, 5.5 high.
    EXPECT_TRUE(near(all[0].pts[0], {0, 0, 0}) && near(all[0].pts[2], {0, -36, 5.5})) << text(all[0].pts[2]);
    // Its back face one riser thickness behind.
    EXPECT_TRUE(near(all[1].pts[0], {0.5, 0, 0}) && near(all[1].pts[3], {0.5, 0, 5.5}));
    // The tread's top at the rise, 11.5 long: the run and the riser it reaches over.
    EXPECT_TRUE(near(all[4].pts[0], {0, 0, 7}) && near(all[4].pts[2], {11.5, -36, 7})) << text(all[4].pts[2]);
    // The deep nosing: the arc through the tread top, the front at 0.5 and the bottom.
    const block_entity& arc = all[9];
    ASSERT_EQ(arc.type, "ARC");
    EXPECT_EQ(arc.layer, "A-NOSE");
    EXPECT_TRUE(near(arc.pts[0], {0.3125, 6.25, 0})) << "centre in the arc's own plane: " << text(arc.pts[0]);
    EXPECT_NEAR(arc.radius, 0.8125, 1e-4);
    EXPECT_NEAR(arc.start, 1.9656, 1e-4);
    EXPECT_NEAR(arc.end, 4.3176, 1e-4);
    EXPECT_NEAR(arc.thickness, 36, 1e-9);
    EXPECT_TRUE(near(arc.extrusion, {0, -1, 0}));
    // Six fan faces from the middle of the riser face's nosing, the first three at y 0.
    for (int i = 10; i < 16; ++i) {
        EXPECT_EQ(all[i].type, "3DFACE");
        EXPECT_EQ(all[i].flags, STAIR_EDGE1 | STAIR_EDGE4);
        double y = i % 2 == 0 ? 0 : -36;
        EXPECT_TRUE(near(all[i].pts[0], {0, y, 6.25})) << i << " " << text(all[i].pts[0]);
    }
    // The fans' rims lie on the arc's circle (radius from the centre in the X-Z plane).
    for (int i = 10; i < 16; ++i)
        for (int k = 1; k < 4; ++k)
            EXPECT_NEAR(std::hypot(all[i].pts[k].x - 0.3125, all[i].pts[k].z - 6.25), 0.8125, 1e-9);
}

TEST_F(StairUnit, HalfCylinderNosing) {
    c.nosing_w = 1.25;
    auto all = build();
    auto nose = on(all, "A-NOSE");
    ASSERT_EQ(nose[0].type, "ARC");
    EXPECT_TRUE(near(nose[0].pts[0], {-0.5, 6.25, 0})) << text(nose[0].pts[0]);
    EXPECT_NEAR(nose[0].radius, 0.75, 1e-9);
    EXPECT_NEAR(nose[0].start, pi / 2, 1e-9);
    EXPECT_NEAR(nose[0].end, 3 * pi / 2, 1e-9);
    EXPECT_TRUE(near(nose[1].pts[0], {-0.5, 0, 6.25})) << "fans about the cylinder's axis";
    // The flat part between the axis and the riser face.
    EXPECT_TRUE(near(nose[7].pts[0], {0, 0, 7}) && near(nose[7].pts[2], {-0.5, -36, 7})) << text(nose[7].pts[2]);
}

TEST_F(StairUnit, NoNosingEndsWithTheTreadFront) {
    c.nosing_w = 0;
    auto all = build();
    const block_entity& front = all.back();
    EXPECT_EQ(front.layer, "A-TREAD");
    EXPECT_TRUE(near(front.pts[0], {0, 0, 7}) && near(front.pts[1], {0, 0, 5.5}) && near(front.pts[2], {0, -36, 5.5}));
}

TEST_F(StairUnit, RakedRiserFoot) {
    c.riser_t = 0.75;
    c.riser_angle = 0.3;
    auto r = on(build(), "A-RISER");
    EXPECT_TRUE(near(r[0].pts[0], {1.6254, 0, 0})) << "the foot ahead of the top: " << text(r[0].pts[0]);
    EXPECT_TRUE(near(r[1].pts[0], {1.6254 + 0.7821, 0, 0})) << text(r[1].pts[0]);
}

TEST_F(StairUnit, InTwoDimensionsTheTreadOutline) {
    planx::settings().draw_3d = 0;
    for (int last : {0, 1}) {
        auto all = build(last);
        ASSERT_EQ(all.size(), 4u);
        const stair_pt want[4][2] = {
            {{0, 0, 0}, {0, -36, 0}}, {{0, -36, 0}, {11, -36, 0}}, {{11, 0, 0}, {0, 0, 0}}, {{11, -36, 0}, {11, 0, 0}}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(all[i].type, "LINE");
            EXPECT_EQ(all[i].layer, "A-TREAD");
            EXPECT_TRUE(near(all[i].pts[0], want[i][0]) && near(all[i].pts[1], want[i][1])) << i;
        }
    }
}

}  // namespace
