// Openings in walls drawn as two plain LINEs 6 apart and 200 long: the opening is cut into them,
// re-cut when its width changes and removed, after which each wall line is one LINE again from
// its old start to its old end.
#include "walls/walls_fixture.h"

#include "core/owned.h"
#include "drawing/calc.h"
#include "drawing/owned_rec.h"
#include "drawing/xtag.h"
#include "opening_model/parl_cut.h"
#include "opening_model/parl_recut.h"
#include "opening_model/wall_tags.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace walls_test;
using testing::ElementsAre;

struct seg {
    std::string layer;
    P a, b;
    double length() const { return std::hypot(b[0] - a[0], b[1] - a[1]); }
};

// Every LINE of the drawing.
std::vector<seg> lines() {
    std::vector<seg> out;
    ads_name e;
    for (int rc = ads_entnext(nullptr, e); rc == RTNORM; rc = ads_entnext(e, e)) {
        rb_ptr list(ads_entget(e));
        seg s;
        std::string type;
        for (resbuf* rb = list.get(); rb; rb = rb->rbnext) {
            if (rb->restype == 0) type = rb->resval.rstring;
            if (rb->restype == 8) s.layer = rb->resval.rstring;
            if (rb->restype == 10) s.a = {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
            if (rb->restype == 11) s.b = {rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]};
        }
        if (type == "LINE") out.push_back(s);
    }
    return out;
}

std::vector<seg> on_layer(const std::vector<seg>& all, const std::string& layer) {
    std::vector<seg> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out), [&](const seg& s) { return s.layer == layer; });
    return out;
}

void blank_insert(ent_insert& r) { r = ent_insert{}; }

// An opening insert standing in the lines: its point at the first jamb, on the middle line.
struct opening_rec : owned_rec<ent_insert, blank_insert> {
    opening_rec(P at, double rotation, double xscale, double width) {
        for (int i = 0; i < 3; ++i) r.point[i] = at[i];
        r.rotation = rotation;
        r.xscale = r.yscale = r.zscale = xscale;
        r.extrusion[2] = 1;
        xtag_set_real(&r.xdata, OPEN_TAG_WIDTH, width, xtag_default_app);
        xtag_set_real(&r.xdata, OPEN_TAG_PARL_DIST, 6, xtag_default_app);
        xtag_set_real(&r.xdata, OPEN_TAG_HEADER, 84, xtag_default_app);
    }
};

struct parl_case {
    const char* name;
    P a_from, a_to, b_from, b_to;  // the wall lines
    P at;                          // the opening's point
    double rotation, xscale;
    double gap_from;               // where the cut begins along x
    bool turned_ucs = false;       // all of it with a UCS turned 30 degrees about Z
    friend void PrintTo(const parl_case& c, std::ostream* os) { *os << c.name; }
};

const parl_case parl_cases[] = {
    {"both lines left to right", {0, 0, 0}, {200, 0, 0}, {0, 6, 0}, {200, 6, 0}, {100, 3, 0}, 0, 1, 100},
    {"the second line drawn backwards", {0, 0, 0}, {200, 0, 0}, {200, 6, 0}, {0, 6, 0}, {100, 3, 0}, 0, 1, 100},
    // Turned half round and mirrored, the opening runs the same way from its point.
    {"an opening turned and mirrored", {0, 0, 0}, {200, 0, 0}, {0, 6, 0}, {200, 6, 0}, {100, 3, 0}, std::numbers::pi,
     -1, 100},
    // Off the world UCS the lines are found through the host's SELECT with polygons; the tools hand
    // the opening over in the UCS, as they read it.
    {"in a turned UCS", {0, 0, 0}, {200, 0, 0}, {0, 6, 0}, {200, 6, 0}, {100, 3, 0}, 0, 1, 100, true},
};

// The opening as the tools read it in the current UCS.
void to_ucs(ent_insert& r) {
    resbuf wcs{}, ucs{};
    wcs.restype = ucs.restype = RTSHORT;
    ucs.resval.rint = 1;
    ads_point p;
    ASSERT_EQ(ads_trans(r.point, &wcs, &ucs, 0, p), RTNORM);
    ads_point_set(p, r.point);
    r.rotation -= std::numbers::pi / 6;
}

// The program's set-up makes the calculator the feet of perpendiculars come from; the install's
// layering list gives the header and sill groups their layers.
class ParlLinesTest : public WallsTest {
protected:
    void SetUp() override {
        WallsTest::SetUp();
        calc_init();
        stdfs::copy(shipped("autolayr"), install / "autolayr", stdfs::copy_options::recursive);
    }
};

class ParlOpening : public ParlLinesTest, public testing::WithParamInterface<parl_case> {
protected:
    // The wall lines' pieces: both sides of the gap [from, to] on each line, nothing between.
    static void expect_cut(const std::vector<seg>& walls, double from, double to) {
        ASSERT_EQ(walls.size(), 4u);
        double total = 0;
        for (const seg& s : walls) {
            const double lo = std::min(s.a[0], s.b[0]), hi = std::max(s.a[0], s.b[0]);
            EXPECT_TRUE((std::fabs(lo) < 1e-6 && std::fabs(hi - from) < 1e-6) ||
                        (std::fabs(lo - to) < 1e-6 && std::fabs(hi - 200) < 1e-6))
                << lo << " to " << hi;
            total += s.length();
        }
        EXPECT_NEAR(total, 2 * (200 - (to - from)), 1e-6);
    }
};

