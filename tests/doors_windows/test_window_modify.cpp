// Windows changed after they were placed: the record loaded from a selection with *VARIES* marks,
// placed End windows changed in width keeping their place, removal from walls and from parallel
// lines, the rebuild of a changed style's windows, and the height and spring a top shape needs
// (what windows share with doors and custom openings is in test_opening_kinds.cpp).
#include "core/owned.h"
#include "doors_windows/dw_state.h"
#include "doors_windows/test_window_plan.h"
#include "doors_windows/windows/window_dialogs.h"
#include "doors_windows/windows/window_modify.h"
#include "doors_windows/windows/window_place.h"
#include "doors_windows/windows/window_style_ops.h"
#include "doors_windows/windows/window_tool.h"
#include "drawing/ent_read.h"
#include "drawing/style_kind.h"
#include "drawing/xtag.h"
#include "opening_model/wall_tags.h"
#include "support/drawing_builder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace windows_test;
using testing::HasSubstr;

class WindowModify : public WindowPlan {
protected:
    ads_name chosen{};

    void TearDown() override {
        if (chosen[0] || chosen[1]) ads_ssfree(chosen);
        WindowPlan::TearDown();
    }
    // Windows placed at these points of the wall along x, each of its width.
    void place(const std::vector<std::pair<double, double>>& at_width) {
        for (const auto& [x, w] : at_width) {
            rec.width = w;
            actions({num(x) + ",0", ""});
            ASSERT_EQ(window_place_loop(rec, walls), 1);
        }
        ads_ssdel(wall, walls);
    }
    // Every window of the drawing, in drawing order.
    void choose_all() {
        const rb_ptr filter{ads_buildlist(RTDXF0, "INSERT", 0)};
        ASSERT_EQ(ads_ssget("_X", nullptr, nullptr, filter.get(), chosen), RTNORM);
        int32_t n = 0;
        ads_sslength(chosen, &n);
        for (int32_t i = n - 1; i >= 0; --i) {
            ads_name e;
            ads_ssname(chosen, i, e);
            std::string kind;
            rb_ptr x;
            xdata_get(e, xtag_default_app, slot_of(x));
            xtag_get_string(x.get(), WALL_TAG_KIND, kind, 0);
            if (kind != "WINDOW") ads_ssdel(e, chosen);
        }
    }
    // The windows' data reads: x of the insert, the width, the height.
    struct seen {
        double x, width, height, xscale;
    };
    std::vector<seen> windows() {
        std::vector<seen> out;
        for (const ent_insert& r : inserts(false)) {
            double w = 0, h = 0;
            xtag_get_real(r.xdata, OPEN_TAG_WIDTH, &w, 0);
            xtag_get_real(r.xdata, OPEN_TAG_HEIGHT, &h, 0);
            out.push_back({r.point[0], w, h, r.xscale});
        }
        std::sort(out.begin(), out.end(), [](const seen& a, const seen& b) { return a.x < b.x; });
        return out;
    }
    // The record as Modify starts it, loaded from the chosen windows.
    void collect() {
        ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_MODIFY), 1);
        window_collect_values(chosen);
    }
    long modify(int keep_shape = 0) {
        long count = 0;
        EXPECT_EQ(window_modify_set(chosen, &count, walls, keep_shape), 1);
        return count;
    }
};

TEST_F(WindowModify, CollectionMarksWhatDiffers) {
    place({{50, 36}, {120, 48}});
    choose_all();
    collect();
    EXPECT_EQ(rec.size_eb[WINDOW_EB_WIDTH].varies, 1);
    EXPECT_EQ(rec.size_eb[WINDOW_EB_HEIGHT].varies, 0);
    EXPECT_EQ(rec.size_eb[WINDOW_EB_SPRING].varies, 0);
    EXPECT_EQ(rec.header_height_varies, 0);
    EXPECT_EQ(rec.justification_varies, 0);
    EXPECT_EQ(rec.style_varies(), 0);
    EXPECT_EQ(rec.height, 48);
    EXPECT_EQ(rec.header_height, 84);
    EXPECT_EQ(rec.header_elevation, 84) << "the insert's Z in 3D";
    EXPECT_EQ(rec.sel_style, "standard");
    EXPECT_EQ(rec.size_eb[WINDOW_EB_HEADER].value, 84);
}

