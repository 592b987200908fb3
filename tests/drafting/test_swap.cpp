// The 2D/3D swap: symbols change to the block of each version and back, standing at their height
// above the floor in 3D (raised once, however often they are swapped), steel sections lie flat in
// plan; a swap there and back leaves every insert as it was.
#include "swap_run.h"
#include "core/owned.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace dr_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

constexpr double tol = 1e-9;

// SWAP_3D or SWAP_2D over everything: not blocks only, (3D) quick or not, the closing Yes.
lines swap(bool three_d, const char* quick = "N") {
    lines l = {three_d ? "NRV_PLANX_SWAP_3D" : "NRV_PLANX_SWAP_2D", "N"};
    if (three_d) l.push_back(quick);
    return l + lines{"ALL", "", ""};
}

// A plan chain of two panels, the navigator's toilet placed in plan with a height kept in its data
// and its urinal placed in 3D at its height.
const lines symbols = {"(NRV_PLANX_SETVAR \"draw_3d\" 0)",
                       "NRV_PLANX_PANELS", "0,0", "2", "60", "", "0", "48", "", "",
                       "(NRV_PLANX_NAVINSERT \"08pdnb01\" \"^\\\\standard\" \"08pdnb01\" 2)", "40", "#drag 100,0",
                       "100,0", "0",
                       "(NRV_PLANX_NAVINSERT \"15zurn01\" \"^\\\\standard\" \"15zurn01\" 5)", "", "#drag 200,0",
                       "200,0", "0"};

struct view {
    std::string block, handle;
    pt at;
    double zs;
    bool operator==(const view&) const = default;
};

std::vector<view> views(const std::vector<placed>& in) {
    std::vector<view> out;
    for (const auto& p : in) out.push_back({p.block, p.handle, p.at, p.zs});
    return out;
}

class Swap : public SwapRun {};

TEST_F(Swap, SymbolsTakeTheirOtherBlockAndStandAtTheirHeightOnce) {
    run(symbols);
    const auto before = inserts();
    ASSERT_EQ(before.size(), 5u);
    TearDown();
    SetUp();
    const std::string out = run(symbols + swap(true) + swap(true));
    const auto after = inserts();
    ASSERT_EQ(after.size(), 5u) << out;
    EXPECT_EQ(after[0].block, "10ZPAN01");
    EXPECT_EQ(after[1].block, "10ZPAN03");
    EXPECT_EQ(after[3].block, "08ZDNB01");
    EXPECT_NEAR(after[3].at[2], 40, tol) << "raised by its height above the floor";
    EXPECT_EQ(after[4].block, "15ZURN01");
    EXPECT_NEAR(after[4].at[2], 24, tol) << "already 3D: not raised again";
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(after[i].handle, before[i].handle) << "swapped in place";
    EXPECT_THAT(out, HasSubstr("\n5 block(s) found."));
    EXPECT_THAT(out, HasSubstr("\n5 blocks swapped."));
}

TEST_F(Swap, ThereAndBackLeavesEveryInsertAsItWas) {
    // Plan symbols to 3D and back; the urinal, placed in 3D, from plan back to 3D.
    run(symbols);
    const auto before = inserts();
    TearDown();
    SetUp();
    run(symbols + swap(true) + swap(false));
    auto back = inserts();
    ASSERT_EQ(back.size(), before.size());
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(views({back[i]}), views({before[i]}));
        EXPECT_EQ(back[i].xdata, before[i].xdata);
    }
    EXPECT_EQ(back[4].block, "15PURN01");
    EXPECT_NEAR(back[4].at[2], 0, tol);
    TearDown();
    SetUp();
    run(symbols + swap(false) + swap(true));
    back = inserts();
    EXPECT_EQ(views({back[4]}), views({before[4]}));
}

TEST_F(Swap, QuickBlocksWhenAskedAndNamed) {
    // A round table seated in plan: its chairs name a quick 3D block, the partitions none.
    auto seated = [this] {
        return lines{"(NRV_PLANX_SETVAR \"draw_3d\" 0)", "INSERT", block_file("12", "12ptbl02"), "0,0", "48",
                               "48", "0", "NRV_PLANX_TBLCHAIRS", "0,24", "2", ""} +
               lines{"NRV_PLANX_PANELS", "100,0", "2", "60", "", "0", "48", "", ""};
    };
    std::string out = run(seated() + swap(true, "Y"));
    EXPECT_EQ(inserts("12QSTG02").size(), 2u) << out;
    EXPECT_EQ(inserts("10ZPAN03").size(), 1u) << "no quick block: the 3D one";
    TearDown();
    SetUp();
    // From quick to full 3D the chairs stay at their level.
    out = run(seated() + swap(true, "Y") + swap(true, "N"));
    auto full = inserts("12ZSTG02");
    ASSERT_EQ(full.size(), 2u) << out;
    for (const auto& c : full) EXPECT_NEAR(c.at[2], 0, tol);
}

