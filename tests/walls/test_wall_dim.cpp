// Automatic wall dimensions: the DIM1 dimensions each set of options draws over one small plan,
// read back from the drawing as extension-line origins and dimension-line position.
#include "core/owned.h"
#include "core/settings.h"
#include "core/varstack.h"
#include "wall_engine/wall_session.h"
#include "walls/wall_baseline_ops.h"
#include "walls/wall_dim.h"
#include "walls/wall_engine_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

using namespace walls_test;
using ::testing::HasSubstr;

// One dimension: where it measures from and to along the direction, and where its line lies
// across it (all in drawing units, rounded to 1e-6).
struct dim {
    double from, to, line;
    bool operator==(const dim& o) const { return std::tie(from, to, line) == std::tie(o.from, o.to, o.line); }
    bool operator<(const dim& o) const { return std::tie(from, to, line) < std::tie(o.from, o.to, o.line); }
};

void PrintTo(const dim& d, std::ostream* os) { *os << "(" << d.from << " to " << d.to << " at " << d.line << ")"; }

double rounded(double v) { return std::round(v * 1e6) / 1e6 + 0.0; }

class WallDims : public WallEngineTest {
protected:
    // The plan: a wall along X from 0 to 200 in two collinear pieces jointed at 120, a wall up from
    // its east end and one up from x 100 (a T), and an opening 30 wide with a frame 2 wide centred
    // at x 50 of the west piece.
    void SetUp() override {
        WallEngineTest::SetUp();
        style("standard", {{"wall", -3, 6}});
        west = wall({0, 0, 0}, {120, 0, 0});
        east = wall({120, 0, 0}, {200, 0, 0});
        north = wall({200, 0, 0}, {200, 100, 0});
        stem = wall({100, 0, 0}, {100, 100, 0});
        opening_insert in;
        in.kind = "WINDOW";
        in.width = 30;
        in.frame_width = 2;
        in.display_mode = 4;
        in.baseline = west;
        const std::string insert = opening({50, 0, 0}, in);
        opening_marker m;
        m.kind = "S_WINDOW";
        m.baseline = west;
        m.insert = insert;
        marker({50, 0, 0}, 0.0, 30, m);
        regenerate();
        setvar_real("dimdli", 10.0);
        setvar_real("dimscale", 1.0);
    }

    // walls_dimension over the baselines with the options, the location answered.
    void dimension(const std::vector<std::string>& selected, const wall_dim_options& o, const char* location) {
        actions({location});
        session_scope scope(rec);
        ads_name set;
        baseline_set(selected, set);
        baseline_groups groups;
        baseline_groups_add(set, groups);
        ads_ssfree(set);
        walls_dimension_groups(groups, o);
    }

    // Every DIMENSION of the drawing: along X (direction 0) or along Y.
    static std::vector<dim> dims(bool along_y = false) {
        std::vector<dim> out;
        ads_name e;
        if (ads_entnext(nullptr, e) != RTNORM) return out;
        do {
            rb_ptr list(ads_entget(e));
            if (!list) continue;
            P p13{}, p14{}, p10{};
            bool is_dim = false;
            for (resbuf* r = list.get(); r; r = r->rbnext) {
                if (r->restype == 0) is_dim = std::string(r->resval.rstring) == "DIMENSION";
                P* to = r->restype == 13 ? &p13 : r->restype == 14 ? &p14 : r->restype == 10 ? &p10 : nullptr;
                if (to) *to = {r->resval.rpoint[0], r->resval.rpoint[1], r->resval.rpoint[2]};
            }
            if (!is_dim) continue;
            const int a = along_y ? 1 : 0, b = along_y ? 0 : 1;
            out.push_back({rounded(std::min(p13[a], p14[a])), rounded(std::max(p13[a], p14[a])), rounded(p10[b])});
        } while (ads_entnext(e, e) == RTNORM);
        std::sort(out.begin(), out.end());
        return out;
    }

