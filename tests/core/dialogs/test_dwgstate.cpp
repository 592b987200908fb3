// Drawing-state refusals and measurements of the view and drawing.
#include "core/dialogs/dlg_session.h"
#include "drawing/dwgstate.h"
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
    host::sv_set_point("EXTMIN", {1, 2, 0});
    host::sv_set_point("EXTMAX", {5, 10, 2});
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

TEST_F(State, ModelSpaceWithoutViewports) {
    var("TILEMODE", 0);
    EXPECT_EQ(goto_mspace(), 1);
    EXPECT_EQ(host::sv_get_int("TILEMODE"), 1);
}

}  // namespace
