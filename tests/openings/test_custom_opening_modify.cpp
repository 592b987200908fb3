// Custom openings placed in a wall and between two parallel LINEs, then collected, modified and
// removed: values that vary kept per opening, a new width kept centred or at the fixed end, the
// lines cut again for whatever shapes the cut, which changes call for the wall, and removal that
// leaves the lines whole and names the wall.
#include "app/pick.h"
#include "core/owned.h"
#include "drawing/ent_read.h"
#include "drawing/owned_rec.h"
#include "drawing/ucs.h"
#include "drawing/xtag.h"
#include "opening_model/opening_ops.h"
#include "openings/custom_opening_modify.h"
#include "openings/custom_opening_place.h"
#include "openings/test_custom_opening_fixture.h"
#include "support/drawing_builder.h"
#include "wall_engine/wall_baseline.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace custom_opening_test;
using P = std::array<double, 3>;

class CustomOpeningModify : public CustomOpeningTest {
protected:
    // Each name is taken with ads_entlast straight after its entity is made, so no other entity
    // may be made in between.
    ads_name line1{}, line2{}, baseline{};
    // Both sets start as zero names, are made in SetUp and freed in TearDown. openings holds the
    // inserts that place makes; walls receives the walls that a modify or a removal names.
    ads_name walls{0, 0}, openings{0, 0};

