// Placing windows: where the marker and the insert of a window land in a wall for each way of
// giving the location and each justification, in 3D and in 2D; their extended data key by key and
// the links between them; windows between two parallel LINEs and the cut in the lines; the reuse
// of generated blocks; Undo of the last window; LISP placement groups; and what a failure leaves.
#include "core/clone_props.h"
#include "core/owned.h"
#include "core/rbuf.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/test_window_plan.h"
#include "doors_windows/windows/window_place.h"
#include "doors_windows/windows/window_style.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/ent_read.h"
#include "drawing/style_kind.h"
#include "drawing/style_mesh.h"
#include "drawing/tbl.h"
#include "drawing/xtag.h"
#include "opening_model/opening_data.h"
#include "opening_model/opening_ops.h"
#include "opening_model/wall_tags.h"
#include "support/drawing_builder.h"
#include "wall_engine/wall_baseline.h"

#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <numbers>
#include <sstream>

namespace {

using namespace windows_test;
using testing::ElementsAreArray;
using testing::HasSubstr;

using WindowPlace = WindowPlan;

void expect_point(const ads_point got, P want, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << what << " " << i;
}

struct place_case {
    const char* name;
    int justif, offset_tog, hdr_tog, draw_3d;
    double offset, offset_iw;
    bool along_y;  // the wall from (300, 0) to (300, 200)
    std::vector<std::string> answers;
    P marker, insert;
    double header;  // 18803
    int stored_justif;
};

// Width 36, header height 84 (elevation 90 when hdr_tog is 0): a Center window's marker is at its
// middle and its insert 18 back towards the wall's start; an End window's given point is its end.
const place_case place_cases[] = {
    {"center, picked", 2, 0, 1, 1, 0, 0, false, {"50,0", ""}, {50, 0, 0}, {32, 0, 84}, 84, 2},
    {"center, picked, in 2D", 2, 0, 1, 0, 0, 0, false, {"50,0", ""}, {50, 0, 0}, {32, 0, 0}, 84, 2},
    {"center, header elevation", 2, 0, 0, 1, 0, 0, false, {"50,0", ""}, {50, 0, 0}, {32, 0, 90}, 90, 2},
    {"center, set off across the wall", 2, 0, 1, 1, 0, 3, false, {"50,0", ""}, {50, 0, 0}, {32, 3, 84}, 84, 2},
    {"center, from a base point", 2, 0, 1, 1, 5, 0, false, {"B", "20,0", "30", "100,0", ""}, {50, 0, 0},
     {32, 0, 84}, 84, 2},
    {"center, offset mode", 2, 1, 1, 1, 30, 0, false, {"20,0", "100,0", ""}, {50, 0, 0}, {32, 0, 84}, 84, 2},
    {"end, picked", 1, 0, 1, 1, 0, 0, false, {"50,0", ""}, {68, 0, 0}, {50, 0, 84}, 84, 5},
    {"end, from a base point towards the end", 1, 0, 1, 1, 0, 0, false, {"B", "20,0", "30", "100,0", ""},
     {68, 0, 0}, {50, 0, 84}, 84, 5},
    {"end, from a base point towards the start", 1, 0, 1, 1, 0, 0, false, {"B", "100,0", "20", "10,0", ""},
     {62, 0, 0}, {44, 0, 84}, 84, 9},
    {"center, wall along y", 2, 0, 1, 1, 0, 0, true, {"300,50", ""}, {300, 50, 0}, {300, 32, 84}, 84, 2},
    {"center, wall along y, set off", 2, 0, 1, 1, 0, 3, true, {"300,50", ""}, {300, 50, 0}, {297, 32, 84}, 84, 2},
};

TEST_F(WindowPlace, WhereWindowsLand) {
    for (const place_case& c : place_cases) {
        SCOPED_TRACE(c.name);
        planx::settings().draw_3d = c.draw_3d;
        rec.justification = c.justif;
        rec.offset_tog = c.offset_tog;
        rec.hdr_tog = c.hdr_tog;
        rec.header_elevation = 90;
        rec.offset = c.offset;
        rec.offset_iw = c.offset_iw;
        actions(c.answers);
        ASSERT_EQ(window_place_loop(rec, walls), 1);
        ent_insert w, m;
        only_window(w, m);
        expect_point(m.point, c.marker, "marker");
        expect_point(w.point, c.insert, "insert");
        const double rotation = c.along_y ? std::numbers::pi / 2 : 0.0;
        EXPECT_NEAR(w.rotation, rotation, 1e-12);
        EXPECT_NEAR(m.rotation, rotation, 1e-12);
        EXPECT_EQ(m.xscale, 36);
        EXPECT_EQ(w.xscale, 1);
        EXPECT_STREQ(m.h.layer, "A-WALL_BLINE");
        double header = 0;
        int just = 0;
        ASSERT_EQ(xtag_get_real(w.xdata, OPEN_TAG_HEADER, &header, 0), 1);
        ASSERT_EQ(xtag_get_int(w.xdata, OPEN_TAG_JUST, &just, 0), 1);
        EXPECT_NEAR(header, c.header, 1e-9);
        EXPECT_EQ(just, c.stored_justif);
        EXPECT_EQ(walls_count(), 1);
        EXPECT_EQ(ads_ssmemb(c.along_y ? wall_y : wall, walls), RTNORM);
        ads_entdel(w.h.ename);
        ads_entdel(m.h.ename);
        ads_ssdel(c.along_y ? wall_y : wall, walls);
    }
}

// The marker and the insert carry exactly their keys, in order, and name each other.
TEST_F(WindowPlace, ExtendedDataOfAWindowInAWall) {
    rec.offset = 7;
    rec.offset_iw = 2;
    planx::settings().simple_2d = 1;
    actions({"50,0", ""});
    ASSERT_EQ(window_place_loop(rec, walls), 1);
    ent_insert w, m;
    only_window(w, m);
    const std::vector<std::string> marker = {"12000 S_WINDOW", "13000 " + handle_of(wall), "18806 7",
                                             "12015 {0,0,0 1,0,0 0,1,0}", "18807 " + handle_of(w.h.ename)};
    EXPECT_THAT(tagged(m.h.ename, wall_baseline_app), ElementsAreArray(marker));
    const std::vector<std::string> window = {"12000 WINDOW",
                                             "10001 standard",
                                             "18802 48",
                                             "18801 36",
                                             "13000 " + handle_of(wall),
                                             "18808 " + handle_of(m.h.ename),
                                             "18803 84",
                                             "18809 2",
                                             "18813 12",
                                             "18804 1",
                                             "18805 2",
                                             "18812 " + num(rec.frame_overall),
                                             "12022 3"};
    EXPECT_THAT(tagged(w.h.ename, xtag_default_app), ElementsAreArray(window));
    EXPECT_EQ(rec.frame_overall, 1.5);
}

struct parl_case {
    const char* name;
    int draw_3d, simple_2d;
    double cut_from, cut_to;  // where the lines are open along x
    double z;                 // the insert's Z
    int display;
};

// Width 36 at x 50 between lines 6 apart: the frame (1.5 each side) widens the cut but in simple
// 2D without 3D.
const parl_case parl_cases[] = {
    {"3D", 1, 0, 30.5, 69.5, 84, 5},
    {"2D", 0, 0, 30.5, 69.5, 0, 4},
    {"simple 2D", 0, 1, 32, 68, 0, 2},
};

// The pieces of the wall lines (layer "WALLS") along y: their spans in x.
std::vector<std::pair<double, double>> spans(double y) {
    std::vector<std::pair<double, double>> out;
    ads_name e;
    for (int rc = ads_entnext(nullptr, e); rc == RTNORM; rc = ads_entnext(e, e)) {
        ent_line l;
        int found = 0;
        if (!ent_read_line(e, l, COORD_WCS, nullptr, &found) || !found) continue;
        if (std::string(l.h.layer) == "WALLS" && std::abs(l.start[1] - y) < 1e-9 && std::abs(l.end[1] - y) < 1e-9)
            out.push_back({std::min(l.start[0], l.end[0]), std::max(l.start[0], l.end[0])});
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(WindowPlace, BetweenParallelLines) {
    double y = 500;
    for (const parl_case& c : parl_cases) {
        SCOPED_TRACE(c.name);
        y += 100;
        planx::test::add_line({0, y, 0}, {200, y, 0}, "WALLS");
        planx::test::add_line({0, y + 6, 0}, {200, y + 6, 0}, "WALLS");
        planx::settings().draw_3d = c.draw_3d;
        planx::settings().simple_2d = c.simple_2d;
        clear_output();
        actions({"50," + num(y), "50," + num(y + 6), ""});
        ASSERT_EQ(window_place_loop(rec, walls), 1);
        EXPECT_THAT(output(), HasSubstr("A Window will be inserted into parallel lines."));
        const insert_list w = inserts(false);
        ASSERT_EQ(w.size(), 1u);
        EXPECT_TRUE(inserts(true).empty()) << "no marker";
        expect_point(w[0].point, {32, y + 3, c.z}, "insert");
        const std::vector<std::string> want = {"12000 WINDOW", "10001 standard", "18802 48", "18801 36",
                                               "18803 84", "18809 0", "18813 12", "18804 1", "18805 2",
                                               "18812 " + num(rec.frame_overall), "18814 6", "18815 0",
                                               "12022 " + std::to_string(c.display)};
        EXPECT_THAT(tagged(w[0].h.ename, xtag_default_app), ElementsAreArray(want));
        EXPECT_EQ(walls_count(), 0) << "no wall to update";
        for (double line_y : {y, y + 6}) {
            const auto s = spans(line_y);
            ASSERT_EQ(s.size(), 2u) << line_y;
            EXPECT_NEAR(s[0].first, 0, 1e-9);
            EXPECT_NEAR(s[0].second, c.cut_from, 1e-9);
            EXPECT_NEAR(s[1].first, c.cut_to, 1e-9);
            EXPECT_NEAR(s[1].second, 200, 1e-9);
        }
        ads_entdel(w[0].h.ename);
    }
}

// Two windows of one size share a block; a block purged from the drawing is dropped from the
// style's list and built again.
TEST_F(WindowPlace, GeneratedBlocksAreReused) {
    actions({"50,0", "120,0", ""});
    ASSERT_EQ(window_place_loop(rec, walls), 1);
    insert_list w = inserts(false);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_STREQ(w[0].block, w[1].block);
    std::string found;
    double frame = 0;
    EXPECT_EQ(window_block_find("STANDARD", 48, 36, 12, found, &frame), 1) << "names compare without case";
    EXPECT_EQ(found, w[0].block);
    EXPECT_EQ(frame, 1.5);
    EXPECT_EQ(window_block_find("standard", 48, 36.001, 12, found, &frame), 0);
    planx::settings().draw_3d = 0;
    EXPECT_EQ(window_block_find("standard", 48, 36, 12, found, &frame), 0) << "built for 3D";
    planx::settings().draw_3d = 1;

    // The entry now names a block the drawing lacks.
    style_entry* style = rec.styles.find("standard");
    ASSERT_NE(style, nullptr);
    ASSERT_FALSE(style->blocks.empty());
    style->blocks.front().name = "*U9999";
    planx::settings().spy = 1;
    EXPECT_EQ(window_block_find("standard", 48, 36, 12, found, &frame), 0);
    EXPECT_THAT(output(), HasSubstr("SPY: Ublock \"*U9999\" no longer valid, deleting ..."));
    EXPECT_TRUE(style->blocks.empty());
    actions({"160,0", ""});
    ASSERT_EQ(window_place_loop(rec, walls), 1);
    EXPECT_FALSE(style->blocks.empty()) << "built again";
}

// Undo at the location prompt takes back exactly the last window: its insert and its marker.
TEST_F(WindowPlace, UndoTakesBackTheLastWindow) {
    actions({"50,0", "120,0", "U", ""});
    ASSERT_EQ(window_place_loop(rec, walls), 1);
    insert_list w = inserts(false), m = inserts(true);
    ASSERT_EQ(w.size(), 1u);
    ASSERT_EQ(m.size(), 1u);
    expect_point(w[0].point, {32, 0, 84}, "the first window stays");
}

// A location where the window would lie beyond its wall is refused with its message and the next
// is asked; one that runs past the wall's free end is placed with a warning.
TEST_F(WindowPlace, ALocationOffTheWallIsRefusedAndTheNextAsked) {
    actions({"B", "20,0", "300", "100,0", "190,0", ""});
    ASSERT_EQ(window_place_loop(rec, walls), 1);
    EXPECT_THAT(output(), HasSubstr("Window not placed: it lies beyond the ends of its wall."));
    EXPECT_THAT(output(), HasSubstr("WARNING: Window runs past the end of its wall."));
    insert_list w = inserts(false);
    ASSERT_EQ(w.size(), 1u);
    expect_point(w[0].point, {172, 0, 84}, "the window past the free end");
    EXPECT_EQ(walls_count(), 1);
}

// LISP placement groups: one window per group, no question asked; a group of the wrong shape
// ends the placement quietly.
TEST_F(WindowPlace, LispPlacementGroups) {
    ads_point base = {0, 0, 0}, a = {50, 0, 0}, b = {150, 0, 0};
    const rb_ptr args{ads_buildlist(RTENAME, wall, RT3DPOINT, base, RT3DPOINT, a, RTREAL, 40.0, RTENAME, wall,
                                    RT3DPOINT, base, RT3DPOINT, b, RTREAL, 100.0, RTSTR, "stop", 0)};
    rec.api_mode = 1;
    rec.api_places = args.get();
    ASSERT_EQ(window_place_loop(rec, walls), 1);
    insert_list m = inserts(true);
    ASSERT_EQ(m.size(), 2u);
    std::vector<double> at = {m[0].point[0], m[1].point[0]};
    std::sort(at.begin(), at.end());
    EXPECT_EQ(at, (std::vector<double>{40, 100}));
    EXPECT_THAT(output(), testing::Not(HasSubstr("Pick point")));
}

// While CLONE re-creates a window through the LISP entry, the insert takes CLONE's layer, linetype
// and colour instead of the layering list's.
TEST_F(WindowPlace, ALispWindowTakesClonesProperties) {
    ads_point base = {0, 0, 0}, a = {50, 0, 0};
    const rb_ptr args{ads_buildlist(RTENAME, wall, RT3DPOINT, base, RT3DPOINT, a, RTREAL, 40.0, 0)};
    clone_entity_props.reset(nlist_new("CLONED", "HIDDEN", nullptr, 4, 0, 0.0, nullptr, nullptr));
    rec.api_mode = 1;
    rec.api_places = args.get();
    ASSERT_EQ(window_place_loop(rec, walls), 1);
    clone_entity_props.reset();
    insert_list w = inserts(false);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_STREQ(w[0].h.layer, "CLONED");
    EXPECT_STREQ(w[0].h.ltype, "HIDDEN");
    EXPECT_EQ(w[0].h.color, 4);
}

// The results of the loop: a style that is not loaded gives 0 before anything is asked; a block
// that cannot be built (a 2D window whose library parts are missing) gives -3.
TEST_F(WindowPlace, LoopResults) {
    window_current_style = "nosuch";
    EXPECT_EQ(window_place_loop(rec, walls), 0);
    EXPECT_EQ(output(), "");
    window_current_style = "standard";
    stdfs::remove_all(library());
    planx::settings().draw_3d = 0;
    EXPECT_EQ(window_place_loop(rec, walls), -3);
    EXPECT_THAT(alerts(), testing::Contains(std::string("ERROR: Could not create new Window block.")));
    EXPECT_THAT(output(), testing::Not(HasSubstr("Pick point")));
}

// An insert that cannot be made leaves no marker behind.
TEST_F(WindowPlace, AFailedInsertLeavesNoMarker) {
    ASSERT_EQ(opening_make_primitive_blocks(), 1);
    ads_point base = {0, 0, 0}, near_pt = {50, 0, 0};
    EXPECT_EQ(window_insert_write("NO_SUCH_BLOCK", rec, base, near_pt, 0, wall), 0);
    EXPECT_TRUE(inserts(true).empty());
    EXPECT_TRUE(inserts(false).empty());
    EXPECT_THAT(alerts(), testing::Contains(std::string("ERROR: Real block insertion failed.")));
}

}  // namespace
