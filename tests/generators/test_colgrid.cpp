// Column grids: the lines, columns, bubbles and dimensions of a grid counted and measured from
// the bay widths (grid lines at the running sums of the widths, bubbles beyond the line ends by
// the dimension line spacing), the label sequences, one-direction grids and the edit of a grid.
#include "gen_run.h"

#include "core/owned.h"
#include "generators/colgrid_state.h"
#include "support/files.h"
#include "support/program_run.h"

#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace gen_test {
namespace {

// The host's DIMDLI and DIMEXE defaults: the bubbles sit 3 x 0.38 + 0.18 beyond the line ends.
constexpr double kOuter = 3 * 0.38 + 0.18;

class ColgridRun : public GenRun {
protected:
    void SetUp() override {
        planx::test::program_run_begin(tmp, "planx-colgrid", install,
                                       {"defaults", "dclswin", "slds", "menu", "autolayr", "blks/01", "blks/03"});
    }

    // The grid inserts of the drawing.
    static std::vector<entity> grids() {
        std::vector<entity> out;
        for (entity& e : entities("INSERT"))
            if (e.tag(12000) == "COLUMN_GRID") out.push_back(std::move(e));
        return out;
    }
};

// The parts of one grid block, sorted by kind.
struct grid_parts {
    std::vector<entity> lines_h, lines_v;  // inserts of the line blocks: along Y, along X
    std::vector<entity> bubbles;
    std::vector<std::string> labels;
    std::vector<entity> dims;
    int columns = 0;
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

grid_parts parts_of(const std::string& block) {
    grid_parts g;
    std::map<std::string, int> columns_of;
    for (const entity& e : GenRun::block(block)) {
        if (e.type == "DIMENSION") g.dims.push_back(e);
        if (e.type == "ATTRIB") g.labels.push_back(e.text);
        if (e.type != "INSERT") continue;
        if (lower(e.block).rfind("01psgb", 0) == 0) {
            g.bubbles.push_back(e);
            continue;
        }
        // A line block: its LINEs run along Y or along X.
        bool along_y = false;
        int cols = 0;
        for (const entity& x : GenRun::block(e.block)) {
            if (x.type == "LINE" && std::fabs(x.p10[0] - x.p11[0]) < 1e-9 && std::fabs(x.p10[1] - x.p11[1]) > 1e-9)
                along_y = true;
            if (x.type == "INSERT" && x.block.rfind("03", 0) == 0) ++cols;
        }
        g.columns += cols;
        (along_y ? g.lines_h : g.lines_v).push_back(e);
    }
    return g;
}

std::vector<std::string> two_by_three() {
    return {"NRV_PLANX_COLGRID", "", "[cg_main]", "edit9=240", "!button10", "!button10",
            "rrow1=rb2",         "edit9=120", "!button10", "!button10", "!button10", "!accept"};
}

TEST_F(ColgridRun, TwoByThreeBaysGiveTwelveColumnsSevenBubblesAndTheirDimensions) {
    const std::string out = run(two_by_three());
    const auto g = grids();
    ASSERT_EQ(g.size(), 1u) << out;
    EXPECT_EQ(g[0].tag(17201), "{");
    const grid_parts p = parts_of(g[0].block);
    ASSERT_EQ(p.lines_h.size(), 3u) << out;
    ASSERT_EQ(p.lines_v.size(), 4u);
    EXPECT_EQ(p.columns, 12);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(p.lines_h[i].p10[0], 240.0 * static_cast<double>(i), 1e-9);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(p.lines_v[i].p10[1], 120.0 * static_cast<double>(i), 1e-9);
    // 3 bubbles on top (x = 0, 240, 480), 4 on the left (y = 0, 120, 240, 360).
    ASSERT_EQ(p.bubbles.size(), 7u);
    int top = 0, left = 0;
    for (const entity& b : p.bubbles) {
        if (std::fabs(b.p10[1] - (360 + kOuter)) < 1e-9) ++top;
        if (std::fabs(b.p10[0] + kOuter) < 1e-9) ++left;
    }
    EXPECT_EQ(top, 3);
    EXPECT_EQ(left, 4);
    EXPECT_EQ(p.labels, (std::vector<std::string>{"A", "B", "C", "A", "B", "C", "D"}));
    // One dimension per bay and one overall per direction, measured between their origins.
    ASSERT_EQ(p.dims.size(), 2u + 1u + 3u + 1u);
    std::multiset<long> measured;
    for (const entity& d : p.dims)
        measured.insert(std::lround(std::hypot(d.p14[0] - d.p13[0], d.p14[1] - d.p13[1])));
    EXPECT_EQ(measured, (std::multiset<long>{240, 240, 480, 120, 120, 120, 360}));
    save("colgrid_2x3");
}

struct label_case {
    const char* type;   // rb1 letters, rb2 numbers
    const char* order;  // rb3 ascending, rb4 descending
    const char* letter;
    int number;
    int exclude;
    std::vector<std::string> want;
};

TEST(ColgridLabels, Sequences) {
    const label_case cases[] = {
        {"rb1", "rb3", "Y", 1, 1, {"Y", "Z", "AA", "BB"}},
        {"rb1", "rb4", "B", 1, 1, {"B", "A", "ZZ", "YY"}},
        {"rb1", "rb3", "H", 1, 1, {"H", "J"}},
        {"rb1", "rb4", "J", 1, 1, {"J", "H"}},
        {"rb1", "rb4", "P", 1, 1, {"P", "N"}},
        {"rb1", "rb3", "H", 1, 0, {"H", "I", "J"}},
        {"rb1", "rb3", "I", 1, 1, {"I", "J", "K"}},
        {"rb1", "rb3", "n", 1, 1, {"n", "p", "q"}},
        {"rb1", "rb3", "Y", 1, 1, {"Y", "Z", "AA", "BB", "CC"}},
        {"rb2", "rb4", "A", 1, 1, {"1", "0", "-1"}},
        {"rb2", "rb3", "A", 9, 1, {"9", "10", "11"}},
    };
    for (const label_case& c : cases) {
        colgrid_labels l;
        l.type = c.type;
        l.order = c.order;
        l.letter = c.letter;
        l.number = c.number;
        l.exclude_io = c.exclude;
        EXPECT_EQ(colgrid_label_sequence(l, static_cast<int>(c.want.size())), c.want) << c.letter << c.order;
    }
}

// Horizontal bays only: cg_bay_v cancelled, the bay length asked; the lines along Y are single
// lines of that length with their extensions, no lines along X, no columns.
TEST_F(ColgridRun, HorizontalBaysOnlyTakeTheBayLength) {
    const std::string out =
        run({"NRV_PLANX_COLGRID", "", "[cg_main]", "!button10", "!button10", "!accept", "[cg_bay_v]", "^C", "300"});
    EXPECT_NE(out.find("Bay length"), std::string::npos) << out;
    const auto g = grids();
    ASSERT_EQ(g.size(), 1u) << out;
    const grid_parts p = parts_of(g[0].block);
    EXPECT_EQ(p.lines_h.size(), 3u);
    EXPECT_TRUE(p.lines_v.empty());
    EXPECT_EQ(p.columns, 0);
    EXPECT_EQ(p.bubbles.size(), 3u);
    EXPECT_EQ(p.dims.size(), 3u);
    // The line block: the grid line, then the two extensions.
    const auto lines = GenRun::block(p.lines_h[0].block);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NEAR(std::fabs(lines[0].p11[1] - lines[0].p10[1]), 300, 1e-9);
    EXPECT_EQ(g[0].tag(17202), "{");
}

TEST_F(ColgridRun, CancellingTheBayLengthBuildsNothing) {
    const std::string out =
        run({"NRV_PLANX_COLGRID", "", "[cg_main]", "!button10", "!accept", "[cg_bay_v]", "^C", "^C"});
    EXPECT_TRUE(grids().empty()) << out;
    bool alerted = false;
    for (const std::string& a : alerts())
        alerted = alerted || a.find("A bay length was not specified") != std::string::npos;
    EXPECT_TRUE(alerted);
}

// Editing a grid replaces its insert by one of the new block that keeps the layer, the other
// applications' data (a link to another object by handle) and the settings not changed.
TEST_F(ColgridRun, EditingAGridKeepsItsLinks) {
    // A line first: the grid's link points at it.
    std::vector<std::string> lines = {"LINE", "-50,-50", "-60,-60", ""};
    lines = lines + two_by_three();
    lines.insert(lines.end(), {"(entmod (append (entget (entlast)) (list (list -3 (list \"ACAD\" (cons 1005 "
                               "(cdr (assoc 5 (entget (entnext))))))))))",
                               "NRV_PLANX_COLGRID", "0,60", "[cg_main]", "rrow1=rb1", "list1=0", "edit9=300", "!accept"});
    const std::string out = run(lines);
    const auto g = grids();
    ASSERT_EQ(g.size(), 1u) << out;
    const grid_parts p = parts_of(g[0].block);
    ASSERT_EQ(p.lines_h.size(), 3u) << out;
    EXPECT_NEAR(p.lines_h[1].p10[0], 300, 1e-9);
    EXPECT_NEAR(p.lines_h[2].p10[0], 540, 1e-9);
    EXPECT_EQ(p.columns, 12);
    // The link survived.
    resbuf app{nullptr, RTSTR, {}};
    app.resval.rstring = const_cast<char*>("ACAD");
    ads_name last;
    ASSERT_EQ(ads_handent(g[0].handle.c_str(), last), RTNORM);
    const rb_ptr list{ads_entgetx(last, &app)};
    std::string linked;
    for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
        if (rb->restype == 1005) linked = rb->resval.rstring;
    const auto first_line = entities("LINE");
    ASSERT_EQ(first_line.size(), 1u);
    EXPECT_EQ(linked, first_line[0].handle) << out;
}

// A defaults file with one bubble block and a bubble name it lacks: that block is used.
TEST_F(ColgridRun, AnUnknownBubbleNameFallsBackToTheFirstBlock) {
    std::string dfl = planx::test::read_file(install / "defaults" / "colgrid.dfl");
    const std::size_t at = dfl.find("BUB_NAME");
    dfl.replace(at, dfl.find('\n', at) - at, "BUB_NAME            : nosuch,nosuch");
    std::string kept;
    std::istringstream in(dfl);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("BUBBLE_BLK", 0) != 0 || line.find("01psgb03") != std::string::npos) kept += line + "\n";
    write_support("defaults/colgrid.dfl", kept);
    const std::string out = run(two_by_three());
    const auto g = grids();
    ASSERT_EQ(g.size(), 1u) << out;
    const grid_parts p = parts_of(g[0].block);
    ASSERT_EQ(p.bubbles.size(), 7u);
    for (const entity& b : p.bubbles) EXPECT_EQ(lower(b.block), "01psgb03");
}

}  // namespace
}  // namespace gen_test