    std::string west, east, north, stem;
};

wall_dim_options only(int overall, int jogs, int walls, int openings, int closing, int ref = WALL_DIM_CENTER) {
    wall_dim_options o;
    o.overall = overall;
    o.jogs = jogs;
    o.walls = walls;
    o.openings = openings;
    o.closing = closing;
    o.opening_ref = ref;
    return o;
}

struct dim_case {
    const char* name;
    wall_dim_options options;
    const char* location;
    std::vector<dim> expected;
};

// With the location 50 below the walls the strings step 10 up towards them: overall at -50, the
// wall ends next, then the meeting walls, then the openings; a string whose higher strings are
// off lies where they would. The joint at 120 gives no point; at 200 the wall end wins over the
// meeting wall there.
const dim_case dim_cases[] = {
    {"everything, closed, opening centres",
     only(1, 1, 1, 1, 1),
     "0,-50",
     {{0, 50, -20}, {0, 100, -30}, {0, 200, -50}, {50, 100, -20}, {100, 200, -30}}},
    {"overall alone", only(1, 0, 0, 0, 0), "0,-50", {{0, 200, -50}}},
    {"meeting walls alone lie on the picked line and stay open", only(0, 0, 1, 0, 0), "0,-50", {{0, 100, -50}}},
    {"meeting walls closed at the last point", only(0, 0, 1, 0, 1), "0,-50", {{0, 100, -50}, {100, 200, -50}}},
    {"opening edges", only(0, 0, 0, 1, 0, WALL_DIM_EDGES), "0,-50", {{0, 35, -50}, {35, 65, -50}}},
    {"opening frame outsides", only(0, 0, 0, 1, 0, WALL_DIM_FRAME), "0,-50", {{0, 33, -50}, {33, 67, -50}}},
    {"openings under the overall string", only(1, 0, 0, 1, 0), "0,-50", {{0, 50, -40}, {0, 200, -50}}},
    {"above the walls the strings step down",
     only(1, 0, 1, 0, 1),
     "0,150",
     {{0, 100, 140}, {0, 200, 150}, {100, 200, 140}}},
};

class WallDimCases : public WallDims, public testing::WithParamInterface<dim_case> {};

TEST_P(WallDimCases, StringsOfTheSelectedWalls) {
    const dim_case& c = GetParam();
    dimension({west, east}, c.options, c.location);
    EXPECT_EQ(dims(), c.expected);
    EXPECT_THAT(out(), HasSubstr("Dimensioning with baseline layer \"A-WALL_BLINE\" ... "));
    EXPECT_THAT(out(), HasSubstr("Calculating dimensions ..."));
}

INSTANTIATE_TEST_SUITE_P(Walls, WallDimCases, testing::ValuesIn(dim_cases), case_name<dim_case>);

TEST_F(WallDims, CollinearWallsDrawnHeadToHeadHaveNoPointAtTheirJoint) {
    clear_walls();
    const std::string a = wall({0, 0, 0}, {120, 0, 0});
    const std::string b = wall({200, 0, 0}, {120, 0, 0});
    regenerate();
    dimension({a, b}, only(1, 1, 1, 0, 1), "0,-50");
    EXPECT_EQ(dims(), (std::vector<dim>{{0, 200, -50}}));
}

TEST_F(WallDims, AlongYTheWallEndWinsOverTheMeetingWall) {
    wall_dim_options o = only(1, 1, 1, 1, 1);
    o.orientation = WALL_DIM_ALONG_Y;
    dimension({north}, o, "250,0");
    EXPECT_EQ(dims(true), (std::vector<dim>{{0, 100, 250}}));
}

TEST_F(WallDims, ARotatedDirectionOfAQuarterTurnMeasuresAlongY) {
    wall_dim_options o = only(1, 0, 0, 0, 0);
    o.orientation = WALL_DIM_ROTATED;
    o.rotation.value = M_PI / 2;
    dimension({north}, o, "250,0");
    EXPECT_EQ(dims(true), (std::vector<dim>{{0, 100, 250}}));
}

