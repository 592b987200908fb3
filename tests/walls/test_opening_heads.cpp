// Openings of every shape cut into a 3D wall: a straight wall 200 long, 10 thick centred on its
// baseline and 96 high, with a window without frame 36 wide whose top lies at 84, so the opening
// lies wholly inside the component. On each face of the wall the faces left around the opening
// cover the wall's side less the opening's outline; the outline's area is integrated here from the
// shape's own definition (the curved heads are drawn with chords, hence the tolerance).
#include "walls/wall_engine_fixture.h"

#include "core/owned.h"
#include "core/settings.h"
#include "opening_model/opening_shape.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

using namespace walls_test;

constexpr double pi = std::numbers::pi;
constexpr double wall_length = 200, wall_height = 96, half_thick = 5, top_z = 84;

using quad = std::array<P, 4>;

// The faces of every mesh the baseline lists, by their four corners.
std::vector<quad> faces_of(const std::string& baseline) {
    std::vector<quad> out;
    for (const made_entity& m : WallEngineTest::made_by(baseline)) {
        ads_name e;
        if (m.type != "POLYLINE" || ads_handent(m.handle.c_str(), e) != RTNORM) continue;
        std::vector<P> corners;
        while (ads_entnext(e, e) == RTNORM) {
            rb_ptr list(ads_entget(e));
            std::string type;
            int flags = 0;
            P at{};
            for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
                if (rb->restype == 0) type = rb->resval.rstring;
                if (rb->restype == 70) flags = rb->resval.rint;
                if (rb->restype == 10) at = {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
            }
            if (type != "VERTEX") break;
            if (flags == 192) corners.push_back(at);
        }
        for (std::size_t i = 0; i + 3 < corners.size(); i += 4)
            out.push_back({corners[i], corners[i + 1], corners[i + 2], corners[i + 3]});
    }
    return out;
}

// The area the faces lying in the plane y = side cover, in x and z.
double side_area(const std::vector<quad>& faces, double side) {
    double sum = 0;
    for (const quad& q : faces) {
        bool on = true;
        for (const P& p : q) on = on && std::fabs(p[1] - side) < 1e-6;
        if (!on) continue;
        double twice = 0;
        for (int i = 0; i < 4; ++i) twice += q[i][0] * q[(i + 1) % 4][2] - q[(i + 1) % 4][0] * q[i][2];
        sum += std::fabs(twice) / 2;
    }
    return sum;
}

// An outline of width w as its bottom and top elevations across it (u from 0 to w).
struct profile {
    std::function<double(double)> bottom, top;
};

double outline_area(const profile& p, double w) {
    const int n = 20000;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        const double u = (i + 0.5) * w / n;
        sum += p.top(u) - p.bottom(u);
    }
    return sum * w / n;
}

double arc_above(double u, double cu, double r) { return std::sqrt(std::max(0.0, r * r - (u - cu) * (u - cu))); }