// A window 48 wide at 50 shrunk to 36: Center keeps its middle (the insert moves 6 along the wall),
// End keeps its given end (the insert stays); the marker follows the middle.
TEST_F(WindowModify, NarrowerWindowsKeepTheirPlace) {
    struct row {
        const char* name;
        int justif;
        double insert_before, insert_after, marker_after;
    };
    const row rows[] = {
        {"center", 2, 26, 32, 50},
        {"end", 1, 50, 50, 68},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        rec.justification = r.justif;
        place({{50, 48}});
        ASSERT_EQ(windows().size(), 1u);
        EXPECT_NEAR(windows()[0].x, r.insert_before, 1e-9);
        choose_all();
        collect();
        rec.width = 36;
        rec.size_eb[WINDOW_EB_WIDTH].varies = 0;
        EXPECT_EQ(modify(), 1);
        EXPECT_NEAR(windows()[0].x, r.insert_after, 1e-9);
        EXPECT_EQ(windows()[0].width, 36);
        const insert_list m = inserts(true);
        ASSERT_EQ(m.size(), 1u);
        EXPECT_NEAR(m[0].point[0], r.marker_after, 1e-9);
        EXPECT_EQ(m[0].xscale, 36);
        EXPECT_EQ(walls_count(), 1);
        ASSERT_EQ(window_remove_set(chosen, walls), 1);
        ads_ssfree(chosen);
        chosen[0] = chosen[1] = 0;
    }
}

TEST_F(WindowModify, RemovedFromAWall) {
    place({{50, 36}});
    choose_all();
    ASSERT_EQ(window_remove_set(chosen, walls), 1);
    EXPECT_TRUE(inserts(false).empty());
    EXPECT_TRUE(inserts(true).empty()) << "the marker goes too";
    EXPECT_EQ(walls_count(), 1);
}

// Removing a window between parallel lines joins the lines again.
TEST_F(WindowModify, RemovedFromParallelLines) {
    planx::test::add_line({0, 500, 0}, {200, 500, 0}, "WALLS");
    planx::test::add_line({0, 506, 0}, {200, 506, 0}, "WALLS");
    actions({"50,500", "50,506", ""});
    ASSERT_EQ(window_place_loop(rec, walls), 1);
    choose_all();
    ASSERT_EQ(window_remove_set(chosen, walls), 1);
    EXPECT_TRUE(inserts(false).empty());
    int whole = 0, other = 0;
    ads_name e;
    for (int rc = ads_entnext(nullptr, e); rc == RTNORM; rc = ads_entnext(e, e)) {
        ent_line l;
        int found = 0;
        if (!ent_read_line(e, l, COORD_WCS, nullptr, &found) || !found) continue;
        if (std::string(l.h.layer) != "WALLS") continue;
        if (std::abs(std::hypot(l.end[0] - l.start[0], l.end[1] - l.start[1]) - 200) < 1e-6)
            ++whole;
        else
            ++other;
    }
    EXPECT_EQ(whole, 2);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(walls_count(), 0);
}

// A changed style rebuilds its windows on new blocks; a block no window uses is dropped.
TEST_F(WindowModify, ChangedStyleRebuildsItsWindows) {
    place({{50, 36}});
    style_entry* style = rec.styles.find("standard");
    ASSERT_NE(style, nullptr);
    ASSERT_FALSE(style->blocks.empty());
    const std::string old_block = style->blocks.front().name;
    // A second entry whose block no window uses.
    style_block unused = style->blocks.front();
    unused.width = 99;
    style->blocks.push_back(unused);
    style->changed = true;
    long count = 0;
    ASSERT_EQ(window_styles_update(&count, walls), 1);
    EXPECT_EQ(count, 1);
    ASSERT_FALSE(style->blocks.empty());
    EXPECT_EQ(style->blocks.size(), 1u) << "only the block in use is kept";
    EXPECT_NE(style->blocks.front().name, old_block);
    const insert_list w = inserts(false);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].block, style->blocks.front().name);
    double spring = 0;
    ASSERT_EQ(xtag_get_real(w[0].xdata, OPEN_TAG_SPRING, &spring, 0), 1) << "the spring stays a real";
    EXPECT_EQ(spring, 12);
}

