// New walls from LINEs, ARCs and CIRCLEs and drawn point by point: the pieces an arc becomes, the
// heights they share, what cannot be converted, and the Undo and Close of the drawing.
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "walls/engine/wall_baseline.h"
#include "walls/engine/wall_session.h"
#include "walls/tool/wall_add.h"
#include "walls/wall_engine_fixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using namespace walls_test;
using ::testing::HasSubstr;

class WallsAdd : public WallEngineTest {
protected:
    void SetUp() override {
        WallEngineTest::SetUp();
        ASSERT_EQ(wall_session_begin(), 1);
        int none = 0;
        ASSERT_EQ(baselines_scan(&none), 1);
        ASSERT_EQ(style_load(rec.kind), 1);
        wall_styles_load(wall_current_session->styles);
        heights(96, 96);
    }
    void TearDown() override {
        wall_styles_free(wall_current_session->styles);
        wall_session_end();
        WallEngineTest::TearDown();
    }
    void heights(double start, double end) {
        rec.add_eb[WALL_EB_START_HT].value = start;
        rec.add_eb[WALL_EB_END_HT].value = end;
    }
    // Every complete baseline of the drawing, in drawing order.
    static std::vector<wall_baseline*> all_baselines(std::vector<std::unique_ptr<wall_baseline>>& keep) {
        std::vector<wall_baseline*> out;
        ads_name e;
        if (ads_entnext(nullptr, e) != RTNORM) return out;
        do {
            auto b = std::make_unique<wall_baseline>();
            if (wall_baseline_read(e, *b, COORD_WCS) && b->kind == wall_kind_baseline) {
                out.push_back(b.get());
                keep.push_back(std::move(b));
            }
        } while (ads_entnext(e, e) == RTNORM);
        return out;
    }
    static void make(resbuf* list) {
        ASSERT_EQ(ads_entmake(list), RTNORM);
        ads_relrb(list);
    }
    static void last_into(ads_name set) {
        ads_name e;
        ads_entlast(e);
        ads_ssadd(e, set, set);
    }
};

struct piece_row {
    const char* name;
    const char* type;
    double start_deg, end_deg;
    long pieces;
};

TEST_F(WallsAdd, ArcsAndCirclesBecomeWallresPiecesPerTurn) {
    const piece_row rows[] = {
        {"quarter arc", "ARC", 0, 90, 12},
        {"arc across 0 degrees", "ARC", 315, 45, 12},
        {"a little more than a piece", "ARC", 0, 8, 2},
        {"circle", "CIRCLE", 0, 0, 48},
    };
    for (const piece_row& r : rows) {
        SCOPED_TRACE(r.name);
        clear_walls();
        ads_point c = {10, 20, 0};
        if (std::string(r.type) == "ARC")
            make(ads_buildlist(RTDXF0, "ARC", 10, c, 40, 50.0, 50, r.start_deg * M_PI / 180, 51,
                               r.end_deg * M_PI / 180, 0));
        else
            make(ads_buildlist(RTDXF0, "CIRCLE", 10, c, 40, 50.0, 0));
        ads_name sel;
        ads_ssadd(nullptr, nullptr, sel);
        last_into(sel);
        ASSERT_EQ(walls_generate(sel), 1);
        ads_ssfree(sel);
        std::vector<std::unique_ptr<wall_baseline>> keep;
        auto found = all_baselines(keep);
        EXPECT_EQ(static_cast<long>(found.size()), r.pieces);
        // Every piece is a chord of the circle, end to end.
        for (std::size_t i = 0; i < found.size(); ++i) {
            for (const ads_real* p : {found[i]->line.r.start, found[i]->line.r.end})
                EXPECT_NEAR(std::hypot(p[0] - 10, p[1] - 20), 50.0, 1e-9);
            if (i + 1 < found.size()) {
                EXPECT_NEAR(std::hypot(found[i]->line.r.end[0] - found[i + 1]->line.r.start[0],
                                       found[i]->line.r.end[1] - found[i + 1]->line.r.start[1]),
                            0.0, 1e-9);
            }
        }
        for (const wall_baseline* b : found) baselines.push_back(b->handle);
        wall_lines_clear();
    }
}