// The outline of each shape from its width, height and spring (the rise of its head, or for the
// polygons the corner cut), the top at top_z.
profile outline_of(int shape, double w, double h, double s) {
    const double w2 = w / 2, zb = top_z - h;
    const auto flat_bottom = [zb](double) { return zb; };
    const auto flat = [](double z) { return [z](double) { return z; }; };
    switch (shape) {
    case OPENING_GOTHIC: {
        const double r = (s * s + w2 * w2) / w;
        return {flat_bottom, [=](double u) { return top_z - s + arc_above(std::min(u, w - u), r, r); }};
    }
    case OPENING_HALF_ROUND: return {flat_bottom, [=](double u) { return top_z - w2 + arc_above(u, w2, w2); }};
    case OPENING_QUARTER_ROUND:
        return {flat_bottom, [=](double u) { return u < s ? top_z - s + arc_above(u, s, s) : top_z; }};
    case OPENING_RADIUS: {
        const double r = (w2 * w2 + s * s) / (2 * s);
        return {flat_bottom, [=](double u) { return top_z - r + arc_above(u, w2, r); }};
    }
    case OPENING_ROUND: {
        const double r = std::min(w, h) / 2;
        const auto bulge = [=](double u) {
            return u < r ? arc_above(u, r, r) : u > w - r ? arc_above(u, w - r, r) : r;
        };
        return {[=](double u) { return zb + r - bulge(u); }, [=](double u) { return top_z - r + bulge(u); }};
    }
    case OPENING_ELLIPSE: {
        const double b = h / 2;
        const auto bulge = [=](double u) { return b * arc_above(u, w2, w2) / w2; };
        return {[=](double u) { return top_z - b - bulge(u); }, [=](double u) { return top_z - b + bulge(u); }};
    }
    case OPENING_TRAPEZOID: return {flat_bottom, [=](double u) { return top_z - s + s * u / w; }};
    case OPENING_PENTAGON: return {flat_bottom, [=](double u) { return top_z - s + s * std::min(u, w - u) / w2; }};
    case OPENING_HEXAGON:
    case OPENING_OCTAGON: {
        // Corner cuts d along and c up: a pointed hexagon is cut to its middle, a wide one to its
        // middle height.
        const bool pointed = shape == OPENING_HEXAGON && w <= h;
        const double d = pointed ? w2 : s, c = shape == OPENING_HEXAGON && !pointed ? h / 2 : s;
        const auto rise = [=](double u) { return c * std::min(std::min(u, w - u), d) / d; };
        return {[=](double u) { return zb + c - rise(u); }, [=](double u) { return top_z - c + rise(u); }};
    }
    case OPENING_HALF_ELLIPSE:
        return {flat_bottom, [=](double u) { return top_z - s + s * arc_above(u, w2, w2) / w2; }};
    default: return {flat_bottom, flat(top_z)};
    }
}

struct head_case {
    const char* name;
    int shape;
    double width, height, spring;
    int faces;  // of the whole wall
    bool turned = false;  // the insert turned half round: a one-sided head from the other jamb
    bool mirrored = false;  // its X scale negative: the head from the other jamb as well
    friend void PrintTo(const head_case& c, std::ostream* os) { *os << c.name; }
};

// The wall alone is its box with each side in four pieces around the opening (12 faces in all);
// a fan of one side is 6 faces on each face of the wall and 12 soffit strips; a straight head or
// corner cut is 3 faces (its face on each face of the wall and its soffit). The shapes with a flat
// sill add the sill face and two jamb faces; a rectangular head adds its soffit.
const head_case head_cases[] = {
    {"rectangular", OPENING_RECTANGULAR, 36, 48, 0, 12 + 3 + 1},
    {"gothic", OPENING_GOTHIC, 36, 48, 18 * std::sqrt(3.0), 12 + 3 + 2 * 24},
    {"half-round", OPENING_HALF_ROUND, 36, 48, 0, 12 + 3 + 2 * 24},
    {"quarter-round", OPENING_QUARTER_ROUND, 36, 48, 20, 12 + 3 + 24 + 1},
    {"quarter-round, turned", OPENING_QUARTER_ROUND, 36, 48, 20, 12 + 3 + 24 + 1, true},
    {"radius", OPENING_RADIUS, 36, 48, 6, 12 + 3 + 2 * 24},
    {"trapezoid", OPENING_TRAPEZOID, 36, 48, 10, 12 + 3 + 3},
    {"trapezoid, turned", OPENING_TRAPEZOID, 36, 48, 10, 12 + 3 + 3, true},
    {"quarter-round, mirrored", OPENING_QUARTER_ROUND, 36, 48, 20, 12 + 3 + 24 + 1, false, true},
    {"trapezoid, mirrored", OPENING_TRAPEZOID, 36, 48, 10, 12 + 3 + 3, false, true},
    {"pentagon", OPENING_PENTAGON, 36, 48, 10, 12 + 3 + 2 * 3},
    {"half-ellipse", OPENING_HALF_ELLIPSE, 36, 48, 12, 12 + 3 + 2 * 24},
    // Four quarters, and a tall slot its two straight jambs, a long one its flat head and sill.
    {"round, a circle", OPENING_ROUND, 36, 36, 0, 12 + 4 * 24},
    {"round, a tall slot", OPENING_ROUND, 36, 48, 0, 12 + 4 * 24 + 2},
    {"round, a long slot", OPENING_ROUND, 48, 36, 0, 12 + 4 * 24 + 2},
    {"ellipse", OPENING_ELLIPSE, 48, 36, 0, 12 + 4 * 24},
    // Four corner cuts; the pointed hexagon and the octagon have straight jambs, the wide hexagon
    // and the octagon a flat head and sill.
    {"hexagon, pointed", OPENING_HEXAGON, 36, 48, 0, 12 + 4 * 3 + 2},
    {"hexagon, wide", OPENING_HEXAGON, 48, 36, 0, 12 + 4 * 3 + 2},
    {"octagon", OPENING_OCTAGON, 36, 48, 0, 12 + 4 * 3 + 4},
};

