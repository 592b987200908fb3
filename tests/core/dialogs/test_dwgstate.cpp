// Drawing-state refusals and measurements of the view and drawing.
#include "core/dialogs/dlg_session.h"
#include "core/owned.h"
#include "drawing/dwgstate.h"
#include "drawing/picker.h"
#include "host/session/sv_vars.h"

#include <gmock/gmock.h>

#include <cmath>

using planx::settings;

using namespace core_test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

struct State : DlgSession {
    static void var(const char* name, int v) { ASSERT_EQ(host::sv_set_int(name, v), RTNORM) << name; }
};

TEST_F(State, Refusals) {
    struct Case {
        int tilemode, cvport, viewmode;
        int paper, persp;
    };
    const Case cases[] = {
        {1, 2, 0, 0, 0}, {0, 1, 0, 1, 0}, {0, 2, 0, 0, 0}, {1, 2, 1, 0, 1},
    };
    // The layout has a model viewport (id 2) to be current in.
    var("TILEMODE", 0);
    ads_point lo = {1, 1, 0}, hi = {5, 4, 0};
    ASSERT_EQ(ads_command(RTSTR, "_.MVIEW", RTPOINT, lo, RTPOINT, hi, RTNONE), RTNORM);
    for (const auto& c : cases) {
        host::transcript().clear();
        var("TILEMODE", c.tilemode);
        var("CVPORT", c.cvport);
        var("VIEWMODE", c.viewmode);
        EXPECT_EQ(no_paper_space(1), c.paper) << c.tilemode << " " << c.cvport;
        EXPECT_EQ(no_perspective(0), c.persp);
        if (c.paper) {
            EXPECT_THAT(alerts(), ElementsAre("This command is not allowed in Paper space."));
        }
        else EXPECT_TRUE(alerts().empty());
    }
    EXPECT_EQ(no_perspective(1), 1);
    EXPECT_THAT(alerts(), ElementsAre("This command is not allowed while in perspective view."));
}

TEST_F(State, Scale) {
    double s = 0;
    host::sv_set_real("DIMSCALE", 48);
    EXPECT_EQ(dwg_scale(&s), 1);
    EXPECT_EQ(s, 48);
    host::sv_set_real("DIMSCALE", 0);
    var("TILEMODE", 1);
    dwg_scale(&s);
    EXPECT_EQ(s, 1.0);
}

TEST_F(State, ExtentsAndPlanView) {
    // The extents of model space: a line from (1,2,0) to (5,10,2).
    ads_point a = {1, 2, 0}, b = {5, 10, 2};
    rb_ptr line(ads_buildlist(RTDXF0, "LINE", 10, a, 11, b, 0));
    ASSERT_EQ(ads_entmake(line.get()), RTNORM);
    ads_point size, centre;
    ext_size(size);
    ext_center(centre);
    EXPECT_EQ(size[0], 4);
    EXPECT_EQ(size[1], 8);
    EXPECT_EQ(size[2], 2);
    EXPECT_EQ(centre[0], 3);
    EXPECT_EQ(centre[1], 6);
    EXPECT_EQ(is_plan_view(), 1);
    host::sv_set_point("VIEWDIR", {1, 0, 1});
    EXPECT_EQ(is_plan_view(), 0);
}

TEST_F(State, BoxIntersections) {
    ads_point p1 = {0, 0, 0}, p2 = {10, 0, 0}, p3 = {10, 10, 0}, p4 = {0, 10, 0};
    ads_point a = {2, 1, 0}, b = {3, 8, 0};   // inside, across the diagonal p1-p3
    ads_point c = {1, 8, 0}, d = {3, 9, 0};   // inside, above the diagonal
    ads_point e = {5, 5, 0}, f = {15, 5, 0};  // out through a side
    EXPECT_EQ(box_inters(p1, p2, p3, p4, a, b), 1);
    EXPECT_EQ(box_inters(p1, p2, p3, p4, c, d), 0);
    EXPECT_EQ(box_inters(p1, p2, p3, p4, e, f), 1);
}

