// The clean-ups of two meeting bands: L, T and X joints of two and three lines a band, straight
// and turned, by their own commands and by PRL_CLEAN, with lines that overshoot and lines that
// stop short; the selections refused; a wall line's new piece listed with its baseline.
#include "band_check.h"

#include "core/owned.h"
#include "support/drawing_builder.h"

#include <gmock/gmock.h>

namespace dr_test {
namespace {

using ::testing::Contains;

struct line_in { double x1, y1, x2, y2; };

struct clean_case {
    const char* name;
    const char* command;
    std::vector<line_in> bands;  // every line of both bands
    lines pick;                  // the answer after the selection (points as in the plan, turned)
    std::size_t count;
    double length;               // worked out by hand
    int loose;                   // the bands' far ends
};

lines draw(const std::vector<line_in>& ls, double deg) {
    lines out;
    for (const line_in& l : ls) out = out + lines{"LINE", turned(l.x1, l.y1, deg), turned(l.x2, l.y2, deg), ""};
    return out;
}

class PrlClean : public DraftRun, public ::testing::WithParamInterface<std::tuple<clean_case, double>> {};

TEST_P(PrlClean, CleansTheJoint) {
    const auto& [c, deg] = GetParam();
    lines answers;
    for (const std::string& a : c.pick) {
        double x = 0, y = 0;
        if (std::sscanf(a.c_str(), "%lf,%lf", &x, &y) == 2) answers.push_back(turned(x, y, deg));
        else answers.push_back(a);
    }
    std::string out = run(draw(c.bands, deg) + lines{c.command, "ALL", ""} + answers + lines{""});
    auto s = line_segs(entities("LINE"));
    EXPECT_EQ(s.size(), c.count) << out;
    EXPECT_NEAR(total_length(s), c.length, 1e-6);
    EXPECT_EQ(loose_ends(s), c.loose);
    EXPECT_EQ(overlaps(s), 0);
}

// Band A along x (y = 0 and 10), band B along y (x = 100 and 110): the L's outer corner is at
// (110, 0), its inside towards (50, 50).
const std::vector<line_in> l_over = {{0, 0, 120, 0}, {0, 10, 120, 10}, {100, -10, 100, 100}, {110, -10, 110, 100}};
const std::vector<line_in> l_short = {{0, 0, 90, 0}, {0, 10, 90, 10}, {100, 20, 100, 100}, {110, 20, 110, 100}};
// 110 + 100 along x, 100 + 90 along y.
constexpr double l_len = 400;
const std::vector<line_in> l_three = {{0, 0, 130, 0},      {0, 10, 130, 10},     {0, 20, 130, 20},
                                      {100, -10, 100, 100}, {110, -10, 110, 100}, {120, -10, 120, 100}};
// 120 + 110 + 100 along x, 100 + 90 + 80 along y.
constexpr double l3_len = 600;
// The bar y = 0 and 10 (0 to 200), the stem x = 95 and 105 coming down from y = 50.
const std::vector<line_in> t_over = {{0, 0, 200, 0}, {0, 10, 200, 10}, {95, 50, 95, 5}, {105, 50, 105, 5}};
const std::vector<line_in> t_short = {{0, 0, 200, 0}, {0, 10, 200, 10}, {95, 50, 95, 20}, {105, 50, 105, 20}};
// 200 + 95 + 95 of the bar, 40 + 40 of the stem.
constexpr double t_len = 470;
// Three bar lines, three stem lines: the outer stem pair opens the bar line nearest (y = 20), the
// middle stem line ends on the middle bar line.
const std::vector<line_in> t_three = {{0, 0, 200, 0},     {0, 10, 200, 10},     {0, 20, 200, 20},
                                      {90, 60, 90, 25},    {100, 60, 100, 25},   {110, 60, 110, 25}};
constexpr double t3_len = 200 + 200 + 90 + 90 + 40 + 40 + 50;
const std::vector<line_in> x_two = {{-100, 0, 100, 0}, {-100, 10, 100, 10}, {0, -100, 0, 100}, {10, -100, 10, 100}};
const std::vector<line_in> x_three = {{-100, 0, 100, 0}, {-100, 10, 100, 10}, {-100, 20, 100, 20},
                                      {0, -100, 0, 100}, {10, -100, 10, 100}, {20, -100, 20, 100}};
// One line of band B ends between band A's lines: it is cut back to y = 0 and gets no piece
// beyond its end (the end of the band A line it no longer meets stays loose).
const std::vector<line_in> x_ends_inside = {{-100, 0, 100, 0}, {-100, 10, 100, 10}, {0, -100, 0, 5},
                                            {10, -100, 10, 100}};

const clean_case cases[] = {
    {"l_overshooting", "NRV_PLANX_PRL_LCLEAN", l_over, {"50,50"}, 4, l_len, 4},
    {"l_short", "NRV_PLANX_PRL_LCLEAN", l_short, {"50,50"}, 4, l_len, 4},
    {"l_three_lines", "NRV_PLANX_PRL_LCLEAN", l_three, {"50,50"}, 6, l3_len, 6},
    {"l_by_clean", "NRV_PLANX_PRL_CLEAN", l_over, {"50,50"}, 4, l_len, 4},
    {"t_overshooting", "NRV_PLANX_PRL_TCLEAN", t_over, {"95,30"}, 5, t_len, 6},
    {"t_short", "NRV_PLANX_PRL_TCLEAN", t_short, {"95,30"}, 5, t_len, 6},
    {"t_by_clean", "NRV_PLANX_PRL_CLEAN", t_over, {"105,30"}, 5, t_len, 6},
    {"t_three_lines", "NRV_PLANX_PRL_TCLEAN", t_three, {"90,40"}, 7, t3_len, 9},
    {"x_two_lines", "NRV_PLANX_PRL_XCLEAN", x_two, {}, 8, 4 * 190, 8},
    {"x_by_clean", "NRV_PLANX_PRL_CLEAN", x_two, {""}, 8, 4 * 190, 8},
    // The middle lines cross the opening untouched.
    {"x_three_lines", "NRV_PLANX_PRL_XCLEAN", x_three, {}, 10, 4 * 180 + 2 * 200, 12},
    {"x_line_ending_inside", "NRV_PLANX_PRL_XCLEAN", x_ends_inside, {}, 7, 3 * 190 + 100, 8},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrlClean, ::testing::Combine(::testing::ValuesIn(cases), ::testing::Values(0.0, 30.0)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == 0 ? "" : "_turned");
                         });

TEST_F(DraftRun, SelectionsThatCannotBeCleanedAreRefused) {
    run({"LINE", "0,0", "100,0", "", "LINE", "0,10", "100,10", "", "LINE", "50,-10", "50,20", "",
         "NRV_PLANX_PRL_XCLEAN", "ALL", "", ""});
    EXPECT_THAT(alerts(), Contains("Parallel lines must be composed of\nequal number of line segments."));
    EXPECT_EQ(line_segs(entities("LINE")).size(), 3u);
}

// A wall line broken by a clean-up: the new piece carries the wall's data and is listed with the
// baseline beside the broken line.
TEST_F(DraftRun, ABrokenWallLineIsListedWithItsBaseline) {
    using P = planx::db::Point3;
    using planx::test::make_entity;
    ads_regapp("_NRV_PLANX");
    ads_regapp("_NRV_PLANX_BASELINE");
    make_entity({{0, std::string("LINE")}, {10, P{-100, 50, 0}}, {11, P{100, 50, 0}}, {-3, std::monostate{}},
                 {1001, std::string("_NRV_PLANX_BASELINE")}, {1070, std::int16_t(12000)},
                 {1000, std::string("BASELINE")}});
    ads_name baseline;
    ads_entlast(baseline);
    const rb_ptr bl{ads_entget(baseline)};
    std::string handle;
    for (resbuf* r = bl.get(); r; r = r->rbnext)
        if (r->restype == 5) handle = r->resval.rstring;
    for (double y : {0.0, 10.0})
        make_entity({{0, std::string("LINE")}, {10, P{-100, y, 0}}, {11, P{100, y, 0}}, {-3, std::monostate{}},
                     {1001, std::string("_NRV_PLANX")}, {1070, std::int16_t(12000)}, {1000, std::string("WALL")},
                     {1070, std::int16_t(13000)}, {1005, handle}});
    run({"LINE", "0,-100", "0,100", "", "LINE", "10,-100", "10,100", "", "NRV_PLANX_PRL_XCLEAN", "C", "-50,-50",
         "50,40", "", ""});
    int walls = 0;
    for (const entity& e : entities("LINE"))
        for (const auto& [code, text] : e.xdata)
            if (code == 1000 && text == "WALL") ++walls;
    EXPECT_EQ(walls, 4);
    // The baseline lists the two new pieces.
    resbuf app{nullptr, RTSTR, {}};
    app.resval.rstring = const_cast<char*>("_NRV_PLANX_BASELINE");
    const rb_ptr got{ads_entgetx(baseline, &app)};
    int listed = 0;
    bool in_list = false;
    for (resbuf* r = got.get(); r; r = r->rbnext) {
        if (r->restype == 1070 && r->resval.rint == 13001) in_list = true;
        else if (in_list && r->restype == 1005) ++listed;
    }
    EXPECT_EQ(listed, 2);
}

}  // namespace
}  // namespace dr_test