TEST_F(WallsAdd, ArcHeightsRiseEvenlyPieceByPiece) {
    heights(96, 120);
    ads_point c = {0, 0, 0};
    make(ads_buildlist(RTDXF0, "ARC", 10, c, 40, 100.0, 50, 0.0, 51, M_PI / 2, 0));
    ads_name sel;
    ads_ssadd(nullptr, nullptr, sel);
    last_into(sel);
    ASSERT_EQ(walls_generate(sel), 1);
    ads_ssfree(sel);
    std::vector<std::unique_ptr<wall_baseline>> keep;
    auto found = all_baselines(keep);
    ASSERT_EQ(found.size(), 12u);
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_NEAR(found[i]->start_height, 96 + 2.0 * static_cast<double>(i), 1e-9);
        EXPECT_NEAR(found[i]->end_height, 98 + 2.0 * static_cast<double>(i), 1e-9);
    }
}

TEST_F(WallsAdd, WhatCannotBeConvertedIsCounted) {
    wall({0, 0, 0}, {100, 0, 0});
    regenerate();
    ads_name sel, e;
    ads_ssadd(nullptr, nullptr, sel);
    ads_handent(baselines[0].c_str(), e);
    ads_ssadd(e, sel, sel);
    planx::test::add_line({5, 5, 0}, {5, 5, 0});
    last_into(sel);
    ads_point c = {0, 0, 0};
    make(ads_buildlist(RTDXF0, "POINT", 10, c, 0));
    last_into(sel);
    clear_output();
    ASSERT_EQ(walls_generate(sel), 1);
    ads_ssfree(sel);
    EXPECT_THAT(out(), HasSubstr("\n1 entity selected is already a wall."));
    EXPECT_THAT(out(), HasSubstr("\n2 entities selected are not of type LINE, CIRCLE, or ARC."));
}

TEST_F(WallsAdd, DrawnWallsUndoAndClose) {
    // Three segments, the third taken back, then two more and Close: a closed square of four.
    actions({"0,0", "100,0", "100,100", "50,50", "U", "0,100", "C"});
    clear_output();
    ASSERT_EQ(walls_draw_interactive(), 1);
    EXPECT_THAT(out(), HasSubstr("\nHeight/<Endpoint of wall>: "));
    EXPECT_THAT(out(), HasSubstr("\nHeight/Undo/<Endpoint of wall>: "));
    EXPECT_THAT(out(), HasSubstr("\nClose/Height/Undo/<Endpoint of wall>: "));
    std::vector<std::unique_ptr<wall_baseline>> keep;
    auto found = all_baselines(keep);
    ASSERT_EQ(found.size(), 4u);
    const double corners[][2] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(found[i]->line.r.start[0], corners[i][0], 1e-9);
        EXPECT_NEAR(found[i]->line.r.start[1], corners[i][1], 1e-9);
        EXPECT_NEAR(found[i]->line.r.end[0], corners[(i + 1) % 4][0], 1e-9);
        EXPECT_NEAR(found[i]->line.r.end[1], corners[(i + 1) % 4][1], 1e-9);
        EXPECT_FALSE(found[i]->generated.empty()) << i;
    }
}

TEST_F(WallsAdd, HeightsCarryOnFromSegmentToSegment) {
    actions({"0,0", "H", "120", "96", "100,0", "100,100", ""});
    ASSERT_EQ(walls_draw_interactive(), 1);
    std::vector<std::unique_ptr<wall_baseline>> keep;
    auto found = all_baselines(keep);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_DOUBLE_EQ(found[0]->start_height, 120);
    EXPECT_DOUBLE_EQ(found[0]->end_height, 96);
    EXPECT_DOUBLE_EQ(found[1]->start_height, 96);
}

}  // namespace