TEST_F(State, PickBox) {
    host::sv_set_real("VIEWSIZE", 100);
    var("PICKBOX", 5);
    host::sv_set_point("SCREENSIZE", {800, 500, 0});
    ads_point pt = {10, 10, 3}, c1, c2;
    double half = 0;
    pickbox_corners(pt, c1, c2, &half);
    EXPECT_NEAR(half, 1.0 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(c1[0], 11, 1e-9);
    EXPECT_NEAR(c1[1], 11, 1e-9);
    EXPECT_EQ(c1[2], 0);
    EXPECT_NEAR(c2[0], 9, 1e-9);
    pickbox_corners(pt, nullptr, nullptr, nullptr);
}

TEST_F(State, ProgressAndTimer) {
    long n = 0;
    progress_count("Processing walls:", &n);
    progress_count("Processing walls:", &n);
    EXPECT_EQ(n, 2);
    EXPECT_THAT(out(), HasSubstr("\n\rProcessing walls: 1     \rProcessing walls: 2     "));
    clear_output();
    settings().timer = 0;
    timer_report(1);
    timer_report(2);
    EXPECT_EQ(out(), "");
    settings().timer = 1;
    timer_report(1);
    timer_report(2);
    EXPECT_THAT(out(), HasSubstr("\nSPY: TIMER: Start ... "));
    EXPECT_THAT(out(), HasSubstr("\nTIMER: Total time: 0 hrs  0 mins  "));
    settings().timer = 0;
}

TEST_F(State, ViewportsFromTheHostsList) {
    // One tiled viewport: nothing to choose.
    EXPECT_EQ(viewport_check(0, "\nSelect a viewport: ", 1), 1);
    EXPECT_TRUE(alerts().empty());
    // Paper space without a model-space viewport.
    var("TILEMODE", 0);
    EXPECT_EQ(viewport_check(0, "\nSelect a viewport: ", 1), 0);
    EXPECT_THAT(alerts(), ElementsAre("There must be at least 1 active model space viewport."));
}

// The program's viewport calls over the host's layout: two model viewports made by MVIEW.
TEST_F(State, ViewportsOfTheHostsLayout) {
    var("TILEMODE", 0);
    ads_point a = {1, 1, 0}, b = {5, 4, 0}, c = {6, 1, 0}, d = {10, 4, 0};
    ASSERT_EQ(ads_command(RTSTR, "_.MVIEW", RTPOINT, a, RTPOINT, b, RTNONE), RTNORM);
    ASSERT_EQ(ads_command(RTSTR, "_.MVIEW", RTPOINT, c, RTPOINT, d, RTNONE), RTNORM);
    // From paper space with two model viewports: model space without asking.
    EXPECT_EQ(viewport_check(0, "\nSelect a viewport: ", 1), 1);
    EXPECT_EQ(host::sv_get_int("CVPORT"), 3);
    EXPECT_EQ(no_paper_space(0), 0);
    // The drawing scale of a viewport zoomed to 1/8 of paper space: its view is 8 times its height.
    host::sv_set_real("DIMSCALE", 0);
    ASSERT_EQ(ads_command(RTSTR, "_.ZOOM", RTSTR, "0.125xp", RTNONE), RTNORM);
    double s = 0;
    dwg_scale(&s);
    EXPECT_DOUBLE_EQ(s, 8);
    // The layers VPLAYER froze in the current viewport.
    ads_point o = {0, 0, 0}, e = {1, 0, 0};
    rb_ptr line(ads_buildlist(RTDXF0, "LINE", 8, "WALL", 10, o, 11, e, 0));
    ASSERT_EQ(ads_entmake(line.get()), RTNORM);
    ASSERT_EQ(ads_command(RTSTR, "_.VPLAYER", RTSTR, "_Freeze", RTSTR, "WALL,0", RTSTR, "", RTSTR, "", RTNONE), RTNORM);
    nlist_ptr frozen;
    vp_frozen_layers(slot_of(frozen));
    std::vector<std::string> names;
    for (nlist* n = frozen.get(); n; n = n->NEXT) names.push_back(n->STR1);
    EXPECT_THAT(names, ElementsAre("WALL", "0"));
    // Paper space again, then the first model viewport on.
    ASSERT_EQ(ads_command(RTSTR, "_.PSPACE", RTNONE), RTNORM);
    EXPECT_EQ(no_paper_space(0), 1);
    EXPECT_EQ(goto_mspace(), 1);
    EXPECT_NE(host::sv_get_int("CVPORT"), 1);
}

TEST_F(State, ModelSpaceWithoutViewports) {
    var("TILEMODE", 0);
    EXPECT_EQ(goto_mspace(), 1);
    EXPECT_EQ(host::sv_get_int("TILEMODE"), 1);
}

}  // namespace