    void SetUp() override {
        CustomOpeningTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(opening_drawing());
        planx::test::add_line({0, 300, 0}, {400, 300, 0});
        ads_entlast(line1);
        planx::test::add_line({0, 306, 0}, {400, 306, 0});
        ads_entlast(line2);
        wall_baseline b;
        ent_set_text(b.line.r.h.layer, "WALLS_BLINE");
        b.line.r.end[0] = 400;
        b.line.r.extrusion[2] = 1;
        b.kind = "BASELINE";
        b.style = "standard";
        b.start_height = b.end_height = 96;
        b.layer = "WALLS";
        ASSERT_EQ(wall_baseline_write(b, ENT_MAKE, COORD_WCS), 1);
        ads_entlast(baseline);
        ss_new(walls);
        ss_new(openings);
        ss_new(rec.recase_set);
    }
    // The sets are freed before the base class tears its part down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        ss_free(walls);
        ss_free(openings);
        ss_free(rec.recase_set);
        CustomOpeningTest::TearDown();
    }
    // The mode is initialised first and the values the tests rely on are set over it. A
    // justification of 2 centres the opening on the picked point, while 1 runs it from that point
    // along the line. Header height and elevation are both 80, so the expected header is 80 until
    // a test changes it.
    void add_mode(double width, int justif = 2) {
        custom_opening_init_mode(rec, CUSTOM_MODE_ADD);
        rec.block = "ARCH";
        rec.scale = 1;
        rec.width() = width;
        rec.justification = justif;
        rec.header_height = rec.header_elevation = 80;
    }
    // One opening at the picked x, between the lines or in the wall; it joins openings.
    void place(double x, bool in_wall) {
        ent_header props;
        ent_init_header(props, "INSERT");
        ads_point base = {0, 0, 0};
        // The picked point lies on the baseline at y 0 for a wall and on the first line at y 300
        // otherwise, so x alone decides where the opening goes.
        ads_point near_point = {x, in_wall ? 0.0 : 300.0, 0};
        const int ok = in_wall ? custom_opening_insert_write(rec, base, near_point, 0, baseline, props)
                               : custom_opening_insert_write_parl(rec, base, near_point, 0, line1, line2, props);
        // Restored before the check, because a failed ASSERT returns at once and would leave the
        // work UCS in force.
        work_ucs_restore();
        ASSERT_EQ(ok, 1) << output();
        // The cut between lines comes after the insert: the newest opening insert.
        ads_name e, found = {0, 0};
        // Walks the whole drawing without stopping at a match. Entities come in drawing order, so
        // the last insert carrying the application's xdata is the one just placed, even though
        // jambs and cut lines may follow it.
        for (int ok = ads_entnext(nullptr, e) == RTNORM; ok; ok = ads_entnext(e, e) == RTNORM) {
            char type[32] = "";
            ent_get_type(e, type);
            rb_ptr x;
            const bool read = std::string(type) == "INSERT" && xdata_get(e, xtag_default_app, slot_of(x));
            if (read && x) ads_name_set(e, found);
        }
        ads_ssadd(found, openings, openings);
    }
    // Call this after place: the values are collected from the openings already in the set, and a
    // test then changes rec before calling modify.
    void modify_mode() {
        custom_opening_init_mode(rec, CUSTOM_MODE_MODIFY);
        custom_opening_collect_values(rec, openings);
    }
    int modify() {
        long count = 0;
        return custom_opening_modify_set(rec, openings, &count, walls);
    }
    static double tag(const ads_name e, int t) {
        rb_ptr x;
        xdata_get(e, xtag_default_app, slot_of(x));
        double v = -1;
        xtag_get_real(x.get(), t, &v, 0);
        return v;
    }
    // The first opening placed.
    std::array<int64_t, 2> first() const {
        ads_name e;
        ads_ssname(openings, 0, e);
        // An ads_name is an array, which a function cannot return, so its two integers are copied
        // into a std::array. Callers pass data() where a name is wanted.
        return {e[0], e[1]};
    }
    // The x of every jamb: the LINEs across the gap between the two lines, sorted.
    static std::vector<double> jambs() {
        std::vector<double> out;
        ads_name e;
        for (int ok = ads_entnext(nullptr, e) == RTNORM; ok; ok = ads_entnext(e, e) == RTNORM) {
            line_rec read;
            ent_line& l = read.r;
            int found = 0;
            // A jamb has one x at both ends and spans exactly 6 in y, the gap from 300 to 306. The
            // long lines fail the first test because their x values differ. The x is rounded to
            // six decimals so that whole vectors can be compared with EXPECT_EQ.
            if (ent_read_line(e, l, COORD_WCS, nullptr, &found) && found && std::fabs(l.start[0] - l.end[0]) < 1e-9 &&
                std::fabs(std::fabs(l.start[1] - l.end[1]) - 6) < 1e-9)
                out.push_back(std::round(l.start[0] * 1e6) / 1e6);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static int32_t count(const ads_name ss) {
        int32_t n = 0;
        ss_length(ss, &n);
        return n;
    }
};

// Update (the collected values, no change asked) redraws an opening placed in 2D at its header
// once the drawing is in 3D, in a wall and between lines alike; it stood under the floor before.
TEST_F(CustomOpeningModify, UpdateRaisesOpeningsPlacedIn2DOnceTheDrawingIs3D) {
    // Set before placing, so that both inserts are made at z 0.
    planx::settings().draw_3d = 0;
    add_mode(30);
    place(100, true);
    place(300, false);
    // Index 0 is the opening in the wall and index 1 the one between the lines, the order in which
    // place added them.
    auto z_of = [](int i, const ads_name set) {
        ads_name e;
        ads_ssname(set, i, e);
        insert_rec read;
        int found = 0;
        ent_read_insert(e, read.r, COORD_WCS, xtag_default_app, &found);
        return read.r.point[2];
    };
    EXPECT_EQ(z_of(0, openings), 0);
    EXPECT_EQ(z_of(1, openings), 0);
    planx::settings().draw_3d = 1;
    // Nothing in rec is changed after collecting, so the move from z 0 to 80 comes from the 3D
    // setting alone.
    modify_mode();
    ASSERT_EQ(modify(), 1) << output();
    EXPECT_NEAR(z_of(0, openings), 80, 1e-9);
    EXPECT_NEAR(z_of(1, openings), 80, 1e-9);
    EXPECT_EQ(count(walls), 1) << "the wall is cut again";
}

// An opening that would lie beyond its wall is refused with its message and nothing made.
TEST_F(CustomOpeningModify, AnOpeningOffItsWallIsRefused) {
    add_mode(30);
    ent_header props;
    ent_init_header(props, "INSERT");
    // The wall ends at x 400. An opening 30 wide centred at 430 would run from 415 to 445, wholly
    // past that end.
    const ads_point base = {0, 0, 0}, beyond = {430, 0, 0};
    // Cleared so that the message looked for below can only come from this call.
    clear_output();
    EXPECT_EQ(custom_opening_insert_write(rec, base, beyond, 0, baseline, props), -1);
    work_ucs_restore();
    EXPECT_THAT(output(), ::testing::HasSubstr("Opening not placed: it lies beyond the ends of its wall."));
    // The baseline was the last entity made in SetUp, so if it is still the newest, the refused
    // call has left no entity behind it.
    ads_name last;
    ASSERT_EQ(ads_entlast(last), RTNORM);
    EXPECT_EQ(ads_name_equal(last, baseline), 1) << "nothing was made after the wall";
}

TEST_F(CustomOpeningModify, WidthsKeptWhileTheyVaryAndGrownAboutTheirFixedPoint) {
    const struct {
        const char* what;
        int justif;
        bool type_width;
        std::vector<double> jambs_after;
    } rows[] = {
        // Centred at 100 (30 wide) and 250 (36 wide).
        {"varies kept", 2, false, {85, 115, 232, 268}},
        {"typed 40, centred", 2, true, {80, 120, 230, 270}},
        // End openings run from the picked point along the line: 100..130 and 250..286.
        {"typed 40, End", 1, true, {100, 140, 250, 290}},
    };
    // Each row places two openings, modifies them and removes them again, so the next row starts
    // from uncut lines.
    for (const auto& r : rows) {
        add_mode(30, r.justif);
        place(100, false);
        add_mode(36, r.justif);
        place(250, false);
        modify_mode();
        // The width shown is that of the first opening, 30, and the varies flag records that the
        // second, 36, differs. While the flag stays set each opening keeps its own width: 250 less
        // and plus 18 gives jambs at 232 and 268.
        EXPECT_EQ(rec.width(), 30) << r.what;
        EXPECT_EQ(rec.size_eb[CUSTOM_EB_WIDTH].varies, 1) << r.what;
        if (r.type_width) {
            rec.width() = 40;
            // The flag must be cleared with the new width, as a varying size is kept per opening.
            // Then 40 applies to both: centred, 100 gives 80 and 120; from the fixed end, it gives
            // 100 and 140.
            rec.size_eb[CUSTOM_EB_WIDTH].varies = 0;
        }
        ASSERT_EQ(modify(), 1) << r.what;
        EXPECT_EQ(jambs(), r.jambs_after) << r.what;
        EXPECT_EQ(count(walls), 0) << r.what << ": no wall between lines";
        long removed = 0;
        ASSERT_EQ(custom_opening_remove_set(rec, openings, walls, &removed), 1);
        EXPECT_EQ(removed, 2);
        EXPECT_TRUE(jambs().empty()) << r.what << ": the lines are whole again";
        // The set still names the openings just removed, so a fresh one is made for the next row.
        ss_free(openings);
        ss_new(openings);
    }
}

// None of these changes moves the jambs: 100 less and plus 15 stays 85 and 115. Exactly two jambs
// after the modify shows that the earlier cut was closed before the new one was made, and did not
// stay beside it.
TEST_F(CustomOpeningModify, LinesAreCutAgainForWhatShapesTheCut) {
    const struct {
        const char* what;
        void (*change)(custom_opening_work&);
        std::vector<double> jambs_after;
        // Tag 18803 on the insert is compared with this. It stays at the 80 from add_mode except
        // in the row that sets the header height.
        double header_after;
    } rows[] = {
        {"offset in wall", [](custom_opening_work& w) { w.offset_iw() = 0; }, {85, 115}, 80},
        {"header height", [](custom_opening_work& w) { w.header_height = 70; }, {85, 115}, 70},
        {"mirror hinge", [](custom_opening_work& w) { w.mirror_hinge = 1; }, {85, 115}, 80},
    };
    for (const auto& r : rows) {
        add_mode(30);
        place(100, false);
        modify_mode();
        r.change(rec);
        ASSERT_EQ(modify(), 1) << r.what;
        EXPECT_EQ(jambs(), r.jambs_after) << r.what << ": one cut, where the opening is";
        EXPECT_EQ(tag(first().data(), 18803), r.header_after) << r.what;
        long removed = 0;
        ASSERT_EQ(custom_opening_remove_set(rec, openings, walls, &removed), 1);
        EXPECT_TRUE(jambs().empty()) << r.what;
        ss_free(openings);
        ss_new(openings);
    }
}

// A wall is named only when the hole in it changes. Thickness alone leaves the hole as it was, and
// mirroring the hinge side alters it for the quarter-round shape 4 but not for the rectangular
// shape 1.
TEST_F(CustomOpeningModify, WhichChangesCallForTheWall) {
    const struct {
        const char* what;
        int shape;
        void (*change)(custom_opening_work&);
        int walls_after;
    } rows[] = {
        {"thickness only", 1, [](custom_opening_work& w) { w.thickness() = 4; }, 0},
        {"width", 1, [](custom_opening_work& w) { w.width() = 40; }, 1},
        {"mirror hinge, rectangular", 1, [](custom_opening_work& w) { w.mirror_hinge = 1; }, 0},
        {"mirror hinge, quarter-round", 4, [](custom_opening_work& w) { w.mirror_hinge = 1; }, 1},
        {"spring", 1, [](custom_opening_work& w) { w.spring() = 3; }, 1},
    };
    for (const auto& r : rows) {
        add_mode(30);
        // Set between add_mode and place, so the opening is made in this shape and the modify
        // collects it from there.
        rec.shape = r.shape;
        place(100, true);
        modify_mode();
        r.change(rec);
        // Emptied before the modify, so the count below belongs to this row's change.
        ss_free(walls);
        ss_new(walls);
        ASSERT_EQ(modify(), 1) << r.what;
        EXPECT_EQ(count(walls), r.walls_after) << r.what;
        long removed = 0;
        // Emptied a second time: a wall already named by the modify would otherwise make the count
        // of 1 pass without the removal naming it.
        ss_free(walls);
        ss_new(walls);
        ASSERT_EQ(custom_opening_remove_set(rec, openings, walls, &removed), 1);
        EXPECT_EQ(count(walls), 1) << r.what << ": removal names the wall";
        ss_free(openings);
        ss_new(openings);
    }
}

// add_mode turns scaling on, so the insert's scales carry the sizes themselves: x the width 30, y
// the thickness and z the header height 80. Changing the thickness to 4 must therefore alter the y
// scale alone, along with the thickness kept in tag 18811.
TEST_F(CustomOpeningModify, ThicknessRescalesAScaledBlock) {
    add_mode(30);
    place(100, true);
    modify_mode();
    rec.thickness() = 4;
    ASSERT_EQ(modify(), 1);
    insert_rec read;
    ent_insert& r = read.r;
    int found = 0;
    ASSERT_EQ(ent_read_insert(first().data(), r, COORD_WCS, xtag_default_app, &found), 1);
    EXPECT_EQ(r.xscale, 30);
    EXPECT_EQ(r.yscale, 4);
    EXPECT_EQ(r.zscale, 80);
    EXPECT_EQ(tag(first().data(), 18811), 4);
}

TEST_F(CustomOpeningModify, ElevationModeSetsTheHeaderAboveTheBase) {
    const struct {
        int draw_3d;
        // The lines lie at z 0, so an elevation of 96 is also a header height of 96 above the
        // base, in 3D and in 2D.
        double elevation, header_after;
    } rows[] = {{1, 96, 96}, {0, 96, 96}};
    for (const auto& r : rows) {
        planx::settings().draw_3d = r.draw_3d;
        add_mode(30);
        place(100, false);
        modify_mode();
        // Zero makes the modify take the header from the elevation, not from the height. The
        // varies flag is cleared below so that the typed elevation applies.
        rec.hdr_tog = 0;
        rec.header_elevation = r.elevation;
        rec.header_elevation_varies = 0;
        ASSERT_EQ(modify(), 1);
        EXPECT_EQ(tag(first().data(), 18803), r.header_after) << r.draw_3d;
        long removed = 0;
        custom_opening_remove_set(rec, openings, walls, &removed);
        ss_free(openings);
        ss_new(openings);
    }
}

TEST_F(CustomOpeningModify, TheSwapMovesOpeningsBetweenBaseAndHeader) {
    // Placed in 2D at the base with a header height of 80, then swapped to 3D and back.
    const struct {
        bool in_wall;
        double z_2d, z_3d;
    } rows[] = {{true, 0, 80}, {false, 0, 80}};
    for (const auto& r : rows) {
        planx::settings().draw_3d = 0;
        add_mode(30);
        place(100, r.in_wall);
        // The name is taken once and read again after each swap, so the test also needs the swap
        // to keep the same insert.
        ads_name e = {first()[0], first()[1]};
        auto z = [&] {
            insert_rec read;
            int found = 0;
            ent_read_insert(e, read.r, COORD_WCS, nullptr, &found);
            return read.r.point[2];
        };
        EXPECT_EQ(z(), r.z_2d) << r.in_wall;
        EXPECT_EQ(tag(e, 18803), 80) << "the header height is kept in 2D";
        // Both swaps are called with the same arguments. Only draw_3d differs, so it has to be set
        // before each call.
        planx::settings().draw_3d = 1;
        custom_opening_swap(openings, 1);
        EXPECT_EQ(z(), r.z_3d) << r.in_wall;
        planx::settings().draw_3d = 0;
        custom_opening_swap(openings, 1);
        EXPECT_EQ(z(), r.z_2d) << r.in_wall;
        long removed = 0;
        custom_opening_remove_set(rec, openings, walls, &removed);
        ss_free(openings);
        ss_new(openings);
    }
}

TEST_F(CustomOpeningModify, OpeningOnlyAndUserBlocksCollectAsVarying) {
    // The opening-only insert needs a definition of its block in the drawing, here a single line
    // one unit long.
    planx::test::add_block("08ZOPN01", {{{0, std::string("LINE")}, {8, std::string("0")}, {10, P{0, 0, 0}},
                                         {11, P{1, 0, 0}}}});
    add_mode(30);
    place(100, false);
    add_mode(30);
    // Set after add_mode, so only the second opening is opening-only and the two differ in this
    // value.
    rec.opening_only = 1;
    place(250, false);
    modify_mode();
    EXPECT_EQ(rec.opening_only, 1);
    EXPECT_EQ(rec.opening_only_varies, 1);
    EXPECT_EQ(rec.held_opening_only, 1);
    EXPECT_EQ(rec.scale, 1);
    // The block comes from the ordinary opening. The opening-only block does not count as a second
    // user block, so block_varies stays 0 although the two inserts use different definitions.
    EXPECT_EQ(rec.block, "ARCH");
    EXPECT_EQ(rec.block_varies, 0);
}

}  // namespace