TEST_F(Swap, SteelLiesFlatInPlanAndTakesItsLengthIn3D) {
    // A steel section insert as the steel tool leaves it: its length as Z scale and in its data.
    // (A swap cancelled at once registers the program's application for the data.)
    const lines steel = {"NRV_PLANX_SWAP_2D", "^C",
                         "(entmake '((0 . \"BLOCK\") (2 . \"STEEL1\") (70 . 0) (10 0.0 0.0 0.0)))",
                         "(entmake '((0 . \"LINE\") (10 0.0 0.0 0.0) (11 1.0 0.0 0.0)))", "(entmake '((0 . \"ENDBLK\")))",
                         "(entmake '((0 . \"INSERT\") (2 . \"STEEL1\") (10 5.0 5.0 0.0) (41 . 1.0) (42 . 1.0) (43 . 120.0) "
                         "(-3 (\"_NRV_PLANX\" (1070 . 12000) (1000 . \"STEEL_BLK\") (1070 . 10040) (1040 . 120.0)))))",
                         "LINE", "0,50", "10,50", ""};
    std::string out = run(steel + swap(false));
    auto s = inserts("STEEL1");
    ASSERT_EQ(s.size(), 1u) << out;
    EXPECT_NEAR(s[0].zs, 0.00001, 1e-12);
    EXPECT_THAT(out, HasSubstr("\n1 steel block swapped."));
    EXPECT_THAT(out, HasSubstr("\n1 item(s) ignored.")) << "the line";
    TearDown();
    SetUp();
    out = run(steel + swap(false) + swap(true));
    s = inserts("STEEL1");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].zs, 120, tol);
}

TEST_F(Swap, TheClosingAnswerDecidesTheModeOfNewObjects) {
    struct row {
        const char* name;
        lines script;
        const char* draw_3d;
    } rows[] = {
        {"yes keeps the new mode", {"NRV_PLANX_SWAP_3D", "N", "N", "ALL", "", "Y"}, "1"},
        {"no puts it back", {"NRV_PLANX_SWAP_3D", "N", "N", "ALL", "", "N"}, "0"},
        {"a cancel at the selection puts it back", {"NRV_PLANX_SWAP_3D", "N", "N", "^C"}, "0"},
        {"blocks only leaves the lines", {"NRV_PLANX_SWAP_3D", "Y", "N", "ALL", "", ""}, "1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TearDown();
        SetUp();
        const std::string out = run(lines{"(NRV_PLANX_SETVAR \"draw_3d\" 0)", "LINE", "0,0", "10,0", ""} + r.script +
                                    lines{"(NRV_PLANX_GETVAR \"draw_3d\")"});
        EXPECT_THAT(out, HasSubstr(std::string("\n") + r.draw_3d + "\n")) << out;
    }
}

}  // namespace
}  // namespace dr_test

namespace dr_test {
namespace {

// An entity as a swap must give it back: its kind, layer, place and program data, with each link
// (a handle) replaced by the kind and layer of the entity it names; anonymous blocks by their
// being anonymous, as a rebuilt block takes a new name.
std::string shape_of(const entity& e) {
    std::string s = e.type + "|" + e.layer + "|" + (e.block.rfind('*', 0) == 0 ? "*" : e.block);
    char buf[96];
    std::snprintf(buf, sizeof buf, "|%.6f,%.6f,%.6f|%.6f,%.6f,%.6f", e.p10[0], e.p10[1], e.p10[2], e.p11[0], e.p11[1],
                  e.p11[2]);
    s += buf;
    for (const auto& [code, value] : e.xdata) {
        s += "|" + std::to_string(code) + ":";
        if (code != 1005) {
            s += value;
            continue;
        }
        ads_name linked;
        const rb_ptr list{ads_handent(value.c_str(), linked) == RTNORM ? ads_entget(linked) : nullptr};
        for (const resbuf* rb = list.get(); rb; rb = rb->rbnext)
            if (rb->restype == 0 || rb->restype == 8) s += std::string(rb->resval.rstring) + "/";
        if (!list) s += "dead link " + value;
    }
    return s;
}

std::vector<std::string> shapes() {
    std::vector<std::string> out;
    // The drawing-info record holds paths of the run's install tree; it is no object of the plan.
    for (const auto& e : SwapRun::entities())
        if (e.layer != "_NRV_CONTROL") out.push_back(shape_of(e));
    std::sort(out.begin(), out.end());
    return out;
}

class SwapObjects : public SwapRun {};

TEST_F(SwapObjects, WallsDoorsAndWindowsThereAndBackAreAsTheyWere) {
    const lines plan = {"(NRV_PLANX_SETVAR \"draw_3d\" 0)", "NRV_PLANX_WALLS", "Add", "[wall_add]", "!accept", "",
                        "0,0", "240,0", "240,180", "0,180", "C", "^C", "Exit",
                        "NRV_PLANX_DOORS", "Add", "[door_add]", "!accept", "60,0",
                        "66.2132034355964,21.2132034355964", "", "[door_add]", "^C", "",
                        "NRV_PLANX_WINDOWS", "Add", "[win_add]", "!accept", "120,180", "", "[win_add]", "^C", ""};
    run(plan);
    const auto before = shapes();
    ASSERT_GT(before.size(), 10u);
    TearDown();
    SetUp();
    const std::string out = run(plan + swap(true) + swap(false));
    EXPECT_THAT(out, HasSubstr("\n1 door(s) found."));
    EXPECT_THAT(out, HasSubstr("\n1 window(s) found."));
    EXPECT_THAT(out, HasSubstr("\n4 wall(s) found."));
    EXPECT_EQ(shapes(), before) << out;
}

}  // namespace
}  // namespace dr_test