TEST_F(WallDims, WithNoIncrementEveryStringLiesOnThePickedLine) {
    setvar_real("dimdli", 0.0);
    dimension({west, east}, only(1, 1, 1, 1, 1), "0,-50");
    for (const dim& d : dims()) EXPECT_EQ(d.line, -50);
    EXPECT_EQ(dims().size(), 5u);
}

TEST_F(WallDims, AWallAcrossTheDirectionHasNothingToDimension) {
    dimension({north}, only(1, 1, 1, 1, 1), "250,0");
    EXPECT_TRUE(dims().empty());
    EXPECT_THAT(alerts(), testing::Contains("No dimensions to generate for this orientation."));
}

TEST_F(WallDims, OpeningsAloneWithoutOpeningsDrawNothingAndSayNothing) {
    dimension({east}, only(0, 0, 0, 1, 0), "0,-50");
    EXPECT_TRUE(dims().empty());
    EXPECT_THAT(alerts(), testing::Not(testing::Contains("No dimensions to generate for this orientation.")));
}

TEST_F(WallDims, ACancelledLocationDrawsNothing) {
    dimension({west, east}, only(1, 1, 1, 1, 1), "^C");
    EXPECT_TRUE(dims().empty());
    EXPECT_THAT(out(), testing::Not(HasSubstr("Calculating dimensions")));
}

TEST_F(WallDims, TheVariablesAndTheLayerComeBack) {
    setvar_int("aunits", 0);
    setvar_int("osmode", 1);
    std::string before;
    getvar_str("clayer", before);
    dimension({west, east}, only(1, 0, 0, 0, 0), "0,-50");
    int aunits = -1, osmode = -1;
    getvar_int("aunits", &aunits);
    getvar_int("osmode", &osmode);
    EXPECT_EQ(aunits, 0);
    EXPECT_EQ(osmode, 1);
    std::string after;
    getvar_str("clayer", after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(dims().size(), 1u);
}

struct point_row {
    const char* name;
    std::vector<std::tuple<int, double, double>> added;  // kind, position, angle
    std::vector<std::pair<int, double>> left;            // kind, position
};

// The cleaning on its own: points at one position along a horizontal line at y 0, each given its
// own y so that the one nearer to the dimension line (y = -100) is known.
TEST_F(WallDims, CleaningKeepsTheLowerKindAndTheNearerPoint) {
    const point_row rows[] = {
        {"wall end over meeting wall", {{3, 10, 0.5}, {2, 10, 0}}, {{2, 10}}},
        {"meeting wall over opening", {{4, 10, 0}, {3, 10, 1.0}}, {{3, 10}}},
        {"of one kind the nearer stays", {{2, 10, 0}, {2, 10, M_PI / 2}}, {{2, 10}}},
        {"different positions all stay", {{2, 0, 0}, {3, 5, 1}, {4, 7, 0}}, {{2, 0}, {3, 5}, {4, 7}}},
    };
    for (const point_row& r : rows) {
        SCOPED_TRACE(r.name);
        nlist_ptr list;
        double y = 0;
        for (const auto& [kind, position, angle] : r.added) {
            const ads_point p = {position, y, 0};
            y += 10;
            dim_point_add(slot_of(list), kind, position, p, kind == DIM_POINT_OPENING ? nullptr : &angle);
        }
        const ads_point location = {0, -100, 0};
        dim_points_clean(slot_of(list), location, 0.0);
        std::vector<std::pair<int, double>> left;
        for (nlist* n = list.get(); n; n = n->NEXT) left.push_back({n->INT1, n->REAL});
        EXPECT_EQ(left, r.left);
        if (r.name == std::string("of one kind the nearer stays")) {
            ASSERT_TRUE(list.get());
            EXPECT_EQ(list->POINT[1], 0.0);
        }
    }
}

}  // namespace