class OpeningHeads : public WallEngineTest, public testing::WithParamInterface<head_case> {
protected:
    // The wall of those components with the case's window; the faces made and the opening's
    // outline area.
    std::vector<quad> cut(const std::vector<comp_spec>& comps, double* removed) {
        const head_case& c = GetParam();
        planx::settings().draw_3d = 1;
        planx::settings().wallpface = 1;
        style("standard", comps);
        wall({0, 0, 0}, {wall_length, 0, 0}, "standard", wall_height);
        opening_insert in;
        in.kind = "WINDOW";
        in.width = c.width;
        in.height = c.height;
        in.header_height = top_z;
        in.shape = c.shape;
        in.spring = c.spring;
        in.display_mode = 5;
        in.baseline = baselines[0];
        const P at = {100, 0, 0};
        opening_marker m;
        m.kind = "S_WINDOW";
        m.baseline = baselines[0];
        ads_name insert;
        m.insert = opening(at, in, insert);
        if (c.turned || c.mirrored) {
            rb_ptr list(ads_entget(insert));
            bool turned = false;
            for (resbuf* rb = list.get(); rb; rb = rb->rbnext)
                if (rb->restype == (c.turned ? 50 : 41)) {
                    rb->resval.rreal = c.turned ? pi : -1.0;
                    turned = true;
                }
            EXPECT_TRUE(turned);
            EXPECT_EQ(ads_entmod(list.get()), RTNORM);
        }
        marker(at, 0.0, c.width, m);
        regenerate();
        // The polygons' corner cut is the one the opening's size gives.
        double oh = 0, ow = 0, os = 0;
        EXPECT_EQ(opening_overall_size(c.shape, c.height, c.width, c.spring, 0.0, &oh, &ow, &os, "WINDOW", 1), 1);
        *removed = outline_area(outline_of(c.shape, c.width, c.height, os), c.width);
        return faces_of(baselines[0]);
    }
    std::vector<quad> stacked(double split, double* removed) {
        return cut({{"low", -half_thick, 2 * half_thick, 0, split, 0},
                    {"high", -half_thick, 2 * half_thick, split, wall_height - split, 0}},
                   removed);
    }
    static void expect_removed(const std::vector<quad>& faces, double removed) {
        for (double side : {-half_thick, half_thick}) {
            SCOPED_TRACE(side);
            EXPECT_NEAR(wall_length * wall_height - side_area(faces, side), removed, 0.005 * removed);
        }
    }
};

TEST_P(OpeningHeads, FacesCoverTheWallLessTheOpening) {
    double removed = 0;
    const std::vector<quad> faces = cut({{"wall", -half_thick, 2 * half_thick}}, &removed);
    EXPECT_EQ(static_cast<int>(faces.size()), GetParam().faces);
    expect_removed(faces, removed);
}

// Two components stacked, split where the head (at 75) or the lower part of the outline (at 52)
// runs: each fills only its own band, its fans closing on the split, and together they leave
// the same.
TEST_P(OpeningHeads, StackedComponentsSplitInTheHeadShareTheCut) {
    double removed = 0;
    const std::vector<quad> faces = stacked(75, &removed);
    expect_removed(faces, removed);
}

TEST_P(OpeningHeads, StackedComponentsSplitLowShareTheCut) {
    double removed = 0;
    const std::vector<quad> faces = stacked(52, &removed);
    expect_removed(faces, removed);
}

INSTANTIATE_TEST_SUITE_P(Shapes, OpeningHeads, testing::ValuesIn(head_cases));

}  // namespace