TEST_F(WindowModify, HeightAndSpringTheShapeNeeds) {
    struct row {
        const char* name;
        int top;
        double width, height, spring;
        double height_after, spring_after;
        int result;
        const char* alert;
    };
    const row rows[] = {
        {"gothic", 2, 60, 20, 30, 90, 60 / 1.9, 0, "Height has been adjusted to 90.0000."},
        {"half-round", 3, 60, 25, 30, 36, 30, 0, "Height has been adjusted to 36.0000."},
        {"quarter-round", 4, 60, 40, 30, 75, 30, 0, "Height has been adjusted to 75.0000."},
        {"radius", 5, 60, 30, 40, 30, 15, 0, "Spring distance has been adjusted to 15.0000."},
        {"radius, low", 5, 60, 10, 40, 10, 5, 0, "Spring distance has been adjusted to 5.0000."},
        {"pentagon", 9, 60, 30, 40, 30, 15, 0, "Spring distance has been adjusted to 15.0000."},
        {"rectangular", 1, 60, 10, 90, 10, 90, 1, nullptr},
        {"gothic that fits", 2, 38, 40, 30, 40, 30, 1, nullptr},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const std::size_t before = alerts().size();
        rec.top_type = r.top;
        rec.width = r.width;
        rec.height = r.height;
        rec.spring = r.spring;
        EXPECT_EQ(window_size_adjust(rec, 1), r.result);
        EXPECT_NEAR(rec.height, r.height_after, 1e-9);
        EXPECT_NEAR(rec.spring, r.spring_after, 1e-9);
        if (r.alert) {
            EXPECT_THAT(alerts(), testing::Contains(std::string(r.alert)));
        } else {
            EXPECT_EQ(alerts().size(), before);
        }
    }
}

}  // namespace

namespace {

// The match picks of the add and modify dialogs: 110 takes a picked window's style and sizes,
// 104 its style only; what is not a window is refused and asked again.
TEST_F(WindowModify, MatchPicks) {
    place({{50, 36}});
    ASSERT_EQ(window_init_mode(rec, WINDOW_MODE_ADD), 1);
    rec.size_eb[WINDOW_EB_WIDTH].value = rec.width = 20;
    rec.justification = 1;
    // The window's frame runs along the wall 2.75 off its baseline.
    actions({"150,0", "40,2.75"});
    clear_output();
    window_pick_value(WINDOW_PICK_MATCH);
    EXPECT_THAT(output(), HasSubstr("Select a Window to match: "));
    EXPECT_THAT(output(), HasSubstr("Selected entity is type LINE, must be INSERT.")) << output();
    EXPECT_EQ(rec.width, 36);
    EXPECT_EQ(rec.size_eb[WINDOW_EB_WIDTH].value, 36);
    EXPECT_EQ(rec.size_eb[WINDOW_EB_HEIGHT].value, 48);
    EXPECT_EQ(rec.size_eb[WINDOW_EB_HEADER].value, 84);
    EXPECT_EQ(rec.justification, 2);
    EXPECT_EQ(window_current_style, "standard");

    actions({""});
    clear_output();
    window_pick_value(WINDOW_PICK_STYLE);
    EXPECT_THAT(output(), HasSubstr("Pausing the dialogue box to obtain a style ..."));
    EXPECT_THAT(output(), HasSubstr("Select a Window to set the style: "));
}

}  // namespace

namespace {

// The 2D/3D swap rebuilds the windows for the display settings now: a window drawn in 3D comes
// down to its wall's base in 2D, keeps its header height and display mode follows; its wall is
// regenerated.
TEST_F(WindowModify, SwapTo2D) {
    place({{50, 36}});
    choose_all();
    planx::settings().draw_3d = 0;
    clear_output();
    window_swap(chosen);
    const insert_list w = inserts(false);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_NEAR(w[0].point[2], 0, 1e-9);
    double header = 0;
    int display = 0;
    xtag_get_real(w[0].xdata, OPEN_TAG_HEADER, &header, 0);
    xtag_get_int(w[0].xdata, OPEN_TAG_DISPLAY, &display, 0);
    EXPECT_EQ(header, 84);
    EXPECT_EQ(display, 4);
    EXPECT_THAT(output(), HasSubstr("1 Window was modified."));
    EXPECT_THAT(output(), HasSubstr("Updating walls"));
}

}  // namespace
