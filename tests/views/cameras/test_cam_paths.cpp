// Camera paths: the length of each kind of path entity, the frame points DIVIDE puts along it
// (one per frame, or one more when camera and target share the path), and the frame views and
// lenses built from them.
#include "view_run.h"
#include "core/owned.h"
#include "views/cam_geom.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace view_test {
namespace {

constexpr double pi = std::numbers::pi;


// LISP lines making one path entity.
const char* polyline_open = "(progn (entmake '((0 . \"POLYLINE\") (66 . 1) (70 . 0))) "
                            "(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0))) "
                            "(entmake '((0 . \"VERTEX\") (10 30.0 0.0 0.0))) "
                            "(entmake '((0 . \"VERTEX\") (10 30.0 40.0 0.0))) (entmake '((0 . \"SEQEND\"))))";
const char* polyline_square = "(progn (entmake '((0 . \"POLYLINE\") (66 . 1) (70 . 1))) "
                              "(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0))) "
                              "(entmake '((0 . \"VERTEX\") (10 25.0 0.0 0.0))) "
                              "(entmake '((0 . \"VERTEX\") (10 25.0 25.0 0.0))) "
                              "(entmake '((0 . \"VERTEX\") (10 0.0 25.0 0.0))) (entmake '((0 . \"SEQEND\"))))";
// A half circle of radius 5 (bulge 1) then a straight 10.
const char* polyline_bulge = "(progn (entmake '((0 . \"POLYLINE\") (66 . 1) (70 . 0))) "
                             "(entmake '((0 . \"VERTEX\") (10 0.0 0.0 0.0) (42 . 1.0))) "
                             "(entmake '((0 . \"VERTEX\") (10 10.0 0.0 0.0))) "
                             "(entmake '((0 . \"VERTEX\") (10 20.0 0.0 0.0))) (entmake '((0 . \"SEQEND\"))))";

struct length_case {
    const char* name;
    std::string make;
    double length;
};

class PathLength : public ViewRun, public ::testing::WithParamInterface<length_case> {};

TEST_P(PathLength, PerKindOfEntity) {
    run({GetParam().make});
    // The polyline is the entity before its SEQEND: the first entity of the drawing.
    ads_name e;
    ASSERT_EQ(ads_entnext(nullptr, e), RTNORM);
    double length = -1;
    ASSERT_TRUE(path_length(e, &length));
    EXPECT_NEAR(length, GetParam().length, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathLength,
    ::testing::Values(
        length_case{"line", "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 30.0 40.0 0.0)))", 50},
        length_case{"arc_quarter", "(entmake '((0 . \"ARC\") (10 0.0 0.0 0.0) (40 . 10.0) (50 . 0.0) (51 . 1.5707963267949)))",
                    10 * pi / 2},
        // From 270 to 90 degrees through 0: half a turn.
        length_case{"arc_through_zero",
                    "(entmake '((0 . \"ARC\") (10 0.0 0.0 0.0) (40 . 10.0) (50 . 4.71238898038469) (51 . 1.5707963267949)))",
                    10 * pi},
        length_case{"circle", "(entmake '((0 . \"CIRCLE\") (10 5.0 5.0 0.0) (40 . 5.0)))", 10 * pi},
        length_case{"polyline_open", polyline_open, 70},
        length_case{"polyline_closed", polyline_square, 100},
        length_case{"polyline_bulge", polyline_bulge, 5 * pi + 10}),
    [](const auto& info) { return std::string(info.param.name); });

struct points_case {
    const char* name;
    std::string make;
    int frames;
    int shared;
    std::vector<pt> points;
};

class PathPoints : public ViewRun, public ::testing::WithParamInterface<points_case> {};

TEST_P(PathPoints, OnePerFrameOrOneMoreWhenShared) {
    const points_case& c = GetParam();
    run({c.make});
    ads_name e;
    ASSERT_EQ(ads_entnext(nullptr, e), RTNORM);
    const int before = static_cast<int>(entities().size());
    rb_ptr chain;
    const ads_point pick = {0, 0, 0};
    ASSERT_TRUE(path_points(e, pick, c.frames, slot_of(chain), c.shared));
    std::vector<pt> got;
    for (const resbuf* rb = chain.get(); rb; rb = rb->rbnext)
        got.push_back({rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]});
    ASSERT_EQ(got.size(), c.points.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_LT(dist(got[i], c.points[i]), 1e-9) << "point " << i;
    // The division points and the marker are gone again.
    EXPECT_EQ(static_cast<int>(entities().size()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PathPoints,
    ::testing::Values(
        points_case{"line_4", "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 90.0 0.0 0.0)))", 4, 0,
                    {{0, 0, 0}, {30, 0, 0}, {60, 0, 0}, {90, 0, 0}}},
        points_case{"line_shared_3", "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 90.0 0.0 0.0)))", 3, 1,
                    {{0, 0, 0}, {30, 0, 0}, {60, 0, 0}, {90, 0, 0}}},
        points_case{"arc_3", "(entmake '((0 . \"ARC\") (10 0.0 0.0 0.0) (40 . 10.0) (50 . 0.0) (51 . 3.14159265358979)))",
                    3, 0, {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}}},
        points_case{"polyline_3", polyline_open, 3, 0, {{0, 0, 0}, {30, 5, 0}, {30, 40, 0}}},
        points_case{"square_4", polyline_square, 4, 0, {{0, 0, 0}, {25, 0, 0}, {25, 25, 0}, {0, 25, 0}}},
        points_case{"square_shared_4", polyline_square, 4, 1,
                    {{0, 0, 0}, {25, 0, 0}, {25, 25, 0}, {0, 25, 0}, {0, 0, 0}}},
        points_case{"circle_4", "(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 10.0)))", 4, 0,
                    {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}}},
        // Shared: the closing view runs from the final division point back to the one at angle 0.
        points_case{"circle_shared_4", "(entmake '((0 . \"CIRCLE\") (10 0.0 0.0 0.0) (40 . 10.0)))", 4, 1,
                    {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}, {10, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Frame views: a fixed camera repeats its view, a moving one looks from each path point, one
// camera and target on one path look from each point to the next; a path is never divided
// into fewer than 3 frames.
struct views_case {
    const char* name;
    int frames;
    bool camera_on_path, target_on_path;
    std::vector<std::pair<pt, pt>> views;  // camera, target
};

class FrameViews : public ViewRun, public ::testing::WithParamInterface<views_case> {};

TEST_P(FrameViews, PairCameraAndTarget) {
    const views_case& c = GetParam();
    run({"(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 90.0 0.0 0.0)))"});
    ads_name e;
    ASSERT_EQ(ads_entnext(nullptr, e), RTNORM);
    const rb_ptr h{ads_entget(e)};
    std::string handle;
    for (resbuf* rb = h.get(); rb; rb = rb->rbnext)
        if (rb->restype == 5) handle = rb->resval.rstring;
    const ads_point cam = {0, -50, 0}, tgt = {45, 50, 0};
    nlist_ptr views;
    ASSERT_TRUE(camera_frames(c.frames, 50, 100, c.camera_on_path ? handle.c_str() : "0",
                              c.target_on_path ? handle.c_str() : "0", cam, tgt, slot_of(views)));
    ASSERT_EQ(nlist_count(views.get()), static_cast<int>(c.views.size()));
    int k = 0;
    for (const nlist* v = views.get(); v; v = v->NEXT, ++k) {
        EXPECT_EQ(v->INDEX, k + 1);
        const auto& [want_cam, want_tgt] = c.views[static_cast<std::size_t>(k)];
        EXPECT_LT(dist({v->POINT[0], v->POINT[1], v->POINT[2]}, want_cam), 1e-9) << "view " << k;
        const double* t = v->RB->resval.rpoint;
        EXPECT_LT(dist({t[0], t[1], t[2]}, want_tgt), 1e-9) << "view " << k;
    }
    EXPECT_DOUBLE_EQ(views->REAL, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrameViews,
    ::testing::Values(
        views_case{"fixed", 2, false, false, {{{0, -50, 0}, {45, 50, 0}}, {{0, -50, 0}, {45, 50, 0}}}},
        views_case{"camera_moves", 4, true, false,
                   {{{0, 0, 0}, {45, 50, 0}}, {{30, 0, 0}, {45, 50, 0}}, {{60, 0, 0}, {45, 50, 0}},
                    {{90, 0, 0}, {45, 50, 0}}}},
        views_case{"target_moves", 3, false, true,
                   {{{0, -50, 0}, {0, 0, 0}}, {{0, -50, 0}, {45, 0, 0}}, {{0, -50, 0}, {90, 0, 0}}}},
        views_case{"shared_path", 3, true, true,
                   {{{0, 0, 0}, {30, 0, 0}}, {{30, 0, 0}, {60, 0, 0}}, {{60, 0, 0}, {90, 0, 0}}}},
        // One frame in a moving camera's data still gives 3.
        views_case{"moving_one_frame", 1, true, false,
                   {{{0, 0, 0}, {45, 50, 0}}, {{45, 0, 0}, {45, 50, 0}}, {{90, 0, 0}, {45, 50, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraLens, ChangesEvenlyOverTheFrames) {
    const double five[] = {50, 62.5, 75, 87.5, 100};
    for (int k = 1; k <= 5; ++k) EXPECT_DOUBLE_EQ(camera_lens(k, 5, 50, 100), five[k - 1]);
    EXPECT_DOUBLE_EQ(camera_lens(1, 1, 50, 100), 50);
}

}  // namespace
}  // namespace view_test