TEST_P(ParlOpening, CutChangedAndRemovedLeavesTheLinesWhole) {
    const parl_case& c = GetParam();
    planx::test::add_line({c.a_from[0], c.a_from[1], c.a_from[2]}, {c.a_to[0], c.a_to[1], c.a_to[2]}, "WALLS");
    planx::test::add_line({c.b_from[0], c.b_from[1], c.b_from[2]}, {c.b_to[0], c.b_to[1], c.b_to[2]}, "WALLS");
    opening_rec narrow(c.at, c.rotation, c.xscale, 36), wide(c.at, c.rotation, c.xscale, 48);
    if (c.turned_ucs) {
        ASSERT_EQ(ads_command(RTSTR, "_.UCS", RTSTR, "_Z", RTREAL, 30.0, RTNONE), RTNORM);
        to_ucs(narrow.r);
        to_ucs(wide.r);
    }

    // The cut: the pieces, two jamb lines on the wall lines' layer, header and sill lines.
    ads_point box[4];
    parl_opening_box(narrow.r, 0, false, false, box);
    ASSERT_EQ(parl_opening_break(box[0], box[1], box[2], box[3], 1), 1) << output();
    std::vector<seg> all = lines();
    EXPECT_EQ(all.size(), 4u + 2 + 2 + 2);
    std::vector<seg> walls = on_layer(all, "WALLS");
    ASSERT_EQ(walls.size(), 6u);
    std::vector<seg> pieces, jambs;
    for (const seg& s : walls) (std::fabs(s.a[1] - s.b[1]) < 1e-9 ? pieces : jambs).push_back(s);
    expect_cut(pieces, c.gap_from, c.gap_from + 36);
    ASSERT_EQ(jambs.size(), 2u);
    for (const seg& j : jambs) EXPECT_NEAR(j.length(), 6, 1e-6);
    // The header and the sill lines lie over each other across the gap, on two layers of their own.
    std::vector<seg> heads;
    for (const seg& s : all)
        if (s.layer != "WALLS") heads.push_back(s);
    ASSERT_EQ(heads.size(), 4u);
    EXPECT_EQ(heads[0].layer, heads[1].layer);
    EXPECT_EQ(heads[2].layer, heads[3].layer);
    EXPECT_THAT((std::vector<std::string>{heads[0].layer, heads[2].layer}), ElementsAre("HEADERS", "SILLS"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(heads[i].length(), 36, 1e-6);
        for (int k = 0; k < 2; ++k) {
            EXPECT_NEAR(heads[i].a[k], heads[i + 2].a[k], 1e-9);
            EXPECT_NEAR(heads[i].b[k], heads[i + 2].b[k], 1e-9);
        }
    }

    // Wider: the old jamb, header and sill lines go, the pieces meet again and are cut anew.
    ASSERT_EQ(parl_opening_update(narrow.r, &wide.r, 1), 1);
    all = lines();
    EXPECT_EQ(all.size(), 4u + 2 + 2 + 2);
    pieces.clear();
    for (const seg& s : on_layer(all, "WALLS"))
        if (std::fabs(s.a[1] - s.b[1]) < 1e-9) pieces.push_back(s);
    expect_cut(pieces, c.gap_from, c.gap_from + 48);

    // Removed: two LINEs, each as long as before and at its old place.
    ASSERT_EQ(parl_opening_update(wide.r, nullptr, 1), 1);
    all = lines();
    ASSERT_EQ(all.size(), 2u);
    for (const seg& s : all) {
        EXPECT_EQ(s.layer, "WALLS");
        EXPECT_NEAR(s.length(), 200, 1e-6);
        EXPECT_NEAR(std::min(s.a[0], s.b[0]), 0, 1e-6);
        EXPECT_NEAR(std::fabs(s.a[1] - s.b[1]), 0, 1e-9);
    }
    EXPECT_NE(all[0].a[1], all[1].a[1]);
}

INSTANTIATE_TEST_SUITE_P(Lines, ParlOpening, testing::ValuesIn(parl_cases));

// A box that crosses no LINE: the break and the meld give 0 and draw nothing.
TEST_F(ParlLinesTest, ABoxCrossingNoLineIsRefused) {
    planx::test::add_line({0, 0, 0}, {200, 0, 0}, "WALLS");
    const ads_point c1 = {300, 6, 0}, c2 = {264, 6, 0}, c3 = {300, 0, 0}, c4 = {264, 0, 0};
    EXPECT_EQ(parl_opening_break(c1, c2, c3, c4, 1), 0);
    EXPECT_EQ(parl_opening_meld(c1, c2, c3, c4), 0);
    EXPECT_EQ(lines().size(), 1u);
}

// A change whose old cut is not there: the erase finds nothing inside the box, the update says
// so and gives 0, and the lines stay as they were.
TEST_F(ParlLinesTest, AnUpdateWithoutTheOldCutFails) {
    planx::test::add_line({0, 0, 0}, {200, 0, 0}, "WALLS");
    planx::test::add_line({0, 6, 0}, {200, 6, 0}, "WALLS");
    opening_rec narrow({100, 3, 0}, 0, 1, 36), wide({100, 3, 0}, 0, 1, 48);
    clear_output();
    EXPECT_EQ(parl_opening_update(narrow.r, &wide.r, 1), 0);
    EXPECT_THAT(alerts(), ElementsAre("ERROR: Erase opening failed!"));
    const std::vector<seg> all = lines();
    ASSERT_EQ(all.size(), 2u);
    for (const seg& s : all) EXPECT_NEAR(s.length(), 200, 1e-6);
}

}  // namespace
